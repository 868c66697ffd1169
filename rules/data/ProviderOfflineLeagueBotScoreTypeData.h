#pragma once

#include <string>
#include <vector>

#include "rules/data/OfflineLeagueBotScoreTypeData.h"
#include "rules/data/ProviderTableLoading.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// How the league bots' scores grow over a league.
class ProviderOfflineLeagueBotScoreTypeData final : public TableProvider<OfflineLeagueBotScoreTypeData> {
public:
    // In reading order.
    static inline const std::vector<std::string> fileNames = {
        "GameData/OfflineLeagues - BotScoreTypes",
    };

    Runtime::Task<> LoadAsync() override;
};

}  // namespace Tarnwick
