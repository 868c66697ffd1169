#pragma once

#include "foundation/assets/ObjectReference.h"
#include "runtime/assets/SceneTemplate.h"
#include "runtime/core/Task.h"
#include "runtime/math/Quaternion.h"
#include "runtime/math/Vector3.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"

namespace Tarnwick::GameAsset {

// How features bring assets onto the screen: from a catalogue reference (tracked by the asset
// manager; loaded on first use) or from a template already in memory (not tracked). The reference
// forms return null, with the error logged, for a missing reference, a failed load or a template that
// failed to build. `parent` may be null. Main thread only.
class IAssetInstantiator {
public:
    using Instance = Runtime::Ref<Runtime::GameObject>;

    virtual ~IAssetInstantiator() = default;

    // At a world pose, as a child of `parent`; loads the asset first when it is not loaded (the task
    // ends once the load has).
    virtual Runtime::Task<Instance> InstantiateAsync(ObjectReferencePtr objectRef, Runtime::Vector3 position,
                                                     Runtime::Quaternion rotation, Runtime::GameObject* parent) = 0;
    // At the parent's world pose (the origin without a parent).
    virtual Runtime::Task<Instance> InstantiateAsync(ObjectReferencePtr objectRef, Runtime::GameObject* parent) = 0;
    virtual Runtime::Task<Instance> InstantiateZeroPositionAsync(ObjectReferencePtr objectRef,
                                                                 Runtime::GameObject* parent) = 0;

    // The same, synchronous: a load not done yet is completed within the call.
    virtual Instance Instantiate(const ObjectReferencePtr& objectRef, Runtime::Vector3 position,
                                 Runtime::Quaternion rotation, Runtime::GameObject* parent) = 0;
    virtual Instance Instantiate(const ObjectReferencePtr& objectRef, Runtime::GameObject* parent) = 0;
    virtual Instance InstantiateZeroPosition(const ObjectReferencePtr& objectRef, Runtime::GameObject* parent) = 0;
    // Keeping the template's own local placement under `parent`.
    virtual Instance InstantiateLocal(const ObjectReferencePtr& objectRef, Runtime::GameObject* parent) = 0;

    // Template forms.
    virtual Instance Instantiate(const Runtime::SceneTemplate& templateObject, Runtime::Vector3 position,
                                 Runtime::Quaternion rotation, Runtime::GameObject* parent) = 0;
    virtual Instance Instantiate(const Runtime::SceneTemplate& templateObject, Runtime::GameObject* parent) = 0;

    // The component T of the instance (null when it has none). The reference form under a parent keeps
    // the template's local placement; the awaitable one uses the parent's pose.
    template <class T>
    T* Instantiate(const ObjectReferencePtr& objectRef, Runtime::GameObject* parent) {
        return ComponentOf<T>(InstantiateLocal(objectRef, parent));
    }
    template <class T>
    T* Instantiate(const ObjectReferencePtr& objectRef, Runtime::Vector3 position, Runtime::Quaternion rotation,
                   Runtime::GameObject* parent) {
        return ComponentOf<T>(Instantiate(objectRef, position, rotation, parent));
    }
    template <class T>
    T* Instantiate(const Runtime::SceneTemplate& templateObject, Runtime::GameObject* parent) {
        return ComponentOf<T>(Instantiate(templateObject, parent));
    }
    template <class T>
    Runtime::Task<Runtime::Ref<T>> InstantiateAsync(ObjectReferencePtr objectRef, Runtime::GameObject* parent) {
        auto task = InstantiateAsync(std::move(objectRef), parent);
        Instance instance = co_await task;
        co_return Runtime::Ref<T>(ComponentOf<T>(instance));
    }

private:
    template <class T>
    static T* ComponentOf(const Instance& instance) {
        return instance ? instance->GetComponent<T>() : nullptr;
    }
};

}  // namespace Tarnwick::GameAsset
