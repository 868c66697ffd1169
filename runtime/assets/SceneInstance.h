#pragma once

#include <string>

namespace Runtime {

class Scene;

// How a scene load treats the scenes already loaded: Single unloads them once the new one is in,
// Additive keeps them.
enum class LoadSceneMode { Single, Additive };
// Options of a scene unload (kept for the callers' sake; every unload destroys the scene's objects).
enum class UnloadSceneOptions { None };

// The result of a scene load: the loaded scene and the registered name it was built from. The scene
// belongs to the frame loop's scene manager; `scene` is only meaningful while the load's handle is
// valid (the asset system releases scene handles when their loop ends).
struct SceneInstance {
    Scene* scene = nullptr;
    std::string name;

    friend bool operator==(const SceneInstance& a, const SceneInstance& b) { return a.scene == b.scene; }
};

}  // namespace Runtime
