/*
 * Keeps the registered scene builders and the loaded, unloading and persistent scenes, and runs
 * the per-frame work on their components. Loading adds a scene, runs its builder with Awake held
 * back and then raises SceneLoaded; unloading destroys the roots and parks the scene in
 * _unloading. The start and update phases call components through raw pointers, which works
 * because freeing is left to RemoveDestroyed and the destructor. Structural changes move
 * _structureVersion, and that makes RunUpdatePhase rebuild its kept list.
 */
#include "runtime/scene/SceneManager.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/core/Diagnostics.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/MainThreadCheck.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Scene.h"

namespace Runtime {

namespace {
// The handler keeps only the pointer to the text, so pass a string literal or something else that
// outlives the call.
auto LogListenerError(const char* what) {
    return [what](std::exception_ptr error) {
        PlatformLog::Error(std::string("A listener of ") + what + " threw: " + Diagnostics::DescribeException(error));
    };
}
}  // namespace

// Visits a parent before its children, in list order. A destroyed or inactive object is skipped
// with its whole subtree. The vectors are walked in place, so f must not add or remove objects;
// callers here only collect, and run callbacks afterwards.
template <class F>
void SceneManager::ForEachObject(const std::vector<std::unique_ptr<GameObject>>& objects, F& f) {
    for (const auto& object : objects) {
        if (object->IsDestroyed() || !object->ActiveInHierarchy()) continue;
        f(*object);
        ForEachObject(object->_children, f);
    }
}

SceneManager::SceneManager() : _persistent(new Scene(*this, "DontDestroyOnLoad", -1)) {}

// The scenes are freed by hand while the members declared after them, such as _pendingAwake and
// the events, still exist. Implicit destruction would take those members first.
SceneManager::~SceneManager() {
    DestroyAll();
    _unloading.clear();
    _loaded.clear();
    _persistent.reset();
}

SceneManager& SceneManager::Current() { return FrameLoop::Current().Scenes(); }

void SceneManager::RegisterScene(std::string name, SceneBuilder builder) {
    if (!builder) throw std::invalid_argument("The scene '" + name + "' needs a builder");
    if (BuildIndexOf(name) >= 0) throw std::invalid_argument("A scene named '" + name + "' is already registered");
    _registry.push_back({std::move(name), std::move(builder)});
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < _registry.size(); ++i)
        if (_registry[i].name == name) return static_cast<int>(i);
    return -1;
}

Scene& SceneManager::LoadScene(std::string_view name) {
    RequireMainThread("The scene manager");
    const int index = BuildIndexOf(name);
    if (index < 0) throw std::invalid_argument("No scene named '" + std::string(name) + "' is registered");
    return LoadScene(index);
}

Scene& SceneManager::LoadScene(int buildIndex) {
    if (buildIndex < 0 || static_cast<std::size_t>(buildIndex) >= _registry.size())
        throw std::out_of_range("No scene is registered at build index " + std::to_string(buildIndex));
    // A copy, because a builder that registers another scene may reallocate _registry while it is
    // running.
    const SceneBuilder builder = _registry[static_cast<std::size_t>(buildIndex)].builder;
    Scene& scene = AddScene(_registry[static_cast<std::size_t>(buildIndex)].name, buildIndex);
    {
        // Restores the previous value, so a load made inside another scene's builder returns to
        // that scene. It is declared before the deferral and therefore ends after it: roots that
        // the released Awake calls create still go to the scene being built.
        struct Building {
            SceneManager& manager;
            Scene* previous;
            ~Building() { manager._building = previous; }
        } building{*this, _building};
        _building = &scene;
        AwakeDeferral deferral;
        try {
            builder(scene);
        } catch (...) {
            // Nothing half-built stays loaded; the deferred components are destroyed before they wake.
            scene._loaded = false;
            NoteStructureChange();
            for (auto* root : scene.RootGameObjects()) Destroy(*root);
            auto it = std::find_if(_loaded.begin(), _loaded.end(), [&](const auto& s) { return s.get() == &scene; });
            _unloading.push_back(std::move(*it));
            _loaded.erase(it);
            if (_active == &scene) _active = _loaded.empty() ? nullptr : _loaded.front().get();
            _removalPending = true;
            throw;
        }
    }
    // Raised after the deferral's block has closed, so an outermost load has already run its Awake
    // calls. For a load nested in another builder those are still waiting on the outer deferral.
    _sceneLoaded.InvokeCatching(LogListenerError("SceneLoaded"), scene);
    return scene;
}

