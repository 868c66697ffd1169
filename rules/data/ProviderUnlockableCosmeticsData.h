#pragma once

#include <string>
#include <string_view>

#include "rules/data/UnlockableCosmeticsParameters.h"
#include "rules/data/ProviderTableLoading.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// The kinds of unlockable cosmetics, one typed record per line.
class ProviderUnlockableCosmeticsData final : public TableProvider<Spades::GameCosmetics::UnlockableCosmeticsParameters> {
public:
    static constexpr std::string_view FileName = "GameData/UnlockableCosmetics - Spades";

    Runtime::Task<> LoadAsync() override;
};

}  // namespace Tarnwick
