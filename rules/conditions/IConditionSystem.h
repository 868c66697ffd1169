#pragma once

#include <span>
#include <string>
#include <string_view>

#include "foundation/core/Context.h"

namespace Tarnwick {

class ConditionData;

// Evaluates named condition rows (and rows handed over directly) against a context. The declaration
// order is the slot order other parts of the game rely on.
//
// Evaluation only reads the context; callers that have no context pass an empty one. A context value
// that a condition type cannot convert throws the ConversionError of the typed read to the caller.
class IConditionSystem {
public:
    virtual ~IConditionSystem() = default;

    // 0: an empty name passes; an unknown name is logged and fails.
    virtual bool Evaluate(std::string_view conditionName, const Context& context) = 0;
    // 1: an empty list passes. Stops at the first result equal to `passOnAny` and otherwise gives the
    // last element's result.
    virtual bool Evaluate(std::span<const std::string> conditionNames, const Context& context, bool passOnAny) = 0;
    // 2: the row's own comparison, then its child names, then its nested rows, joined by "and".
    virtual bool Evaluate(const ConditionData& conditionData, const Context& context) = 0;
    // 3: as 1, for rows.
    virtual bool Evaluate(std::span<const ConditionData> conditions, const Context& context, bool passOnAny) = 0;
};

}  // namespace Tarnwick
