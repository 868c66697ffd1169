/*
 * Lets code that holds an ObjectReferencePtr from the catalogue load, instantiate, query and
 * release that asset without unwrapping it. Each operation goes through Ref, which throws on null
 * and otherwise yields the wrapped AssetReference, then hands it with the other arguments
 * unchanged to the AssetManager call of the same name. No state is kept here, so two references to
 * one asset give the same answers. GetObject alone has steps of its own: it starts or joins a
 * load, waits for it and reads the result.
 */
#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/assets/AssetManager.h"
#include "foundation/assets/ObjectReference.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick::GameAsset {

// The asset manager's operations on a catalogue reference: each passes the wrapped asset-system
// reference on. A null reference (what the catalogue returns for a missing id, after logging it) is a
// programming error here: every operation throws std::invalid_argument.
class ObjectReferenceExtension {
public:
    using Handle = AssetManager::Handle;
    using Instance = AssetManager::Instance;

    // Only static members are offered, so an instance would have no use and cannot be made.
    ObjectReferenceExtension() = delete;

    static bool IsLoading(const ObjectReferencePtr& objectReference) {
        return AssetManager::IsLoading(Ref(objectReference));
    }
    static bool IsLoaded(const ObjectReferencePtr& objectReference) {
        return AssetManager::IsLoaded(Ref(objectReference));
    }
    static bool IsInstantiated(const ObjectReferencePtr& objectReference) {
        return AssetManager::IsInstantiated(Ref(objectReference));
    }
    // Counts what the asset manager tracks. Clones made by SceneObjectPoolObjectCreator are not
    // tracked there and so do not show up in this number.
    static int InstantiatedCount(const ObjectReferencePtr& objectReference) {
        return AssetManager::InstantiatedCount(Ref(objectReference));
    }

    // Loads start through the asset system, which makes each asset as what its location says it is.
    template <class T>
    static bool TryGetOrLoadObjectAsync(const ObjectReferencePtr& objectReference, Handle& handle) {
        return AssetManager::TryGetOrLoadObjectAsync<T>(Ref(objectReference), handle);
    }
    // T appears in no argument, so the caller has to name it, as in
    // TryGetOrLoadComponentAsync<T>(reference, handle).
    template <class T>
    static bool TryGetOrLoadComponentAsync(const ObjectReferencePtr& objectReference, Handle& handle) {
        return AssetManager::TryGetOrLoadComponentAsync<T>(Ref(objectReference), handle);
    }
    // No Handle is involved: the answer comes back in the bool and in `result`. T can be deduced
    // from the optional that is passed in.
    template <class T>
    static bool TryGetObjectSync(const ObjectReferencePtr& objectReference, std::optional<T>& result) {
        return AssetManager::TryGetObjectSync<T>(Ref(objectReference), result);
    }
    template <class T>
    static bool TryGetComponentSync(const ObjectReferencePtr& objectReference, T*& result) {
        return AssetManager::TryGetComponentSync<T>(Ref(objectReference), result);
    }
    // Acts on the asset, not on this one reference: loading state is shared under the runtime key,
    // so other holders of a reference to the same asset are affected too.
    static void Unload(const ObjectReferencePtr& objectReference) { AssetManager::Unload(Ref(objectReference)); }

