#pragma once

#include <functional>

#include "runtime/scene/Component.h"

namespace Tarnwick::Spades {

// How a head-up display element leaves the screen and comes back. The element's resting state is taken
// once, when the component wakes, so a way in always returns it to where it was then. A transition does
// not stop one of the same element that is still running. Every tween belongs to the component: when
// it (or the element) is destroyed, the tween and its onComplete die with it.
class UITransitionBase : public Runtime::Component {
public:
    // Brings the element back to its resting state, then calls onComplete (may be empty).
    virtual void TransitionIn(std::function<void()> onComplete) = 0;
    // Takes the element away, then calls onComplete (may be empty).
    virtual void TransitionOut(std::function<void()> onComplete) = 0;
};

}  // namespace Tarnwick::Spades