Scene& SceneManager::CreateScene(std::string name) { return AddScene(std::move(name), -1); }

Scene& SceneManager::AddScene(std::string name, int buildIndex) {
    RequireMainThread("The scene manager");
    NoteStructureChange();
    _loaded.push_back(std::unique_ptr<Scene>(new Scene(*this, std::move(name), buildIndex)));
    Scene& scene = *_loaded.back();
    // Set before the builder runs, so the builder of the very first scene already sees it as the
    // active one.
    if (!_active) _active = &scene;
    return scene;
}

void SceneManager::UnloadScene(Scene& scene) {
    RequireMainThread("The scene manager");
    if (&scene == _persistent.get())
        throw std::logic_error("The scene of DontDestroyOnLoad objects cannot be unloaded");
    auto it = std::find_if(_loaded.begin(), _loaded.end(), [&](const auto& s) { return s.get() == &scene; });
    if (it == _loaded.end()) {
        // Unloading the same scene twice in a frame is harmless: it is no longer in _loaded, but
        // still exists in _unloading with its flag cleared.
        if (!scene._loaded) return;
        throw std::invalid_argument("The scene '" + scene.Name() + "' does not belong to this scene manager");
    }
    // Taken out first, so that nothing the destruction callbacks create lands in it.
    scene._loaded = false;
    NoteStructureChange();
    _unloading.push_back(std::move(*it));
    _loaded.erase(it);
    // Done after the erase, so that front() cannot be the scene going away, and before the
    // destruction, so that roots made by callbacks go to the new active scene. With A, B and C
    // loaded and B active, A takes over; with none left it becomes null.
    if (_active == &scene) _active = _loaded.empty() ? nullptr : _loaded.front().get();
    for (auto* root : scene.RootGameObjects()) Destroy(*root);
    _removalPending = true;
    _sceneUnloaded.InvokeCatching(LogListenerError("SceneUnloaded"), scene);
}

void SceneManager::SetActiveScene(Scene& scene) {
    RequireMainThread("The scene manager");
    auto it = std::find_if(_loaded.begin(), _loaded.end(), [&](const auto& s) { return s.get() == &scene; });
    // This refuses the DontDestroyOnLoad scene as well, since it is held outside _loaded.
    if (it == _loaded.end()) throw std::invalid_argument("Only a loaded scene can become the active scene");
    _active = &scene;
}

std::vector<Scene*> SceneManager::LoadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : _loaded) out.push_back(s.get());
    return out;
}

Scene* SceneManager::FindScene(std::string_view name) const {
    for (const auto& s : _loaded)
        if (s->Name() == name) return s.get();
    return nullptr;
}

void SceneManager::DontDestroyOnLoad(GameObject& object) {
    RequireMainThread("The scene manager");
    if (object.IsDestroyed()) throw std::logic_error("DontDestroyOnLoad of the destroyed object '" + object.Name() + "'");
    if (object.Parent())
        throw std::logic_error("DontDestroyOnLoad works on root objects only; '" + object.Name() + "' has a parent");
    if (object._scene == _persistent.get()) return;
    auto& roots = object._scene->_roots;
    auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& p) { return p.get() == &object; });
    // Ownership moves before the slot is erased; erasing first would free the object. The push
    // goes to a different vector, so the iterator stays valid.
    _persistent->_roots.push_back(std::move(*it));
    roots.erase(it);
    object.SetSceneRecursive(*_persistent);
    NoteStructureChange();
}