    static bool TryInstantiateOrLoadAsync(const ObjectReferencePtr& objectReference, Runtime::Vector3 position,
                                          Runtime::Quaternion rotation, Runtime::GameObject* parent, Handle& handle) {
        return AssetManager::TryInstantiateOrLoadAsync(Ref(objectReference), position, rotation, parent, handle);
    }
    // Passes no position or rotation on, which leaves the placement under the parent to the asset
    // manager.
    static bool TryInstantiateOrLoadAsync(const ObjectReferencePtr& objectReference, Runtime::GameObject* parent,
                                          Handle& handle) {
        return AssetManager::TryInstantiateOrLoadAsync(Ref(objectReference), parent, handle);
    }
    // Takes the same arguments as the untyped overload above; only an explicit <T> at the call
    // selects this one. The <T> in the forwarding call matters for the same reason: without it the
    // code would still compile, but would call the untyped operation.
    template <class T>
    static bool TryInstantiateOrLoadAsync(const ObjectReferencePtr& objectReference, Runtime::Vector3 position,
                                          Runtime::Quaternion rotation, Runtime::GameObject* parent, Handle& handle) {
        return AssetManager::TryInstantiateOrLoadAsync<T>(Ref(objectReference), position, rotation, parent, handle);
    }
    // `count` reaches the asset manager as given, and one Handle stands for the whole batch.
    static bool TryInstantiateMultiOrLoadAsync(const ObjectReferencePtr& objectReference, int count,
                                               Runtime::Vector3 position, Runtime::Quaternion rotation,
                                               Runtime::GameObject* parent, Handle& handle) {
        return AssetManager::TryInstantiateMultiOrLoadAsync(Ref(objectReference), count, position, rotation, parent,
                                                            handle);
    }
    // Again told apart from the untyped form by the explicit <T> alone, so keep it in the
    // forwarding call as well.
    template <class T>
    static bool TryInstantiateMultiOrLoadAsync(const ObjectReferencePtr& objectReference, int count,
                                               Runtime::Vector3 position, Runtime::Quaternion rotation,
                                               Runtime::GameObject* parent, Handle& handle) {
        return AssetManager::TryInstantiateMultiOrLoadAsync<T>(Ref(objectReference), count, position, rotation,
                                                               parent, handle);
    }
    static bool TryInstantiateSync(const ObjectReferencePtr& objectReference, Runtime::Vector3 position,
                                   Runtime::Quaternion rotation, Runtime::GameObject* parent, Instance& result) {
        return AssetManager::TryInstantiateSync(Ref(objectReference), position, rotation, parent, result);
    }
    // Here the type of `result` picks the overload: an Instance variable takes the untyped form,
    // since a non-template wins an equal match, while a pointer to a component type deduces T.
    template <class T>
    static bool TryInstantiateSync(const ObjectReferencePtr& objectReference, Runtime::Vector3 position,
                                   Runtime::Quaternion rotation, Runtime::GameObject* parent, T*& result) {
        return AssetManager::TryInstantiateSync<T>(Ref(objectReference), position, rotation, parent, result);
    }
    template <class T>
    static bool TryInstantiateSync(const ObjectReferencePtr& objectReference, Runtime::GameObject* parent, T*& result) {
        return AssetManager::TryInstantiateSync<T>(Ref(objectReference), parent, result);
    }
    static bool TryInstantiateMultiSync(const ObjectReferencePtr& objectReference, int count, Runtime::Vector3 position,
                                        Runtime::Quaternion rotation, Runtime::GameObject* parent,
                                        std::vector<Instance>& result) {
        return AssetManager::TryInstantiateMultiSync(Ref(objectReference), count, position, rotation, parent, result);
    }
    // T is deduced from the element type of the vector: a std::vector<T*> comes here, a
    // std::vector<Instance> goes to the untyped form.
    template <class T>
    static bool TryInstantiateMultiSync(const ObjectReferencePtr& objectReference, int count, Runtime::Vector3 position,
                                        Runtime::Quaternion rotation, Runtime::GameObject* parent,
                                        std::vector<T*>& result) {
        return AssetManager::TryInstantiateMultiSync<T>(Ref(objectReference), count, position, rotation, parent,
                                                        result);
    }
    static void DestroyAllInstances(const ObjectReferencePtr& objectReference) {
        AssetManager::DestroyAllInstances(Ref(objectReference));
    }
    // Hands the Handle back as the return value, with no bool beside it, so the caller follows the
    // download through the Handle alone.
    static Handle DownloadDependencies(const ObjectReferencePtr& objectReference) {
        return AssetManager::DownloadDependencies(Ref(objectReference));
    }
    static void UnloadDependencies(const ObjectReferencePtr& objectReference) {
        AssetManager::UnloadDependencies(Ref(objectReference));
    }

    // The loaded asset as T, loading it within the call when it is not loaded yet (a load in flight is
    // completed here, not started again). A default T, with the error logged, when it cannot be had.
    template <class T>
    static T GetObject(const ObjectReferencePtr& objectReference) {
        Handle handle;
        // The order of the tests matters: the call fills `handle`, and IsDone is asked only of a
        // valid one. An asset already loaded returns true and skips the wait; a load in flight
        // gives false with a handle not yet done, and is waited for. A null reference throws from
        // Ref outside the try block, so it reaches the caller instead of turning into a default T.
        if (!AssetManager::TryGetOrLoadObjectAsync<T>(Ref(objectReference), handle) && handle.IsValid() &&
            !handle.IsDone()) {
            try {
                // Blocks the calling thread until the load has finished.
                handle.WaitForCompletion();
            } catch (const std::exception& e) {
                Runtime::PlatformLog::Error("GetObject of '" + objectReference->Reference().ToString() +
                                            "' could not wait for its load: " + e.what());
                // Leaves before the result is read, as the wait did not complete normally.
                return T{};
            }
        }
        auto result = handle.IsValid() ? handle.ResultAs<T>() : std::nullopt;
        // T must be default-constructible. T{} is null for a std::shared_ptr and 0 for a number,
        // so a caller cannot tell a failure from an asset that equals the default.
        return result ? *result : T{};
    }

private:
    // The result points into the object that the shared pointer owns, so use it within the call
    // and do not store it. The null check runs before the asset manager is reached, so a bad call
    // changes nothing there.
    static const Runtime::AssetReference& Ref(const ObjectReferencePtr& objectReference) {
        if (!objectReference) throw std::invalid_argument("An asset operation was given a null ObjectReference");
        return objectReference->Reference();
    }
};

}  // namespace Tarnwick::GameAsset
