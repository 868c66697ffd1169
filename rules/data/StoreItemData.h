#pragma once

#include <string>
#include <vector>

#include "rules/data/ActionData.h"
#include "rules/data/DataDefinition.h"
#include "rules/data/InventoryItemData.h"

namespace Tarnwick {

// An item of the store: its price, what a purchase adds and what runs after it.
class StoreItemData : public DataDefinition {
public:
    // Condition row that must pass for the item to be offered.
    std::string condition;
    // Always a record, even for an item no table gave a price (no type, value 0).
    InventoryItemData cost;
    std::vector<InventoryItemData> products;
    std::vector<ActionData> purchaseActions;
};

RUNTIME_JSON_MEMBERS(StoreItemData, (name, "name"), (condition, "condition"), (cost, "cost"), (products, "products"),
                     (purchaseActions, "purchaseActions"))

// A store catalog: the names of its store items, in table order.
class StoreCatalogData : public DataDefinition {
public:
    std::vector<std::string> storeItemNames;
};

RUNTIME_JSON_MEMBERS(StoreCatalogData, (name, "name"), (storeItemNames, "storeItemNames"))

}  // namespace Tarnwick
