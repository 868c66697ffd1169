#pragma once

#include <functional>
#include <vector>

#include "runtime/input/InputEvent.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/EventHandlers.h"

namespace Runtime {

class Component;
class GameObject;
class UiSystem;

// Turns the frame's input into pointer events on what is under the pointer (see EventHandlers.h) and
// keeps the selected object. Runs at the input phase. A press that moves further than the drag
// threshold becomes a drag of the nearest object that handles drags, and then is no longer a click.
class EventSystem {
public:
    explicit EventSystem(UiSystem& ui);

    // Screen pixels the pointer must move, pressed, before a drag begins.
    float DragThreshold() const { return _dragThreshold; }
    void SetDragThreshold(float pixels) { _dragThreshold = pixels; }

    GameObject* CurrentSelectedGameObject() const { return _selected.Get(); }
    // Deselects the previous object (its handlers hear OnDeselect) and selects this one (OnSelect).
    void SetSelectedGameObject(GameObject* object);

    // The object under the primary pointer as of the last event, if any.
    GameObject* HoveredGameObject() const { return _pointer.pointerEnter.Get(); }
    bool IsPointerOverGameObject() const { return _pointer.pointerEnter.Get() != nullptr; }
    // The hovered object and its ancestors, innermost first (those still alive).
    std::vector<GameObject*> Hovered() const;

    // Handles one event now (the input phase calls it for each of the frame's events).
    void Process(const InputEvent& event);
    // The press in progress ends without a click: its release still reaches the pressed control as a
    // release, but clicks nothing. For a gesture that claims a long hold for itself.
    void CancelClick() { _pointer.eligibleForClick = false; }

    // Calls `f` on every enabled component of `object` that implements Handler; false when none does.
    template <class Handler, class F>
    static bool Execute(GameObject& object, F&& f);
    // The object itself or its nearest ancestor with an enabled Handler component; null when none.
    template <class Handler>
    static GameObject* FindHandler(GameObject* object);
    // Execute on FindHandler's object; returns that object.
    template <class Handler, class F>
    static GameObject* ExecuteHierarchy(GameObject* object, F&& f);

private:
    void PointerDown(const InputEvent& e);
    void PointerMove(const InputEvent& e);
    void PointerUp(const InputEvent& e);
    void Scroll(const InputEvent& e);
    void Key(KeyCode key);
    void Text(const std::string& text);
    RaycastResult Hit(Vector2 at);
    void UpdateHover(GameObject* hovered);
    static std::vector<Component*> EnabledComponents(GameObject& object);

    UiSystem& _ui;
    float _dragThreshold = 10;
    Ref<GameObject> _selected;
    PointerEventData _pointer;
    std::vector<Ref<GameObject>> _hovered;
    bool _pressed = false;
};

template <class Handler, class F>
bool EventSystem::Execute(GameObject& object, F&& f) {
    bool any = false;
    for (Component* c : EnabledComponents(object)) {
        if (auto* h = dynamic_cast<Handler*>(c)) {
            any = true;
            f(*h);
        }
    }
    return any;
}

template <class Handler>
GameObject* EventSystem::FindHandler(GameObject* object) {
    for (GameObject* o = object; o; o = o->Parent()) {
        if (o->IsDestroyed()) return nullptr;
        for (Component* c : EnabledComponents(*o))
            if (dynamic_cast<Handler*>(c)) return o;
    }
    return nullptr;
}

template <class Handler, class F>
GameObject* EventSystem::ExecuteHierarchy(GameObject* object, F&& f) {
    GameObject* target = FindHandler<Handler>(object);
    if (target) Execute<Handler>(*target, std::forward<F>(f));
    return target;
}

}  // namespace Runtime

