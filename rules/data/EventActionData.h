#pragma once

#include <string>
#include <vector>

#include "rules/data/ActionData.h"
#include "rules/data/DataDefinition.h"

namespace Tarnwick {

// Actions run, in order, when the trigger row `trigger` completes.
class EventActionData : public DataDefinition {
public:
    std::string trigger;
    // Condition row that decides, when objectives are registered, whether the row takes part in the
    // session.
    std::string sessionCondition;
    std::vector<ActionData> actions;
};

RUNTIME_JSON_MEMBERS(EventActionData, (name, "name"), (trigger, "trigger"), (sessionCondition, "sessionCondition"),
                     (actions, "actions"))

// The same, but the actions are awaited one after another.
class EventAwaitableActionData : public DataDefinition {
public:
    std::string trigger;
    std::string sessionCondition;
    std::vector<ActionData> actions;
};

RUNTIME_JSON_MEMBERS(EventAwaitableActionData, (name, "name"), (trigger, "trigger"),
                     (sessionCondition, "sessionCondition"), (actions, "actions"))

}  // namespace Tarnwick
