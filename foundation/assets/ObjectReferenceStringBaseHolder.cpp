/*
 * Keeps one asset type's ids in two maps, built and unbuilt, with a list beside them for the
 * order. Add and AddUnbuilt both ask IsListed first, so an id sits in at most one map; Find reads
 * the built map and uses the other only to word its error.
 */
#include "foundation/assets/ObjectReferenceStringBaseHolder.h"

#include "runtime/platform/PlatformLog.h"

namespace Tarnwick::GameAsset {

ObjectReferencePtr ObjectReferenceStringBaseHolder::Find(std::string_view assetId) const {
    auto it = _byId.find(assetId);
    if (it != _byId.end()) return it->second;
    auto unbuilt = _unbuilt.find(assetId);
    if (unbuilt != _unbuilt.end()) {
        Runtime::PlatformLog::Error("Object with Id = " + std::string(assetId) +
                                    " is missing: it is listed in " + unbuilt->second + " but no asset is built for it yet");
        return nullptr;
    }
    Runtime::PlatformLog::Error("Object with Id = " + std::string(assetId) + " is missing");
    return nullptr;
}

// Built ids only, and silent: an id listed through AddUnbuilt gives false here but true from
// IsListed.
bool ObjectReferenceStringBaseHolder::ContainsId(std::string_view assetId) const { return _byId.count(assetId) > 0; }

std::vector<ObjectReferencePtr> ObjectReferenceStringBaseHolder::GetAllAssetsInType() const { return _order; }

bool ObjectReferenceStringBaseHolder::Add(std::string assetId, ObjectReferencePtr reference) {
    // After AddUnbuilt("A", file), Add("A", reference) returns false and "A" stays missing.
    // Refusing null keeps a null from Find meaning missing and nothing else.
    if (IsListed(assetId) || !reference) return false;
    // Copy first, move second: the other way round, the list would receive an emptied pointer.
    _order.push_back(reference);
    _byId.emplace(std::move(assetId), std::move(reference));
    return true;
}

bool ObjectReferenceStringBaseHolder::AddUnbuilt(std::string assetId, std::string source) {
    if (IsListed(assetId)) return false;
    _unbuilt.emplace(std::move(assetId), std::move(source));
    return true;
}

bool ObjectReferenceStringBaseHolder::IsListed(std::string_view assetId) const {
    return _byId.count(assetId) > 0 || _unbuilt.count(assetId) > 0;
}

}  // namespace Tarnwick::GameAsset
