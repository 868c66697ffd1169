#pragma once

#include <string>
#include <vector>

#include "rules/data/TriggerData.h"
#include "rules/data/ProviderTableLoading.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// The triggers of the objective system. A later row of a name replaces the earlier one as a whole.
class ProviderTriggerData final : public TableProvider<TriggerData> {
public:
    // In reading order.
    static inline const std::vector<std::string> fileNames = {
        "GameData/TriggerData - Generic",
        "GameData/TriggerData - Spades",
    };

    Runtime::Task<> LoadAsync() override;
};

}  // namespace Tarnwick
