#pragma once

#include <cstdint>
#include <string>

#include "runtime/json/JsonMembers.h"

namespace Tarnwick {

// One registered objective: the progress of a provider's row toward a trigger row's target. Shared by
// reference (std::shared_ptr) between the objective system's lists, the provider that owns it and the
// array handed to storage, so a change made by any of them is seen by all. Stored as JSON by member
// name, members at their defaults left out.
class ObjectiveInstance {
public:
    // The owning provider ("EventActions", "RewardedEvents", "AnalyticsEvent", ...).
    std::string providerId;
    // Progress toward the trigger's target. Kept within 32 bits by saturation: an unlimited trigger
    // counts for ever and must never wrap round to a negative value.
    std::int32_t value = 0;
    // The provider's row that this objective serves.
    std::string dataName;
    // The TriggerData row.
    std::string trigger;
    // Completions handed to the provider.
    std::int32_t timesTriggered = 0;
    // Filed among the objectives completed through the awaitable path.
    bool awaitable = false;
};

RUNTIME_JSON_MEMBERS(ObjectiveInstance, (providerId, "providerId"), (value, "value"), (dataName, "dataName"),
                     (trigger, "trigger"), (timesTriggered, "timesTriggered"), (awaitable, "awaitable"))

}  // namespace Tarnwick