void DontDestroyOnLoad(GameObject& object) { SceneManager::Current().DontDestroyOnLoad(object); }

// The scene being built wins over the active one, so a builder's new roots land in its own scene.
// Null when nothing is being built and no scene is active.
Scene* SceneManager::SceneForNewRoot() const { return _building ? _building : _active; }

SceneManager::AwakeDeferral::AwakeDeferral() : _manager(SceneManager::Current()) { ++_manager._deferDepth; }

SceneManager::AwakeDeferral::~AwakeDeferral() {
    // Only the outermost deferral releases the waiting components. With a load inside a builder
    // the depth goes from 2 to 1 and returns here, then from 1 to 0 and wakes the components of
    // both scenes.
    if (--_manager._deferDepth > 0) return;
    // Taken into a local list because Awake may add components or open another deferral, which
    // would change _pendingAwake during the walk. The depth is already 0, so a component added by
    // an Awake wakes at once.
    auto pending = std::move(_manager._pendingAwake);
    _manager._pendingAwake.clear();
    for (auto& ref : pending)
        if (auto* component = ref.Get()) component->RunAwake();
}

void SceneManager::ComponentAdded(Component& component) {
    if (_deferDepth > 0) {
        _pendingAwake.emplace_back(&component);
    } else {
        component.RunAwake();
    }
}

// The persistent scene comes last, so its components start and update after those of the loaded
// scenes. Scenes in _unloading are left out and get no more phases.
std::vector<Scene*> SceneManager::AllScenes() const {
    std::vector<Scene*> out = LoadedScenes();
    out.push_back(_persistent.get());
    return out;
}

// Work on a list taken before any callback runs: what callbacks add waits for the next frame, and
// each entry is checked again right before its call because earlier callbacks may have changed it.
// Nothing is freed before the end of the frame, so the pointers stay valid.
//
// The start phase walks the scenes only in a frame after some component became enabled unstarted;
// what the phase's own callbacks enable sets the flag again for the next frame.
void SceneManager::RunStartPhase() {
    if (!_startPending) return;
    _startPending = false;
    _scratch.clear();
    auto collect = [&](GameObject& o) {
        for (auto& c : o._components)
            if (!c->IsDestroyed() && c->_enabledDelivered && !c->_started) _scratch.push_back(c.get());
    };
    for (auto* scene : AllScenes()) ForEachObject(scene->_roots, collect);
    for (auto* c : _scratch)
        if (!c->IsDestroyed() && c->_enabledDelivered && !c->_started) c->RunStart();
    _scratch.clear();
}

// The list of what updates is kept between frames and walked for again only when the structure
// changed; every change that could add, drop or reorder an entry moves the structure version, and a
// component is freed only after its destruction moved it, so the kept pointers are live when used.
void SceneManager::RunUpdatePhase() {
    // The list's version starts at 0 and the structure's at 1, so the first frame builds the list.
    if (_updateListVersion != _structureVersion) {
        _updateList.clear();
        auto collect = [&](GameObject& o) {
            for (auto& c : o._components)
                if (!c->IsDestroyed() && c->_enabledDelivered && c->_started) _updateList.push_back(c.get());
        };
        for (auto* scene : AllScenes()) ForEachObject(scene->_roots, collect);
        // Recorded before any update runs, so a change made by a callback is noticed in the next
        // frame.
        _updateListVersion = _structureVersion;
    }
    _scratch.assign(_updateList.begin(), _updateList.end());
    for (auto* c : _scratch)
        if (!c->IsDestroyed() && c->_enabledDelivered) c->RunUpdate();
    _scratch.clear();
}

