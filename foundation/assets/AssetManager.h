#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/assets/InstanceTracker.h"
#include "foundation/core/TypeName.h"
#include "runtime/assets/AssetReference.h"
#include "runtime/assets/AsyncOperationHandle.h"
#include "runtime/assets/SceneInstance.h"
#include "runtime/assets/SceneTemplate.h"
#include "runtime/core/Event.h"
#include "runtime/math/Quaternion.h"
#include "runtime/math/Vector3.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"

namespace Tarnwick::GameAsset {

// Between the game and the keyed asset system (Runtime::AssetSystem::Current()): loads the asset
// behind a key at most once and shares a load in flight, keeps what loaded, creates instances of
// loaded templates and tracks them per key, and unloads on request. A load that fails is reported to
// its caller (a failed handle) and to the platform log, and is not kept: the next request tries again.
// Process-wide state; main thread only.
//
// Result types: a template loads as std::shared_ptr<const Runtime::SceneTemplate>, a data asset as
// std::shared_ptr<const Runtime::DataAsset>, a sprite as std::shared_ptr<Runtime::Texture>, a sound as
// std::shared_ptr<const Runtime::AudioClip>; an instance is a Runtime::Ref<Runtime::GameObject>.
class AssetManager {
public:
    using Handle = Runtime::AsyncOperationHandle;
    using TemplatePtr = std::shared_ptr<const Runtime::SceneTemplate>;
    using Instance = Runtime::Ref<Runtime::GameObject>;
    using CreateHandleFunc = std::function<Handle(const Runtime::AssetReference&)>;

    AssetManager() = delete;

    static Runtime::Event<const std::string&, const Handle&>& OnAssetLoaded();
    static Runtime::Event<const std::string&>& OnAssetUnloaded();
    static Runtime::Event<const std::string&>& OnAllInstancesDestroyed();

    static std::size_t LoadedAssetsCount();
    static std::size_t LoadingAssetsCount();
    static std::size_t InstantiatedAssetsCount();

    static bool IsLoaded(const Runtime::AssetReference& aRef) { return IsLoaded(aRef.RuntimeKey()); }
    static bool IsLoaded(const std::string& key);
    static bool IsLoading(const Runtime::AssetReference& aRef) { return IsLoading(aRef.RuntimeKey()); }
    static bool IsLoading(const std::string& key);
    static bool IsInstantiated(const Runtime::AssetReference& aRef) { return IsInstantiated(aRef.RuntimeKey()); }
    static bool IsInstantiated(const std::string& key);
    static int InstantiatedCount(const Runtime::AssetReference& aRef);

    // True when the asset was already loaded (the handle is then complete). Otherwise the handle is
    // the one load of the key, shared with every other request; it fails when the load fails. The
    // handle's result is viewed as T (empty when the asset is of another type).
    template <class T>
    static bool TryGetOrLoadObjectAsync(const Runtime::AssetReference& aRef, Handle& handle,
                                        const CreateHandleFunc& createHandleFunc = {}) {
        return TryGetOrLoadUntyped(aRef, handle, createHandleFunc, typeid(T), [](const std::any& r) -> std::any {
            if (const T* v = std::any_cast<T>(&r)) return *v;
            return {};
        });
    }
    // The loaded asset as T; false (and nullopt) while it is not loaded: a load in flight is not waited for.
    template <class T>
    static bool TryGetObjectSync(const Runtime::AssetReference& aRef, std::optional<T>& result) {
        result.reset();
        const Handle* loaded = LoadedHandle(aRef);
        if (!loaded) return false;
        result = loaded->ResultAs<T>();
        return true;
    }

