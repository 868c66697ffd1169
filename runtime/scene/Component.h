#pragma once

#include <string>
#include <vector>

#include "runtime/core/Task.h"
#include "runtime/scene/Object.h"

namespace Runtime {

class GameObject;
class SceneManager;
class RectTransform;

// Behaviour attached to a scene object. Lifecycle, in order:
//   Awake      once, when it is added (inside AddComponent, or at the end of a template's or scene's
//              build so the builder can set fields first);
//   OnEnable   whenever it becomes enabled while its object is active in the hierarchy;
//   Start      once, at the start phase of the first frame in which it is enabled and active, before
//              its first Update; the task it may return is left running (its failure is logged);
//   Update     every frame while enabled and active;
//   OnDisable  whenever it stops being enabled and active, including when destroyed;
//   OnDestroy  once, when it or its object is destroyed (only if Awake ran).
// Application events reach enabled and active components. An error thrown by any of these is written
// to the platform log and the frame goes on.
class Component : public Object {
public:
    ~Component() override;

    // Set when the component is attached, so usable from Awake on (not in the constructor).
    GameObject& GetGameObject() const { return *_gameObject; }
    const std::string& Name() const;
    RectTransform& GetTransform() const;

    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    // Enabled, awake, not destroyed, and its object active in the hierarchy.
    bool IsActiveAndEnabled() const { return _enabledDelivered; }

    template <class T>
    T* GetComponent() const;

protected:
    Component() = default;

    // Right after the component is attached to its object, before Awake (engine parts register here,
    // so that what they need exists even while a build defers Awake).
    virtual void OnAttached() {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual Task<> Start() { return {}; }
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class SceneManager;

    void DestroyObject() override;
    void RunAwake();
    void RunStart();
    void RunUpdate();
    // Delivers OnEnable or OnDisable when the effective state changed; safe to call at any time.
    void RefreshEnabledState();
    void RunOnDestroy();
    void RunApplicationPause(bool paused);
    void RunApplicationFocus(bool focused);
    void RunApplicationQuit();
    template <class F>
    void Guarded(const char* callback, F&& f);

    GameObject* _gameObject = nullptr;
    bool _enabled = true;
    bool _awake = false;
    bool _enabledDelivered = false;
    bool _started = false;
    bool _destroyDelivered = false;
};

}  // namespace Runtime

#include "runtime/scene/GameObject.h"
