/*
 * Loads assets by key, shares and keeps the resulting handles, and builds and counts instances of
 * loaded templates. A request looks in the loaded table, then in the loading table, and only then
 * starts a load, whose completion callback moves the key from one table to the other. Instances
 * carry a tracker that takes them out of their key's list when they are destroyed. Unloading takes
 * the handle out of its table first, so a completion arriving afterwards finds no entry and is
 * dropped. The tables and events sit in one shared state object, and nothing here locks it.
 */
#include "foundation/assets/AssetManager.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "foundation/assets/InstanceTracker.h"
#include "foundation/core/ProcessState.h"
#include "runtime/assets/AssetSystem.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick::GameAsset {

namespace {

using Handle = AssetManager::Handle;
using Instance = AssetManager::Instance;

// What is loaded stays loaded across scene reloads until it is released.
struct ManagerState {
    static constexpr std::string_view Name = "AssetManager";
    static constexpr StateLifetime Lifetime = StateLifetime::Process;
    // Loads in flight by runtime key. An entry leaves when its load completes, whether it
    // succeeded or failed, or when the key is unloaded.
    std::unordered_map<std::string, Handle> loading;
    // Successful loads only. A failed load never gets here, which is why the next request for its
    // key starts afresh.
    std::unordered_map<std::string, Handle> loaded;
    // Insertion order, so that a lookup by scene finds the first load of it.
    std::vector<std::pair<std::string, Handle>> scenes;
    // Raw pointers are safe here: a tracker takes its object out of the list when it is destroyed.
    std::map<std::string, std::vector<Runtime::GameObject*>> instances;
    Runtime::Event<const std::string&, const Handle&> onLoaded;
    Runtime::Event<const std::string&> onUnloaded;
    Runtime::Event<const std::string&> onAllDestroyed;
    ManagerState() {
        loading.reserve(20);
        loaded.reserve(100);
        scenes.reserve(100);
    }
    // Forgets everything, subscribers included, but calls neither Release nor Destroy itself.
    // Loads still in flight and trackers still alive find no entry afterwards, so their callbacks
    // do nothing.
    void Reset() {
        loading.clear();
        loaded.clear();
        scenes.clear();
        instances.clear();
        onLoaded.Clear();
        onUnloaded.Clear();
        onAllDestroyed.Clear();
    }
};

ManagerState& State() { return ProcessState::Of<ManagerState>(); }

// BaseError is a string_view, which has no operator+ with std::string, so it is copied into a
// string before messages are built from it.
std::string ErrorPrefix() { return std::string(AssetManager::BaseError); }

// Entries whose handle has been released elsewhere are dropped as if they were never there.
std::optional<Handle> TakeScene(const std::string& key) {
    // Removes and returns the entry without checking the handle, so callers that use the result
    // test IsValid themselves. One removal is enough, because StartLoad takes out an older entry
    // before it adds a new one for the same key.
    auto& scenes = State().scenes;
    auto it = std::find_if(scenes.begin(), scenes.end(), [&](const auto& entry) { return entry.first == key; });
    if (it == scenes.end()) return std::nullopt;
    Handle handle = it->second;
    scenes.erase(it);
    return handle;
}

// Looks a key up and erases the entry on the spot if its handle is no longer valid, so even a
// plain query can change the map. The returned pointer survives inserts and rehashing, as
// unordered_map guarantees, but not the erasure of that key.
Handle* Find(std::unordered_map<std::string, Handle>& map, const std::string& key) {
    auto it = map.find(key);
    if (it == map.end()) return nullptr;
    if (!it->second.IsValid()) {
        map.erase(it);
        return nullptr;
    }
    return &it->second;
}

std::string Describe(const Runtime::AssetReference& aRef) { return "'" + aRef.ToString() + "'"; }

// Runs once per tracked object as it is destroyed. When DestroyAllInstancesOfKey has already taken
// the list out of the table, this returns early, so a bulk destruction does not raise
// onAllDestroyed from here.
void TrackerDestroyed(InstanceTracker& tracker) {
    auto& state = State();
    auto it = state.instances.find(tracker.Key());
    if (it == state.instances.end()) return;
    auto& list = it->second;
    Runtime::GameObject* object = &tracker.GetGameObject();
    // Compares addresses only and does not touch the other objects in the list.
    list.erase(std::remove(list.begin(), list.end(), object), list.end());
    if (list.empty()) {
        // Copied so that the handlers' argument does not depend on the tracker, which is on its
        // way out.
        const std::string key = tracker.Key();
        state.onAllDestroyed.Invoke(key);
    }
}

// Clones the loaded template and tracks the clone. A template that throws while it builds leaves
// nothing behind (the registry destroys the partial object); the error is logged with the key and
// the caller gets null.
Instance InstantiateInternal(const Runtime::AssetReference& aRef, const AssetManager::TemplatePtr& loadedAsset,
                             const Runtime::Vector3* position, const Runtime::Quaternion* rotation,
                             Runtime::GameObject* parent, std::string* error = nullptr) {
    // Single exit for failures: logs the message, hands it to the caller if an error string was
    // supplied, and returns a null instance.
    auto fail = [&](const std::string& message) {
        Runtime::PlatformLog::Error(message);
        if (error) *error = message;
        return Instance();
    };
    // TemplateOf gives null when the loaded result has another type, for example a texture, so a
    // wrong asset kind ends here instead of being dereferenced.
    if (!loadedAsset) return fail(ErrorPrefix() + "The asset " + Describe(aRef) + " is not a template to instantiate");
    // The parent may have been destroyed while the load was in flight. The clone is then made
    // without one.
    if (parent && parent->IsDestroyed()) parent = nullptr;
    Runtime::GameObject* clone = nullptr;
    try {
        clone = &loadedAsset->Instantiate(parent);
    } catch (const std::exception& e) {
        return fail(ErrorPrefix() + "Instantiating " + Describe(aRef) + " failed while its template '" +
                    loadedAsset->TemplateId() + "' was built: " + e.what());
    }
    // A null position or rotation means the caller wants the template's own placement, so the
    // transform is left as it was built.
    if (position) clone->GetTransform().SetPosition(*position);
    if (rotation) clone->GetTransform().SetRotation(*rotation);
    auto& tracker = clone->AddComponent<InstanceTracker>();
    // The key must be set to the same string that indexes the instances table below, because
    // TrackerDestroyed finds the list through it.
    tracker.SetKey(aRef.RuntimeKey());
    tracker.OnDestroyed().Subscribe(tracker, [](InstanceTracker& t) { TrackerDestroyed(t); });
    auto& list = State().instances[aRef.RuntimeKey()];
    // Takes effect on a new list only, since removing objects does not shrink a vector's capacity.
    if (list.capacity() < 20) list.reserve(20);
    list.push_back(clone);
    return Instance(clone);
}

// Gives null, not an exception, when the handle's result is not a template. InstantiateInternal
// turns that into a logged error.
AssetManager::TemplatePtr TemplateOf(const Handle& handle) {
    auto t = handle.ResultAs<AssetManager::TemplatePtr>();
    return t ? *t : nullptr;
}

}  // namespace