    // Component forms. A component is read off a loaded asset that is a scene object (a result of
    // type Instance, from a createHandleFunc that makes one); a template is not one. The handle's result
    // is a Runtime::Ref<T>. A loaded or loading asset that is not a scene object, or lacks T, raises
    // ConversionException (through the handle for a load in flight); a fresh load of an asset without T
    // completes with an empty result.
    template <class T>
    static bool TryGetOrLoadComponentAsync(const Runtime::AssetReference& aRef, Handle& handle,
                                           const CreateHandleFunc& createHandleFunc = {}) {
        CheckRuntimeKey(aRef);
        const std::string& key = aRef.RuntimeKey();
        if (const Handle* loaded = LoadedHandle(aRef)) {
            handle = ConvertHandleToComponent<T>(*loaded);
            return true;
        }
        if (const Handle* loading = LoadingHandle(key)) {
            handle = Handle::CreateChain(*loading, typeid(Runtime::Ref<T>), [](const Handle& done) {
                if (done.Status() != Runtime::AsyncOperationStatus::Succeeded)
                    return Handle::CreateCompleted(std::any(), done.Error());
                return ConvertHandleToComponent<T>(done);
            });
            return false;
        }
        Handle load = StartLoad(key, aRef, createHandleFunc);
        if (!load.IsValid()) {
            handle = load;
            return false;
        }
        handle = Handle::CreateChain(load, typeid(Runtime::Ref<T>), [](const Handle& done) {
            if (done.Status() != Runtime::AsyncOperationStatus::Succeeded)
                return Handle::CreateCompleted(std::any(), done.Error());
            auto object = done.ResultAs<Instance>();
            T* component = object && *object ? (*object)->template GetComponent<T>() : nullptr;
            return Handle::CreateCompleted(Runtime::Ref<T>(component), "");
        });
        return false;
    }
    // The component T of the loaded scene object; false (and null) while the asset is not loaded.
    template <class T>
    static bool TryGetComponentSync(const Runtime::AssetReference& aRef, T*& result) {
        result = nullptr;
        const Handle* loaded = LoadedHandle(aRef);
        if (!loaded) return false;
        result = ComponentOfResult<T>(loaded->Result());
        return true;
    }

    // Instantiation of a loaded template: true when the asset was loaded (the instance is then made,
    // or null when its template failed to build, which is logged), false otherwise.
    static bool TryInstantiateSync(const Runtime::AssetReference& aRef, Runtime::Vector3 position,
                                   Runtime::Quaternion rotation, Runtime::GameObject* parent, Instance& result);
    // With the template's own local placement under the parent.
    static bool TryInstantiateSync(const Runtime::AssetReference& aRef, Runtime::GameObject* parent, Instance& result);
    static bool TryInstantiateMultiSync(const Runtime::AssetReference& aRef, int count, Runtime::Vector3 position,
                                        Runtime::Quaternion rotation, Runtime::GameObject* parent,
                                        std::vector<Instance>& result);
    // Instantiate now when loaded (true, the handle complete); otherwise the handle completes with the
    // instance when the load does (or at once when waited for), and fails when the load or the
    // template's build fails.
    static bool TryInstantiateOrLoadAsync(const Runtime::AssetReference& aRef, Runtime::Vector3 position,
                                          Runtime::Quaternion rotation, Runtime::GameObject* parent, Handle& handle);
    static bool TryInstantiateOrLoadAsync(const Runtime::AssetReference& aRef, Runtime::GameObject* parent,
                                          Handle& handle);
    // The handle's result is a std::vector<Instance>.
    static bool TryInstantiateMultiOrLoadAsync(const Runtime::AssetReference& aRef, int count,
                                               Runtime::Vector3 position, Runtime::Quaternion rotation,
                                               Runtime::GameObject* parent, Handle& handle);

