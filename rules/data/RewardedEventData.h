#pragma once

#include <optional>
#include <string>
#include <vector>

#include "rules/data/DataDefinition.h"
#include "rules/data/InventoryItemData.h"

namespace Tarnwick {

// Items granted when the trigger row `trigger` completes.
class RewardedEventData : public DataDefinition {
public:
    std::string trigger;
    std::string sessionCondition;
    // None (not empty) while no table has given the event any items.
    std::optional<std::vector<InventoryItemData>> rewards;
};

RUNTIME_JSON_MEMBERS(RewardedEventData, (name, "name"), (trigger, "trigger"), (sessionCondition, "sessionCondition"),
                     (rewards, "rewards"))

}  // namespace Tarnwick
