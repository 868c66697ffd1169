/*
 * Pairs a template id with the registry that builds it and the data assets it was given;
 * instantiating passes the id to the registry, while data lookups read only the map received at
 * construction.
 */
#include "runtime/assets/SceneTemplate.h"

#include <stdexcept>

#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"

namespace Runtime {

SceneTemplate::SceneTemplate(std::string templateId, std::shared_ptr<const TemplateRegistry> registry,
                             std::map<std::string, std::shared_ptr<const DataAsset>, std::less<>> dataAssets)
    : _templateId(std::move(templateId)), _registry(std::move(registry)), _data(std::move(dataAssets)) {
    // The message reads the member because the parameter has already been moved from.
    if (!_registry) throw std::invalid_argument("The template '" + _templateId + "' needs a registry");
}

std::shared_ptr<const DataAsset> SceneTemplate::Data(std::string_view path) const {
    auto it = _data.find(path);
    return it == _data.end() ? nullptr : it->second;
}

GameObject& SceneTemplate::Instantiate(GameObject* parent) const { return _registry->Instantiate(_templateId, parent); }

}  // namespace Runtime