    // Component forms of instantiation: the instance's component T. An instance without T is destroyed;
    // from a loaded asset that raises ConversionException, after a load it completes empty.
    template <class T>
    static bool TryInstantiateSync(const Runtime::AssetReference& aRef, Runtime::Vector3 position,
                                   Runtime::Quaternion rotation, Runtime::GameObject* parent, T*& result) {
        Instance made;
        result = nullptr;
        if (!TryInstantiateSync(aRef, position, rotation, parent, made)) return false;
        result = ComponentOfInstance<T>(made, true);
        return true;
    }
    template <class T>
    static bool TryInstantiateSync(const Runtime::AssetReference& aRef, Runtime::GameObject* parent, T*& result) {
        Instance made;
        result = nullptr;
        if (!TryInstantiateSync(aRef, parent, made)) return false;
        result = ComponentOfInstance<T>(made, true);
        return true;
    }
    template <class T>
    static bool TryInstantiateMultiSync(const Runtime::AssetReference& aRef, int count, Runtime::Vector3 position,
                                        Runtime::Quaternion rotation, Runtime::GameObject* parent,
                                        std::vector<T*>& result) {
        std::vector<Instance> made;
        result.clear();
        if (!TryInstantiateMultiSync(aRef, count, position, rotation, parent, made)) return false;
        result = ToComponents<T, std::vector<Instance>, std::vector<T*>>(made, true);
        return true;
    }
    // The handle's result is a Runtime::Ref<T> (std::vector<Runtime::Ref<T>> for the multi form).
    template <class T>
    static bool TryInstantiateOrLoadAsync(const Runtime::AssetReference& aRef, Runtime::Vector3 position,
                                          Runtime::Quaternion rotation, Runtime::GameObject* parent, Handle& handle) {
        Handle made;
        const bool loaded = TryInstantiateOrLoadAsync(aRef, position, rotation, parent, made);
        handle = ComponentHandle<T, Instance, Runtime::Ref<T>>(made, loaded);
        return loaded;
    }
    template <class T>
    static bool TryInstantiateMultiOrLoadAsync(const Runtime::AssetReference& aRef, int count,
                                               Runtime::Vector3 position, Runtime::Quaternion rotation,
                                               Runtime::GameObject* parent, Handle& handle) {
        Handle made;
        const bool loaded = TryInstantiateMultiOrLoadAsync(aRef, count, position, rotation, parent, made);
        handle = ComponentHandle<T, std::vector<Instance>, std::vector<Runtime::Ref<T>>>(made, loaded);
        return loaded;
    }

    // Scene loads (the asset is an AssetKind::Scene location). True when the scene was already loaded;
    // the handle's result is a Runtime::SceneInstance. A loaded scene key is also kept among the scenes
    // until it is unloaded.
    static bool TryGetOrLoadSceneAsync(const Runtime::AssetReference& aRef, Handle& handle,
                                       Runtime::LoadSceneMode loadMode = Runtime::LoadSceneMode::Additive,
                                       bool activateOnLoad = true);
    // Unloads the scene loaded under the key (a load still in flight is cancelled instead) and raises
    // OnAssetUnloaded. A key that is neither loading nor loaded only warns and gives a completed
    // operation holding the key. Tracked instances are not destroyed by a scene unload.
    static Handle UnloadSceneAsync(const Runtime::AssetReference& aRef,
                                   Runtime::UnloadSceneOptions options = Runtime::UnloadSceneOptions::None);
    static Handle UnloadSceneAsync(const std::string& key,
                                   Runtime::UnloadSceneOptions options = Runtime::UnloadSceneOptions::None);
    // By the loaded scene: a scene this manager did not load gives a completed operation holding it.
    static Handle UnloadSceneAsync(Runtime::Scene& scene,
                                   Runtime::UnloadSceneOptions options = Runtime::UnloadSceneOptions::None);
    static Handle UnloadSceneAsync(const Runtime::SceneInstance& sceneInstance,
                                   Runtime::UnloadSceneOptions options = Runtime::UnloadSceneOptions::None);
    static std::size_t LoadedSceneAssetsCount();

    // Everything this game ships is on the disk with it: there is nothing to download, so the download
    // of a key's dependencies succeeds at once, and there is no download cache to clear.
    static Handle DownloadDependencies(const Runtime::AssetReference& aRef);
    static void UnloadDependencies(const Runtime::AssetReference& aRef);

    static void DestroyAllInstances(const Runtime::AssetReference& aRef);
    static void Unload(const Runtime::AssetReference& aRef);

    // Loads every asset carrying the label (sharing loads already started); the result is a
    // std::vector<Handle>, one per asset. When some of them fail, the operation fails naming those
    // keys; the ones that loaded stay loaded.
    static Handle LoadAssetsByLabelAsync(const std::string& label);
    static void UnloadByLabel(const std::string& label);

