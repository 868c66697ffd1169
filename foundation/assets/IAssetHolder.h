/*
 * Defines a read-only lookup interface that gives an object for an id.
 */
#pragma once

namespace Tarnwick::GameAsset {

template <class TEnum, class TObject>
class IAssetHolder {
public:
    virtual ~IAssetHolder() = default;
    virtual TObject GetReferenceWithId(const TEnum& assetId) const = 0;
};

}  // namespace Tarnwick::GameAsset
