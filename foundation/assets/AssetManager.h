#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/assets/AssetReference.h"
#include "runtime/assets/AsyncOperationHandle.h"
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

    static void DestroyAllInstances(const Runtime::AssetReference& aRef);
    static void Unload(const Runtime::AssetReference& aRef);

    // Loads every asset carrying the label (sharing loads already started); the result is a
    // std::vector<Handle>, one per asset. When some of them fail, the operation fails naming those
    // keys; the ones that loaded stay loaded.
    static Handle LoadAssetsByLabelAsync(const std::string& label);
    static void UnloadByLabel(const std::string& label);

    // Forgets everything without destroying or releasing anything: a fresh start for tests.
    static void ResetForTests();

    static constexpr std::string_view BaseError = "<color=#ffa500>AssetManager Error:</color> ";

private:
    using Converter = std::function<std::any(const std::any&)>;
    static void CheckRuntimeKey(const Runtime::AssetReference& aRef);
    static const Handle* LoadedHandle(const Runtime::AssetReference& aRef);
    static bool TryGetOrLoadUntyped(const Runtime::AssetReference& aRef, Handle& handle,
                                    const CreateHandleFunc& createHandleFunc, std::type_index type,
                                    const Converter& convert);
    static Handle StartLoad(const std::string& key, const Runtime::AssetReference& aRef,
                            const CreateHandleFunc& createHandleFunc);
    static void UnloadKey(const std::string& key);
    static void DestroyAllInstancesOfKey(const std::string& key);
    friend class AssetManagerInstantiation;
};

}  // namespace Tarnwick::GameAsset
