#pragma once

#include <string_view>
#include <vector>

#include "foundation/core/Context.h"
#include "meta/store/StoreInventory.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

class StoreItemData;

// Sells store items for inventory items. Every amount is fetched for the caller's context at its use,
// which is handed on to the value fetcher, the conditions and the purchase actions; a none context
// reads as an empty one. A row that is missing is an error, thrown by CanAfford and carried by the
// returned task of the awaitable operations. The declaration order is the slot order other parts of
// the game rely on.
class ITarnwickStore {
public:
    virtual ~ITarnwickStore() = default;

    // 1, 2: true when the cost was paid, the products added and the purchase actions run; false, with
    // nothing changed, when the item is not affordable or the payment did not go through. A purchase
    // that fails part-way (an action's error included) fails the task with the inventory as it was.
    // The item's condition is not tested.
    virtual Runtime::Task<bool> TryMakePurchase(const StoreItemData& storeItem, const ContextPtr& context) = 0;
    virtual Runtime::Task<bool> TryMakePurchase(std::string_view storeItemName, const ContextPtr& context) = 0;
    // 3, 4
    virtual bool CanAfford(const StoreItemData& storeItem, const ContextPtr& context) = 0;
    virtual bool CanAfford(std::string_view storeItemName, const ContextPtr& context) = 0;
    // 5, 6
    virtual Runtime::Task<StoreInventory> ToStoreInventory(const StoreItemData& storeItem,
                                                           const ContextPtr& context) = 0;
    virtual Runtime::Task<StoreInventory> ToStoreInventory(std::string_view storeItemName,
                                                           const ContextPtr& context) = 0;
    // 7: the items whose condition passes, in catalog order.
    virtual Runtime::Task<std::vector<StoreInventory>> GetInventoryForCatalog(std::string_view catalogName,
                                                                             const ContextPtr& context) = 0;
};

}  // namespace Tarnwick
