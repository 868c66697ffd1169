/*
 * Converts asset types to and from their names through one table indexed by enum value. The
 * catalogue loader parses names with it and its messages print them.
 */
#include "foundation/assets/GameAssetType.h"

#include <array>

namespace Tarnwick::GameAsset {

namespace {
// Position is the enum value: index 4 is "WidgetAssets", so entries must stay in enum order.
constexpr std::array<std::string_view, 29> kNames = {
    "DebugPanel",          "GeneralAssets",
    "SceneAssets",         "CardViewAssets",
    "WidgetAssets",        "UiViewAssets",
    "UiPartViewAssets",    "PopupViewAssets",
    "TabViewAssets",       "TutorialPageViewAssets",
    "PowerUpViewAssets",   "AnnouncementViewAssets",
    "ThemedObjectViewAssets", "VfxAssets",
    "SfxOneShot",          "SfxLongShot",
    "SfxMusic",            "BackgroundAsset",
    "CardBackAsset",       "LeagueTierAsset",
    "DynamicHolder",       "CrossPromotion",
    "UIStyle",             "PowerUpAsset",
    "TrophyDisplayData",   "StandardizedButtonsProvider",
    "OfflineLeagueTierDisplayDataProvider", "GenericDisplayDataProvider",
    "GenericDisplayDataProviderTheme",
};
}  // namespace

// The range check guards the index against cast values; 40 yields "40", and a negative also prints
// as a number.
std::string GameAssetTypeName(GameAssetType type) {
    const auto value = static_cast<std::int32_t>(type);
    if (value >= 0 && value < static_cast<std::int32_t>(kNames.size())) return std::string(kNames[value]);
    return std::to_string(value);
}

// Case-sensitive, and number text such as "40" is not parsed back.
std::optional<GameAssetType> ParseGameAssetType(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<GameAssetType>(i);
    return std::nullopt;
}

}  // namespace Tarnwick::GameAsset
