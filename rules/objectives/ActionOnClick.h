#pragma once

#include "runtime/scene/Component.h"

namespace Tarnwick {

// The base of a button's behaviour: a derived component supplies HandleClick, and every click of the
// button on the same scene object calls it, for as long as this component lives. The button has to
// be on the object when this component wakes (added before it, or anywhere in the same template).
class ActionOnClick : public Runtime::Component {
protected:
    // Subscribes to the button; a derived Awake must call this one. Without a button on the object
    // it throws std::logic_error (written to the platform log) and nothing is subscribed.
    void Awake() override;

    virtual void HandleClick() = 0;
};

}  // namespace Tarnwick
