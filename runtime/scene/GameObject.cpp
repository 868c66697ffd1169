/*
 * Keeps the tree of scene objects: who owns whom, in what order, and which objects are active.
 * Ownership sits in the parent's child list or the scene's root list, so a move takes the owning
 * pointer out of one list and puts it in another. Activity is cached per object and pushed down
 * the tree, where it reaches the components as enable and disable callbacks. Destruction only
 * marks objects and runs their callbacks; they stay in their lists until a later removal, so
 * lookups and index counts have to skip them.
 */
#include "runtime/scene/GameObject.h"

#include <algorithm>

#include "runtime/core/MainThreadCheck.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"

namespace Runtime {

GameObject::GameObject(std::string name, Scene& scene) : _name(std::move(name)), _scene(&scene) {}

GameObject::~GameObject() {
    // Components go first, while their object and its children still exist.
    _components.clear();
    // Cleared by hand because members are otherwise destroyed in reverse order of declaration,
    // which would take _transform away before the components and children.
    _children.clear();
}

GameObject& GameObject::Create(std::string name, GameObject* parent) {
    RequireMainThread("A scene object");
    if (parent && parent->IsDestroyed())
        throw std::logic_error("Cannot create '" + name + "' under the destroyed object '" + parent->Name() + "'");
    Scene* scene = parent ? parent->_scene : SceneManager::Current().SceneForNewRoot();
    if (!scene) throw std::logic_error("No scene to create '" + name + "' in: load or create a scene first");
    GameObject& object = scene->CreateGameObject(std::move(name));
    // The object has no parent yet, so SetParent looks for it among the scene's roots and moves it
    // from there.
    if (parent) object.SetParent(parent);
    return object;
}

void GameObject::SetActive(bool active) {
    RequireMainThread("A scene object");
    _activeSelf = active;
    RefreshActiveInHierarchy();
}

// Recomputes the cached flag from this object and its parent's cached flag, then passes a change
// down. When the result is the same the walk stops, since nothing below can have changed because
// of it.
void GameObject::RefreshActiveInHierarchy() {
    const bool wanted = !IsDestroyed() && _activeSelf && (!_parent || _parent->_activeInHierarchy);
    if (wanted == _activeInHierarchy) return;
    // Stored before the loops: the components and children read this flag to work out their own
    // state.
    _activeInHierarchy = wanted;
    _scene->_manager.NoteStructureChange();
    // By index: callbacks may add components and children (which start in the right state).
    for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->RefreshEnabledState();
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->RefreshActiveInHierarchy();
}

std::vector<std::unique_ptr<GameObject>>& GameObject::Siblings() const {
    return _parent ? _parent->_children : _scene->_roots;
}

void GameObject::SetSceneRecursive(Scene& scene) {
    _scene = &scene;
    for (auto& child : _children) child->SetSceneRecursive(scene);
}

void GameObject::SetParent(GameObject* parent) {
    RequireMainThread("A scene object");
    if (IsDestroyed()) throw std::logic_error("Cannot move the destroyed object '" + _name + "'");
    if (parent == _parent) return;
    if (parent) {
        if (parent->IsDestroyed())
            throw std::logic_error("Cannot move '" + _name + "' under the destroyed object '" + parent->Name() + "'");
        // Starts at the new parent itself, so making an object its own parent is refused along
        // with placing it under a descendant.
        for (const GameObject* p = parent; p; p = p->_parent) {
            if (p == this)
                throw std::invalid_argument("Cannot move '" + _name + "' under itself or one of its descendants");
        }
    }
    // Taken while _parent still names the old parent, because Siblings chooses its list by that
    // field.
    auto& from = Siblings();
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    // The pointer is moved out before the erase; erasing the entry while it still owned the object
    // would delete the object in the middle of its own method.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    if (parent) {
        parent->_children.push_back(std::move(self));
        // The whole subtree changes scene before the manager is reached through _scene below.
        if (parent->_scene != _scene) SetSceneRecursive(*parent->_scene);
    } else {
        _scene->_roots.push_back(std::move(self));
    }
    _parent = parent;
    _scene->_manager.NoteStructureChange();
    // Size and position derive from the parent's rectangle, so both are stale under a new parent.
    _transform.InvalidateRect();
    // Comes last because it may run OnEnable or OnDisable, and those callbacks should find the
    // move complete.
    RefreshActiveInHierarchy();
}

std::vector<GameObject*> GameObject::Children() const {
    std::vector<GameObject*> out;
    for (const auto& child : _children)
        if (!child->IsDestroyed()) out.push_back(child.get());
    return out;
}

std::size_t GameObject::ChildCount() const {
    return static_cast<std::size_t>(
        std::count_if(_children.begin(), _children.end(), [](const auto& c) { return !c->IsDestroyed(); }));
}

GameObject* GameObject::GetChild(std::size_t index) const {
    std::size_t live = 0;
    for (const auto& child : _children) {
        if (child->IsDestroyed()) continue;
        if (live++ == index) return child.get();
    }
    throw std::out_of_range("Child index " + std::to_string(index) + " is out of range for '" + _name + "'");
}

