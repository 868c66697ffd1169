/*
 * Turns input events into calls on handler components and keeps the hover, press, drag and
 * selection state between events. Process dispatches by event kind; pointer events raycast first,
 * update the hovered chain, and then go to the hit object or an ancestor that handles them. One
 * shared pointer record carries a press from PointerDown through PointerMove to PointerUp, which
 * clears it. Keys and text skip the raycast and go to the selected object. Handlers may destroy
 * objects or change the selection, so objects are held by handles and looked up again between
 * calls.
 */
#include "runtime/ui/EventSystem.h"

#include <algorithm>
#include <exception>

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/UiSystem.h"

namespace Runtime {

EventSystem::EventSystem(UiSystem& ui) : _ui(ui) {}

// Returns a separate list, so a handler that adds components does not disturb the loop calling it.
// A destroyed or inactive object gives an empty list and therefore hears nothing.
std::vector<Component*> EventSystem::EnabledComponents(GameObject& object) {
    std::vector<Component*> out;
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) return out;
    for (Component* c : object.Components())
        if (c->IsActiveAndEnabled()) out.push_back(c);
    return out;
}

void EventSystem::SetSelectedGameObject(GameObject* object) {
    GameObject* previous = _selected.Get();
    if (previous == object) return;
    // Stored before the handlers run, so OnDeselect already sees the new selection.
    _selected = object;
    if (previous) Execute<IDeselectHandler>(*previous, [](IDeselectHandler& h) { h.OnDeselect(); });
    // An OnDeselect handler may itself have selected something else; the object is told it is
    // selected only if it still is.
    if (object && _selected.Get() == object) Execute<ISelectHandler>(*object, [](ISelectHandler& h) { h.OnSelect(); });
}

RaycastResult EventSystem::Hit(Vector2 at) {
    auto hits = _ui.RaycastAll(at);
    return hits.empty() ? RaycastResult{} : hits.front();
}

void EventSystem::Process(const InputEvent& e) {
    // A handler that throws must not stop the frame, nor leave the press half-handled for the next
    // event: its error is logged and the event system goes on.
    try {
        switch (e.kind) {
            case InputEvent::Kind::PointerMove: PointerMove(e); break;
            // Presses and releases of buttons other than 0 are ignored.
            case InputEvent::Kind::PointerDown:
                if (e.button == 0) PointerDown(e);
                break;
            case InputEvent::Kind::PointerUp:
                if (e.button == 0) PointerUp(e);
                break;
            case InputEvent::Kind::Scroll: Scroll(e); break;
            case InputEvent::Kind::KeyDown: Key(e.key); break;
            case InputEvent::Kind::KeyUp: break;
            case InputEvent::Kind::Text: Text(e.text); break;
        }
    } catch (const std::exception& ex) {
        PlatformLog::Error(std::string("A pointer or key handler failed: ") + ex.what());
    }
}

std::vector<GameObject*> EventSystem::Hovered() const {
    std::vector<GameObject*> out;
    for (const auto& r : _hovered)
        if (GameObject* o = r.Get()) out.push_back(o);
    return out;
}

void EventSystem::UpdateHover(GameObject* hovered) {
    // The chain is kept by handles, so that an object destroyed under the pointer leaves its ancestors
    // hovered rather than entered again.
    std::vector<GameObject*> chain;
    // Innermost object first, up to the root. Moving between two buttons of one panel exits the
    // first and enters the second, while the panel, being in both chains, hears nothing.
    for (GameObject* o = hovered; o; o = o->Parent()) chain.push_back(o);
    const std::vector<GameObject*> previous = Hovered();
    if (chain == previous) return;
    _pointer.pointerEnter = hovered;
    std::vector<Ref<GameObject>> entering;
    // Walked in reverse, so ancestors are entered before their children; exits below run from the
    // innermost outwards.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        if (std::find(previous.begin(), previous.end(), *it) == previous.end()) entering.emplace_back(*it);
    _hovered.assign(chain.begin(), chain.end());
    for (GameObject* o : previous) {
        // An earlier exit handler may have destroyed this object.
        if (std::find(chain.begin(), chain.end(), o) != chain.end() || o->IsDestroyed()) continue;
        Execute<IPointerExitHandler>(*o, [&](IPointerExitHandler& h) { h.OnPointerExit(_pointer); });
    }
    for (const auto& ref : entering)
        if (GameObject* o = ref.Get())
            Execute<IPointerEnterHandler>(*o, [&](IPointerEnterHandler& h) { h.OnPointerEnter(_pointer); });
}