// Uses its own list of Refs instead of _scratch, so a delivery made during a phase does not
// disturb that phase's list, and a component destroyed by an earlier callback reads as null.
template <class F>
void SceneManager::ForEachEnabled(F&& f) {
    std::vector<Ref<Component>> targets;
    auto collect = [&](GameObject& o) {
        for (auto& c : o._components)
            if (!c->IsDestroyed() && c->_enabledDelivered) targets.emplace_back(c.get());
    };
    for (auto* scene : AllScenes()) ForEachObject(scene->_roots, collect);
    for (auto& ref : targets) {
        Component* c = ref.Get();
        if (c && c->_enabledDelivered) f(*c);
    }
}

void SceneManager::DeliverApplicationPause(bool paused) {
    ForEachEnabled([paused](Component& c) { c.RunApplicationPause(paused); });
}

void SceneManager::DeliverApplicationFocus(bool focused) {
    ForEachEnabled([focused](Component& c) { c.RunApplicationFocus(focused); });
}

void SceneManager::DeliverApplicationQuit() {
    ForEachEnabled([](Component& c) { c.RunApplicationQuit(); });
}

void SceneManager::RemoveDestroyed() {
    if (!_removalPending && _unloading.empty()) return;
    // Cleared before anything is freed, so a Destroy called from a destructor can ask for another
    // pass.
    _removalPending = false;
    NoteStructureChange();
    std::vector<std::unique_ptr<GameObject>> deadObjects;
    std::vector<std::unique_ptr<Component>> deadComponents;
    for (auto* scene : AllScenes()) {
        auto& roots = scene->_roots;
        std::size_t kept = 0;
        for (auto& root : roots) {
            if (root->IsDestroyed()) {
                deadObjects.push_back(std::move(root));
            } else {
                // Survivors are packed to the front in order. For A, destroyed B, C: A is moved
                // onto itself, which leaves a unique_ptr intact, C goes into slot 1, and the
                // resize to 2 drops the emptied tail.
                roots[kept++] = std::move(root);
            }
        }
        roots.resize(kept);
        for (auto& root : roots) PruneObject(*root, deadObjects, deadComponents);
    }
    // Moved out so that a scene unloaded by one of the destructors below lands in the emptied
    // _unloading and waits for the next pass.
    auto unloading = std::move(_unloading);
    _unloading.clear();
    // Freed only now, after the pass: their destructors may run code that touches the scenes.
    deadComponents.clear();
    deadObjects.clear();
    // Scenes go last because the objects freed before them still point to their scene.
    unloading.clear();
}

// Moves destroyed components and children into the caller's lists, keeping the order of the rest.
// A destroyed child takes its whole subtree along, so only surviving children are descended into.
void SceneManager::PruneObject(GameObject& object, std::vector<std::unique_ptr<GameObject>>& deadObjects,
                               std::vector<std::unique_ptr<Component>>& deadComponents) {
    std::size_t kept = 0;
    for (auto& c : object._components) {
        if (c->IsDestroyed()) {
            deadComponents.push_back(std::move(c));
        } else {
            object._components[kept++] = std::move(c);
        }
    }
    object._components.resize(kept);
    kept = 0;
    for (auto& child : object._children) {
        if (child->IsDestroyed()) {
            deadObjects.push_back(std::move(child));
        } else {
            object._children[kept++] = std::move(child);
        }
    }
    object._children.resize(kept);
    for (auto& child : object._children) PruneObject(*child, deadObjects, deadComponents);
}

// Marks objects destroyed without freeing them. RootGameObjects leaves out destroyed roots, so a
// round that finds none ends the loop; the cap stops callbacks that create a new object each time
// from looping forever. The scene list is taken afresh each round to include scenes made by
// callbacks.
void SceneManager::DestroyAll() {
    // Destruction callbacks may create objects; a few rounds catch those too.
    for (int round = 0; round < 100; ++round) {
        bool any = false;
        std::vector<Scene*> scenes = AllScenes();
        for (const auto& s : _unloading) scenes.push_back(s.get());
        for (auto* scene : scenes) {
            for (auto* root : scene->RootGameObjects()) {
                Destroy(*root);
                any = true;
            }
        }
        if (!any) break;
    }
}

}  // namespace Runtime