// Counts the live siblings ahead of this object. With A, a destroyed B and then C, the index of C
// is 1, which matches GetChild.
std::size_t GameObject::SiblingIndex() const {
    std::size_t index = 0;
    for (const auto& sibling : Siblings()) {
        if (sibling.get() == this) return index;
        if (!sibling->IsDestroyed()) ++index;
    }
    return index;
}

void GameObject::SetSiblingIndex(std::size_t index) {
    RequireMainThread("A scene object");
    auto& siblings = Siblings();
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    // The index counts live siblings; destroyed ones awaiting removal keep their place.
    auto at = siblings.begin();
    // Counting starts after this object has been taken out, so the index is its final place.
    // Moving A to 1 in A, B, C leaves B, C, stops at C and gives B, A, C. An index past the end
    // puts it last.
    for (std::size_t live = 0; at != siblings.end(); ++at) {
        if ((*at)->IsDestroyed()) continue;
        if (live++ == index) break;
    }
    siblings.insert(at, std::move(self));
    _scene->_manager.NoteStructureChange();
}

void GameObject::SetAsLastSibling() {
    RequireMainThread("A scene object");
    auto& siblings = Siblings();
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
    std::unique_ptr<GameObject> self = std::move(*it);
    siblings.erase(it);
    siblings.push_back(std::move(self));
    _scene->_manager.NoteStructureChange();
}

void GameObject::DestroyChildren() {
    // Children returns a separate list, so callbacks that add or reorder children do not disturb
    // this loop.
    for (GameObject* child : Children()) Runtime::Destroy(*child);
}

GameObject* GameObject::FindChild(std::string_view name) const {
    for (const auto& child : _children)
        if (!child->IsDestroyed() && child->_name == name) return child.get();
    return nullptr;
}

GameObject* GameObject::FindInChildren(std::string_view name, bool includeInactive) const {
    for (const auto& child : _children) {
        // Skipping an inactive child skips its whole subtree, which cannot be active either.
        if (child->IsDestroyed() || (!includeInactive && !child->_activeInHierarchy)) continue;
        if (child->_name == name) return child.get();
        if (GameObject* found = child->FindInChildren(name, includeInactive)) return found;
    }
    return nullptr;
}

GameObject* GameObject::Find(std::string_view name) {
    SceneManager& manager = SceneManager::Current();
    std::vector<Scene*> scenes = manager.LoadedScenes();
    scenes.push_back(&manager.DontDestroyOnLoadScene());
    for (Scene* scene : scenes) {
        for (GameObject* root : scene->RootGameObjects()) {
            if (!root->_activeInHierarchy) continue;
            if (root->_name == name) return root;
            if (GameObject* found = root->FindInChildren(name, false)) return found;
        }
    }
    return nullptr;
}

std::vector<Component*> GameObject::Components() const {
    std::vector<Component*> out;
    for (const auto& c : _components)
        if (!c->IsDestroyed()) out.push_back(c.get());
    return out;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
    RequireMainThread("A scene object");
    // Set before OnAttached, because the component reaches its name, transform and scene through
    // this pointer.
    component->_gameObject = this;
    Component& added = *component;
    _components.push_back(std::move(component));
    _scene->_manager.NoteStructureChange();
    added.OnAttached();
    _scene->_manager.ComponentAdded(added);
}

// Lists parents before their children. Children destroyed earlier but not yet removed are
// included; the delivered flags in their components keep callbacks from running again.
void GameObject::CollectSubtree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (std::size_t i = 0; i < _children.size(); ++i) _children[i]->CollectSubtree(out);
}

void GameObject::DestroyObject() {
    std::vector<GameObject*> subtree;
    CollectSubtree(subtree);
    // Everything reads as destroyed before any callback runs, so no callback can reach a half-dead part.
    for (auto* o : subtree) {
        o->MarkDestroyed();
        // Written directly instead of through RefreshActiveInHierarchy, which would run callbacks
        // while part of the subtree was still unmarked.
        o->_activeInHierarchy = false;
        for (auto& c : o->_components) c->MarkDestroyed();
    }
    // Separate passes give the whole subtree its OnDisable before the first OnDestroy, and cancel
    // tokens and drop waiting coroutines only after both.
    for (auto* o : subtree)
        for (std::size_t i = 0; i < o->_components.size(); ++i) o->_components[i]->RefreshEnabledState();
    for (auto* o : subtree)
        for (std::size_t i = 0; i < o->_components.size(); ++i) o->_components[i]->RunOnDestroy();
    for (auto* o : subtree) {
        for (std::size_t i = 0; i < o->_components.size(); ++i) o->_components[i]->EndOwnedWork();
        o->EndOwnedWork();
    }
    _scene->_manager.NoteStructureChange();
    _scene->_manager.MarkRemovalPending();
}

}  // namespace Runtime
