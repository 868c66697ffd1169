#pragma once

#include <string>
#include <vector>

#include "rules/data/OfflineLeagueData.h"
#include "rules/data/ProviderTableLoading.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// The offline leagues with their tiers and bot score caps.
class ProviderOfflineLeagueData final : public TableProvider<OfflineLeagueData> {
public:
    // In reading order.
    static inline const std::vector<std::string> fileNames = {
        "GameData/OfflineLeagues - League",
        "GameData/OfflineLeagues - Tiers",
        "GameData/OfflineLeagues - TierCapMultipiers",
    };

    Runtime::Task<> LoadAsync() override;
};

}  // namespace Tarnwick
