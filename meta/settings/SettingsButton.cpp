/*
 * Opens the settings popup from a button and decides when that button can be pressed. Awake finds
 * the popup manager, the onboarding service and the button; Start registers for four
 * notifications, two that disable the button and two that enable it unless onboarding is active. A
 * click passes through HandleButtonClick, which raises _isShowing and starts ShowSettings, and the
 * flag drops once the awaited close has come.
 */
#include "meta/settings/SettingsButton.h"

#include <string>

#include "content/IFtueService.h"
#include "foundation/core/GameSystems.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/ui/Button.h"
#include "ui/popups/PopupManager.h"

namespace Tarnwick::Spades {

void SettingsButton::Awake() {
    popupManager = PopupManager::Resolve();
    ftueService = GameSystems::TryGet<IFtueService>();
    // A button given earlier through SetButton is kept; the search runs only when there is none.
    if (!_button) _button = GetGameObject().GetComponentInChildren<Runtime::Button>(true);
    if (Runtime::Button* button = _button.Get()) _click = button->OnClick().Subscribe([this] { HandleButtonClick(); });
}

Runtime::Task<> SettingsButton::Start() {
    NotificationManager::AddObserver("SuperSpadeButtonHide", *this,
                                     [this](const NotificationPtr& n) { DisableButton(n); });
    NotificationManager::AddObserver("ChangeBidTutorialTime", *this,
                                     [this](const NotificationPtr& n) { DisableButton(n); });
    NotificationManager::AddObserver("RoundStart", *this, [this](const NotificationPtr& n) { OnRoundStart(n); });
    NotificationManager::AddObserver("BidMade", *this, [this](const NotificationPtr& n) { OnBidMade(n); });
    if (OnboardingActive()) SetEnabled(false);
    co_return;
}

void SettingsButton::OnDestroy() {
    // The handlers capture this, so the observers and the click must both be released before the
    // object goes.
    NotificationManager::RemoveObserver(this);
    _click.Unsubscribe();
}

// Without an onboarding service the answer is false, so the button stays usable.
bool SettingsButton::OnboardingActive() const { return ftueService && ftueService->IsFtueOnboardingActive(); }

void SettingsButton::SetEnabled(bool enabled) {
    if (Runtime::Button* button = _button.Get()) button->SetInteractable(enabled);
}

void SettingsButton::OnBidMade(const NotificationPtr&) {
    if (!OnboardingActive()) SetEnabled(true);
}

void SettingsButton::OnRoundStart(const NotificationPtr&) {
    if (!OnboardingActive()) SetEnabled(true);
}

void SettingsButton::DisableButton(const NotificationPtr&) { SetEnabled(false); }

void SettingsButton::HandleButtonClick() {
    if (_isShowing) return;
    // Looks again when Awake found no manager, so one that appeared later still serves this click.
    if (!popupManager) popupManager = PopupManager::Resolve();
    if (!popupManager) {
        Runtime::PlatformLog::Warning("SettingsButton: no popup manager; the settings cannot open");
        return;
    }
    // Raised before the coroutine starts, so a second click is stopped by the check above while
    // the popup is still coming up.
    _isShowing = true;
    ShowSettings().Forget();
}

Runtime::Task<> SettingsButton::ShowSettings() {
    // The wait ends at the popup's close by whatever path, and also when it could not be shown at all:
    // either way the button opens the next one.
    auto shown = popupManager->ShowPopupAndWaitForClose(PopupType::StandardPopup, std::string(PopupId), nullptr, 1.0f);
    co_await shown;
    _isShowing = false;
}

}  // namespace Tarnwick::Spades
