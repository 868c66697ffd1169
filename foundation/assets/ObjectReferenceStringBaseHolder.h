#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/assets/IAssetHolder.h"
#include "foundation/assets/ObjectReference.h"

namespace Tarnwick::GameAsset {

// One asset type's map from id to reference. Ids are compared exactly and listed in authored order.
// An id may also be listed without an asset (its template is not built yet): it is then reported as
// missing, with that reason, whenever it is asked for.
class ObjectReferenceStringBaseHolder : public IAssetHolder<std::string, ObjectReferencePtr> {
public:
    ObjectReferencePtr GetReferenceWithId(const std::string& assetId) const override { return Find(assetId); }
    // Null with the error line "Object with Id = <id> is missing" on the platform log.
    ObjectReferencePtr Find(std::string_view assetId) const;
    bool ContainsId(std::string_view assetId) const;
    std::vector<ObjectReferencePtr> GetAllAssetsInType() const;

    // False when the id is already listed (the first entry stays).
    bool Add(std::string assetId, ObjectReferencePtr reference);
    bool AddUnbuilt(std::string assetId, std::string source);
    bool IsListed(std::string_view assetId) const;
    std::size_t Count() const { return _order.size(); }

private:
    std::map<std::string, ObjectReferencePtr, std::less<>> _byId;
    std::map<std::string, std::string, std::less<>> _unbuilt;  // id -> the file that lists it
    std::vector<ObjectReferencePtr> _order;
};

// One holder class per asset type, as the catalogue declares them.
class WidgetViewHolder final : public ObjectReferenceStringBaseHolder {};
class UiPartViewHolder final : public ObjectReferenceStringBaseHolder {};
class PopupViewHolder final : public ObjectReferenceStringBaseHolder {};
class TabViewHolder final : public ObjectReferenceStringBaseHolder {};
class TutorialPageViewHolder final : public ObjectReferenceStringBaseHolder {};
class PowerUpViewHolder final : public ObjectReferenceStringBaseHolder {};
class AnnouncementViewHolder final : public ObjectReferenceStringBaseHolder {};
class ThemedObjectViewHolder final : public ObjectReferenceStringBaseHolder {};
class VfxAssetHolder final : public ObjectReferenceStringBaseHolder {};
class SfxOneShotHolder final : public ObjectReferenceStringBaseHolder {};
class SfxLongShotHolder final : public ObjectReferenceStringBaseHolder {};
class SfxMusicHolder final : public ObjectReferenceStringBaseHolder {};

}  // namespace Tarnwick::GameAsset
