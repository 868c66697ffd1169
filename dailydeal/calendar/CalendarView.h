#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dailydeal/DailyDealGameData.h"
#include "dailydeal/ICalendarService.h"
#include "dailydeal/IDailyDealService.h"
#include "foundation/core/Context.h"
#include "runtime/core/Subscription.h"
#include "runtime/core/Task.h"
#include "runtime/math/Color.h"
#include "runtime/math/Vector2.h"
#include "runtime/render/Sprite.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/time/DateTime.h"
#include "ui/markers/RectRef.h"
#include "ui/themes/ThemedComponentBase.h"

namespace Runtime {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace Runtime

namespace Tarnwick::Spades {

class CalendarDayView;
class DailyDealController;
class TrophiesView;

// The month grid of the daily-deal window: a row of weekday names, blanks up to the weekday of the
// first, one cell per day in the look of the day's state, the month's name between two arrows that page
// inside the months the calendar settings allow, and the trophy bar of the shown month below. It offers
// a day to play when it opens, hands the player's taps to the window's controller and, when it opens
// right after a won deal, drops the stamp onto the won day. Every date is read from the wall clock
// when it is needed, so a window that stays open past midnight sees the new day. Main thread.
class CalendarView : public ThemeSystem::ThemedComponentBase {
public:
    // The weekdays, Monday first.
    enum class Days : std::int32_t { Mon = 0, Tue = 1, Wed = 2, Thu = 3, Fri = 4, Sat = 5, Sun = 6 };

    // What the calendar keeps of each day cell.
    struct DayRuntimeData {
        RectRef dayTransform;
        Runtime::Ref<CalendarDayView> dayView;
        Runtime::DateTime date;
    };

    static constexpr const char* ViewCountStatistic = "calendarViewCount";
    static constexpr const char* ButtonTapKey = "lastCalendarButtonTapDate";
    static constexpr const char* FailedStateVariable = "dailyDeal.showFailedStateOnCalendar";
    static constexpr const char* StampAnnouncement = "Announcement.CalendarDayStamp";
    static constexpr const char* HeaderPart = "CalendarDayHeaderTemplate";
    static constexpr const char* BlankPart = "CalendarBlankDay";
    static constexpr const char* EligiblePastPart = "CalendarEligiblePast";
    static constexpr const char* EligibleCurrentPart = "CalendarEligibleCurrent";
    static constexpr const char* RegularStampPart = "CalendarNotEligibleRegularStamp";
    static constexpr const char* JeweledStampPart = "CalendarNotEligibleJeweledStamp";
    static constexpr const char* FuturePart = "CalendarNotEligibleFuture";
    // Further ahead than this the remote "months forward" is taken as a mistake.
    static constexpr std::int32_t MaxFutureMonths = 24;
    static constexpr std::int32_t DefaultFutureMonths = 1;

    // --- Template values ---
    Days weekStartDay = Days::Sun;
    Runtime::Ref<TrophiesView> trophiesView;
    Runtime::Ref<Runtime::GameObject> daysContainer;
    Runtime::Ref<Runtime::Text> monthText;
    Runtime::Ref<Runtime::Button> nextMonthButton;
    Runtime::Ref<Runtime::Button> previousMonthButton;
    Runtime::Ref<Runtime::Image> nextMonthButtonImage;
    Runtime::Ref<Runtime::Image> previousMonthButtonImage;
    ThemeSystem::ThemeIdentifierPtr enabledButtonTextColor;
    ThemeSystem::ThemeIdentifierPtr disabledButtonTextColor;
    std::shared_ptr<const Runtime::Sprite> regularStampSprite;
    std::shared_ptr<const Runtime::Sprite> jeweledStampSprite;
    // The grid in `daysContainer`, from its top-left corner: the weekday row, then rows of seven days.
    Runtime::Vector2 cellSize{136, 124};
    float headerHeight = 64;

    // --- Run-time ---
    Runtime::DateTime earliestAllowedDate;
    Runtime::DateTime latestAllowedDate;
    Runtime::DateTime currentDate;
    Runtime::DateTime latestAvailableDay;
    std::int32_t amountOfMonthsPlayerCanGoForward = 0;
    std::int32_t amountOfMonthsPlayerCanGoBackward = 0;
    // Date to state, day 1 first.
    std::vector<std::pair<Runtime::DateTime, DayState>> daysDataLookup;
    std::map<Runtime::DateTime, DayRuntimeData> dayRuntimeData;
    std::vector<Runtime::Ref<Runtime::Button>> dayButtons;
    Runtime::Ref<DailyDealController> dailyDealController;
    std::vector<IDailyDealService::RecordPtr> monthData;
    bool isStampAnimationTrigger = false;
    bool isCalendarFailedStateEnabled = false;
    Runtime::Color disabledButtonText = Runtime::Color(0.6f, 0.6f, 0.6f, 1);
    Runtime::Color enabledButtonText = Runtime::Color::White();

