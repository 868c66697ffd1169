#pragma once

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

#include "runtime/render/Sprite.h"

// The display assets and the display row, kept as plain records so that every folder can read them,
// including the ones below the rules that must never see the registry's polymorphic row base.

namespace Tarnwick {

// The name, description and picture of something the game data names (an item, a bot's avatar, a
// popup icon). Authored data: the code only reads it.
struct GenericDisplayData {
    std::string name;  // the asset's name, which is also its display row's name
    std::string displayName;
    std::string description;
    std::shared_ptr<const Runtime::Sprite> icon;  // null when the asset has no picture that could be loaded
};

// The display of one league tier.
struct OfflineLeagueTierDisplayData {
    std::string name;
    std::string displayName;
    std::string displayNameLocKey;
    std::shared_ptr<const Runtime::Sprite> icon;
    std::shared_ptr<const Runtime::Sprite> iconSmall;
    std::shared_ptr<const Runtime::Sprite> iconLocked;  // shown while the tier is locked
};

// A shared, read-only reference to a data asset of any class. Readers ask for the class they expect
// and get null for any other, so a row holding a tier's display never reads as a generic one.
class DataAssetRef {
public:
    DataAssetRef() = default;

    template <class T>
    DataAssetRef(std::shared_ptr<const T> asset)  // NOLINT(google-explicit-constructor): a reference converts
        : _type(asset ? &typeid(T) : nullptr), _asset(std::move(asset)) {}
    template <class T>
    DataAssetRef(std::shared_ptr<T> asset)  // NOLINT(google-explicit-constructor)
        : DataAssetRef(std::shared_ptr<const T>(std::move(asset))) {}

    // The asset when it is exactly of class T, otherwise null.
    template <class T>
    std::shared_ptr<const T> As() const {
        if (!Is<T>()) return nullptr;
        return std::static_pointer_cast<const T>(_asset);
    }
    template <class T>
    bool Is() const {
        return _type != nullptr && *_type == typeid(T);
    }

    // The class of the held asset; null when nothing is held.
    const std::type_info* Type() const { return _type; }
    const void* Get() const { return _asset.get(); }
    explicit operator bool() const { return _asset != nullptr; }

    friend bool operator==(const DataAssetRef& a, const DataAssetRef& b) { return a._asset == b._asset; }

private:
    const std::type_info* _type = nullptr;
    std::shared_ptr<const void> _asset;
};

// The display row: one display asset filed under the asset's name. The registry reads it by this
// class (IGameData::GetData<EngineDisplayData>), then the reader takes `scriptableObject` as the
// display class it expects.
struct EngineDisplayData {
    std::string name;
    DataAssetRef scriptableObject;
};

}  // namespace Tarnwick
