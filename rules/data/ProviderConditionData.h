#pragma once

#include <string>
#include <vector>

#include "rules/data/ConditionData.h"
#include "rules/data/ProviderTableLoading.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// The named conditions. The Spades files come after the generic ones, so a Spades condition replaces
// a generic one of the same name as a whole.
class ProviderConditionData final : public TableProvider<ConditionData> {
public:
    // In reading order.
    static inline const std::vector<std::string> fileNames = {
        "GameData/ConditionData - Complex",
        "GameData/ConditionData - Group",
        "GameData/ConditionData - Simple",
        "GameData/ConditionData - Complex - Spades",
        "GameData/ConditionData - Group - Spades",
        "GameData/ConditionData - Simple - Spades",
    };

    Runtime::Task<> LoadAsync() override;
};

}  // namespace Tarnwick
