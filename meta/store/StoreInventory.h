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
    StoreInventory(std::string name, std::string visualCostAmount, std::string costType,
                   std::vector<InventoryItem> products)
        : name(std::move(name)),
          visualCostAmount(std::move(visualCostAmount)),
          costType(std::move(costType)),
          products(std::move(products)) {}

    friend bool operator==(const StoreInventory&, const StoreInventory&) = default;
};

}  // namespace Tarnwick
