#pragma once

#include <memory>
#include <utility>

#include "runtime/assets/AssetReference.h"

namespace Tarnwick::GameAsset {

// What the catalogue hands out: one reference of the keyed asset system. All loading state lives in
// the asset manager under the reference's runtime key, so two of these for one asset share one load.
class ObjectReference {
public:
    explicit ObjectReference(Runtime::AssetReference assetReference) : _reference(std::move(assetReference)) {}
    const Runtime::AssetReference& Reference() const { return _reference; }

private:
    Runtime::AssetReference _reference;
};

// Holders share their references: every lookup of an id gives the same object. Null means missing.
using ObjectReferencePtr = std::shared_ptr<const ObjectReference>;

// The same shape for a scene.
class SceneReference {
public:
    explicit SceneReference(Runtime::AssetReference assetReference) : _reference(std::move(assetReference)) {}
    const Runtime::AssetReference& Reference() const { return _reference; }

private:
    Runtime::AssetReference _reference;
};

}  // namespace Tarnwick::GameAsset
