#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/assets/IGameAssetData.h"
#include "foundation/assets/ObjectReferenceStringBaseHolder.h"

namespace Runtime {
class AssetSystem;
}

namespace Tarnwick::GameAsset {

// The asset catalogue, read from authored JSON files (one per holder) in a folder of the streaming
// assets. Each file names its asset type and maps ids to entries:
//
//   { "assetType": "PopupViewAssets",
//     "assets": { "Popup.RoundOverPopup": { "key": "<guid>", "template": "Popup.RoundOverPopup" } } }
//
// An entry has a "key" (a GUID text) and what the asset is made from: "template" (a registered
// template id, with optional "dependencies": data-asset paths it builds from), "data", "sprite" or
// "sound" (resource paths); optional "labels". An entry with a key and nothing to make it from is
// listed but not built yet. The single-reference types hold one entry under "asset"; the theme map
// keys its entries by theme. Every asset entry is located in the given asset system. Read-only after
// loading; lookups on the main thread.
class GameAssetDataHolder final : public IGameAssetData {
public:
    GameAssetDataHolder() = default;

    // Every "*.json" file of `resourceFolder` (relative to the streaming folder), in name order. A file
    // that does not read or names no served type is logged, naming the file, and the rest still load;
    // an asset type left without a holder file is logged too.
    static std::shared_ptr<GameAssetDataHolder> LoadFromResources(std::string_view resourceFolder,
                                                                  Runtime::AssetSystem& assets);
    // One catalogue file's text; `source` names it in messages. False (logged) when nothing of it
    // could be used.
    bool LoadFile(std::string_view text, const std::string& source, Runtime::AssetSystem& assets);

    ObjectReferencePtr GetAssetReferenceByName(GameAssetType assetType, std::string_view assetId) const override;
    bool ContainsAssetId(GameAssetType assetType, std::string_view assetId) const override;
    std::vector<ObjectReferencePtr> GetAllAssetsInType(GameAssetType assetType) const override;

    // The holder serving a holder type, null for any other type.
    const ObjectReferenceStringBaseHolder* Holder(GameAssetType assetType) const;
    // Every id listed for a type (built or not), for holder, single and theme types alike.
    std::vector<std::string> ListedIds(GameAssetType assetType) const;

private:
    ObjectReferenceStringBaseHolder* MutableHolder(GameAssetType assetType);
    ObjectReferencePtr* SingleField(GameAssetType assetType);
    ObjectReferencePtr MakeReference(const std::string& id, const nlohmann::ordered_json& entry, const std::string& source,
                                     bool& listedUnbuilt, Runtime::AssetSystem& assets);

    UiPartViewHolder _uiPartViewHolder;
    WidgetViewHolder _widgetViewHolder;
    TutorialPageViewHolder _tutorialPageViewHolder;
    TabViewHolder _tabViewHolder;
    PopupViewHolder _popupViewHolder;
    PowerUpViewHolder _powerupViewHolder;
    AnnouncementViewHolder _announcementViewHolder;
    ThemedObjectViewHolder _themedObjectHolder;
    ObjectReferencePtr _trophiesDisplayData;
    ObjectReferencePtr _standardizedButtonsProvider;
    ObjectReferencePtr _offlineLeagueTierDisplayDataProvider;
    ObjectReferencePtr _genericDisplayDataProvider;
    std::vector<std::pair<std::string, ObjectReferencePtr>> _genericDisplayDataProviderByTheme;
    SfxOneShotHolder _sfxOneShotHolder;
    SfxLongShotHolder _sfxLongShotHolder;
    SfxMusicHolder _sfxMusicHolder;
    VfxAssetHolder _vfxAssetHolder;

    std::vector<std::pair<GameAssetType, std::string>> _listed;  // every id read, for ListedIds
    std::vector<GameAssetType> _typesLoaded;
    // Single and theme entries listed without an asset: (type, id or theme) -> the file listing them.
    std::vector<std::pair<std::pair<GameAssetType, std::string>, std::string>> _unbuiltOthers;
};

}  // namespace Tarnwick::GameAsset
