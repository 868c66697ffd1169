/*
 * Runs the daily-deal window: it opens the calendar, fits the play and quit buttons to the chosen
 * day, and starts or ends games through the service. InitCalendar does the opening and runs again
 * for a new day, which is noticed either by Update comparing dates or by the countdown ending;
 * both hold back while _opening is set. A chosen day passes through ChangeDay to
 * UpdateCalendarButtonStatus, which shows play, quit or neither. Starting a day while another game
 * runs, or quitting, first asks in a popup, and the popup's close handler carries out the answer.
 */
#include "dailydeal/window/DailyDealController.h"

#include <exception>
#include <utility>

#include "dailydeal/DailyDealCalendar.h"
#include "dailydeal/calendar/CalendarView.h"
#include "dailydeal/trophies/TrophiesView.h"
#include "dailydeal/window/DailyDealTimer.h"
#include "foundation/core/GameSystems.h"
#include "runtime/core/Awaitables.h"
#include "dailydeal/calendar/CalendarLog.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"
#include "ui/audio/GenericButtonAudio.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/MonthLocalizationKeys.h"
#include "ui/popups/PopupManager.h"
#include "ui/popups/dialog/GenericDialogPopup.h"

namespace Tarnwick::Spades {

namespace {

void LogError(const std::string& text) { CalendarLog::Error("DailyDealController: " + text); }

}  // namespace

void DailyDealController::Awake() {
    dailyDealService = GameSystems::TryGet<IDailyDealService>();
    if (LocalizationManager* texts = LocalizationManager::Instance())
        _languageChanged = texts->OnLanguageChanged().Subscribe([this] { OnLocaleChanged(); });
    if (DailyDealTimer* timer = dailyDealTimer.Get())
        _countdownEnded = timer->OnCountdownEnded().Subscribe([this] { RefreshForNewDay(); });
}

void DailyDealController::OnDestroy() {
    // The language, countdown and start callbacks hold a plain pointer to this controller, so they
    // must be dropped before it goes.
    _languageChanged.Unsubscribe();
    _countdownEnded.Unsubscribe();
    _playAudio.Unsubscribe();
    _playStart.Unsubscribe();
}

// ---- opening ----

Runtime::Task<> DailyDealController::InitCalendar(ContextPtr calendarPopupContext) {
    CalendarView* calendar = calendarView.Get();
    if (!calendar || !dailyDealService) {
        LogError("the window has no calendar or no daily-deal service to open");
        co_return;
    }
    _opening = true;
    // Noted before the waits below: if midnight passes during the opening, Update finds the dates
    // differ once _opening is cleared and opens again.
    _openedOn = DailyDealCalendar::Today();
    // Must be worked out before the context is moved into the call below, which leaves the pointer
    // empty. Only an opening with a context asks for a stamp.
    const bool stamp = calendarPopupContext != nullptr;
    auto opening = calendar->InitializeCalendarView(this, stamp, std::move(calendarPopupContext));
    co_await opening;

    const bool eligible = dailyDealService->HasEligibleDaysLeft();
    if (Runtime::GameObject* footer = footerButton.Get()) footer->SetActive(eligible);
    if (Runtime::GameObject* footer = footerNoEligibleDays.Get()) footer->SetActive(!eligible);
    // The countdown restarts only when no eligible day is left, the same case that shows
    // footerNoEligibleDays.
    if (!eligible)
        if (DailyDealTimer* timer = dailyDealTimer.Get()) timer->RestartCountdown();
    // The day chosen earlier is judged again, as it may no longer be playable after a change of
    // day.
    UpdateCalendarButtonStatus(currentSelectedDate);

    // A trophy the service granted where no stamp was shown (a result popup closed early, a win in a
    // session that ended) is announced now.
    CalendarView* shown = calendarView.Get();
    // The views are fetched afresh, since the calendar pointer taken before the wait may no longer
    // be valid.
    TrophiesView* trophies = trophiesView.Get();
    if (shown && trophies && !shown->LandedStampAtLastOpening()) {
        shown->HoldAnnouncementsInFront(true);
        auto pending = trophies->PlayPendingTrophies();
        co_await pending;
        // Ends the hold set before the wait, again through a fresh pointer in case the calendar
        // went away while the trophies played.
        if (CalendarView* still = calendarView.Get()) still->HoldAnnouncementsInFront(false);
    }
    _opening = false;
}

void DailyDealController::Update() {
    // Midnight passed with the window open: the calendar is opened again for the new day.
    if (!_opening && _openedOn.Ticks() != 0 && DailyDealCalendar::Today() != _openedOn) RefreshForNewDay();
}

void DailyDealController::RefreshForNewDay() {
    if (_opening) return;  // the day is checked again once the opening ends
    if (DailyDealCalendar::Today() == _openedOn) {
        // The countdown ended before the wall clock's day changed: it counts what is left.
        if (DailyDealTimer* timer = dailyDealTimer.Get()) timer->RestartCountdown();
        return;
    }
    // Without a context the calendar opens with no stamp. The task is let go because the callers,
    // a frame update and an event, cannot wait for it.
    InitCalendar(nullptr).Forget();
}

// ---- the chosen day ----

void DailyDealController::ChangeDay(Runtime::DateTime targetDate, Runtime::Button* targetButton) {
    // Listeners are told before the new day is stored, so during this call currentSelectedDate is
    // still the former day.
    OnChangeDay.Invoke();
    currentSelectedDate = targetDate;
    currentSelectedDateButton = Runtime::Ref<Runtime::Button>(targetButton);
    UpdateCalendarButtonStatus(targetDate);
}

std::string DailyDealController::ButtonLabel(LocalizedString& key, Runtime::DateTime date) const {
    const std::string month = LocalizationManager::Localize(MonthLocalizationKeys::GetShortMonthLocKey(date.Month()));
    // The label's text takes the short month name and the day number: for 5 March, the short name
    // of month 3 and then 5.
    LocParameters arguments{month, static_cast<std::int32_t>(date.Day())};
    if (LocalizationManager* texts = LocalizationManager::Instance())
        return texts->GetLocalizedString(key, std::move(arguments));
    // Without a manager the key resolves itself, so the arguments are written into the caller's
    // key on this path.
    key.Arguments = std::move(arguments);
    return key.GetLocalizedString();
}

void DailyDealController::UpdateCalendarButtonStatus(Runtime::DateTime targetDate) {
    Runtime::Button* play = playButton.Get();
    Runtime::Button* quit = quitButton.Get();
    if (!dailyDealService) return;
    const auto running = dailyDealService->IsActive() ? dailyDealService->GetCurrentGameData() : nullptr;
    // Checked before playability, so the day of the running game offers quitting even if it could
    // not be started now. A zero date means no day is chosen.
    if (running && targetDate.Ticks() != 0 && DailyDealCalendar::SameDay(running->dateTime, targetDate)) {
        if (Runtime::Text* text = quitButtonText.Get()) text->SetText(ButtonLabel(quitButtonKey, targetDate));
        if (play) play->GetGameObject().SetActive(false);
        if (quit) quit->GetGameObject().SetActive(true);
        return;
    }
    // No day chosen, or one that cannot be played (any more): nothing to start.
    CalendarView* calendar = calendarView.Get();
    if (targetDate.Ticks() == 0 || !calendar || !calendar->IsPlayableDay(targetDate)) {
        // The start listener remembers an earlier day, so it is dropped along with hiding the
        // button.
        _playAudio.Unsubscribe();
        _playStart.Unsubscribe();
        if (play) play->GetGameObject().SetActive(false);
        if (quit) quit->GetGameObject().SetActive(false);
        return;
    }
    const auto record = dailyDealService->GetDailyDealGameData(targetDate);
    // No record, or one with 0 attempts, reads as play; from the first attempt on the label is
    // replay.
    LocalizedString& key = record && record->attempts > 0 ? replayButtonKey : playButtonKey;
    if (Runtime::Text* text = playButtonText.Get()) text->SetText(ButtonLabel(key, targetDate));
    if (play) {
        play->SetInteractable(true);
        // Only the listeners added here are replaced; the template's own stay.
        _playAudio.Unsubscribe();
        _playStart.Unsubscribe();
        // The sound is held by handle and looked up at the click, so a missing one only means
        // silence.
        Runtime::Ref<GenericButtonAudio> audio = playButtonAudio;
        _playAudio = play->OnClick().Subscribe([audio] {
            if (GenericButtonAudio* sound = audio.Get()) sound->PlayAudio();
        });
        // The day is copied into the listener, so a click starts the day on the label. The earlier
        // listener has to be gone by now, or one click would start two days.
        _playStart = play->OnClick().Subscribe([this, targetDate] { StartDailyDealGame(targetDate); });
        play->GetGameObject().SetActive(true);
    }
    if (quit) quit->GetGameObject().SetActive(false);
}

void DailyDealController::OnLocaleChanged() {
    if (currentSelectedDate.Ticks() == 0) return;
    Runtime::Button* play = playButton.Get();
    if (!play || !play->GetGameObject().ActiveSelf()) return;
    // The same choice of label as in UpdateCalendarButtonStatus, but only the text is renewed; the
    // click listeners stay as they are.
    const auto record = dailyDealService ? dailyDealService->GetDailyDealGameData(currentSelectedDate) : nullptr;
    LocalizedString& key = record && record->attempts > 0 ? replayButtonKey : playButtonKey;
    if (Runtime::Text* text = playButtonText.Get()) text->SetText(ButtonLabel(key, currentSelectedDate));
    if (Runtime::Button* quit = quitButton.Get(); quit && quit->GetGameObject().ActiveSelf())
        if (Runtime::Text* text = quitButtonText.Get()) text->SetText(ButtonLabel(quitButtonKey, currentSelectedDate));
}

// ---- starting and quitting ----

void DailyDealController::StartDailyDealGame(Runtime::DateTime targetDate) {
    if (!dailyDealService) return;
    // With a game running nothing is started yet: the popup asks first, and its close handler does
    // the switch.
    if (dailyDealService->IsActive()) {
        DisplayNewDailyDealConfirmationPopup(targetDate).Forget();
        return;
    }
    dailyDealService->StartDailyDealGame(targetDate).Forget();
}

void DailyDealController::StopCurrentDailyDealGame() { DisplayStopConfirmationPopup().Forget(); }

void DailyDealController::ChangeMonth() { OnChangeMonth.Invoke(); }

Runtime::Task<> DailyDealController::DisplayStopConfirmationPopup() {
    // The date is a filler here, as the quit branch does not read it.
    return ShowConfirmation(QuitTitleKey, true, Runtime::DateTime());
}

Runtime::Task<> DailyDealController::DisplayNewDailyDealConfirmationPopup(Runtime::DateTime targetDate) {
    return ShowConfirmation(NewDealTitleKey, false, targetDate);
}

Runtime::Task<> DailyDealController::ShowConfirmation(const char* titleKey, bool quit, Runtime::DateTime targetDate) {
    struct Flags {
        bool confirmed = false;
        bool closed = false;
    };
    // Shared by the confirm button, the close handler and the wait at the end. Each holds its own
    // reference, so the flags last as long as any of them needs them.
    auto flags = std::make_shared<Flags>();
    GenericDialogPopup::ButtonDefinitions buttons;
    buttons.emplace_back(StandardButtonStyle::Neutral, CancelKey);
    // The button only notes the answer and the work waits for the popup to close. Cancelling, or
    // closing without an answer, leaves confirmed false and the game untouched.
    buttons.emplace_back(StandardButtonStyle::Confirm, ConfirmKey, [flags] { flags->confirmed = true; });
    ContextPtr context = GenericDialogPopup::ContextHelper::CreatePopupContext(titleKey, DescriptionKey, DialogIcon, {},
                                                                               {}, std::move(buttons));

    PopupManager* manager = PopupManager::Resolve();
    if (!manager) {
        LogError("no popup manager to ask with");
        co_return;
    }
    // The service outlives the window: the answer is carried out even when the window is gone by then.
    std::shared_ptr<IDailyDealService> service = dailyDealService;
    auto onClose = [flags, service, quit, targetDate](const ContextPtr&) {
        if (flags->confirmed && service) {
            if (quit) {
                service->FinishDailyDealGame();
            } else {
                // The running game is left before the new one is started, while a plain quit
                // finishes it instead.
                service->ExitDailyDealGame();
                service->StartDailyDealGame(targetDate).Forget();
            }
        }
        // Set whatever the answer was, or the wait at the end would never finish.
        flags->closed = true;
    };
    auto shown = manager->ShowPopup(PopupType::PriorityPopup, DialogPopupName, context, std::move(onClose), 1.0f);
    bool failed = false;
    try {
        co_await shown;
    } catch (const std::exception& error) {
        LogError(std::string("the confirmation could not be shown: ") + error.what());
        failed = true;
    }
    // A popup that failed to show may never call the close handler, so waiting for it could last
    // forever.
    if (failed) co_return;
    // ShowPopup's task may end before the player has answered, so the closing is waited for
    // separately. The condition reads only the shared flags, not the controller.
    auto closed = Runtime::WaitUntil([flags] { return flags->closed; });
    co_await closed;
}

}  // namespace Tarnwick::Spades
