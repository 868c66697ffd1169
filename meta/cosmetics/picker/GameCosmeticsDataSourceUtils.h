#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "meta/cosmetics/picker/GameCosmeticItem.h"

namespace Tarnwick::Spades {

class GameCosmeticsDataSourceUtils {
public:
    // One item per display asset, in order, unlocked as the callback says for the asset's name. A null
    // asset is skipped: it has no name to choose.
    static std::vector<GameCosmeticItem> CombineIntoCosmeticItems(
        const std::vector<std::shared_ptr<const GenericDisplayData>>& allDisplayData,
        const std::function<bool(const std::string&)>& isUnlockedCallback) {
        std::vector<GameCosmeticItem> items;
        items.reserve(allDisplayData.size());
        for (const auto& displayData : allDisplayData)
            if (displayData) items.emplace_back(displayData, isUnlockedCallback(displayData->name));
        return items;
    }
};

}  // namespace Tarnwick::Spades
