#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace Runtime {

class GameObject;

// Templates (prefabs): C++ builder functions registered under asset ids. Instantiating one creates the
// root object, named after the asset id, lets the builder fill it, and only then wakes the components
// up (Awake, OnEnable), so that the builder can set their fields first.
class TemplateRegistry {
public:
    using Builder = std::function<void(GameObject& root)>;

    // An id can be registered once.
    void Register(std::string assetId, Builder builder);
    bool Contains(std::string_view assetId) const;

    // Under `parent`, or at the root of the active scene (of the scene being built, inside a scene
    // builder). If the builder throws, the partial object is destroyed and the error propagates.
    GameObject& Instantiate(std::string_view assetId, GameObject* parent = nullptr) const;

private:
    std::map<std::string, Builder, std::less<>> _builders;
};

}  // namespace Runtime