// Shared by the single and multi forms, which differ only in the result type and in the function
// that makes the instances.
class AssetManagerInstantiation {
public:
    // The instantiate-or-load of every form: `make` creates the instance(s) from the loaded template.
    using Make = std::function<std::any(const AssetManager::TemplatePtr&, std::string& error)>;
    // Returns true only when the asset was already loaded, in which case the instances are made
    // before it returns. Otherwise the handle is either a completed failure, when the load was
    // refused, or a chain that runs `make` once the load is done. In each case the caller gets its
    // answer through `handle`.
    static bool Run(const Runtime::AssetReference& aRef, Handle& handle, std::type_index resultType, const Make& make) {
        Handle load;
        const bool loaded = AssetManager::TryGetOrLoadObjectAsync<AssetManager::TemplatePtr>(aRef, load);
        if (loaded) {
            std::string error;
            std::any made = make(TemplateOf(load), error);
            // The error text is empty unless a build failed, so a failed build reaches the caller
            // through the handle even though the return value is still true.
            handle = Handle::CreateCompleted(std::move(made), error, "Instantiate(" + aRef.ToString() + ")");
            return true;
        }
        if (!load.IsValid()) {
            const std::string message = "Load Operation was invalid: " + load.Name() + ".";
            Runtime::PlatformLog::Error(message);
            handle = Handle::CreateCompleted(std::any(), message);
            return false;
        }
        // The lambda copies `make` and the reference, because it can run long after this call has
        // returned.
        handle = Handle::CreateChain(
            load, resultType,
            [make, aRef](const Handle& done) {
                // Passes the load's own error on and skips `make`, which would otherwise report a
                // missing template and hide the real cause.
                if (done.Status() != Runtime::AsyncOperationStatus::Succeeded)
                    return Handle::CreateCompleted(std::any(), done.Error());
                std::string error;
                std::any made = make(TemplateOf(done), error);
                return Handle::CreateCompleted(std::move(made), error, "Instantiate(" + aRef.ToString() + ")");
            },
            "Instantiate(" + aRef.ToString() + ")");
        return false;
    }
};

