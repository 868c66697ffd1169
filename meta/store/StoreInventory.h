#pragma once

#include <string>
#include <utility>
#include <vector>

#include "rules/values/InventoryItem.h"

namespace Tarnwick {

// The display form of one store item: its name, the price as the buy button shows it and what a
// purchase adds, in the item's product order.
struct StoreInventory {
    std::string name;
    std::string visualCostAmount;
    std::string costType;
    std::vector<InventoryItem> products;

    StoreInventory() = default;
    StoreInventory(std::string inventoryName, std::string shownCost, std::string currency,
                   std::vector<InventoryItem> items)
        : name(std::move(inventoryName)),
          visualCostAmount(std::move(shownCost)),
          costType(std::move(currency)),
          products(std::move(items)) {}

    friend bool operator==(const StoreInventory&, const StoreInventory&) = default;
};

}  // namespace Tarnwick
