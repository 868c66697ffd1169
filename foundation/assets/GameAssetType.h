#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tarnwick::GameAsset {

// The kinds of catalogued assets. The numbers are stored in authored data: never renumber.
enum class GameAssetType : std::int32_t {
    DebugPanel = 0,
    GeneralAssets = 1,
    SceneAssets = 2,
    CardViewAssets = 3,
    WidgetAssets = 4,
    UiViewAssets = 5,
    UiPartViewAssets = 6,
    PopupViewAssets = 7,
    TabViewAssets = 8,
    TutorialPageViewAssets = 9,
    PowerUpViewAssets = 10,
    AnnouncementViewAssets = 11,
    ThemedObjectViewAssets = 12,
    VfxAssets = 13,
    SfxOneShot = 14,
    SfxLongShot = 15,
    SfxMusic = 16,
    BackgroundAsset = 17,
    CardBackAsset = 18,
    LeagueTierAsset = 19,
    DynamicHolder = 20,
    CrossPromotion = 21,
    UIStyle = 22,
    PowerUpAsset = 23,
    TrophyDisplayData = 24,
    StandardizedButtonsProvider = 25,
    OfflineLeagueTierDisplayDataProvider = 26,
    GenericDisplayDataProvider = 27,
    GenericDisplayDataProviderTheme = 28,
};

// The member's name, or its number as text when the value names no member.
std::string GameAssetTypeName(GameAssetType type);
// The member of that exact name, or nullopt.
std::optional<GameAssetType> ParseGameAssetType(std::string_view name);

}  // namespace Tarnwick::GameAsset
