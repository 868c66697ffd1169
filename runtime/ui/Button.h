#pragma once

#include "runtime/core/Event.h"
#include "runtime/scene/Component.h"

namespace Runtime {

// A control that can be clicked. Its click listeners run in the order they subscribed; a listener
// that throws stops the ones after it, and the error reaches whoever clicked. Main thread only.
class Button : public Component {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }

    Event<>& OnClick() { return _onClick; }

    // A click as the pointer makes one: nothing happens while the button is not interactable, or
    // not active and enabled.
    void Click() {
        if (!_interactable || !IsActiveAndEnabled()) return;
        _onClick.Invoke();
    }

private:
    bool _interactable = true;
    Event<> _onClick;
};

}  // namespace Runtime