Runtime::Event<const std::string&, const Handle&>& AssetManager::OnAssetLoaded() { return State().onLoaded; }
Runtime::Event<const std::string&>& AssetManager::OnAssetUnloaded() { return State().onUnloaded; }
Runtime::Event<const std::string&>& AssetManager::OnAllInstancesDestroyed() { return State().onAllDestroyed; }

// Counts entries as they stand. One whose handle was released elsewhere is included until a lookup
// through Find drops it.
std::size_t AssetManager::LoadedAssetsCount() { return State().loaded.size(); }
std::size_t AssetManager::LoadingAssetsCount() { return State().loading.size(); }
std::size_t AssetManager::InstantiatedAssetsCount() {
    std::size_t total = 0;
    for (const auto& [key, list] : State().instances) total += list.size();
    return total;
}

bool AssetManager::IsLoaded(const std::string& key) { return Find(State().loaded, key) != nullptr; }
bool AssetManager::IsLoading(const std::string& key) { return Find(State().loading, key) != nullptr; }
bool AssetManager::IsInstantiated(const std::string& key) { return State().instances.count(key) > 0; }
int AssetManager::InstantiatedCount(const Runtime::AssetReference& aRef) {
    auto it = State().instances.find(aRef.RuntimeKey());
    return it == State().instances.end() ? 0 : static_cast<int>(it->second.size());
}

// Called before the tables are touched, so an invalid reference throws without starting a load or
// changing an entry.
void AssetManager::CheckRuntimeKey(const Runtime::AssetReference& aRef) {
    if (!aRef.RuntimeKeyIsValid())
        throw Runtime::InvalidKeyException(ErrorPrefix() + "RuntimeKey is not valid for '" + aRef.ToString() + "'.");
}

// Null means not loaded, and a load in flight counts as not loaded. The pointer leads into the
// table, so use it before anything can unload the key.
const Handle* AssetManager::LoadedHandle(const Runtime::AssetReference& aRef) {
    CheckRuntimeKey(aRef);
    return Find(State().loaded, aRef.RuntimeKey());
}

const Handle* AssetManager::LoadingHandle(const std::string& key) { return Find(State().loading, key); }

// Starts a load without looking for an existing one, so callers must first have found the key in
// neither table. A custom create function replaces the default asset load but goes through the
// same bookkeeping. A refused load is returned as an invalid handle and is not recorded.
Handle AssetManager::StartLoad(const std::string& key, const Runtime::AssetReference& aRef,
                               const CreateHandleFunc& createHandleFunc) {
    Handle load = createHandleFunc ? createHandleFunc(aRef) : Runtime::AssetSystem::Current().LoadAssetAsync(key);
    if (!load.IsValid()) return load;
    // Recorded before the callback is attached, because the callback treats a missing entry as an
    // unloaded key and would discard the result.
    State().loading[key] = load;
    load.OnCompleted([key, address = aRef.ToString()](const Handle& done) {
        auto& state = State();
        auto it = state.loading.find(key);
        // Unloaded (or replaced) while it was in flight: this outcome is nobody's any more.
        if (it == state.loading.end() || !(it->second == done)) return;
        // Leaves the loading table before the outcome is examined, so a failed load does not block
        // later attempts.
        state.loading.erase(it);
        if (done.Status() != Runtime::AsyncOperationStatus::Succeeded) {
            Runtime::PlatformLog::Error(ErrorPrefix() + "Loading '" + address + "' failed: " + done.Error());
            return;
        }
        state.loaded[key] = done;
        if (done.ResultAs<Runtime::SceneInstance>()) {
            // Replaces an older entry for this key, so the key is listed once and a lookup by
            // scene cannot meet an outdated handle first.
            TakeScene(key);
            state.scenes.emplace_back(key, done);
        }
        // Raised last, so that handlers already see the key as loaded and can instantiate from it.
        state.onLoaded.Invoke(key, done);
    });
    return load;
}

