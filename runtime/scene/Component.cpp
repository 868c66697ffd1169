/*
 * Turns changes in a component's enabled flag, its object's active state and its destruction into
 * lifecycle callbacks. Flags record what has already been delivered, so a repeated refresh, awake
 * or destroy does not run its callback twice. Each flag is set before its callback runs, and an
 * exception from the callback is logged instead of reaching the caller.
 */
#include "runtime/scene/Component.h"

#include "runtime/core/Diagnostics.h"
#include "runtime/core/MainThreadCheck.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"

namespace Runtime {

Component::~Component() = default;

const std::string& Component::Name() const { return _gameObject->Name(); }

template <class F>
void Component::Guarded(const char* callback, F&& f) {
    try {
        f();
    } catch (...) {
        PlatformLog::Error(Diagnostics::TypeName(typeid(*this)) + "." + callback + " on '" + Name() +
                           "' threw: " + Diagnostics::DescribeException(std::current_exception()));
    }
}

void Component::SetEnabled(bool enabled) {
    RequireMainThread("A component");
    if (_enabled == enabled) return;
    _enabled = enabled;
    RefreshEnabledState();
}

// Compares the state that should hold with the last one delivered, so enabling a component under
// an inactive object runs nothing until that object becomes active.
void Component::RefreshEnabledState() {
    const bool wanted = _awake && !IsDestroyed() && _enabled && _gameObject->ActiveInHierarchy();
    if (wanted == _enabledDelivered) return;
    _enabledDelivered = wanted;
    SceneManager& manager = _gameObject->GetScene()._manager;
    manager.NoteStructureChange();
    if (wanted && !_started) manager.NoteStartPending();
    if (wanted) {
        Guarded("OnEnable", [&] { OnEnable(); });
    } else {
        Guarded("OnDisable", [&] { OnDisable(); });
    }
}

void Component::RunAwake() {
    if (_awake || IsDestroyed()) return;
    _awake = true;
    Guarded("Awake", [&] { Awake(); });
    // Reads the flags afresh, so a component that disables itself in Awake gets no OnEnable.
    RefreshEnabledState();
}

void Component::RunStart() {
    _started = true;
    _gameObject->GetScene()._manager.NoteStructureChange();
    // Declared outside the guarded call: if Start throws, a default task is left to forget.
    Task<> task;
    Guarded("Start", [&] { task = Start(); });
    task.Forget();
}

void Component::RunUpdate() {
    Guarded("Update", [&] { Update(); });
}

void Component::RunOnDestroy() {
    if (!_awake || _destroyDelivered) return;
    _destroyDelivered = true;
    Guarded("OnDestroy", [&] { OnDestroy(); });
}

void Component::RunApplicationPause(bool paused) {
    Guarded("OnApplicationPause", [&] { OnApplicationPause(paused); });
}

void Component::RunApplicationFocus(bool focused) {
    Guarded("OnApplicationFocus", [&] { OnApplicationFocus(focused); });
}

void Component::RunApplicationQuit() {
    Guarded("OnApplicationQuit", [&] { OnApplicationQuit(); });
}

void Component::DestroyObject() {
    // Marking comes first because it makes the refresh below deliver OnDisable, ahead of
    // OnDestroy.
    MarkDestroyed();
    _gameObject->GetScene()._manager.NoteStructureChange();
    RefreshEnabledState();
    RunOnDestroy();
    EndOwnedWork();
    _gameObject->GetScene()._manager.MarkRemovalPending();
}

}  // namespace Runtime
