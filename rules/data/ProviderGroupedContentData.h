#pragma once

#include <string>
#include <vector>

#include "rules/data/GroupedContentData.h"
#include "rules/data/ProviderTableLoading.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// The named content groups (bot names, suggested names and the rest).
class ProviderGroupedContentData final : public TableProvider<GroupedContentData> {
public:
    // In reading order.
    static inline const std::vector<std::string> fileNames = {
        "GameData/GroupedContent - Generic",
        "GameData/GroupedContent - Spades",
        "GameData/GroupedContent - BotNames",
        "GameData/GroupedContent - SuggestedNames",
    };

    Runtime::Task<> LoadAsync() override;
};

}  // namespace Tarnwick