// Returns true only for an asset that is already loaded. The handle is passed through unchanged
// when its result type is the requested one, and is otherwise wrapped so that its result goes
// through `convert`. Requests of different types therefore still share one load per key.
bool AssetManager::TryGetOrLoadUntyped(const Runtime::AssetReference& aRef, Handle& handle,
                                       const CreateHandleFunc& createHandleFunc, std::type_index type,
                                       const Converter& convert) {
    CheckRuntimeKey(aRef);
    const std::string& key = aRef.RuntimeKey();
    auto& state = State();
    if (Handle* loaded = Find(state.loaded, key)) {
        // A loaded asset of another type still gives true, with whatever the converter makes of
        // it. The converter used by TryGetOrLoadObjectAsync gives an empty result in that case.
        handle = loaded->ResultType() == type ? *loaded : Handle::CreateCompleted(convert(loaded->Result()), "");
        return true;
    }
    Handle load;
    if (Handle* loading = Find(state.loading, key))
        load = *loading;
    else
        load = StartLoad(key, aRef, createHandleFunc);
    // An invalid handle is returned as it is, since there is no operation to chain to.
    if (!load.IsValid() || load.ResultType() == type) {
        handle = load;
        return false;
    }
    // The load's error travels with the converted result, so a failed load stays a failure for the
    // caller.
    handle = Handle::CreateChain(load, type, [convert](const Handle& done) {
        return Handle::CreateCompleted(convert(done.Result()), done.Error());
    });
    return false;
}

bool AssetManager::TryInstantiateSync(const Runtime::AssetReference& aRef, Runtime::Vector3 position,
                                      Runtime::Quaternion rotation, Runtime::GameObject* parent, Instance& result) {
    // Cleared before the key check, so neither a false return nor an exception leaves an instance
    // from an earlier call in the result.
    result = Instance();
    const Handle* loaded = LoadedHandle(aRef);
    if (!loaded) return false;
    result = InstantiateInternal(aRef, TemplateOf(*loaded), &position, &rotation, parent);
    return true;
}

bool AssetManager::TryInstantiateSync(const Runtime::AssetReference& aRef, Runtime::GameObject* parent, Instance& result) {
    result = Instance();
    const Handle* loaded = LoadedHandle(aRef);
    if (!loaded) return false;
    result = InstantiateInternal(aRef, TemplateOf(*loaded), nullptr, nullptr, parent);
    return true;
}

bool AssetManager::TryInstantiateMultiSync(const Runtime::AssetReference& aRef, int count, Runtime::Vector3 position,
                                           Runtime::Quaternion rotation, Runtime::GameObject* parent,
                                           std::vector<Instance>& result) {
    result.clear();
    const Handle* loaded = LoadedHandle(aRef);
    if (!loaded) return false;
    // Holding the shared pointer keeps the template alive for the whole loop, even if code run by
    // a new instance unloads the key.
    const auto asset = TemplateOf(*loaded);
    // A negative count would turn into a huge size_t, and reserve would throw. With -1 this
    // reserves 0, the loop does not run, and the result is an empty list with a true return.
    result.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) result.push_back(InstantiateInternal(aRef, asset, &position, &rotation, parent));
    return true;
}

bool AssetManager::TryInstantiateOrLoadAsync(const Runtime::AssetReference& aRef, Runtime::Vector3 position,
                                             Runtime::Quaternion rotation, Runtime::GameObject* parent, Handle& handle) {
    // The load may finish much later, so the parent is held through a Ref and read again when the
    // instance is built. If it gives null by then, the instance is made without a parent.
    Instance parentRef(parent);
    return AssetManagerInstantiation::Run(
        aRef, handle, typeid(Instance), [aRef, position, rotation, parentRef](const TemplatePtr& asset, std::string& error) {
            Instance made = InstantiateInternal(aRef, asset, &position, &rotation, parentRef.Get(), &error);
            // A failed build becomes an empty result, not a null Instance, alongside the error
            // text that InstantiateInternal filled in.
            return made ? std::any(made) : std::any();
        });
}

