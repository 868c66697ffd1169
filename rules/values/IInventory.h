#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/values/InventoryItem.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// The player's items as amounts per item type. Every change is reported to the objective system as the
// data event "InventoryAdded" or "InventoryRemoved" and posted on the bus as "InventoryUpdated". The
// declaration order is the slot order other parts of the game rely on.
class IInventory {
public:
    virtual ~IInventory() = default;

    // 0: replaces the whole content with the stored one.
    virtual Runtime::Task<> LoadFromStorage(std::string playerId) = 0;
    // 1: the sum of the type's entries, 0 for a type without any (which then counts as contained).
    virtual std::int64_t GetCurrentAmount(std::string_view itemType) = 0;
    // 2: a copy of the type's entries; empty when it has none.
    virtual std::vector<InventoryItem> GetAllOfType(std::string_view itemType) = 0;
    // 3: every entry, type after type in type order.
    virtual std::vector<InventoryItem> GetAll() = 0;
    // 4: whether the type has a list, even an empty one or one of entries at 0.
    virtual bool IsItemContain(std::string_view itemType) = 0;
    // 5: true exactly when Remove(itemType, amount) would succeed.
    virtual bool CanAfford(std::string_view itemType, std::int64_t amount) = 0;
    // 6: the inventory has no capacity limit: always true with `overflow` 0.
    virtual bool CanAdd(std::string_view itemType, std::int64_t amount, std::int64_t& overflow) = 0;
    // 7: the resulting entry. A negative amount is a programming error (std::invalid_argument).
    virtual InventoryItem Add(std::string_view itemType, std::int64_t amount) = 0;
    // 8: loads a rewarded video and grants the amount only when the player watched it to its end.
    // Fails with a cancellation when the ad manager does not become ready in time.
    virtual Runtime::Task<> WatchRvToAdd(std::string itemName, std::int64_t amount) = 0;
    // 9: the resulting entry, or ("Not Enough Of " + itemType, -1) when the type holds too little
    // (nothing changes then). A negative amount is a programming error (std::invalid_argument).
    virtual InventoryItem Remove(std::string_view itemType, std::int64_t amount) = 0;
};

}  // namespace Tarnwick
