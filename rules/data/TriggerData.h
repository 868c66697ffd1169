#pragma once

#include <cstdint>
#include <string>

#include "rules/data/DataDefinition.h"

namespace Tarnwick {

// A trigger of the objective system: progress toward `targetValue` from the data events named
// `eventName`.
class TriggerData : public DataDefinition {
public:
    std::string eventName;
    // Name of the condition row an event must pass to count; empty counts every event.
    std::string condition;
    std::int32_t targetValue = 0;
    std::string targetValueOverride;
    // Context key whose number an event adds; empty adds 1 per event.
    std::string valueKey;
    // Completions allowed; 0 is unlimited.
    std::int32_t limit = 0;
    std::string limitOverride;
};

RUNTIME_JSON_MEMBERS(TriggerData, (name, "name"), (eventName, "eventName"), (condition, "condition"),
                     (targetValue, "targetValue"), (targetValueOverride, "targetValueOverride"),
                     (valueKey, "valueKey"), (limit, "limit"), (limitOverride, "limitOverride"))

}  // namespace Tarnwick
