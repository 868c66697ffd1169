#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "runtime/json/JsonMembers.h"

namespace Tarnwick {

// An amount of one item type, as the inventory holds it and stores it.
struct InventoryItem {
    std::string type;
    std::int64_t amount = 0;

    std::string ToString() const { return "[" + type + "]" + std::to_string(amount); }
    friend bool operator==(const InventoryItem&, const InventoryItem&) = default;
};
RUNTIME_JSON_MEMBERS(InventoryItem, (type, "type"), (amount, "amount"))

// The entries of every item type, by type. Reads sum a type's entries.
using InventoryItemsByType = std::map<std::string, std::vector<InventoryItem>, std::less<>>;

}  // namespace Tarnwick
