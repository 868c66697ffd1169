#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "meta/store/ITarnwickStore.h"

namespace Tarnwick {

class ActionData;
class IActionLibrary;
class IConditionSystem;
class IGameData;
class IInventory;
class IValueFetcher;
class InventoryItemData;

// The data-driven store over the catalog and store-item rows. Keeps no state of its own. A purchase
// is made whole or not at all: it pays first and goes on only when the payment went through, adds the
// products and runs the purchase actions; when any of that fails, the inventory is put back as it was
// before the purchase (what the actions changed in it included) before the error goes on to the
// caller, so the player never pays without getting everything, nor gets anything without paying.
// "StorePurchase" is posted last, once the purchase stands. What the actions of a failed purchase did
// outside the inventory is not the store's to take back. Main thread only; every task completes at once.
class TarnwickStore final : public ITarnwickStore {
public:
    static constexpr std::string_view PurchaseNotification = "StorePurchase";
    // The data of a purchase's post: a copy of the store item's row.
    static constexpr std::string_view PurchaseStoreItemKey = "storeItem";

    // Throws std::invalid_argument for a missing service.
    TarnwickStore(std::shared_ptr<IGameData> gameData, std::shared_ptr<IInventory> inventory,
                  std::shared_ptr<IActionLibrary> actionLibrary, std::shared_ptr<IConditionSystem> conditionSystem,
                  std::shared_ptr<IValueFetcher> valueFetcher);

    Runtime::Task<bool> TryMakePurchase(const StoreItemData& storeItem, const ContextPtr& context) override;
    Runtime::Task<bool> TryMakePurchase(std::string_view storeItemName, const ContextPtr& context) override;
    bool CanAfford(const StoreItemData& storeItem, const ContextPtr& context) override;
    bool CanAfford(std::string_view storeItemName, const ContextPtr& context) override;
    Runtime::Task<StoreInventory> ToStoreInventory(const StoreItemData& storeItem, const ContextPtr& context) override;
    Runtime::Task<StoreInventory> ToStoreInventory(std::string_view storeItemName, const ContextPtr& context) override;
    Runtime::Task<std::vector<StoreInventory>> GetInventoryForCatalog(std::string_view catalogName,
                                                                     const ContextPtr& context) override;

private:
    // The store item of that name; otherwise std::invalid_argument with `question` + name + the
    // ending every such message shares.
    std::shared_ptr<const StoreItemData> RequireItem(std::string_view storeItemName, std::string_view question);
    std::int64_t Amount(const InventoryItemData& row, const Context& context);
    std::int64_t Amount(const ActionData& row, const Context& context);
    bool Affordable(const StoreItemData& storeItem, const Context& context);
    using Amounts = std::map<std::string, std::int64_t, std::less<>>;

    bool Purchase(const StoreItemData& storeItem, const ContextPtr& context);
    // Every type the inventory holds, and the item's cost and product types.
    Amounts CurrentAmounts(const StoreItemData& storeItem);
    void PutBack(const Amounts& before, const std::string& storeItemName);
    StoreInventory Display(const StoreItemData& storeItem, const Context& context);
    std::vector<StoreInventory> Catalog(std::string_view catalogName, const Context& context);

    std::shared_ptr<IGameData> _gameData;
    std::shared_ptr<IInventory> _inventory;
    std::shared_ptr<IActionLibrary> _actionLibrary;
    std::shared_ptr<IConditionSystem> _conditionSystem;
    std::shared_ptr<IValueFetcher> _valueFetcher;
};

}  // namespace Tarnwick
