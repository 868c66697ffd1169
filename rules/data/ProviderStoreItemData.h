#pragma once

#include <string>
#include <vector>

#include "rules/data/StoreItemData.h"
#include "rules/data/ProviderTableLoading.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// The store items: their prices in one file, their products and purchase actions in the other.
// Only the sample scenes build this provider; the launched game loads no store rows.
class ProviderStoreItemData final : public TableProvider<StoreItemData> {
public:
    // In reading order.
    static inline const std::vector<std::string> storeItemFileNames = {
        "GameData/StoreItems - Costs",
        "GameData/StoreItems - Products",
    };

    Runtime::Task<> LoadAsync() override;
};

}  // namespace Tarnwick
