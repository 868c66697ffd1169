#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/Event.h"
#include "runtime/scene/Ref.h"

namespace Runtime {

class Component;
class GameObject;
class Scene;

// The loaded scenes of the current frame loop (which owns this manager), the registry of scene
// builders, and the per-frame work on components. Main thread only.
class SceneManager {
public:
    using SceneBuilder = std::function<void(Scene&)>;

    SceneManager();
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // The scenes of the current frame loop.
    static SceneManager& Current();

    // Build indices follow registration order, from 0. A name may be registered once.
    void RegisterScene(std::string name, SceneBuilder builder);
    // -1 when no scene of that name is registered.
    int BuildIndexOf(std::string_view name) const;

    // Loads a registered scene additively: a new scene is added last to the loaded scenes (and becomes
    // active when none is), its builder runs, then Awake and OnEnable of what it built, then
    // SceneLoaded. A builder that throws leaves nothing loaded and the error propagates.
    Scene& LoadScene(std::string_view name);
    Scene& LoadScene(int buildIndex);
    // An empty scene made at run time (becomes active when none is).
    Scene& CreateScene(std::string name);
    // Destroys every object of the scene and takes it out of the loaded scenes. When it was the active
    // scene, the first remaining loaded scene becomes active.
    void UnloadScene(Scene& scene);

    Scene* ActiveScene() const { return _active; }
    void SetActiveScene(Scene& scene);
    // In load order; the scene of DontDestroyOnLoad objects is not among them.
    std::vector<Scene*> LoadedScenes() const;
    // The first loaded scene of that name, or null.
    Scene* FindScene(std::string_view name) const;

    // Moves a root object (with its subtree) to the scene that is never unloaded. Only root objects
    // can be moved.
    void DontDestroyOnLoad(GameObject& object);
    Scene& DontDestroyOnLoadScene() { return *_persistent; }

    Event<Scene&>& SceneLoaded() { return _sceneLoaded; }
    Event<Scene&>& SceneUnloaded() { return _sceneUnloaded; }

    // While one exists, components added anywhere wait with Awake and OnEnable until the outermost
    // one ends; builders use it so that they can configure components before those wake up.
    class AwakeDeferral {
    public:
        AwakeDeferral();
        ~AwakeDeferral();
        AwakeDeferral(const AwakeDeferral&) = delete;
        AwakeDeferral& operator=(const AwakeDeferral&) = delete;

    private:
        SceneManager& _manager;
    };

    // Changes whenever the set or the order of the objects and components that run and draw may have
    // changed: an object made, moved, reordered, (de)activated or destroyed, a component added, enabled,
    // disabled, started or destroyed, a scene loaded or unloaded. Lists kept between frames (what to
    // update, what to draw) are rebuilt when it moved on.
    std::uint64_t StructureVersion() const { return _structureVersion; }
    void NoteStructureChange() { ++_structureVersion; }

    // The frame loop's phases.
    void RunStartPhase();
    void RunUpdatePhase();
    void RemoveDestroyed();
    void DeliverApplicationPause(bool paused);
    void DeliverApplicationFocus(bool focused);
    void DeliverApplicationQuit();
    // Destroys every object of every scene (their callbacks run), for the loop's shutdown.
    void DestroyAll();

private:
    friend class GameObject;
    friend class Component;
    friend class Scene;
    // Its drawing walk reads the scenes in place.
    friend class UiSystem;

    struct Registered {
        std::string name;
        SceneBuilder builder;
    };

    Scene& AddScene(std::string name, int buildIndex);
    Scene* SceneForNewRoot() const;
    void ComponentAdded(Component& component);
    // A component became enabled and has not started yet: the next start phase looks for it.
    void NoteStartPending() { _startPending = true; }
    void MarkRemovalPending() { _removalPending = true; }
    std::vector<Scene*> AllScenes() const;
    void CollectEnabled(std::vector<Ref<Component>>& out) const;
    template <class F>
    void ForEachEnabled(F&& f);
    template <class F>
    static void ForEachObject(const std::vector<std::unique_ptr<GameObject>>& objects, F& f);
    static void PruneObject(GameObject& object, std::vector<std::unique_ptr<GameObject>>& deadObjects,
                            std::vector<std::unique_ptr<Component>>& deadComponents);

    std::vector<Registered> _registry;
    std::vector<std::unique_ptr<Scene>> _loaded;
    std::vector<std::unique_ptr<Scene>> _unloading;
    std::unique_ptr<Scene> _persistent;
    Scene* _active = nullptr;
    Scene* _building = nullptr;
    int _deferDepth = 0;
    std::vector<Ref<Component>> _pendingAwake;
    bool _removalPending = false;
    std::vector<Component*> _scratch;
    std::uint64_t _structureVersion = 1;
    bool _startPending = false;
    // The enabled, started components in hierarchy order, as of _updateListVersion.
    std::vector<Component*> _updateList;
    std::uint64_t _updateListVersion = 0;
    Event<Scene&> _sceneLoaded;
    Event<Scene&> _sceneUnloaded;
};

// Shorthand for SceneManager::Current().DontDestroyOnLoad(object).
void DontDestroyOnLoad(GameObject& object);

}  // namespace Runtime
