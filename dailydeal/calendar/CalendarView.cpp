/*
 * Builds the month grid of daily deals and runs the sequence that lands a won day's stamp.
 * DoAwakeExecution fetches the services and subscribes the handlers; InitializeCalendarView then
 * picks currentDate, works out the paging bounds and calls SetupCalendarView, which destroys the
 * old cells and lays out headers, blanks and days from the month's records. The arrows move
 * currentDate by a month and rebuild by the same route. Two flags steer the stamp:
 * isStampAnimationTrigger makes one layout draw the won day still unstamped, and _playingStamp
 * holds off paging and selection updates until the announcement and the trophy bar are done, after
 * which PlayDayStamp rebuilds the grid.
 */
#include "dailydeal/calendar/CalendarView.h"

#include <exception>
#include <string>

#include "dailydeal/DailyDealCalendar.h"
#include "dailydeal/calendar/CalendarDayHeaderView.h"
#include "dailydeal/calendar/CalendarDayStamp.h"
#include "dailydeal/calendar/CalendarDayView.h"
#include "dailydeal/trophies/TrophiesView.h"
#include "dailydeal/window/DailyDealController.h"
#include "foundation/assets/GameAssetType.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"
#include "hud/announcements/AnnouncementManager.h"
#include "rules/values/IStatistics.h"
#include "dailydeal/calendar/CalendarLog.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/EventSystem.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiSystem.h"
#include "table/GameController.h"
#include "table/IAnnouncementManager.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/MonthLocalizationKeys.h"

