/*
 * Keeps a map from asset id to builder function, filled by Register and read by Instantiate, which
 * creates the root object, runs the builder on it and returns it by reference.
 */
#include "runtime/scene/TemplateRegistry.h"

#include <stdexcept>

#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"

namespace Runtime {

void TemplateRegistry::Register(std::string assetId, Builder builder) {
    if (!builder) throw std::invalid_argument("The template '" + assetId + "' needs a builder");
    if (_builders.count(assetId)) throw std::invalid_argument("A template is already registered as '" + assetId + "'");
    _builders.emplace(std::move(assetId), std::move(builder));
}

bool TemplateRegistry::Contains(std::string_view assetId) const { return _builders.find(assetId) != _builders.end(); }

GameObject& TemplateRegistry::Instantiate(std::string_view assetId, GameObject* parent) const {
    auto it = _builders.find(assetId);
    if (it == _builders.end())
        throw std::out_of_range("No template is registered as '" + std::string(assetId) + "'");
    // Declared outside the try block so that it spans the creation, the builder and, when the
    // builder throws, the Destroy call; it ends when this function is left.
    SceneManager::AwakeDeferral deferral;
    GameObject& root = GameObject::Create(std::string(assetId), parent);
    try {
        it->second(root);
    } catch (...) {
        Destroy(root);
        throw;
    }
    return root;
}

}  // namespace Runtime
