/*
 * Switches a button off on each click and on again after a short delay. `Awake` finds the button
 * and subscribes to it; the click handler starts the delayed task and returns at once.
 */
#include "ui/screen/SpamClickHandler.h"

#include <chrono>
#include <cmath>

#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"

namespace Tarnwick::Spades {

void SpamClickHandler::Awake() {
    button = GetComponent<Runtime::Button>();
    Runtime::Button* own = button.Get();
    if (!own) {
        Runtime::PlatformLog::Error("Spam click handler on '" + Name() + "': no button on the object");
        return;
    }
    own->OnClick().Subscribe(*this, [this] { OnButtonClick(); });
}

void SpamClickHandler::OnButtonClick() {
    Runtime::Button* own = button.Get();
    if (!own) return;
    own->SetInteractable(false);
    ReactivateButtonAfterDelay(ReactivateDelaySeconds).Forget();
}

Runtime::Task<> SpamClickHandler::ReactivateButtonAfterDelay(float delay) {
    // A negative, infinite or not-a-number delay counts as 0, so the button is still switched back
    // on.
    const float seconds = std::isfinite(delay) && delay > 0 ? delay : 0.0f;
    co_await Runtime::Delay(std::chrono::duration<float>(seconds));
    // Looked up again after the wait, as the button may be gone by then.
    if (Runtime::Button* own = button.Get()) own->SetInteractable(true);
}

}  // namespace Tarnwick::Spades
