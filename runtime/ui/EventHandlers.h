#pragma once

#include <string>

#include "runtime/input/KeyCode.h"
#include "runtime/math/Vector2.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/UiSystem.h"

namespace Runtime {

class GameObject;

// What a pointer event handler is told. Positions are screen pixels from the bottom-left corner.
struct PointerEventData {
    int button = 0;
    Vector2 position;
    // Since the last event of this pointer.
    Vector2 delta;
    Vector2 pressPosition;
    // Wheel steps (y up) for scroll events.
    Vector2 scrollDelta;
    bool dragging = false;
    // A handler of OnInitializePotentialDrag may clear it to hear the drag from the first pixel moved.
    bool useDragThreshold = true;
    // Stays true from the press until the pointer moves into a drag or leaves the pressed object.
    bool eligibleForClick = false;
    int clickCount = 0;
    // The object that took the press, the one being dragged, the one under the pointer.
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerDrag;
    Ref<GameObject> pointerEnter;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    // A handler that sets it stops nothing by itself; controls use it to tell each other.
    bool used = false;
};

// A component that implements one of these hears that event when it reaches its object: the event
// goes to the object under the pointer, or to its nearest ancestor that has a handler for it, and
// there to every enabled component of that object that handles it.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& data) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& data) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& data) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& data) = 0;
};
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(PointerEventData& data) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& data) = 0;
};
// Selection (focus): the selected object hears typed text and keys.
class ISelectHandler {
public:
    virtual ~ISelectHandler() = default;
    virtual void OnSelect() = 0;
};
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};
class ITextInputHandler {
public:
    virtual ~ITextInputHandler() = default;
    // UTF-8 text typed while the object is selected.
    virtual void OnTextInput(const std::string& text) = 0;
    // A key that went down while the object is selected (Return, Backspace, arrows, ...).
    virtual void OnKeyInput(KeyCode key) = 0;
};

}  // namespace Runtime
