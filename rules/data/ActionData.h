#pragma once

#include <string>

#include "runtime/json/JsonMembers.h"

namespace Tarnwick {

// One run of a named action, owned by the row that lists it. `value` and the `value...` texts are a
// value reference resolved when the action runs.
class ActionData {
public:
    std::string action;
    // The action's argument: an item type, a statistic name, an event name, ...
    std::string content;
    float value = 1.0f;
    std::string valueOverride;
    std::string valueContextKey;
    std::string valueContextMeasure;
    std::string valueContextModifier;
};

RUNTIME_JSON_MEMBERS(ActionData, (action, "action"), (content, "content"), (value, "value", 1.0f),
                     (valueOverride, "valueOverride"), (valueContextKey, "valueContextKey"),
                     (valueContextMeasure, "valueContextMeasure"), (valueContextModifier, "valueContextModifier"))

// An action that runs only when the condition row it names passes (empty passes).
class ConditionalActionData : public ActionData {
public:
    std::string condition;
};

RUNTIME_JSON_MEMBERS(ConditionalActionData, (action, "action"), (content, "content"), (value, "value", 1.0f),
                     (valueOverride, "valueOverride"), (valueContextKey, "valueContextKey"),
                     (valueContextMeasure, "valueContextMeasure"), (valueContextModifier, "valueContextModifier"),
                     (condition, "condition"))

}  // namespace Tarnwick
