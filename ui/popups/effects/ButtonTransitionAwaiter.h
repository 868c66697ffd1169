#pragma once

#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Button.h"
#include "ui/popups/effects/BaseTransitionEffect.h"

namespace Tarnwick::Spades {

// Holds a button back (its component switched off) from the moment this object is created until the
// effect has completed a transition, so that a popup's button cannot be pressed while the popup is still
// arriving. An effect that never completes keeps the button off for good; one destroyed before it
// completed releases the button, as nothing will ever complete it.
class ButtonTransitionAwaiter : public Runtime::Component {
public:
    Runtime::Ref<BaseTransitionEffect> _transitionEffect;  // set by the template
    Runtime::Ref<Runtime::Button> _button;                 // set by the template

protected:
    void Awake() override;

private:
    Runtime::Task<> HoldButton();
};

}  // namespace Tarnwick::Spades
