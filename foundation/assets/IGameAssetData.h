#pragma once

#include <string_view>
#include <vector>

#include "foundation/assets/GameAssetType.h"
#include "foundation/assets/ObjectReference.h"

namespace Tarnwick::GameAsset {

// The asset catalogue: which asset an id of an asset type means. It loads and creates nothing.
class IGameAssetData {
public:
    virtual ~IGameAssetData() = default;
    // The reference, or null (a missing id is logged; see GameAssetDataHolder).
    virtual ObjectReferencePtr GetAssetReferenceByName(GameAssetType assetType, std::string_view assetId) const = 0;
    virtual bool ContainsAssetId(GameAssetType assetType, std::string_view assetId) const = 0;
    // A new list on every call.
    virtual std::vector<ObjectReferencePtr> GetAllAssetsInType(GameAssetType assetType) const = 0;
};

}  // namespace Tarnwick::GameAsset