void EventSystem::PointerDown(const InputEvent& e) {
    const RaycastResult hit = Hit(e.position);
    _pointer.delta = e.position - _pointer.position;
    _pointer.position = e.position;
    _pointer.button = e.button;
    _pointer.pressPosition = e.position;
    _pointer.pointerCurrentRaycast = hit;
    _pointer.pointerPressRaycast = hit;
    _pointer.dragging = false;
    _pointer.useDragThreshold = true;
    _pointer.eligibleForClick = true;
    _pointer.used = false;
    _pressed = true;
    UpdateHover(hit.gameObject);

    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(hit.gameObject, [&](IPointerDownHandler& h) { h.OnPointerDown(_pointer); });
    // When nothing handles the press itself, the nearest click handler still becomes the pressed
    // object, so PointerUp can click it.
    if (!pressed) pressed = FindHandler<IPointerClickHandler>(hit.gameObject);
    _pointer.pointerPress = pressed;
    _pointer.clickCount = 1;
    // A press elsewhere takes the selection away from an input field.
    if (pressed != _selected.Get()) SetSelectedGameObject(pressed);

    // Looked up separately from the pressed object: a button inside a scrolling list can take the
    // press while the list takes the drag.
    GameObject* drag = FindHandler<IDragHandler>(hit.gameObject);
    _pointer.pointerDrag = drag;
    // Sent before any movement, so the handler can turn off the drag threshold in time for the
    // first move.
    if (drag)
        Execute<IInitializePotentialDragHandler>(
            *drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(_pointer); });
}

void EventSystem::PointerMove(const InputEvent& e) {
    _pointer.delta = e.position - _pointer.position;
    _pointer.position = e.position;
    const RaycastResult hit = Hit(e.position);
    _pointer.pointerCurrentRaycast = hit;
    UpdateHover(hit.gameObject);
    // Without a press, a move affects hovering alone.
    if (!_pressed) return;

    // Distance is measured from the press position, not from the last event: at a threshold of 10,
    // two moves of 6 pixels in the same direction start the drag on the second, at 12. An object
    // that is both pressed and dragged keeps its press and hears its release in PointerUp, but is
    // not clicked.
    GameObject* drag = _pointer.pointerDrag.Get();
    if (drag && !_pointer.dragging &&
        (!_pointer.useDragThreshold || Vector2::Distance(_pointer.pressPosition, e.position) >= _dragThreshold)) {
        Execute<IBeginDragHandler>(*drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(_pointer); });
        _pointer.dragging = true;
        // The press turns into a drag: the pressed control hears its release now and will not click.
        if (GameObject* pressed = _pointer.pointerPress.Get(); pressed && pressed != drag) {
            Execute<IPointerUpHandler>(*pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(_pointer); });
            _pointer.pointerPress = nullptr;
        }
        _pointer.eligibleForClick = false;
    }
    // The move that begins a drag also delivers its first OnDrag. The target is looked up again
    // because OnBeginDrag may have destroyed it.
    if (_pointer.dragging) {
        if (GameObject* d = _pointer.pointerDrag.Get())
            Execute<IDragHandler>(*d, [&](IDragHandler& h) { h.OnDrag(_pointer); });
    }
}

void EventSystem::PointerUp(const InputEvent& e) {
    // A release at a new position is first handled as a move, so a quick press and release 50
    // pixels apart can become a drag instead of a click.
    if (e.position != _pointer.position) PointerMove(InputEvent::Move(e.position));
    if (!_pressed) return;
    // Cleared before the handlers run, so a handler that throws does not leave the pointer counted
    // as down.
    _pressed = false;
    const RaycastResult hit = Hit(e.position);
    _pointer.pointerCurrentRaycast = hit;

    if (GameObject* pressed = _pointer.pointerPress.Get()) {
        Execute<IPointerUpHandler>(*pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(_pointer); });
        // A click needs the release over the same control that took the press.
        GameObject* clickTarget = FindHandler<IPointerClickHandler>(hit.gameObject);
        // The release handler may have cancelled the click or destroyed the object, so both are
        // checked after it ran.
        if (_pointer.eligibleForClick && clickTarget == pressed && !pressed->IsDestroyed())
            Execute<IPointerClickHandler>(*pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(_pointer); });
    }
    if (_pointer.dragging) {
        // The object under the pointer hears the drop before the dragged object hears the end of
        // its drag.
        if (hit.gameObject) ExecuteHierarchy<IDropHandler>(hit.gameObject, [&](IDropHandler& h) { h.OnDrop(_pointer); });
        if (GameObject* d = _pointer.pointerDrag.Get())
            Execute<IEndDragHandler>(*d, [&](IEndDragHandler& h) { h.OnEndDrag(_pointer); });
    }
    _pointer.dragging = false;
    _pointer.eligibleForClick = false;
    _pointer.pointerPress = nullptr;
    _pointer.pointerDrag = nullptr;
}

void EventSystem::Scroll(const InputEvent& e) {
    _pointer.position = e.position;
    const RaycastResult hit = Hit(e.position);
    _pointer.pointerCurrentRaycast = hit;
    UpdateHover(hit.gameObject);
    // A copy, so the wheel steps do not linger in the shared pointer record.
    PointerEventData data = _pointer;
    data.scrollDelta = e.scroll;
    ExecuteHierarchy<IScrollHandler>(hit.gameObject, [&](IScrollHandler& h) { h.OnScroll(data); });
}

// Goes to the selected object itself, without searching its ancestors; with nothing selected the
// key is dropped. Text below works the same way.
void EventSystem::Key(KeyCode key) {
    if (GameObject* selected = _selected.Get())
        Execute<ITextInputHandler>(*selected, [&](ITextInputHandler& h) { h.OnKeyInput(key); });
}

void EventSystem::Text(const std::string& text) {
    if (GameObject* selected = _selected.Get())
        Execute<ITextInputHandler>(*selected, [&](ITextInputHandler& h) { h.OnTextInput(text); });
}

}  // namespace Runtime
