#pragma once

#include <span>
#include <string>

#include "engine/ai/WeightedChoice.h"

namespace Tarnwick::Spades {

// Debug texts of weighted decisions, for the computer players' logs.
class WeightedChoiceExtensions {
public:
    // "(" + each candidate's first choice, ":" and its weight, joined by "," + ")": "(3:0.5,7:0.25)".
    // A candidate without a choice shows only ":" and its weight.
    static std::string ToTopChoicesString(std::span<const WeightedChoice> choices);
};

}  // namespace Tarnwick::Spades
