#pragma once

#include <memory>
#include <utility>

#include "rules/display/EngineDisplayData.h"

namespace Tarnwick::Spades {

// One cosmetic as the picker shows it: its display asset (its name is the cosmetic's name, its icon
// the picture) and whether the player may choose it. A record: copied into contexts and cells.
struct GameCosmeticItem {
    std::shared_ptr<const GenericDisplayData> DisplayData;  // null for the error picker's placeholder
    bool IsUnlocked = false;

    GameCosmeticItem() = default;
    GameCosmeticItem(std::shared_ptr<const GenericDisplayData> displayData, bool isUnlocked)
        : DisplayData(std::move(displayData)), IsUnlocked(isUnlocked) {}

    static GameCosmeticItem WrapToUnlocked(std::shared_ptr<const GenericDisplayData> displayData) {
        return {std::move(displayData), true};
    }
    static GameCosmeticItem WrapToLocked(std::shared_ptr<const GenericDisplayData> displayData) {
        return {std::move(displayData), false};
    }

    // The cosmetic's name; empty without display data.
    const std::string& AssetName() const {
        static const std::string none;
        return DisplayData ? DisplayData->name : none;
    }
};

}  // namespace Tarnwick::Spades
