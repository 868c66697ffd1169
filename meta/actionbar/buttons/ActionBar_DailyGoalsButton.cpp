/*
 * Toggles the daily-goals window on a tap: a closed window is shown, an open one is closed.
 * isAnimating is set only around the closing, and taps that arrive then are dropped.
 */
#include "meta/actionbar/buttons/ActionBar_DailyGoalsButton.h"

#include "meta/actionbar/buttons/ActionBarButtonSupport.h"
#include "runtime/ui/Button.h"

namespace Tarnwick::Spades {

void ActionBar_DailyGoalsButton::Awake() {
    // Without a button reference nothing is subscribed and the component stays idle.
    if (Runtime::Button* button = dailyGoalsButton.Get())
        _clickSubscription = button->OnClick().Subscribe([this] { OnDailyGoalsClicked(); });
}

void ActionBar_DailyGoalsButton::OnDestroy() { _clickSubscription.Unsubscribe(); }

bool ActionBar_DailyGoalsButton::IsOpen() const { return ActionBarButtonSupport::IsWindowOpen(WindowName); }

void ActionBar_DailyGoalsButton::OnDailyGoalsClicked() {
    if (isAnimating) return;
    HandleDailyGoalsWindowOpen().Forget();
}

Runtime::Task<> ActionBar_DailyGoalsButton::HandleDailyGoalsWindowOpen() {
    if (IsOpen()) {
        // Raised before the wait, so a second tap cannot start another close while this one runs.
        isAnimating = true;
        auto closing = ActionBarButtonSupport::CloseCurrentWindow(Runtime::BoundTo{*this});
        co_await closing;
        isAnimating = false;
        co_return;
    }
    auto showing = ShowDailyGoalsPopup();
    co_await showing;
}

Runtime::Task<> ActionBar_DailyGoalsButton::ShowDailyGoalsPopup() {
    auto shown = ActionBarButtonSupport::ShowPopup(Runtime::BoundTo{*this}, PopupType::Window, WindowName);
    co_await shown;
}

}  // namespace Tarnwick::Spades
