#pragma once

#include <string>
#include <string_view>

#include "rules/data/OfflineLeagueBotAestheticsDefinition.h"
#include "rules/data/ProviderTableLoading.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// The league bots' looks, one typed record per line.
class ProviderOfflineLeagueBotAestheticsData final : public TableProvider<OfflineLeagueBotAestheticsDefinition> {
public:
    static constexpr std::string_view FileName = "GameData/OfflineLeagues - BotAestheticsDefinitions";

    Runtime::Task<> LoadAsync() override;
};

}  // namespace Tarnwick