bool AssetManager::TryInstantiateOrLoadAsync(const Runtime::AssetReference& aRef, Runtime::GameObject* parent,
                                             Handle& handle) {
    Instance parentRef(parent);
    return AssetManagerInstantiation::Run(
        aRef, handle, typeid(Instance), [aRef, parentRef](const TemplatePtr& asset, std::string& error) {
            Instance made = InstantiateInternal(aRef, asset, nullptr, nullptr, parentRef.Get(), &error);
            return made ? std::any(made) : std::any();
        });
}

bool AssetManager::TryInstantiateMultiOrLoadAsync(const Runtime::AssetReference& aRef, int count,
                                                  Runtime::Vector3 position, Runtime::Quaternion rotation,
                                                  Runtime::GameObject* parent, Handle& handle) {
    Instance parentRef(parent);
    return AssetManagerInstantiation::Run(
        aRef, handle, typeid(std::vector<Instance>),
        [aRef, count, position, rotation, parentRef](const TemplatePtr& asset, std::string& error) {
            // A failed build leaves a null element and the remaining ones are still attempted.
            // With a count of 3 and a failure on the second, the list holds an instance, a null
            // and an instance, and the handle carries the error. When several fail, the last
            // message is the one kept.
            std::vector<Instance> made;
            made.reserve(static_cast<std::size_t>(std::max(count, 0)));
            for (int i = 0; i < count; ++i)
                made.push_back(InstantiateInternal(aRef, asset, &position, &rotation, parentRef.Get(), &error));
            return std::any(std::move(made));
        });
}

void AssetManager::DestroyAllInstancesOfKey(const std::string& key) {
    auto& state = State();
    auto it = state.instances.find(key);
    if (it == state.instances.end()) return;
    // Out of the table first, so that the trackers reporting these destructions find no list.
    auto list = std::move(it->second);
    state.instances.erase(it);
    // Goes from newest to oldest, so an instance that was created under an earlier one of the same
    // key is destroyed before its parent.
    for (auto object = list.rbegin(); object != list.rend(); ++object) Runtime::Destroy(*object);
}

void AssetManager::DestroyAllInstances(const Runtime::AssetReference& aRef) {
    CheckRuntimeKey(aRef);
    if (!State().instances.count(aRef.RuntimeKey())) {
        Runtime::PlatformLog::Warning("AssetReference '" + aRef.ToString() + "' has not been instantiated. 0 Instances destroyed.");
        return;
    }
    DestroyAllInstancesOfKey(aRef.RuntimeKey());
}

bool AssetManager::TakeHandle(const std::string& key, Handle& handle) {
    auto& state = State();
    // Erasing the entry is what cancels the bookkeeping of a load in flight: its completion
    // callback no longer finds the key and neither stores the result nor raises onLoaded. The
    // handle is handed over without a validity check, which is left to the caller.
    if (auto it = state.loading.find(key); it != state.loading.end()) {
        handle = it->second;
        state.loading.erase(it);
        return true;
    }
    if (auto loaded = state.loaded.find(key); loaded != state.loaded.end()) {
        handle = loaded->second;
        state.loaded.erase(loaded);
        return true;
    }
    Runtime::PlatformLog::Warning(ErrorPrefix() + "Cannot Unload RuntimeKey '" + key + "': It is not loading or loaded.");
    return false;
}

// The order matters: the key leaves its table, then its instances are destroyed, and only then is
// the asset released, so no tracked instance outlives the template it was built from. The event
// comes last, when the key is already gone.
void AssetManager::UnloadKey(const std::string& key) {
    auto& state = State();
    Handle handle;
    if (!TakeHandle(key, handle)) return;
    DestroyAllInstancesOfKey(key);
    if (!handle.IsValid()) return;
    // Only a scene that finished loading has an entry here and needs a real scene unload. Other
    // assets, and scenes still loading, just have their handle released.
    if (auto scene = TakeScene(key); scene && scene->IsValid())
        Runtime::AssetSystem::Current().UnloadSceneAsync(*scene);
    else
        handle.Release();
    state.onUnloaded.Invoke(key);
}

