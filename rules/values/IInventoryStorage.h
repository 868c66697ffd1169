#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rules/values/InventoryItem.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// Where the inventory keeps its items between runs. It mirrors the inventory change by change, so the
// stored lists are always the inventory's own lists. The declaration order is the slot order other
// parts of the game rely on.
class IInventoryStorage {
public:
    virtual ~IInventoryStorage() = default;

    // 0: the stored items; the inventory copies them, it never shares the storage's lists.
    virtual Runtime::Task<InventoryItemsByType> Load(std::string playerId) = 0;
    // 1: entry `index` of the type changed by `amountChange` (entries up to it are created at 0).
    virtual void ItemChange(std::string_view type, std::int32_t index, std::int64_t amountChange,
                            std::string_view playerId) = 0;
    // 2: writes everything.
    virtual void SaveAll() = 0;
};

}  // namespace Tarnwick
