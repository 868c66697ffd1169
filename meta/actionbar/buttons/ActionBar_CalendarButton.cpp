/*
 * Turns a tap on the calendar button into one of three results, tried in this order in RunClick:
 * an unlock tooltip while the calendar is locked, the start of the day's deal, or opening or
 * closing the calendar window. Awake wires the click, the round lock and the notifications; Start
 * then fetches the services, so calendarService is null until it has run and is checked before
 * use. isAnimating is held while the window opens or closes, and taps are dropped meanwhile. The
 * badge has a single switch, SetBreadcrumb, fed by notifications and by the calendar service.
 */
#include "meta/actionbar/buttons/ActionBar_CalendarButton.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <string>

#include "dailydeal/ICalendarService.h"
#include "dailydeal/IDailyDealService.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "meta/actionbar/buttons/ActionBarButtonSupport.h"
#include "runtime/scene/GameObject.h"
#include "runtime/time/WallClock.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"
#include "ui/tooltips/ToolTipStyle_ActionBarTooltip.h"

namespace Tarnwick::Spades {

namespace {

// std::tolower is undefined for negative values other than EOF, hence the unsigned char parameter.
// Lowering the service's text lets it match the lower-case constants, so "DailyDeal" equals
// "dailydeal".
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

void ActionBar_CalendarButton::Awake() {
    SetBreadcrumb(false);
    if (Runtime::Button* button = calendarButton.Get())
        _clickSubscription = button->OnClick().Subscribe([this] { OnCalendarClicked(); });
    ActionBarButtonSupport::ObserveRoundLock(*this, [this](bool locked) {
        ActionBarButtonSupport::ApplyLock(locked, calendarIconText.Get(), calendarButton.Get(), lockedStateColour,
                                          unlockedStateColour);
    });
    // The observers are registered with this component as their owner, which lets OnDestroy remove
    // them all in one call.
    NotificationManager::AddObserver("ActionButtonTap", *this, [this](const NotificationPtr&) { HideBreadcrumb(); });
    NotificationManager::AddObserver("CalendarShowBreadcrumb", *this, [this](const NotificationPtr&) { ShowBreadcrumb(); });
    NotificationManager::AddObserver("DailyDealStarted", *this, [this](const NotificationPtr&) { HideBreadcrumb(); });
}

Runtime::Task<> ActionBar_CalendarButton::Start() {
    calendarService = GameSystems::TryGet<ICalendarService>();
    dailyDealService = GameSystems::TryGet<IDailyDealService>();
    // Only the breadcrumb strategy evaluates the badge at start; under any other it stays hidden
    // until a notification or a window toggle changes it.
    if (calendarService && Lower(calendarService->GetCalendarEngagementStrategy()) == BreadcrumbStrategy)
        EvaluateBreadcrumbVisibility();
    ActionBarButtonSupport::FollowFeatureLock(*this, [this] { return IsCalendarUnlocked(); });
    co_return;
}

void ActionBar_CalendarButton::OnDestroy() {
    NotificationManager::RemoveObserver(this);
    _clickSubscription.Unsubscribe();
    _tooltipClosed.Unsubscribe();
}

bool ActionBar_CalendarButton::IsCalendarUnlocked() const {
    return ActionBarButtonSupport::IsConditionMet(UnlockedCondition);
}

bool ActionBar_CalendarButton::IsOpen() const { return ActionBarButtonSupport::IsWindowOpen(WindowName); }

void ActionBar_CalendarButton::OnCalendarClicked() {
    if (isAnimating) return;
    RunClick().Forget();
}

Runtime::Task<> ActionBar_CalendarButton::RunClick() {
    if (!IsCalendarUnlocked()) {
        ShowUnlockTooltip();
        co_return;
    }
    const bool dailyDealMode = calendarService && Lower(calendarService->GetActionButtonMode()) == DailyDealMode;
    // Differing timestamps mean that no tap is recorded for today. Once they match, or without a
    // deal service, the tap falls through to the window.
    if (dailyDealMode && calendarService->GetPrefsButtonTapTimestamp() != calendarService->GetTodayTimestamp() &&
        dailyDealService) {
        std::exception_ptr failure;
        try {
            auto started = dailyDealService->StartDailyDealGame(Runtime::WallClock::Current()->Now().Date());
            co_await started;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            // Rethrowing the stored exception gives access to its message. After a failure, as
            // after a success, the tap ends here and no window opens.
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                ActionBarButtonSupport::LogWarning(std::string("Today's daily deal could not start: ") + e.what());
            }
        }
        co_return;
    }
    auto toggled = HandleCalendarWindowOpen();
    co_await toggled;
}

Runtime::Task<> ActionBar_CalendarButton::HandleCalendarWindowOpen() {
    // Reads the badge state afresh before the toggle, so it is current whichever way the window
    // goes.
    EvaluateBreadcrumbVisibility();
    if (IsOpen()) {
        isAnimating = true;
        auto closing = ActionBarButtonSupport::CloseCurrentWindow(Runtime::BoundTo{*this});
        co_await closing;
        isAnimating = false;
        co_return;
    }
    auto showing = ShowDailyDealWindowPopup();
    co_await showing;
}

Runtime::Task<> ActionBar_CalendarButton::ShowDailyDealWindowPopup() {
    isAnimating = true;
    auto shown = ActionBarButtonSupport::ShowPopup(Runtime::BoundTo{*this}, PopupType::Window, WindowName);
    co_await shown;
    isAnimating = false;
}

void ActionBar_CalendarButton::ShowUnlockTooltip() {
    const std::int32_t roundsLeft = ActionBarButtonSupport::LeftToUnlock(
        ActionBarButtonSupport::RemoteThreshold("dailyCalendar.roundUnlocked", 1),
        ActionBarButtonSupport::Statistic("lifetimeRoundCount"));
    const bool byLevel = ActionBarButtonSupport::RemoteBool("dailyCalendar.useLevelUnlock", false);
    // Exactly one round left picks the singular text. With level unlocking the number is the
    // required level itself, by default 2, not a remainder.
    const LocalizedString& text =
        byLevel ? levelsToUnlockLocKey : (roundsLeft == 1 ? roundsToUnlockSingularLocKey : roundsToUnlockLocKey);
    const std::int32_t number = byLevel ? ActionBarButtonSupport::RemoteThreshold("dailyCalendar.levelUnlock", 2) : roundsLeft;
    ActionBarButtonSupport::ToggleUnlockTooltip(currentTooltip, _tooltipClosed, text, &GetTransform(), number,
                                                showDuration);
}

void ActionBar_CalendarButton::CloseTooltip() { ActionBarButtonSupport::CloseTooltip(currentTooltip, _tooltipClosed); }

// Only drops the subscription and the reference; it makes no call on the tooltip itself.
void ActionBar_CalendarButton::ResetTooltip() {
    _tooltipClosed.Unsubscribe();
    currentTooltip = nullptr;
}

// Without a calendar service the badge is hidden.
void ActionBar_CalendarButton::EvaluateBreadcrumbVisibility() {
    SetBreadcrumb(calendarService && calendarService->ShouldShowBreadcrumb());
}

void ActionBar_CalendarButton::ShowBreadcrumb() { SetBreadcrumb(true); }

void ActionBar_CalendarButton::HideBreadcrumb() { SetBreadcrumb(false); }

void ActionBar_CalendarButton::SetBreadcrumb(bool shown) {
    if (Runtime::GameObject* badge = breadcrumb.Get()) badge->SetActive(shown);
}

}  // namespace Tarnwick::Spades
