#include "ui/popups/effects/ButtonTransitionAwaiter.h"

#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"

namespace Tarnwick::Spades {

void ButtonTransitionAwaiter::Awake() {
    if (!_button) {
        Runtime::PlatformLog::Error("ButtonTransitionAwaiter on '" + GetGameObject().Name() +
                                    "' has no button to hold back");
        return;
    }
    if (!_transitionEffect) {
        Runtime::PlatformLog::Error("ButtonTransitionAwaiter on '" + GetGameObject().Name() +
                                    "' has no transition effect to wait for: its button is not held back");
        return;
    }
    _button->SetEnabled(false);
    HoldButton().Forget();
}

// Bound to this component: destroying it ends the wait.
Runtime::Task<> ButtonTransitionAwaiter::HoldButton() {
    // The wait polls on its own; the token stops it before this component's memory goes.
    auto released = Runtime::WaitUntil(
        [this] { return !_transitionEffect || _transitionEffect->IsTransitionDone(); }, DestroyCancellationToken());
    co_await released;
    if (Runtime::Button* button = _button.Get()) button->SetEnabled(true);
}

}  // namespace Tarnwick::Spades
