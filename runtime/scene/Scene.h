#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Runtime {

class GameObject;
class SceneManager;

// A set of root objects loaded and unloaded together. Owned by the scene manager; a pointer to an
// unloaded scene stays valid until the end of the frame in which it was unloaded.
class Scene {
public:
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    // The position of its builder in the registry; -1 for scenes made at run time.
    int BuildIndex() const { return _buildIndex; }
    bool IsLoaded() const { return _loaded; }

    GameObject& CreateGameObject(std::string name);
    // The roots not destroyed, in order.
    std::vector<GameObject*> RootGameObjects() const;
    std::size_t RootCount() const;

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Component;
    // Its drawing walk reads the roots in place.
    friend class UiSystem;

    Scene(SceneManager& manager, std::string name, int buildIndex);

    SceneManager& _manager;
    std::string _name;
    int _buildIndex;
    bool _loaded = true;
    std::vector<std::unique_ptr<GameObject>> _roots;
};

}  // namespace Runtime
