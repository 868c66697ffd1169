/*
 * Loads and unloads scenes by passing the wrapped asset-system reference, or a scene the caller
 * already has, to AssetManager. It keeps no state, and each call returns a Handle through which
 * the caller follows the operation. The SceneReference comes in by C++ reference, so there is no
 * null case to check.
 */
#pragma once

#include "foundation/assets/AssetManager.h"
#include "foundation/assets/ObjectReference.h"

namespace Tarnwick::GameAsset {

// The asset manager's scene operations on a scene reference.
class SceneReferenceExtension {
public:
    using Handle = AssetManager::Handle;

    SceneReferenceExtension() = delete;

    // The scene load's handle (its result a Runtime::SceneInstance), whether it was loaded already or not.
    static Handle LoadSceneAsync(const SceneReference& sceneReference,
                                 Runtime::LoadSceneMode loadMode = Runtime::LoadSceneMode::Additive,
                                 bool activateOnLoad = true) {
        Handle handle;
        // The returned bool is dropped on purpose: the caller gets the same `handle` either way
        // and can ask it whether the load is done.
        AssetManager::TryGetOrLoadSceneAsync(sceneReference.Reference(), handle, loadMode, activateOnLoad);
        return handle;
    }
    static Handle UnloadSceneAsync(const SceneReference& sceneReference,
                                   Runtime::UnloadSceneOptions options = Runtime::UnloadSceneOptions::None) {
        return AssetManager::UnloadSceneAsync(sceneReference.Reference(), options);
    }
    // For a caller that has the open scene itself and no SceneReference; the overload below does
    // the same from the SceneInstance that a load produced.
    static Handle UnloadSceneAsync(Runtime::Scene& scene,
                                   Runtime::UnloadSceneOptions options = Runtime::UnloadSceneOptions::None) {
        return AssetManager::UnloadSceneAsync(scene, options);
    }
    static Handle UnloadSceneAsync(const Runtime::SceneInstance& sceneInstance,
                                   Runtime::UnloadSceneOptions options = Runtime::UnloadSceneOptions::None) {
        return AssetManager::UnloadSceneAsync(sceneInstance, options);
    }
};

}  // namespace Tarnwick::GameAsset
