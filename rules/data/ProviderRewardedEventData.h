#pragma once

#include <string>
#include <vector>

#include "rules/data/RewardedEventData.h"
#include "rules/data/ProviderTableLoading.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// The rewarded events: their rewards in one file, their triggers in the other, joined by name.
class ProviderRewardedEventData final : public TableProvider<RewardedEventData> {
public:
    // In reading order.
    static inline const std::vector<std::string> fileNames = {
        "GameData/RewardedEventRewards - Spades",
        "GameData/RewardedEvents - Spades",
    };

    Runtime::Task<> LoadAsync() override;
};

}  // namespace Tarnwick
