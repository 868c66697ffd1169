#pragma once

#include <string>
#include <vector>

#include "rules/data/OnTheRailsData.h"
#include "rules/data/ProviderTableLoading.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// The scripted first-game plans: which plan applies, then its cards and its bids, joined by name.
class ProviderOnTheRailsData final : public TableProvider<OnTheRailsData> {
public:
    // In reading order.
    static inline const std::vector<std::string> fileNames = {
        "GameData/OnTheRails - Conditions",
        "GameData/OnTheRails - Cards",
        "GameData/OnTheRails - Bids",
    };

    Runtime::Task<> LoadAsync() override;
};

}  // namespace Tarnwick
