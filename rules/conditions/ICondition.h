#pragma once

#include <cstdint>

#include "foundation/core/Context.h"

namespace Tarnwick {

class ConditionData;

// One condition type: measures a number from the context for a condition row, which the condition
// system then compares with the row's comparison value. Measuring only reads the context.
class ICondition {
public:
    virtual ~ICondition() = default;

    // 0
    virtual std::int64_t Evaluate(const ConditionData& conditionData, const Context& context) = 0;
};

}  // namespace Tarnwick
