#pragma once

#include <string>
#include <vector>

#include "engine/ai/WeightedChoice.h"
#include "foundation/core/Context.h"
#include "rules/data/DataWeight.h"
#include "rules/data/WeightedContentData.h"
#include "runtime/util/Random.h"

namespace Tarnwick::Spades {

// Weighs options by data-defined weight trees and draws one of them by weight. The computer players,
// the weighted decks, the profile groups and the daily deal all choose through it. The declaration
// order is the slot order other parts of the game rely on. Main thread.
class IDataDrivenProcessor {
public:
    virtual ~IDataDrivenProcessor() = default;

    // Drops from `weightedChoices` every candidate below `weightThreshold` times the best weight (so
    // pass a copy to keep the list), then draws one of the rest in proportion to its weight with one
    // NextDouble of `random`. Candidates share the draw in list order. Throws std::runtime_error when
    // no candidate is left.
    virtual WeightedChoice Choose(std::vector<WeightedChoice>& weightedChoices, Runtime::Random& random,
                                  float weightThreshold) = 0;
    // The weight of one option, whose facts are in `context`. Never throws for failing conditions or
    // missing context values; may be negative.
    virtual float CalculateWeight(const DataWeight& dataWeight, const Context& context) = 0;
    // The content of one entry of the row, drawn by the entries' weights (threshold 1e-4). Throws as
    // Choose does for a row without entries.
    virtual std::string GetResult(const WeightedContentData& weightedContentData, Runtime::Random& random,
                                  const Context& context) = 0;
};

}  // namespace Tarnwick::Spades
