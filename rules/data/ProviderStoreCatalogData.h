#pragma once

#include <string>
#include <vector>

#include "rules/data/StoreItemData.h"
#include "rules/data/ProviderTableLoading.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// The store catalogs. Only the sample scenes build this provider; the launched game loads no store
// rows.
class ProviderStoreCatalogData final : public TableProvider<StoreCatalogData> {
public:
    // In reading order.
    static inline const std::vector<std::string> storeCatalogFileNames = {
        "GameData/StoreCatalogs - Definitions",
    };

    Runtime::Task<> LoadAsync() override;
};

}  // namespace Tarnwick