    // Opens the calendar on the month to show first and offers a day; with the trigger and a context
    // holding "stampDateTime" and "stampType", opens on the won day's month and plays its stamp.
    Runtime::Task<> InitializeCalendarView(DailyDealController* targetController, bool stampAnimationTrigger,
                                           ContextPtr context);
    // The stamp of the context's "stampDateTime" lands on its day and in the trophy bar; then the
    // month of the next playable day is shown.
    Runtime::Task<> PlayDayStamp(ContextPtr context);
    void GotoPreviousMonth();
    void GotoNextMonth();

    std::shared_ptr<const Runtime::Sprite> GetStampSprite(StampType stampType) const;
    // The cell of the date's day in the shown month; empty when the month has no such day.
    DayRuntimeData GetDayData(Runtime::DateTime targetDate) const;
    Runtime::RectTransform* GetDayTransform(Runtime::DateTime targetDate) const;
    CalendarDayView* GetDayView(Runtime::DateTime targetDate) const;

    // Whether the last opening landed a stamp (the trophies it owed were announced then).
    bool LandedStampAtLastOpening() const { return _landedStamp; }
    bool IsPlayingStamp() const { return _playingStamp; }
    // Whether a day can be chosen and played now: today or an unplayed day of the allowed past months.
    bool IsPlayableDay(Runtime::DateTime day);
    // Draws the announcements over the window while the calendar plays its stamp and trophies (they
    // sit under it otherwise); nested calls are counted.
    void HoldAnnouncementsInFront(bool hold);

    // The platform's weekday number (Sunday 0 ... Saturday 6) of a `Days` value; anything outside
    // Mon..Sat gives Sunday.
    static int ConvertToDayOfWeek(int day);
    // A weekday difference taken into 0..6.
    static int CalculateOffset(int firstDayOfMonth) {
        return firstDayOfMonth < 0 ? firstDayOfMonth + 7 : firstDayOfMonth;
    }
    // Year and month only.
    static bool IsDateAfter(Runtime::DateTime firstDate, Runtime::DateTime secondDate);
    static bool IsDateBefore(Runtime::DateTime firstDate, Runtime::DateTime secondDate);
    // A remote switch, its default while the remote configuration cannot answer.
    static bool RemoteBool(const std::string& name, bool defaultValue);

    void OnThemeChanged(const ThemeSystem::ThemePtr& targetTheme) override;

protected:
    void OnDestroy() override;
    void DoAwakeExecution() override;
    void OnEnable() override;
    void Update() override;

private:
    void SetupCalendarView();
    void ClearCalendarView();
    void SetupDayHeaders(Days startDay);
    void SetupDays();
    void InitializeDaysDataLookup(int targetMonth, int targetYear);
    void InstantiateDay(const char* assetId, bool requiresSetup, int day, Runtime::DateTime targetDate,
                        const IDailyDealService::RecordPtr& record, int slot);
    Runtime::GameObject* InstantiatePart(const char* assetId);
    void PlaceCell(Runtime::GameObject& cell, int row, int column, bool header) const;
    // The first day of the oldest month the calendar settings let the player play.
    Runtime::DateTime EarliestPlayableDay() const;
    void ClampCurrentDateToValidRange();
    void AdjustCurrentDate(int change);
    void UpdateNavigationButtonsState();
    void DisableNavigationButtons();
    void SetButtonState(Runtime::Button* button, Runtime::Image* buttonImage, bool isEnabled);
    void UpdateMonthText();
    void OnLocaleChanged();
    bool ValidateProperties() const;
    // The stored week start, Sunday when it is outside the enumeration (so that the header row and the
    // blanks agree).
    Days WeekStart() const;
    void ShowFooters(bool button, bool noEligibleDays);
    void RefreshSelectionLooks();

    std::shared_ptr<IDailyDealService> dailyDealService;
    std::shared_ptr<ICalendarService> calendarService;
    Runtime::Subscription _languageChanged;
    Runtime::Subscription _nextClicked;
    Runtime::Subscription _previousClicked;
    // What every cell of one lay-out reads, taken once per month shown.
    struct Layout {
        Runtime::DateTime today;
        Runtime::DateTime earliestPlayable;
        Runtime::DateTime runningDay;
        bool hasRunningDeal = false;
        bool eligibleDaysLeft = false;
    } _layout;
    bool _landedStamp = false;
    bool _playingStamp = false;
    int _announcementsInFront = 0;
};

}  // namespace Tarnwick::Spades
