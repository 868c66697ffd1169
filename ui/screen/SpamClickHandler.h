#pragma once

#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/ui/Button.h"

namespace Tarnwick::Spades {

// Ignores rapid repeated taps: a click makes its object's button non-interactable for a moment (game
// time), so a burst of taps clicks once. The click's other listeners still run.
class SpamClickHandler : public Runtime::Component {
public:
    static constexpr float ReactivateDelaySeconds = 0.2f;

    Runtime::Ref<Runtime::Button> button;

    void OnButtonClick();
    // Makes the button interactable again after `delay` seconds; ends with this component.
    Runtime::Task<> ReactivateButtonAfterDelay(float delay);

protected:
    void Awake() override;
};

}  // namespace Tarnwick::Spades