namespace Tarnwick::Spades {

namespace {

constexpr const char* LogPrefix = "DailyDealCalendarView: ";

void LogError(const std::string& text) { CalendarLog::Error(LogPrefix + text); }

// Local midnight of day 1. SetupDays takes its weekday to count the blanks, and
// EarliestPlayableDay uses it so that the oldest allowed month counts from its first day.
Runtime::DateTime FirstOfMonth(Runtime::DateTime date) {
    return Runtime::DateTime(date.Year(), date.Month(), 1, 0, 0, 0, Runtime::DateTimeKind::Local);
}

// Covers won days both past and present; SetupDays gives these a stamp part, which takes no set-up
// and cannot be chosen.
bool IsStampState(DayState state) {
    return state == DayState::NotEligibleRegularStamp || state == DayState::NotEligibleJeweledStamp ||
           state == DayState::PresentDayRegularStamped || state == DayState::PresentDayJeweledStamped;
}

bool IsJeweled(DayState state) {
    return state == DayState::NotEligibleJeweledStamp || state == DayState::PresentDayJeweledStamped;
}

// The stamp a context asks to land: "stampDateTime" and "stampType" (0 regular, 1 jeweled). A value
// that does not read as one is logged and no stamp is played.
bool ReadStamp(const ContextPtr& context, Runtime::DateTime& date, StampType& type) {
    if (!context) return false;
    const Value* dateValue = context->Find(CalendarDayStamp::StampDateTimeKey);
    const Value* typeValue = context->Find(CalendarDayStamp::StampTypeKey);
    // A missing key means that no stamp was asked for, so it is not logged; only a value that is
    // present but malformed is. The out parameters count only when the answer is true.
    if (!dateValue || !typeValue) return false;
    if (!dateValue->TryConvert(date)) {
        LogError("\"stampDateTime\" is not a date (" + dateValue->ToString() + "); no stamp is played");
        return false;
    }
    // The type may arrive as a StampType, which is taken directly, or as its number, which is
    // checked against the two known values before the cast below. A 2, for instance, is logged and
    // refused.
    if (typeValue->TryCast(type)) return true;
    std::int32_t number = -1;
    if (!typeValue->TryConvert(number) || (number != static_cast<std::int32_t>(StampType::Regular) &&
                                           number != static_cast<std::int32_t>(StampType::Jeweled))) {
        LogError("\"stampType\" is not a stamp type (" + typeValue->ToString() + "); no stamp is played");
        return false;
    }
    type = static_cast<StampType>(number);
    return true;
}

}  // namespace

// ---- creation, destruction, theme ----

void CalendarView::DoAwakeExecution() {
    // Either service may be absent. Each use of calendarService has a fallback, while
    // ValidateProperties refuses to open the calendar without dailyDealService.
    dailyDealService = GameSystems::TryGet<IDailyDealService>();
    calendarService = GameSystems::TryGet<ICalendarService>();
    if (LocalizationManager* texts = LocalizationManager::Instance())
        _languageChanged = texts->OnLanguageChanged().Subscribe([this] { OnLocaleChanged(); });
    // The arrows' colours are taken from the theme of the moment, once.
    if (const auto& system = CurrentThemeSystem()) {
        const ThemeSystem::ThemePtr theme = system->CurrentTheme();
        // Leaves `out` untouched when the theme, the identifier or the colour is missing, so the
        // arrows then keep the default colours given to the fields.
        const auto resolve = [&theme](const ThemeSystem::ThemeIdentifierPtr& identifier, Runtime::Color& out) {
            if (!theme || !identifier) return;
            try {
                if (const auto color = theme->GetIdentifierObject<ThemeSystem::ThemeColorSO>(*identifier))
                    out = color->color;
            } catch (const ThemeSystem::ThemeKeyNotFoundError&) {}
        };
        resolve(disabledButtonTextColor, disabledButtonText);
        resolve(enabledButtonTextColor, enabledButtonText);
    }
    // The click handlers, like the language handler above, capture `this`; OnDestroy has to drop
    // the subscriptions before the view goes away.
    if (Runtime::Button* next = nextMonthButton.Get())
        _nextClicked = next->OnClick().Subscribe([this] { GotoNextMonth(); });
    if (Runtime::Button* previous = previousMonthButton.Get())
        _previousClicked = previous->OnClick().Subscribe([this] { GotoPreviousMonth(); });
}

void CalendarView::OnDestroy() {
    _languageChanged.Unsubscribe();
    _nextClicked.Unsubscribe();
    _previousClicked.Unsubscribe();
    // The view can be destroyed while PlayDayStamp still holds the announcements in front. Its own
    // release would then not be reached, so the sorting order is put back here whatever the depth
    // of the count.
    if (_announcementsInFront > 0) {
        _announcementsInFront = 0;
        if (AnnouncementManager* announcements = AnnouncementManager::Instance()) announcements->ResetSortingOrder();
    }
    ThemedComponentBase::OnDestroy();
}

void CalendarView::OnThemeChanged(const ThemeSystem::ThemePtr& /*targetTheme*/) {
    if (!CurrentThemeSystem()) LogError("Theme images or theme system not set");
}

void CalendarView::OnEnable() {
    // Counted each time the view is enabled, not once per instance.
    if (auto statistics = GameSystems::TryGet<IStatistics>())
        statistics->Increment(ViewCountStatistic, 1, GameController::externalContext());
}

void CalendarView::Update() {
    DailyDealController* controller = dailyDealController.Get();
    if (!controller || _playingStamp) return;
    // The chosen day keeps the event system's selection after taps elsewhere.
    Runtime::Button* chosen = controller->CurrentSelectedDateButton();
    // Selects again only when the event system has no selection at all; an object selected
    // elsewhere keeps it.
    if (chosen && !Runtime::UiSystem::Current().Events().CurrentSelectedGameObject()) chosen->Select();
    RefreshSelectionLooks();
}

// Redraws the choice on the cells of the shown month. Update calls it each frame and SetupDays
// once after a layout; while the stamp plays it does nothing, so the looks stay still under the
// animation.
void CalendarView::RefreshSelectionLooks() {
    if (_playingStamp) return;
    for (auto& [date, data] : dayRuntimeData)
        if (CalendarDayView* view = data.dayView.Get()) view->ShowChoice();
}

// Checks both needs without stopping at the first, so one failed opening logs everything that is
// absent.
bool CalendarView::ValidateProperties() const {
    bool valid = true;
    if (!daysContainer) {
        LogError("the days container is not set");
        valid = false;
    }
    if (!dailyDealService) {
        LogError("there is no daily-deal service");
        valid = false;
    }
    return valid;
}

bool CalendarView::RemoteBool(const std::string& name, bool defaultValue) {
    using Dovrekant::Application::Configuration::RemoteConfigService;
    auto remote = GameSystems::TryGet<RemoteConfigService>();
    // Three cases end in the default: no service, a variable the service does not know (it is
    // handed the default too), and a read that throws.
    if (!remote) return defaultValue;
    try {
        return remote->GetVariable<bool>(name, defaultValue);
    } catch (const std::exception&) {
        return defaultValue;  // read before the configuration is ready
    }
}

// ---- opening ----

Runtime::Task<> CalendarView::InitializeCalendarView(DailyDealController* targetController, bool stampAnimationTrigger,
                                                     ContextPtr context) {
    dailyDealController = Runtime::Ref<DailyDealController>(targetController);
    // Cleared before the validation, so an opening that fails does not report the stamp of an
    // earlier one.
    _landedStamp = false;
    // Everything below dereferences dailyDealService without a further check, which is why a
    // failed validation ends the opening here.
    if (!ValidateProperties()) co_return;
    // The tap's own day, read now.
    if (calendarService) {
        calendarService->SetPrefsButtonTapTimestamp();
    } else {
        auto& store = Runtime::KeyValueStore::Shared();
        store.SetString(ButtonTapKey, DailyDealCalendar::DayStamp(DailyDealCalendar::Today()));
        store.Save();
    }

    Runtime::DateTime stampDate;
    StampType stampType = StampType::Regular;
    // The context is read only when the trigger is set. A trigger with an unusable context lands
    // nothing and goes on as an opening without animation.
    const bool landsStamp = stampAnimationTrigger && ReadStamp(context, stampDate, stampType);
    // Has to be set before SetupCalendarView, which reads it to draw the won day unstamped and
    // clears it when done.
    isStampAnimationTrigger = landsStamp;
    // There are three ways to the first month. A stamp opens on its own day; an opening without
    // the trigger, or with no date kept yet, looks for a day to play; a trigger whose stamp could
    // not be read keeps the currentDate of the previous opening.
    if (landsStamp) {
        currentDate = DailyDealCalendar::DayOf(stampDate);
    } else if (!stampAnimationTrigger || currentDate.Ticks() == 0) {
        // Without a stamp to land the calendar opens where the player can play: the deal under way, the
        // latest unplayed day in range, or today.
        IDailyDealService& service = *dailyDealService;
        // The service may be active and still hand back no record; the choice then falls through
        // to the eligible days.
        const auto running = service.IsActive() ? service.GetCurrentGameData() : nullptr;
        if (running)
            currentDate = running->dateTime;
        else if (service.HasEligibleDaysLeft())
            currentDate = service.GetAvailableDay();
        else
            currentDate = DailyDealCalendar::Now();
    }
    // Zero ticks stand for "no date" in this class. A service that answers with an empty date must
    // not reach the month arithmetic, so the present moment replaces it.
    if (currentDate.Ticks() == 0) currentDate = DailyDealCalendar::Now();

    // The bounds have to be known before UpdateNavigationButtonsState compares currentDate with
    // them.
    ClampCurrentDateToValidRange();
    SetupCalendarView();
    UpdateMonthText();
    UpdateNavigationButtonsState();
    if (landsStamp) {
        auto stamp = PlayDayStamp(context);
        co_await stamp;
        // Set only after the whole stamp sequence has been awaited, so LandedStampAtLastOpening
        // stays false while the stamp is still in flight.
        _landedStamp = true;
    }
}

// Works out the paging bounds around the present moment; currentDate itself is not changed here.
// With 2 months back and 1 ahead, a calendar opened in March pages from January to April. Without
// a calendar service there are 0 months back and DefaultFutureMonths ahead.
void CalendarView::ClampCurrentDateToValidRange() {
    amountOfMonthsPlayerCanGoBackward = calendarService ? calendarService->GetPastMonthsAvailable() : 0;
    std::int32_t forward = calendarService ? calendarService->GetFutureMonthsAvailable() : DefaultFutureMonths;
    // A value outside the range is replaced by the default, not cut to the nearest limit: 30 gives
    // 1 month, not 24.
    if (forward < 0 || forward > MaxFutureMonths) {
        LogError("the months available ahead (" + std::to_string(forward) + ") are outside 0.." +
                 std::to_string(MaxFutureMonths) + "; the default " + std::to_string(DefaultFutureMonths) + " answers");
        forward = DefaultFutureMonths;
    }
    amountOfMonthsPlayerCanGoForward = forward;
    const Runtime::DateTime now = DailyDealCalendar::Now();
    earliestAllowedDate = DailyDealCalendar::AddMonths(now, -amountOfMonthsPlayerCanGoBackward);
    latestAllowedDate = DailyDealCalendar::AddMonths(now, amountOfMonthsPlayerCanGoForward);
}

// Rebuilds everything that depends on currentDate, except the month's name and the arrows, which
// the callers update themselves. latestAvailableDay and the failed-state switch are read first
// because InstantiateDay uses them for each cell.
void CalendarView::SetupCalendarView() {
    IDailyDealService& service = *dailyDealService;
    if (service.HasEligibleDaysLeft(currentDate))
        latestAvailableDay = service.GetLatestAvailableDayInMonth(currentDate);
    isCalendarFailedStateEnabled = RemoteBool(FailedStateVariable, false);
    ClearCalendarView();
    SetupDayHeaders(WeekStart());
    SetupDays();
    if (TrophiesView* trophies = trophiesView.Get())
        trophies->SetupTrophyMonth(currentDate, isStampAnimationTrigger).Forget();
    // Cleared last, since both SetupDays and the trophy bar read it. The flag therefore serves one
    // layout: the next one draws the won day with its stamp.
    isStampAnimationTrigger = false;
}

// The map and the button list refer to the destroyed cells, so they are emptied together with the
// container.
void CalendarView::ClearCalendarView() {
    if (Runtime::GameObject* container = daysContainer.Get()) container->DestroyChildren();
    dayRuntimeData.clear();
    dayButtons.clear();
}

CalendarView::Days CalendarView::WeekStart() const {
    const auto value = static_cast<std::int32_t>(weekStartDay);
    if (value >= 0 && value <= static_cast<std::int32_t>(Days::Sun)) return weekStartDay;
    LogError("the week start " + std::to_string(value) + " is not a weekday; the week starts on Sunday");
    return Days::Sun;
}

// Monday 0 becomes 1, Saturday 5 becomes 6, and Sunday 6 becomes 0.
int CalendarView::ConvertToDayOfWeek(int day) { return day >= 0 && day < 6 ? day + 1 : 0; }

// Gives null when the container or the asset helpers are missing or the part cannot be made.
// Callers then leave out that one cell; the slot number still advances, so the other cells keep
// their places.
Runtime::GameObject* CalendarView::InstantiatePart(const char* assetId) {
    Runtime::GameObject* container = daysContainer.Get();
    if (!container || !_gameAssetDataHolder || !_assetInstantiator) return nullptr;
    const auto reference =
        _gameAssetDataHolder->GetAssetReferenceByName(GameAsset::GameAssetType::UiPartViewAssets, assetId);
    Runtime::GameObject* part = reference ? _assetInstantiator->InstantiateLocal(reference, container).Get() : nullptr;
    if (!part) LogError(std::string("the calendar part ") + assetId + " could not be made");
    return part;
}

// Positions the cell's centre from the container's top-left corner, with y negative going down.
// With the default sizes, row 1 and column 2 give x = 136 * 2.5 = 340 and y = -(64 + 124 * 1.5) =
// -250. A header ignores the row and sits at half the header height, y = -32.
void CalendarView::PlaceCell(Runtime::GameObject& cell, int row, int column, bool header) const {
    auto& transform = cell.GetTransform();
    transform.SetAnchors({0, 1}, {0, 1});
    transform.SetPivot({0.5f, 0.5f});
    const float x = cellSize.x * (static_cast<float>(column) + 0.5f);
    const float y = header ? -headerHeight / 2 : -(headerHeight + cellSize.y * (static_cast<float>(row) + 0.5f));
    transform.SetAnchoredPosition({x, y});
    transform.SetSizeDelta(header ? Runtime::Vector2{cellSize.x, headerHeight} : cellSize);
}

void CalendarView::SetupDayHeaders(Days startDay) {
    for (int i = 0; i < 7; ++i) {
        Runtime::GameObject* header = InstantiatePart(HeaderPart);
        if (!header) continue;
        PlaceCell(*header, 0, i, true);
        if (auto* view = header->GetComponent<CalendarDayHeaderView>()) {
            // With a Sunday start (6) the first column gives 6 and the second (6 + 1) % 7 = 0,
            // Monday. The localization key takes the same number counted from 1, hence the + 1
            // below.
            const int weekday = (static_cast<int>(startDay) + i) % 7;  // Monday 0 ... Sunday 6
            view->SetupDay(MonthLocalizationKeys::GetShortDayLocKey(weekday + 1));
        }
    }
}

// Fetches the month's records afresh at each layout and reduces their dates with DayOf, so
// SetupDays can compare them directly with today.
void CalendarView::InitializeDaysDataLookup(int targetMonth, int targetYear) {
    monthData = dailyDealService->GetMonthData(targetMonth, targetYear);
    daysDataLookup.clear();
    for (const auto& record : monthData)
        if (record) daysDataLookup.emplace_back(DailyDealCalendar::DayOf(record->dateTime), record->dayState);
}

// Fills the grid through one running slot number, blanks first and then days; slot / 7 is the row
// and slot % 7 the column. After 3 blanks day 1 takes slot 3 in the first row, and day 5 takes
// slot 7, the start of the second.
void CalendarView::SetupDays() {
    InitializeDaysDataLookup(currentDate.Month(), currentDate.Year());
    const Runtime::DateTime first = FirstOfMonth(currentDate);
    const int weekday = static_cast<int>(first.DayOfWeek());  // Sunday 0 ... Saturday 6
    // Both weekdays are on the Sunday-0 scale, so their difference lies in -6..6. A month starting
    // on Wednesday (3) in a week starting on Sunday (0) gets 3 blanks; one starting on Sunday (0)
    // in a week starting on Monday (1) gives -1, which becomes 6.
    const int blanks = CalculateOffset(weekday - ConvertToDayOfWeek(static_cast<int>(WeekStart())));
    int slot = 0;
    for (; slot < blanks; ++slot)
        if (Runtime::GameObject* blank = InstantiatePart(BlankPart)) PlaceCell(*blank, slot / 7, slot % 7, false);

    // Read once before the loop, so that cells made on either side of midnight still agree on
    // which day is today.
    _layout.today = DailyDealCalendar::Today();
    _layout.earliestPlayable = EarliestPlayableDay();
    _layout.eligibleDaysLeft = dailyDealService->HasEligibleDaysLeft();
    const auto running = dailyDealService->IsActive() ? dailyDealService->GetCurrentGameData() : nullptr;
    _layout.hasRunningDeal = dailyDealService->IsActive();
    // When a deal is active without a record, this stays an empty date that matches no cell;
    // InstantiateDay then chooses no day, because a running deal rules out the others.
    _layout.runningDay = running ? DailyDealCalendar::DayOf(running->dateTime) : Runtime::DateTime();
    for (std::size_t i = 0; i < daysDataLookup.size(); ++i, ++slot) {
        const auto& [date, state] = daysDataLookup[i];
        const IDailyDealService::RecordPtr& record = monthData[i];
        // The part for unplayed past days, used also for a won day whose stamp has yet to land;
        // the branches below replace it for the other cases.
        const char* part = EligiblePastPart;
        bool setUp = true;
        if (IsStampState(state)) {
            // Until the stamp lands, the won day looks as it did before the win.
            const bool pending =
                isStampAnimationTrigger && DailyDealCalendar::SameDay(date, currentDate) &&
                (state == DayState::NotEligibleRegularStamp || state == DayState::NotEligibleJeweledStamp);
            if (!pending) {
                part = IsJeweled(state) ? JeweledStampPart : RegularStampPart;
                // A stamped cell is made and registered but not set up, so it never becomes a day
                // to choose.
                setUp = false;
            }
        } else if (record && record->completionStatus) {
            // Won, though its stamp was not recorded: it cannot be played again.
            part = RegularStampPart;
            setUp = false;
        } else if (date == _layout.today) {
            part = EligibleCurrentPart;
        } else if (date > _layout.today) {
            part = FuturePart;
        }
        // Future days are set up as well, but the date test in InstantiateDay keeps them from
        // being selectable.
        InstantiateDay(part, setUp, date.Day(), date, record, slot);
    }
    RefreshSelectionLooks();
}

// Makes one day cell, registers it under its date and, when set-up is asked for, decides whether
// it can be played, whether it shows as failed and whether it is the day offered.
void CalendarView::InstantiateDay(const char* assetId, bool requiresSetup, int day, Runtime::DateTime targetDate,
                                  const IDailyDealService::RecordPtr& record, int slot) {
    Runtime::GameObject* cell = InstantiatePart(assetId);
    if (!cell) return;
    PlaceCell(*cell, slot / 7, slot % 7, false);
    auto* view = cell->GetComponent<CalendarDayView>();
    if (!view) {
        LogError(std::string("the day part ") + assetId + " has no CalendarDayView");
        return;
    }
    const Runtime::DateTime date = DailyDealCalendar::DayOf(targetDate);
    dayButtons.emplace_back(view->DayButton());
    // Registered before the early return below, so GetDayData and GetDayView find stamped cells
    // too. The key goes through DayOf, as it does in GetDayData, or the lookup would miss.
    dayRuntimeData[date] = DayRuntimeData{RectRef(&cell->GetTransform()), Runtime::Ref<CalendarDayView>(view), date};
    if (!requiresSetup) return;

    const bool runningDay = _layout.hasRunningDeal && date == _layout.runningDay;
    // With the switch on, the running day counts as failed from its second attempt: 1 attempt is
    // the one being played, 2 mean an earlier one was lost. Any other day counts as failed from 1
    // attempt if it was not completed.
    bool failed = false;
    // Placeholders (days never started) carry no key and no attempts.
    if (isCalendarFailedStateEnabled && record && !record->gameId.empty()) {
        // The attempt under way does not count as a failure.
        failed = runningDay ? record->attempts > 1 : !record->completionStatus && record->attempts > 0;
    }
    // Both ends are included: today and the first day of the oldest allowed month can be chosen. A
    // completed day is out even inside the range.
    view->selectable =
        date <= _layout.today && date >= _layout.earliestPlayable && !(record && record->completionStatus);
    view->SetupDay(day, dailyDealController.Get(), date, failed);

    // The offer follows an order. With a deal under way only its day qualifies, even if today is
    // unplayed; otherwise today does; otherwise an earlier day does if it equals
    // latestAvailableDay and the service still has eligible days.
    bool select = false;
    // While a stamp waits to land only the won day is shown chosen (by the stamp); the next day to
    // offer is chosen once it has landed.
    if (view->selectable && !isStampAnimationTrigger) {
        if (_layout.hasRunningDeal)
            select = runningDay;
        else if (date == _layout.today)
            select = true;
        else
            select = _layout.eligibleDaysLeft && date < _layout.today &&
                     date == DailyDealCalendar::DayOf(latestAvailableDay);
    }
    if (!select) return;
    view->SetDayAsSelected();
    // The controller learns of the offered day during the layout itself, so each rebuild, paging
    // included, can change the day it holds.
    if (DailyDealController* controller = dailyDealController.Get()) controller->ChangeDay(date, view->DayButton());
}

// Unlike earliestAllowedDate, which is only compared by month, this is an exact first day: with 2
// past months and today in March it is 1 January. It is worked out from today at each call.
Runtime::DateTime CalendarView::EarliestPlayableDay() const {
    const std::int32_t past = calendarService ? calendarService->GetPastMonthsAvailable() : 0;
    return FirstOfMonth(DailyDealCalendar::AddMonths(DailyDealCalendar::Today(), -past));
}

bool CalendarView::IsPlayableDay(Runtime::DateTime day) {
    // Reduced to its day first; otherwise a time later today would compare as after Today() and be
    // refused.
    day = DailyDealCalendar::DayOf(day);
    if (day.Ticks() == 0 || !dailyDealService) return false;
    if (day > DailyDealCalendar::Today() || day < EarliestPlayableDay()) return false;
    return !dailyDealService->IsDailyDealGameCompleted(day);
}

// ---- the stamp ----

Runtime::Task<> CalendarView::PlayDayStamp(ContextPtr context) {
    Runtime::DateTime stampDate;
    StampType stampType = StampType::Regular;
    // Checked again because the method is public and can be called without InitializeCalendarView.
    if (!dailyDealService || !ReadStamp(context, stampDate, stampType)) co_return;
    stampDate = DailyDealCalendar::DayOf(stampDate);

    // The announcement gets a context of its own, holding the stamp, references to this view and
    // the trophies, and the cell of the won day. The cell is looked up now, so the grid must not
    // be rebuilt until the announcement has ended.
    auto announcement = MakeContext();
    announcement->Set(CalendarDayStamp::StampTypeKey, stampType);
    announcement->Set(CalendarDayStamp::CalendarViewKey, std::make_shared<Runtime::Ref<CalendarView>>(this));
    announcement->Set(CalendarDayStamp::TrophiesViewKey, std::make_shared<Runtime::Ref<TrophiesView>>(trophiesView));
    announcement->Set(CalendarDayStamp::StampDateTimeKey, stampDate);
    announcement->Set(CalendarDayStamp::DayViewKey,
                      std::make_shared<Runtime::Ref<CalendarDayView>>(GetDayView(stampDate)));
    announcement->Set(CalendarDayStamp::DayRuntimeDataKey, std::make_shared<DayRuntimeData>(GetDayData(stampDate)));

    // Both footers go while the stamp plays; the last line of this method brings the button back
    // if a day is left to play.
    ShowFooters(false, false);
    // The grid stays as it is while the stamp flies to it.
    DisableNavigationButtons();
    // From here Update, RefreshSelectionLooks and both paging methods return at once. Greyed
    // arrows alone would not stop a direct call to the paging methods.
    _playingStamp = true;
    HoldAnnouncementsInFront(true);
    auto play = IAnnouncementManager::Instance()->PlayAnnouncement(StampAnnouncement, 0, -1,
                                                                   AnnouncementStyle::DelayNoSkip, announcement);
    // A failed announcement costs only the animation: the error is logged, and the trophy bar, the
    // release of the holds and the rebuild still follow.
    try {
        co_await play;
    } catch (const std::exception& error) {
        LogError(std::string("the stamp announcement failed: ") + error.what());
    }
    if (TrophiesView* trophies = trophiesView.Get()) {
        // Awaited before the rebuild, since SetupCalendarView sets up the trophy bar again and
        // would cut into its growth.
        auto grow = trophies->AddStampToTrophyProgress(1);
        co_await grow;
    }
    HoldAnnouncementsInFront(false);
    // Lowered before SetupCalendarView, or the RefreshSelectionLooks at the end of the layout
    // would do nothing.
    _playingStamp = false;

    IDailyDealService& service = *dailyDealService;
    // The next day is sought in the stamp's own month first, so the calendar stays there while
    // that month has a day to offer. Only then does it move to any available day, and failing that
    // to the present month.
    if (service.HasEligibleDaysLeft(stampDate))
        currentDate = service.GetLatestAvailableDayInMonth(stampDate);
    else if (service.HasEligibleDaysLeft())
        currentDate = service.GetAvailableDay();
    else
        currentDate = DailyDealCalendar::Now();
    if (currentDate.Ticks() == 0) currentDate = DailyDealCalendar::Now();
    // isStampAnimationTrigger was cleared by the previous layout, so this one draws the won day
    // stamped and chooses the next day to offer.
    SetupCalendarView();
    UpdateMonthText();
    UpdateNavigationButtonsState();
    if (service.HasEligibleDaysLeft()) ShowFooters(true, false);
}

void CalendarView::ShowFooters(bool button, bool noEligibleDays) {
    DailyDealController* controller = dailyDealController.Get();
    if (!controller) return;
    if (Runtime::GameObject* footer = controller->FooterButton()) footer->SetActive(button);
    if (Runtime::GameObject* footer = controller->FooterNoEligibleDays()) footer->SetActive(noEligibleDays);
}

// Only the first hold raises the announcements and only the matching last release lowers them:
// after two holds, one release changes nothing visible and the second resets the order. A release
// without a hold is ignored, so the count cannot go negative.
void CalendarView::HoldAnnouncementsInFront(bool hold) {
    AnnouncementManager* announcements = AnnouncementManager::Instance();
    if (hold) {
        if (_announcementsInFront++ == 0 && announcements) announcements->BringAnnouncementToFront();
    } else if (_announcementsInFront > 0) {
        if (--_announcementsInFront == 0 && announcements) announcements->ResetSortingOrder();
    }
}

std::shared_ptr<const Runtime::Sprite> CalendarView::GetStampSprite(StampType stampType) const {
    switch (stampType) {
        case StampType::Jeweled:
            return jeweledStampSprite;
        case StampType::Regular:
            return regularStampSprite;
    }
    // Reached only by a value outside the enumeration, such as one cast from a bad number.
    return nullptr;
}

CalendarView::DayRuntimeData CalendarView::GetDayData(Runtime::DateTime targetDate) const {
    // Any time of the day finds the cell, as the date is reduced to its day. The result is a copy,
    // so the caller does not hold an entry of the map that the next layout clears.
    const auto found = dayRuntimeData.find(DailyDealCalendar::DayOf(targetDate));
    return found == dayRuntimeData.end() ? DayRuntimeData{} : found->second;
}

Runtime::RectTransform* CalendarView::GetDayTransform(Runtime::DateTime targetDate) const {
    return GetDayData(targetDate).dayTransform.Get();
}

CalendarDayView* CalendarView::GetDayView(Runtime::DateTime targetDate) const {
    return GetDayData(targetDate).dayView.Get();
}

// ---- navigation ----

void CalendarView::GotoPreviousMonth() {
    // Ignored while a stamp plays and once the oldest allowed month is shown.
    if (_playingStamp || !dailyDealService || !IsDateAfter(currentDate, earliestAllowedDate)) return;
    if (TrophiesView* trophies = trophiesView.Get()) trophies->ResetTrophyBar();
    // The month about to be drawn has no stamp waiting, so its won days must appear stamped at
    // once.
    isStampAnimationTrigger = false;
    AdjustCurrentDate(-1);
    UpdateNavigationButtonsState();
}

void CalendarView::GotoNextMonth() {
    if (_playingStamp || !dailyDealService || !IsDateBefore(currentDate, latestAllowedDate)) return;
    if (TrophiesView* trophies = trophiesView.Get()) trophies->ResetTrophyBar();
    isStampAnimationTrigger = false;
    AdjustCurrentDate(1);
    UpdateNavigationButtonsState();
}

void CalendarView::AdjustCurrentDate(int change) {
    currentDate = DailyDealCalendar::AddMonths(currentDate, change);
    // The controller hears of the month change before the rebuild, because the layout may report a
    // newly offered day through ChangeDay, and that has to come after.
    if (dailyDealController) dailyDealController->ChangeMonth();
    SetupCalendarView();
    UpdateMonthText();
}

// Each arrow is live only while a month remains on its side; at the last allowed month that arrow
// turns grey and stops responding.
void CalendarView::UpdateNavigationButtonsState() {
    DisableNavigationButtons();
    SetButtonState(previousMonthButton.Get(), previousMonthButtonImage.Get(),
                   IsDateAfter(currentDate, earliestAllowedDate));
    SetButtonState(nextMonthButton.Get(), nextMonthButtonImage.Get(), IsDateBefore(currentDate, latestAllowedDate));
}

void CalendarView::DisableNavigationButtons() {
    SetButtonState(previousMonthButton.Get(), previousMonthButtonImage.Get(), false);
    SetButtonState(nextMonthButton.Get(), nextMonthButtonImage.Get(), false);
}

// Colour and interactability change together so that the look matches the behaviour; an arrow
// lacking its image or its button still gets the other half.
void CalendarView::SetButtonState(Runtime::Button* button, Runtime::Image* buttonImage, bool isEnabled) {
    if (buttonImage) buttonImage->SetColor(isEnabled ? enabledButtonText : disabledButtonText);
    if (button) button->SetInteractable(isEnabled);
}

// January 2025 is after December 2024 by its year, while 20 March is not after 5 March of the same
// year. This lets the paging bounds carry a day and a time without affecting the arrows.
bool CalendarView::IsDateAfter(Runtime::DateTime firstDate, Runtime::DateTime secondDate) {
    return firstDate.Year() > secondDate.Year() ||
           (firstDate.Year() == secondDate.Year() && firstDate.Month() > secondDate.Month());
}

bool CalendarView::IsDateBefore(Runtime::DateTime firstDate, Runtime::DateTime secondDate) {
    return firstDate.Year() < secondDate.Year() ||
           (firstDate.Year() == secondDate.Year() && firstDate.Month() < secondDate.Month());
}

// ---- texts ----

void CalendarView::UpdateMonthText() {
    Runtime::Text* text = monthText.Get();
    // A language change can arrive before the first opening, when currentDate is still empty and
    // has no month to name.
    if (!text || currentDate.Ticks() == 0) return;
    text->SetText(LocalizationManager::Localize(MonthLocalizationKeys::GetLongMonthLocKey(currentDate.Month())));
}

void CalendarView::OnLocaleChanged() { UpdateMonthText(); }

}  // namespace Tarnwick::Spades
