#pragma once

#include "runtime/core/Event.h"
#include "runtime/ui/Selectable.h"

namespace Runtime {

// A control that can be clicked: a press and a release over it, without a drag in between (see
// EventSystem), or Click() from code. Its click listeners run in the order they subscribed; a listener
// that throws stops the ones after it, and the error reaches whoever clicked (the event system logs
// it for a pointer click). Main thread only.
class Button : public Selectable, public IPointerClickHandler {
public:
    Event<>& OnClick() { return _onClick; }

    // A click as the pointer makes one: nothing happens while the button is not interactable (itself or
    // through a canvas group), or not active and enabled.
    void Click();

    void OnPointerClick(PointerEventData& data) override;

private:
    Event<> _onClick;
};

}  // namespace Runtime
