#pragma once

#include <string>
#include <vector>

#include "rules/data/WeightedContentData.h"
#include "rules/data/ProviderTableLoading.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// The weighted content choices; a later file's entries of a name come before the earlier ones.
class ProviderWeightedContentData final : public TableProvider<WeightedContentData> {
public:
    // In reading order.
    static inline const std::vector<std::string> fileNames = {
        "GameData/WeightedContent - Simple",
        "GameData/WeightedContent - Complex",
        "GameData/WeightedContent - Spades - Simple",
        "GameData/WeightedContent - Spades - Complex",
    };

    Runtime::Task<> LoadAsync() override;
};

}  // namespace Tarnwick
