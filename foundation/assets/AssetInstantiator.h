/*
 * Declares the creation of game object instances from two kinds of source, an object reference or
 * a scene template already in hand. References have both task-returning and direct forms, while
 * templates have direct forms only. The using declarations keep the base's other overloads
 * callable, because the overrides declared here would otherwise hide base functions of the same
 * name.
 */
#pragma once

#include "foundation/assets/IAssetInstantiator.h"

namespace Tarnwick::GameAsset {

// The game's instantiator; holds nothing (all loading and instance state is the asset manager's).
class AssetInstantiator final : public IAssetInstantiator {
public:
    using IAssetInstantiator::Instantiate;
    using IAssetInstantiator::InstantiateAsync;

    // The reference is taken by value, unlike in the direct forms, so the task can own its copy if
    // it outlives the caller's variable.
    Runtime::Task<Instance> InstantiateAsync(ObjectReferencePtr objectRef, Runtime::Vector3 position,
                                             Runtime::Quaternion rotation, Runtime::GameObject* parent) override;
    Runtime::Task<Instance> InstantiateAsync(ObjectReferencePtr objectRef, Runtime::GameObject* parent) override;
    Runtime::Task<Instance> InstantiateZeroPositionAsync(ObjectReferencePtr objectRef, Runtime::GameObject* parent) override;

    Instance Instantiate(const ObjectReferencePtr& objectRef, Runtime::Vector3 position, Runtime::Quaternion rotation,
                         Runtime::GameObject* parent) override;
    Instance Instantiate(const ObjectReferencePtr& objectRef, Runtime::GameObject* parent) override;
    Instance InstantiateZeroPosition(const ObjectReferencePtr& objectRef, Runtime::GameObject* parent) override;
    Instance InstantiateLocal(const ObjectReferencePtr& objectRef, Runtime::GameObject* parent) override;

    Instance Instantiate(const Runtime::SceneTemplate& templateObject, Runtime::Vector3 position,
                         Runtime::Quaternion rotation, Runtime::GameObject* parent) override;
    Instance Instantiate(const Runtime::SceneTemplate& templateObject, Runtime::GameObject* parent) override;
};

}  // namespace Tarnwick::GameAsset
