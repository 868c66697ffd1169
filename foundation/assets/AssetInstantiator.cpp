/*
 * Creates instances of game objects from asset references or from scene templates already at hand.
 * For a reference, the asset manager is first asked for an immediate instance; if it has none, it
 * is asked for an operation that loads and then instantiates. The synchronous methods block until
 * that operation ends, while the asynchronous ones await it. A missing reference or an operation
 * that does not succeed gives an empty instance, so callers must test the result.
 */
#include "foundation/assets/AssetInstantiator.h"

#include <exception>

#include "foundation/assets/AssetManager.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick::GameAsset {

namespace {

using Handle = Runtime::AsyncOperationHandle;
using Instance = IAssetInstantiator::Instance;

// The defaults, origin and no rotation, are the pose used when there is no live parent.
struct Pose {
    Runtime::Vector3 position{};
    Runtime::Quaternion rotation = Runtime::Quaternion::Identity();
};

Pose PoseOf(Runtime::GameObject* parent) {
    // A destroyed parent counts as none, so its transform is not read.
    if (!parent || parent->IsDestroyed()) return {};
    return {parent->GetTransform().Position(), parent->GetTransform().Rotation()};
}

// Callers must leave on false, because they dereference the reference right afterwards.
bool CheckReference(const ObjectReferencePtr& objectRef, const char* operation) {
    if (objectRef) return true;
    // The catalogue has already said which id was missing.
    Runtime::PlatformLog::Error(std::string(operation) + " was given no asset reference");
    return false;
}

// Completes a pending instantiation here and now: the load finishes on this thread and the chained
// instantiation runs before this returns.
Instance Finish(Handle& handle, const ObjectReferencePtr& objectRef) {
    // No operation was started, so there is nothing to wait for.
    if (!handle.IsValid()) return {};
    if (!handle.IsDone()) {
        try {
            handle.WaitForCompletion();
        } catch (const std::exception& e) {
            // A wait that throws is logged with the asset's reference and becomes an empty
            // instance, like a failed load.
            Runtime::PlatformLog::Error("Instantiating '" + objectRef->Reference().ToString() + "' could not wait: " + e.what());
            return {};
        }
    }
    // The status is tested before the result is read, since only a successful operation has an
    // instance to hand out.
    if (handle.Status() != Runtime::AsyncOperationStatus::Succeeded) return {};
    auto instance = handle.ResultAs<Instance>();
    return instance ? *instance : Instance();
}

}  // namespace

Instance AssetInstantiator::Instantiate(const ObjectReferencePtr& objectRef, Runtime::Vector3 position,
                                        Runtime::Quaternion rotation, Runtime::GameObject* parent) {
    if (!CheckReference(objectRef, "Instantiate")) return {};
    Instance result;
    // The immediate attempt comes first so that no operation is created or waited for when it
    // succeeds.
    if (AssetManager::TryInstantiateSync(objectRef->Reference(), position, rotation, parent, result)) return result;
    Handle handle;
    AssetManager::TryInstantiateOrLoadAsync(objectRef->Reference(), position, rotation, parent, handle);
    return Finish(handle, objectRef);
}

Instance AssetInstantiator::Instantiate(const ObjectReferencePtr& objectRef, Runtime::GameObject* parent) {
    // The new object starts at the parent's current position and rotation, and is also attached to
    // that parent.
    const Pose pose = PoseOf(parent);
    return Instantiate(objectRef, pose.position, pose.rotation, parent);
}

Instance AssetInstantiator::InstantiateZeroPosition(const ObjectReferencePtr& objectRef, Runtime::GameObject* parent) {
    // The parent is still passed on, but its pose is not read.
    return Instantiate(objectRef, Runtime::Vector3{}, Runtime::Quaternion::Identity(), parent);
}

Instance AssetInstantiator::InstantiateLocal(const ObjectReferencePtr& objectRef, Runtime::GameObject* parent) {
    if (!CheckReference(objectRef, "Instantiate")) return {};
    Instance result;
    // These overloads take no pose, so this method imposes none, unlike the variants that pass the
    // parent's pose or zero.
    if (AssetManager::TryInstantiateSync(objectRef->Reference(), parent, result)) return result;
    Handle handle;
    AssetManager::TryInstantiateOrLoadAsync(objectRef->Reference(), parent, handle);
    return Finish(handle, objectRef);
}

// The reference is taken by value because the coroutine may outlive the caller's variable. The
// parent is a raw pointer that is handed over before the suspension and not used after it.
Runtime::Task<Instance> AssetInstantiator::InstantiateAsync(ObjectReferencePtr objectRef, Runtime::Vector3 position,
                                                            Runtime::Quaternion rotation, Runtime::GameObject* parent) {
    if (!CheckReference(objectRef, "InstantiateAsync")) co_return Instance();
    Instance result;
    if (AssetManager::TryInstantiateSync(objectRef->Reference(), position, rotation, parent, result)) co_return result;
    Handle handle;
    AssetManager::TryInstantiateOrLoadAsync(objectRef->Reference(), position, rotation, parent, handle);
    if (!handle.IsValid()) co_return Instance();
    auto wait = handle.GetTask();
    // An exception from this wait leaves through the task; it is not logged and swallowed as in
    // Finish.
    co_await wait;
    if (handle.Status() != Runtime::AsyncOperationStatus::Succeeded) co_return Instance();
    auto instance = handle.ResultAs<Instance>();
    co_return instance ? *instance : Instance();
}

Runtime::Task<Instance> AssetInstantiator::InstantiateAsync(ObjectReferencePtr objectRef, Runtime::GameObject* parent) {
    // This is a plain function, not a coroutine, so the parent's pose is read at the moment of the
    // call and later movement of the parent does not change it.
    const Pose pose = PoseOf(parent);
    return InstantiateAsync(std::move(objectRef), pose.position, pose.rotation, parent);
}

Runtime::Task<Instance> AssetInstantiator::InstantiateZeroPositionAsync(ObjectReferencePtr objectRef,
                                                                        Runtime::GameObject* parent) {
    return InstantiateAsync(std::move(objectRef), Runtime::Vector3{}, Runtime::Quaternion::Identity(), parent);
}

Instance AssetInstantiator::Instantiate(const Runtime::SceneTemplate& templateObject, Runtime::Vector3 position,
                                        Runtime::Quaternion rotation, Runtime::GameObject* parent) {
    // The clone is made under its parent first and posed afterwards, so the given position and
    // rotation replace whatever the template or the parent gave it. An empty clone is returned
    // untouched.
    Instance clone = Instantiate(templateObject, parent);
    if (clone) {
        clone->GetTransform().SetPosition(position);
        clone->GetTransform().SetRotation(rotation);
    }
    return clone;
}

Instance AssetInstantiator::Instantiate(const Runtime::SceneTemplate& templateObject, Runtime::GameObject* parent) {
    // The clone of a template whose parent has been destroyed is created without a parent instead
    // of failing.
    if (parent && parent->IsDestroyed()) parent = nullptr;
    try {
        // The call returns a reference, so failure can show only as an exception, which is logged
        // below and turned into an empty instance.
        return Instance(&templateObject.Instantiate(parent));
    } catch (const std::exception& e) {
        Runtime::PlatformLog::Error("Instantiating the template '" + templateObject.TemplateId() + "' failed: " + e.what());
        return {};
    }
}

}  // namespace Tarnwick::GameAsset
