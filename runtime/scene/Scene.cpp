/*
 * Owns a scene's root objects, appends new ones in creation order and hands out raw pointers to
 * the ones not destroyed.
 */
#include "runtime/scene/Scene.h"

#include <stdexcept>

#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"

namespace Runtime {

Scene::Scene(SceneManager& manager, std::string name, int buildIndex)
    : _manager(manager), _name(std::move(name)), _buildIndex(buildIndex) {}

Scene::~Scene() {
    // Objects go while the scene they point to still exists.
    _roots.clear();
}

GameObject& Scene::CreateGameObject(std::string name) {
    if (!_loaded) throw std::logic_error("Cannot create '" + name + "' in the unloaded scene '" + _name + "'");
    _manager.NoteStructureChange();
    _roots.push_back(std::unique_ptr<GameObject>(new GameObject(std::move(name), *this)));
    return *_roots.back();
}

// A destroyed root stays in _roots until SceneManager::RemoveDestroyed prunes it, hence the
// filter. The result is a copy, so callers can destroy roots while walking it.
std::vector<GameObject*> Scene::RootGameObjects() const {
    std::vector<GameObject*> out;
    for (const auto& root : _roots)
        if (!root->IsDestroyed()) out.push_back(root.get());
    return out;
}

std::size_t Scene::RootCount() const { return RootGameObjects().size(); }

}  // namespace Runtime
