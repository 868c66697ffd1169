/*
 * Switches the username button between enabled and cooling down, with the countdown timer's
 * remaining time as the only record of which applies. A click opens the popup, its closing context
 * tells whether the name changed, and a success starts the cooldown. The timer's finished event
 * enables the button again.
 */
#include "meta/profile/UsernameChangeButtonController.h"

#include <string>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/popups/PopupManager.h"
#include "ui/widgets/timers/CountdownTimer.h"

namespace Tarnwick::Spades {

void UsernameChangeButtonController::Awake() {
    iDebug = GameSystems::TryGet<IDebug>();
    if (auto* button = _usernameButton.Get())
        button->OnClick().Subscribe(*this, [this] { OpenUsernameSelectionPopup(); });
    if (auto* timer = _countdownTimer.Get())
        timer->OnCountdownFinished().Subscribe(*this, [this] { EnableButton(); });
}

Runtime::Task<> UsernameChangeButtonController::Start() {
    SetButtonState();
    // Nothing is awaited here, so a plain empty task is returned instead of making this a
    // coroutine.
    return {};
}

bool UsernameChangeButtonController::IsCoolingDown() const {
    const CountdownTimer* timer = _countdownTimer.Get();
    // Without a timer there is no cooldown, so SetButtonState leaves the button enabled.
    return timer && timer->TimeRemaining().TotalSeconds() > 0;
}

void UsernameChangeButtonController::OpenUsernameSelectionPopup() {
    auto* popups = PopupManager::Resolve();
    if (!popups) {
        Runtime::PlatformLog::Error("UsernameChangeButtonController: no popup manager to show the username popup");
        return;
    }
    ContextPtr context = MakeContext();
    // The popup can outlive this component, so the callback holds a Ref and does nothing once the
    // controller is gone.
    Runtime::Ref<UsernameChangeButtonController> self(this);
    popups
        ->ShowPopup(PopupType::StandardPopup, std::string(UsernamePopupId), context,
                    [self](const ContextPtr& closed) {
                        if (auto* controller = self.Get()) controller->OnPopupClosed(closed);
                    },
                    1.0f)
        .Forget();
}

// A missing context, a missing key, a value that throws when read and a plain false all count as
// no change, so none of them starts the cooldown.
void UsernameChangeButtonController::OnPopupClosed(const ContextPtr& context) {
    bool success = false;
    if (context && context->Contains("changeSuccess")) {
        try {
            context->TryGetAs("changeSuccess", success);
        } catch (const std::exception&) {
            success = false;
        }
    }
    if (success) {
        StartCooldownTimer();
        return;
    }
    if (iDebug)
        iDebug->LogWarning("no success name change");
    else
        Runtime::PlatformLog::Warning("no success name change");
}

void UsernameChangeButtonController::StartCooldownTimer() {
    if (auto* timer = _countdownTimer.Get()) {
        // EnableButton switched the timer's updates off, so they have to be switched on again for
        // the countdown to run.
        timer->SetDisableUpdate(false);
        timer->SetTimeRemaining(Cooldown);
        // Kept at once, not only when the profile closes: a game killed now still knows the cooldown.
        timer->SaveTimer();
    }
    // Reads the remaining time, so it has to come after SetTimeRemaining; with seven days just set
    // it takes the DisableButton branch.
    SetButtonState();
}

void UsernameChangeButtonController::SetButtonState() {
    if (IsCoolingDown())
        DisableButton();
    else
        EnableButton();
}

void UsernameChangeButtonController::EnableButton() {
    if (auto* timer = _countdownTimer.Get()) {
        // Zeroing the time keeps IsCoolingDown in step with the enabled button.
        timer->SetTimeRemaining(Runtime::TimeSpan::Zero);
        timer->SetDisableUpdate(true);
    }
    Tint(activeButton);
    if (auto* text = _countdownText.Get()) text->SetText("");
    if (auto* button = _usernameButton.Get()) button->SetInteractable(true);
}

// Leaves the timer alone, because its countdown is what later brings the button back.
void UsernameChangeButtonController::DisableButton() {
    if (auto* button = _usernameButton.Get()) button->SetInteractable(false);
    Tint(inactiveButton);
}

void UsernameChangeButtonController::Tint(Runtime::Color color) {
    if (auto* text = _buttonText.Get()) text->SetColor(color);
    if (auto* icon = _buttonIcon.Get()) icon->SetColor(color);
}

}  // namespace Tarnwick::Spades
