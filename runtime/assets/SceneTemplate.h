#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/assets/DataAsset.h"

namespace Runtime {

class GameObject;
class TemplateRegistry;

// A template made ready to clone: its builder is registered and the data assets it builds from are in
// memory. Cloning runs the builder, so every instance starts as the template describes it.
class SceneTemplate {
public:
    SceneTemplate(std::string templateId, std::shared_ptr<const TemplateRegistry> registry,
                  std::map<std::string, std::shared_ptr<const DataAsset>, std::less<>> dataAssets);

    const std::string& TemplateId() const { return _templateId; }
    // One of the data assets the template references (by resource path), or null.
    std::shared_ptr<const DataAsset> Data(std::string_view path) const;
    const std::map<std::string, std::shared_ptr<const DataAsset>, std::less<>>& DataAssets() const { return _data; }

    // A new instance under `parent` (at the root of the active scene for null) with the template's own
    // local placement. A builder that throws leaves nothing behind and the error propagates.
    GameObject& Instantiate(GameObject* parent = nullptr) const;

private:
    std::string _templateId;
    std::shared_ptr<const TemplateRegistry> _registry;
    std::map<std::string, std::shared_ptr<const DataAsset>, std::less<>> _data;
};

}  // namespace Runtime
