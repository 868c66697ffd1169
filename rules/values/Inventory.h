#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rules/values/IInventory.h"
#include "rules/values/IInventoryStorage.h"
#include "rules/values/InventoryItem.h"

namespace Tarnwick {

class IObjectiveSystem;
namespace Ads {
class IAdManager;
}

// The inventory service. Every change goes to the storage as the same change of the same entry, so
// what is stored is always what the inventory holds.
//
// Add keeps one entry per type; lists loaded from storage may hold several, and reads sum them. Remove
// takes the whole amount from the first entry that holds enough, and otherwise from the entries in
// list order, so it succeeds exactly when the type's sum covers the amount (which is what CanAfford
// tells). Entries stay in the lists when they reach 0.
//
// Main thread only; no locks. Objective and bus listeners run inside Add and Remove, after the change.
class Inventory final : public IInventory {
public:
    static constexpr std::string_view AddedEventName = "InventoryAdded";
    static constexpr std::string_view RemovedEventName = "InventoryRemoved";
    static constexpr std::string_view UpdatedNotificationName = "InventoryUpdated";
    static constexpr std::string_view NotEnoughPrefix = "Not Enough Of ";
    static constexpr std::string_view LocalPlayerId = "Local Only";
    // How long WatchRvToAdd waits after the video before it finishes.
    static constexpr int AfterRewardedVideoDelayMilliseconds = 500;

    // Takes the storage, the objective system and the ad manager from the service locator, in that
    // order (which fails for a missing one).
    Inventory();
    // Throws std::invalid_argument for a missing service.
    Inventory(std::shared_ptr<IInventoryStorage> storage, std::shared_ptr<IObjectiveSystem> objectiveSystem,
              std::shared_ptr<Ads::IAdManager> adManager);

    Runtime::Task<> LoadFromStorage(std::string playerId) override;
    std::int64_t GetCurrentAmount(std::string_view itemType) override;
    std::vector<InventoryItem> GetAllOfType(std::string_view itemType) override;
    std::vector<InventoryItem> GetAll() override;
    bool IsItemContain(std::string_view itemType) override;
    bool CanAfford(std::string_view itemType, std::int64_t amount) override;
    bool CanAdd(std::string_view itemType, std::int64_t amount, std::int64_t& overflow) override;
    InventoryItem Add(std::string_view itemType, std::int64_t amount) override;
    Runtime::Task<> WatchRvToAdd(std::string itemName, std::int64_t amount) override;
    InventoryItem Remove(std::string_view itemType, std::int64_t amount) override;

private:
    std::vector<InventoryItem>& ListOf(std::string_view itemType);
    // Add without the check: the change to entry 0, the storage and the report.
    InventoryItem AddUnchecked(const std::string& itemType, std::int64_t amount);
    void Report(std::string_view eventName, std::int64_t amount, const InventoryItem& entry);

    std::shared_ptr<IInventoryStorage> _storage;
    // Weak: the objective system's providers (the rewarded events) hold this inventory, so a strong
    // reference back would keep all of them alive for ever.
    std::weak_ptr<IObjectiveSystem> _objectiveSystem;
    std::shared_ptr<Ads::IAdManager> _adManager;
    InventoryItemsByType itemsByType;
    std::string playerId{LocalPlayerId};
};

}  // namespace Tarnwick