void AssetManager::Unload(const Runtime::AssetReference& aRef) {
    CheckRuntimeKey(aRef);
    UnloadKey(aRef.RuntimeKey());
}

// The load mode and activation flag matter only when this call starts the load. A scene already
// loaded or in flight is returned as it is, whatever the arguments say.
bool AssetManager::TryGetOrLoadSceneAsync(const Runtime::AssetReference& aRef, Handle& handle,
                                          Runtime::LoadSceneMode loadMode, bool activateOnLoad) {
    CheckRuntimeKey(aRef);
    const std::string& key = aRef.RuntimeKey();
    auto& state = State();
    if (Handle* loaded = Find(state.loaded, key)) {
        handle = *loaded;
        return true;
    }
    if (Handle* loading = Find(state.loading, key)) {
        handle = *loading;
        return false;
    }
    // Passing the scene load in as the create function gives scenes the same tables, failure
    // handling and events as other assets.
    handle = StartLoad(key, aRef, [loadMode, activateOnLoad](const Runtime::AssetReference& r) {
        return Runtime::AssetSystem::Current().LoadSceneAsync(r.RuntimeKey(), loadMode, activateOnLoad, 100);
    });
    return false;
}

Handle AssetManager::UnloadSceneAsync(const Runtime::AssetReference& aRef, Runtime::UnloadSceneOptions options) {
    CheckRuntimeKey(aRef);
    return UnloadSceneAsync(aRef.RuntimeKey(), options);
}

Handle AssetManager::UnloadSceneAsync(const std::string& key, Runtime::UnloadSceneOptions options) {
    auto& state = State();
    Handle handle;
    if (!TakeHandle(key, handle)) return Handle::CreateCompleted(key, "", "UnloadScene(" + key + ")");
    // Stays the result only when the handle is no longer valid, in which case there is nothing
    // left to unload.
    Handle result = handle;
    if (handle.IsValid()) {
        TakeScene(key);
        // A finished scene has to be taken down by the asset system, and the caller receives that
        // operation to wait on.
        if (handle.IsDone()) {
            result = Runtime::AssetSystem::Current().UnloadSceneAsync(handle, options);
        } else {
            // Not built yet: cancelling the load is the whole unload.
            handle.Release();
            result = Handle::CreateCompleted(key, "", "UnloadScene(" + key + ")");
        }
    }
    state.onUnloaded.Invoke(key);
    return result;
}

Handle AssetManager::UnloadSceneAsync(Runtime::Scene& scene, Runtime::UnloadSceneOptions options) {
    for (const auto& [key, handle] : State().scenes) {
        if (!handle.IsValid()) continue;
        auto instance = handle.ResultAs<Runtime::SceneInstance>();
        // Returning at once is required, because the nested call erases from the list this loop is
        // walking.
        if (instance && instance->scene == &scene) return UnloadSceneAsync(instance.value(), options);
    }
    return Handle::CreateCompleted(Runtime::SceneInstance{&scene, ""}, "", "UnloadScene");
}

Handle AssetManager::UnloadSceneAsync(const Runtime::SceneInstance& sceneInstance, Runtime::UnloadSceneOptions options) {
    for (const auto& [key, handle] : State().scenes) {
        if (!handle.IsValid()) continue;
        if (handle.ResultAs<Runtime::SceneInstance>() == sceneInstance) {
            // Copied because `key` refers into the scenes list, and the unload erases that very
            // entry while it still needs the key.
            const std::string found = key;
            return UnloadSceneAsync(found, options);
        }
    }
    return Handle::CreateCompleted(sceneInstance, "", "UnloadScene");
}

std::size_t AssetManager::LoadedSceneAssetsCount() {
    auto& scenes = State().scenes;
    // Entries released elsewhere are swept out first, so the count covers valid handles only.
    std::erase_if(scenes, [](const auto& entry) { return !entry.second.IsValid(); });
    return scenes.size();
}

