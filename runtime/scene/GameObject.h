#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/scene/Component.h"
#include "runtime/scene/Object.h"
#include "runtime/scene/RectTransform.h"

namespace Runtime {

class Scene;

// A node of a scene: a name, an active flag, an ordered list of children, and components. Owned by its
// parent or, at the root, by its scene. Main thread only.
class GameObject final : public Object {
public:
    // A new active object under `parent`, or at the root of the scene being built by a scene builder,
    // or else of the active scene.
    static GameObject& Create(std::string name, GameObject* parent = nullptr);
    ~GameObject() override;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    bool ActiveSelf() const { return _activeSelf; }
    // Active itself and every ancestor active (false once destroyed).
    bool ActiveInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool active);

    GameObject* Parent() const { return _parent; }
    // Moves the object (last among the new parent's children, or to the root of its scene for null),
    // keeping its local placement (RectTransform::SetParent can keep the world placement instead).
    // Under an object of another scene it moves to that scene. Cycles are refused.
    void SetParent(GameObject* parent);

    // Every object has one.
    RectTransform& GetTransform() { return _transform; }
    const RectTransform& GetTransform() const { return _transform; }
    // The children not destroyed, in order.
    std::vector<GameObject*> Children() const;
    std::size_t ChildCount() const;
    GameObject* GetChild(std::size_t index) const;
    // The position among its siblings (the children of its parent, or the roots of its scene).
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);
    void SetAsLastSibling();
    // Destroys every child (see Destroy).
    void DestroyChildren();

    Scene& GetScene() const { return *_scene; }

    // Constructs the component with `args`, attaches it and (unless a build defers it) runs Awake and
    // OnEnable before returning.
    template <class T, class... Args>
    T& AddComponent(Args&&... args);

    // The first component of type T (or derived from it) that is not destroyed; null when none.
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    // Depth first, this object first; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    std::vector<Component*> Components() const;
    // The first component of type T, added when there is none.
    template <class T>
    T& GetOrAddComponent();
    // This object first, then its ancestors; inactive objects are skipped unless asked for.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // The first direct child of that name (destroyed ones aside), or null.
    GameObject* FindChild(std::string_view name) const;
    // Depth first below this object (not itself), inactive objects included unless told otherwise.
    GameObject* FindInChildren(std::string_view name, bool includeInactive = true) const;
    // The first active object of that name in the loaded scenes (and those kept across loads), or null.
    static GameObject* Find(std::string_view name);

private:
    friend class Scene;
    friend class SceneManager;
    friend class Component;
    friend class RectTransform;
    // Its drawing walk reads the children in place.
    friend class UiSystem;

    GameObject(std::string name, Scene& scene);

    void DestroyObject() override;
    void AttachComponent(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy();
    void SetSceneRecursive(Scene& scene);
    std::vector<std::unique_ptr<GameObject>>& Siblings() const;
    void CollectSubtree(std::vector<GameObject*>& out);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::string _name;
    bool _activeSelf = true;
    bool _activeInHierarchy = true;
    GameObject* _parent = nullptr;
    Scene* _scene;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    RectTransform _transform{*this};
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    if (IsDestroyed()) throw std::logic_error("AddComponent on the destroyed object '" + _name + "'");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& result = *component;
    AttachComponent(std::move(component));
    return result;
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : _components) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : _components) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (IsDestroyed() || (!includeInactive && !_activeInHierarchy)) return;
    for (const auto& c : _components) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (const auto& child : _children) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T& GameObject::GetOrAddComponent() {
    if (T* existing = GetComponent<T>()) return *existing;
    return AddComponent<T>();
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* o = this; o; o = o->_parent) {
        if (o->IsDestroyed() || (!includeInactive && !o->_activeInHierarchy)) continue;
        if (T* found = o->GetComponent<T>()) return found;
    }
    return nullptr;
}

inline RectTransform& Component::GetTransform() const { return _gameObject->GetTransform(); }

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}

}  // namespace Runtime
