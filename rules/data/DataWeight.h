#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rules/data/ConditionData.h"
#include "rules/data/DataDefinition.h"

namespace Tarnwick {

// A weight rule: a value gated by conditions, plus the weights of its child rules, combined with a
// number measured from the context. Weighted content and the computer players' profiles use it.
class DataWeight : public DataDefinition {
public:
    float value = 0.0f;
    std::string valueOverride;
    // Conditions combine with "any" instead of "all".
    bool passOnAnyCondition = false;
    std::vector<ConditionData> conditions;
    // Names of condition rows.
    std::vector<std::string> conditionNames;
    // Child rules; none when the rule has no children.
    std::optional<std::vector<DataWeight>> weights;
    std::string valueContextKey;
    // How the measured number combines with the weight.
    std::string valueContextOperation;
    std::string valueContextMeasure;
};

RUNTIME_JSON_MEMBERS(DataWeight, (name, "name"), (value, "value"), (valueOverride, "valueOverride"),
                     (passOnAnyCondition, "passOnAnyCondition"), (conditions, "conditions"),
                     (conditionNames, "conditionNames"), (weights, "weights"), (valueContextKey, "valueContextKey"),
                     (valueContextOperation, "valueContextOperation"), (valueContextMeasure, "valueContextMeasure"))

}  // namespace Tarnwick