    static constexpr std::string_view BaseError = "<color=#ffa500>AssetManager Error:</color> ";

private:
    template <class T>
    static T* ComponentOfResult(const std::any& result) {
        const Instance* object = std::any_cast<Instance>(&result);
        if (!object || !*object) throw ConversionException("Cannot convert Result to SceneObject.");
        if (T* component = (*object)->template GetComponent<T>()) return component;
        throw ConversionException("Cannot GetComponent of Type " + TypeNameOf<T>() + ".");
    }
    template <class T>
    static Handle ConvertHandleToComponent(const Handle& handle) {
        return Handle::CreateCompleted(Runtime::Ref<T>(ComponentOfResult<T>(handle.Result())), "");
    }
    // Null for no instance. An instance without T is destroyed (it would only be a stray object), and
    // then, when `raise`, ConversionException.
    template <class T>
    static T* ComponentOfInstance(const Instance& instance, bool raise) {
        if (!instance) return nullptr;
        if (T* component = instance->template GetComponent<T>()) return component;
        Runtime::Destroy(instance.Get());
        if (raise) throw ConversionException("Cannot GetComponent of Type " + TypeNameOf<T>() + ".");
        return nullptr;
    }
    template <class T, class Made, class Result>
    static Result ToComponents(const Made& made, bool raise) {
        if constexpr (std::is_same_v<Made, Instance>) {
            return Result(ComponentOfInstance<T>(made, raise));
        } else {
            // All instances come from one template: when one lacks T, all of them do, and none is kept.
            Result out;
            out.reserve(made.size());
            bool lacking = false;
            for (const auto& instance : made) {
                const bool existed = static_cast<bool>(instance);  // destroyed below when it lacks T
                out.emplace_back(ComponentOfInstance<T>(instance, false));
                lacking = lacking || (existed && !out.back());
            }
            if (lacking && raise) throw ConversionException("Cannot GetComponent of Type " + TypeNameOf<T>() + ".");
            return out;
        }
    }
    template <class T, class Made, class Result>
    static Handle ComponentHandle(const Handle& made, bool loaded) {
        if (!made.IsValid()) return made;
        if (made.IsDone() && (loaded || made.Status() != Runtime::AsyncOperationStatus::Succeeded)) {
            if (made.Status() != Runtime::AsyncOperationStatus::Succeeded)
                return Handle::CreateCompleted(std::any(), made.Error());
            auto instances = made.ResultAs<Made>();
            return Handle::CreateCompleted(instances ? ToComponents<T, Made, Result>(*instances, true) : Result(), "");
        }
        return Handle::CreateChain(made, typeid(Result), [](const Handle& done) {
            if (done.Status() != Runtime::AsyncOperationStatus::Succeeded)
                return Handle::CreateCompleted(std::any(), done.Error());
            auto instances = done.ResultAs<Made>();
            return Handle::CreateCompleted(instances ? ToComponents<T, Made, Result>(*instances, false) : Result(), "");
        });
    }
    static const Handle* LoadingHandle(const std::string& key);
    using Converter = std::function<std::any(const std::any&)>;
    static void CheckRuntimeKey(const Runtime::AssetReference& aRef);
    static const Handle* LoadedHandle(const Runtime::AssetReference& aRef);
    static bool TryGetOrLoadUntyped(const Runtime::AssetReference& aRef, Handle& handle,
                                    const CreateHandleFunc& createHandleFunc, std::type_index type,
                                    const Converter& convert);
    static Handle StartLoad(const std::string& key, const Runtime::AssetReference& aRef,
                            const CreateHandleFunc& createHandleFunc);
    static void UnloadKey(const std::string& key);
    // Takes the key's handle out of the loading or the loaded table; false, with a warning, when in neither.
    static bool TakeHandle(const std::string& key, Handle& handle);
    static void DestroyAllInstancesOfKey(const std::string& key);
    friend class AssetManagerInstantiation;
};

}  // namespace Tarnwick::GameAsset