Handle AssetManager::DownloadDependencies(const Runtime::AssetReference& aRef) {
    CheckRuntimeKey(aRef);
    return Handle::CreateCompleted(std::any(), "", "DownloadDependencies(" + aRef.ToString() + ")");
}

// An invalid reference still throws here, as it does in the other calls.
void AssetManager::UnloadDependencies(const Runtime::AssetReference& aRef) { CheckRuntimeKey(aRef); }

// Starts or joins one load per location, then completes a single operation when the last of them
// is done. `remaining` counts the loads not yet settled. Each completion callback lowers it, and
// the one that reaches zero finishes the operation.
Handle AssetManager::LoadAssetsByLabelAsync(const std::string& label) {
    auto& system = Runtime::AssetSystem::Current();
    struct Run {
        std::vector<Handle> handles;
        std::vector<std::string> keys;
        std::size_t remaining = 0;
    };
    auto run = std::make_shared<Run>();
    for (const auto* location : system.LocationsOfLabel(label)) {
        Runtime::AssetReference aRef(location->key, location->address);
        Handle handle;
        // The converter passes results through untouched, since a label can cover assets of
        // different types.
        TryGetOrLoadUntyped(aRef, handle, {}, typeid(void), [](const std::any& r) { return r; });
        run->handles.push_back(handle);
        run->keys.push_back(aRef.ToString());
    }
    const std::string name = "LoadAssetsByLabel(" + label + ")";
    // Runs when someone waits on the combined operation. Waiting for each unfinished load lets its
    // callback count down, and the last one should complete the operation; if it has not, this
    // throws instead of returning an unfinished result.
    auto operation = Handle::CreatePending(name, typeid(std::vector<Handle>), [run](Handle& self) {
        for (auto& handle : run->handles)
            if (handle.IsValid() && !handle.IsDone()) handle.WaitForCompletion();
        if (!self.IsDone()) throw std::logic_error("The operation '" + self.Name() + "' did not complete");
    });
    // Goes through all the handles, so the message names each failed key. If the first and third
    // of three fail, it lists those two separated by a comma. The result list is passed on only
    // when every load succeeded.
    auto finish = [run, label](Handle self) {
        std::string failed;
        for (std::size_t i = 0; i < run->handles.size(); ++i)
            if (run->handles[i].Status() != Runtime::AsyncOperationStatus::Succeeded)
                failed += (failed.empty() ? "" : ", ") + run->keys[i];
        if (failed.empty())
            self.Complete(run->handles, "");
        else
            self.Complete({}, "Loading the label '" + label + "' failed for " + failed);
    };
    // Set to the full number before the first callback is attached, so an early completion cannot
    // bring it to zero while others are still outstanding.
    run->remaining = run->handles.size();
    // No callback would ever run for a label without locations, so the operation succeeds here
    // with an empty list.
    if (run->remaining == 0) {
        finish(operation);
        return operation;
    }
    std::weak_ptr<Run> weakRun = run;
    for (auto& handle : run->handles) {
        // A load that was refused outright is invalid: it counts as done (and failed).
        if (!handle.IsValid()) {
            --run->remaining;
            continue;
        }
        handle.OnCompleted([operation, finish, weakRun](const Handle&) {
            auto r = weakRun.lock();
            if (!r || operation.IsDone()) return;
            if (--r->remaining == 0) finish(operation);
        });
    }
    // Covers the case where a refused load brought the count to zero. With two handles, both
    // refused, it goes from 2 to 0 without a callback, and the operation is failed here.
    if (run->remaining == 0 && !operation.IsDone()) finish(operation);
    return operation;
}

void AssetManager::UnloadByLabel(const std::string& label) {
    // Rejects a label that is empty or only whitespace: in both cases no other character is found.
    if (label.find_first_not_of(" \t\r\n\v\f") == std::string::npos) {
        Runtime::PlatformLog::Error("Label cannot be empty.");
        return;
    }
    for (const auto* location : Runtime::AssetSystem::Current().LocationsOfLabel(label)) {
        if (!Runtime::Guid::TryParse(location->key)) continue;
        // Skips keys that were never requested, which would otherwise each log a warning from
        // TakeHandle.
        if (IsLoaded(location->key) || IsLoading(location->key)) UnloadKey(location->key);
    }
}

}  // namespace Tarnwick::GameAsset
