#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "dailydeal/calendar/CalendarDayHeaderView.h"
#include "dailydeal/calendar/CalendarDayStamp.h"
#include "runtime/ui/Canvas.h"
#include "tests/dailydeal/calendar/CalendarTestSupport.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/localization/MonthLocalizationKeys.h"

namespace {

using namespace CalendarTests;
using Days = CalendarView::Days;

// --- The month grid ------------------------------------------------------------------------------------

struct GridCase {
    int year;
    int month;
    Days weekStart;
    int blanks;
    int days;
};

// Seven weekday names, the blanks up to the first, one cell a day: the first of the month sits under its
// own weekday for either week start, February has 28 or 29 cells, and a week start that is no weekday
// lays out as Sunday in the header row and the blanks alike.
TEST(CalendarView, EachDaySitsUnderItsWeekdayForEitherWeekStart) {
    const GridCase cases[] = {
        {2026, 3, Days::Sun, 0, 31},                                          // the 1st is a Sunday
        {2026, 3, Days::Mon, 6, 31}, {2026, 8, Days::Sun, 6, 31},             // a Saturday: six rows
        {2026, 8, Days::Mon, 5, 31}, {2026, 6, Days::Mon, 0, 30},             // a Monday
        {2026, 6, Days::Sun, 1, 30}, {2026, 2, Days::Sun, 0, 28},             // four rows exactly
        {2028, 2, Days::Sun, 2, 29},                                          // a leap February from a Tuesday
        {2028, 2, Days::Mon, 1, 29}, {2026, 4, static_cast<Days>(9), 3, 30},  // no weekday: Sunday
    };
    WindowWorld world;
    world.StartCalendar();
    ASSERT_NE(world.Open(), nullptr);
    for (const GridCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + " week start " +
                     std::to_string(static_cast<int>(c.weekStart)));
        world.SetLocal(c.year, c.month, 15, 10);
        world.Calendar().weekStartDay = c.weekStart;
        world.Controller().InitCalendar(nullptr).Forget();
        world.Seconds(0.2);

        CalendarView& calendar = world.Calendar();
        Runtime::GameObject& container = *calendar.daysContainer;
        std::vector<Tarnwick::Spades::CalendarDayHeaderView*> headers;
        std::vector<CalendarDayView*> days;
        int blanks = 0;
        for (Runtime::GameObject* child : container.Children()) {
            if (child->IsDestroyed()) continue;
            if (auto* header = child->GetComponent<Tarnwick::Spades::CalendarDayHeaderView>())
                headers.push_back(header);
            else if (auto* day = child->GetComponent<CalendarDayView>())
                days.push_back(day);
            else
                ++blanks;
        }
        ASSERT_EQ(headers.size(), 7u);
        EXPECT_EQ(blanks, c.blanks);
        ASSERT_EQ(static_cast<int>(days.size()), c.days);
        EXPECT_EQ(days.back()->currentDate.Day(), c.days);
        // Every day's column is headed by the name of the day's own weekday.
        for (CalendarDayView* day : days) {
            const float x = day->GetTransform().AnchoredPosition().x;
            auto header = std::find_if(headers.begin(), headers.end(), [x](auto* h) {
                return std::abs(h->GetTransform().AnchoredPosition().x - x) < 0.5f;
            });
            ASSERT_NE(header, headers.end()) << "day " << day->currentDate.Day() << " is in no column";
            const int weekday = static_cast<int>(day->currentDate.DayOfWeek());  // Sunday 0
            const std::string key =
                Tarnwick::Spades::MonthLocalizationKeys::GetShortDayLocKey(weekday == 0 ? 7 : weekday);
            EXPECT_EQ((*header)->dayHeaderText->GetText(), Tarnwick::Spades::LocalizationManager::Localize(key))
                << "day " << day->currentDate.Day();
        }
        // The first row starts on the week's first day.
        auto first = std::min_element(headers.begin(), headers.end(), [](auto* a, auto* b) {
            return a->GetTransform().AnchoredPosition().x < b->GetTransform().AnchoredPosition().x;
        });
        const bool sunday = c.weekStart != Days::Mon;
        EXPECT_EQ((*first)->targetDay, sunday ? "calendar_Sunday_Short" : "calendar_Monday_Short");
    }
}

// --- The looks and the day offered on opening -----------------------------------------------------------

struct OpeningCase {
    const char* name;
    std::function<void(WindowWorld&)> setUp;
    int selected;      // 0: none
    const char* play;  // empty: not offered
    const char* quit;  // empty: not offered
    bool footerButton;
};

// On 14 March 2026 (past eligible up to the 13th, today the 14th, future from the 15th), the calendar
// offers today; a deal under way is offered (to quit) even on a past day, and no other day is; with every
// day in range won no day is offered and the footer tells so.
TEST(CalendarView, OpensOnTheDayThePlayerCanPlay) {
    const OpeningCase cases[] = {
        {"nothing played", [](WindowWorld&) {}, 14, "Play Mar 14", "", true},
        {"a deal under way on the 10th", [](WindowWorld& w) { w.StartDeal(Day(2026, 3, 10)); }, 10, "", "Quit Mar 10",
         true},
        {"today won, the 12th lost",
         [](WindowWorld& w) {
             w.SaveWon(Day(2026, 3, 14), true);
             w.StartDeal(Day(2026, 3, 12), true);
         },
         13, "Play Mar 13", "", true},
        {"every day in range won",
         [](WindowWorld& w) {
             w.SaveWonDays(Day(2026, 2, 1), Day(2026, 3, 13));
             w.SaveWon(Day(2026, 3, 14), true);
         },
         0, "", "", false},
    };
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(c.name);
        WindowWorld world;
        world.StartCalendar();
        c.setUp(world);
        ASSERT_NE(world.Open(), nullptr);
        EXPECT_EQ(world.Calendar().currentDate.Month(), 3);
        EXPECT_EQ(world.SelectedDay(), c.selected);
        EXPECT_EQ(world.PlayShown(), *c.play != '\0');
        if (*c.play) {
            EXPECT_EQ(world.PlayLabel(), c.play);
        }
        EXPECT_EQ(world.QuitShown(), *c.quit != '\0');
        if (*c.quit) {
            EXPECT_EQ(world.QuitLabel(), c.quit);
        }
        EXPECT_EQ(world.FooterButtonShown(), c.footerButton);
        EXPECT_EQ(world.NoEligibleShown(), !c.footerButton);
        const auto errors = world.AllErrors();
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
}

// Each day wears the part of its state: past unplayed days white, today gold, future days greyed, won
// days their stamp (jeweled when won on the day). A record made on an earlier day as "today" is drawn
// by its date, never as a second today.
TEST(CalendarView, EachDayWearsThePartOfItsState) {
    WindowWorld world;
    world.StartCalendar();
    world.SaveWon(Day(2026, 3, 2), false);
    world.SaveWon(Day(2026, 3, 3), true);
    Tarnwick::DailyDealGameData stale;
    stale.dateTime = Day(2026, 3, 9);
    stale.gameId = "2026-03-09";
    stale.dayState = DayState::PresentDayNotStamped;
    world.service->SaveGameData(stale);
    ASSERT_NE(world.Open(), nullptr);
    const std::vector<std::pair<int, std::string>> parts{
        {1, "CalendarEligiblePast"},
        {2, "CalendarNotEligibleRegularStamp"},
        {3, "CalendarNotEligibleJeweledStamp"},
        {9, "CalendarEligiblePast"},
        {13, "CalendarEligiblePast"},
        {14, "CalendarEligibleCurrent"},
        {15, "CalendarNotEligibleFuture"},
        {31, "CalendarNotEligibleFuture"},
    };
    for (const auto& [day, part] : parts) EXPECT_EQ(world.PartOf(2026, 3, day), part) << "the " << day << "th";
    EXPECT_EQ(world.Cell(2026, 3, 13)->dayText->GetText(), "13");
    EXPECT_EQ(world.Cell(2026, 3, 15)->dayText->GetText(), "15") << "a future day shows its number";
    EXPECT_EQ(world.Cell(2026, 3, 2)->dayText->GetText(), "") << "a stamped day shows its stamp alone";
    EXPECT_EQ(world.Cell(2026, 3, 2)->GetGameObject().FindChild("Stamp") != nullptr, true);
}

struct TapCase {
    int day;
    int selected;
    const char* label;
};

// Taps choose today and the unplayed past days; a future day, a won day and a day before the allowed
// months cannot be chosen, and the play button keeps pointing at the chosen day.
TEST(CalendarView, OnlyTodayAndUnplayedPastDaysCanBeChosen) {
    WindowWorld world;
    world.StartCalendar();
    world.SaveWon(Day(2026, 3, 5));
    world.StartDeal(Day(2026, 3, 11), true);
    ASSERT_NE(world.Open(), nullptr);
    const TapCase taps[] = {
        {12, 12, "Play Mar 12"},   {15, 12, "Play Mar 12"},  // future
        {31, 12, "Play Mar 12"},                             // future
        {5, 12, "Play Mar 12"},                              // won
        {11, 11, "Replay Mar 11"},                           // lost once
        {14, 14, "Play Mar 14"},   {1, 1, "Play Mar 1"},
    };
    for (const TapCase& tap : taps) {
        SCOPED_TRACE("the " + std::to_string(tap.day) + "th");
        world.TapDay(2026, 3, tap.day);
        EXPECT_EQ(world.SelectedDay(), tap.selected);
        EXPECT_TRUE(world.PlayShown());
        EXPECT_EQ(world.PlayLabel(), tap.label);
        EXPECT_EQ(world.Controller().CurrentSelectedDate(), Day(2026, 3, tap.selected));
    }
    // A touch elsewhere leaves the choice highlighted.
    world.Tap(*world.Named("CalendarPanel"));
    EXPECT_EQ(world.SelectedDay(), 1);

    // The chosen day is the one started.
    world.Tap(world.Controller().playButton->GetGameObject());
    ASSERT_TRUE(world.RunUntilReal([&world] { return world.service->GetCurrentGameData() != nullptr; }));
    EXPECT_EQ(world.service->GetCurrentGameData()->gameId, "2026-03-01");
}

// --- Paging ---------------------------------------------------------------------------------------------

// One month back and one ahead: the arrows stop at the ends of that range; the month a page shows offers
// its latest unplayed day, a future month offers none and the button keeps the chosen day.
TEST(CalendarView, PagesInsideTheAllowedMonths) {
    WindowWorld world;
    world.StartCalendar();
    ASSERT_NE(world.Open(), nullptr);
    CalendarView& calendar = world.Calendar();
    struct Page {
        const char* arrow;  // the arrow tapped before the check, or none
        int month;
        bool previousEnabled;
        bool nextEnabled;
        int selected;
        const char* label;
        const char* monthText;
    };
    const Page pages[] = {
        {nullptr, 3, true, true, 14, "Play Mar 14", "March"},
        {"NextMonth", 4, true, false, 0, "Play Mar 14", "April"},
        {"NextMonth", 4, true, false, 0, "Play Mar 14", "April"},  // at the end: nothing happens
        {"PreviousMonth", 3, true, true, 14, "Play Mar 14", "March"},
        {"PreviousMonth", 2, false, true, 28, "Play Feb 28", "February"},
        {"PreviousMonth", 2, false, true, 28, "Play Feb 28", "February"},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.monthText);
        if (page.arrow) world.Tap(*world.Named(page.arrow));
        EXPECT_EQ(calendar.currentDate.Month(), page.month);
        EXPECT_EQ(calendar.monthText->GetText(), page.monthText);
        EXPECT_EQ(calendar.previousMonthButton->Interactable(), page.previousEnabled);
        EXPECT_EQ(calendar.nextMonthButton->Interactable(), page.nextEnabled);
        EXPECT_EQ(world.SelectedDay(), page.selected);
        EXPECT_EQ(world.PlayLabel(), page.label);
    }
}

// --- The failed marker ---------------------------------------------------------------------------------

// With "dailyDeal.showFailedStateOnCalendar" on, a day played and lost wears the marker; the deal under
// way counts only its earlier attempts; without the switch no day wears it.
TEST(CalendarView, MarksTheDaysPlayedAndLostWhenTheSwitchIsOn) {
    struct Case {
        const char* name;
        bool on;
        std::function<void(WindowWorld&)> setUp;
        bool marked;
    };
    const Case cases[] = {
        {"lost once", true, [](WindowWorld& w) { w.StartDeal(Day(2026, 3, 12), true); }, true},
        {"lost once, switch off", false, [](WindowWorld& w) { w.StartDeal(Day(2026, 3, 12), true); }, false},
        {"first attempt under way", true, [](WindowWorld& w) { w.StartDeal(Day(2026, 3, 12)); }, false},
        {"second attempt under way", true,
         [](WindowWorld& w) {
             w.StartDeal(Day(2026, 3, 12), true);
             w.StartDeal(Day(2026, 3, 12));
         },
         true},
        {"never played", true, [](WindowWorld&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowWorld world;
        world.StartCalendar({Flag("dailyDeal.showFailedStateOnCalendar", c.on)});
        c.setUp(world);
        ASSERT_NE(world.Open(), nullptr);
        EXPECT_EQ(world.Cell(2026, 3, 12)->dayPreviouslyFailedImage->ActiveSelf(), c.marked);
        EXPECT_FALSE(world.Cell(2026, 3, 13)->dayPreviouslyFailedImage->ActiveSelf());
    }
}

}  // namespace

namespace {

// A remote "months ahead" outside 0..24 is logged and the default of one month answers.
TEST(CalendarView, AMonthsAheadOutsideItsRangeIsLoggedAndOneMonthAnswers) {
    for (const std::int64_t ahead : {-3, 99}) {
        SCOPED_TRACE(ahead);
        WindowWorld world;
        world.StartCalendar({Number("dailyCalendar.monthAvailabilityFuture", ahead)});
        ASSERT_NE(world.Open(), nullptr);
        EXPECT_TRUE(world.ErrorLogged("months available ahead")) << "a clear log line";
        EXPECT_EQ(world.Calendar().amountOfMonthsPlayerCanGoForward, 1);
        world.Tap(*world.Named("NextMonth"));
        EXPECT_EQ(world.Calendar().currentDate.Month(), 4);
        EXPECT_FALSE(world.Calendar().nextMonthButton->Interactable());
    }
}

// A change of language while the window is open rewrites the month, the weekdays and the button.
TEST(CalendarView, FollowsAChangeOfLanguage) {
    WindowWorld world;
    world.StartCalendar();
    ASSERT_NE(world.Open(), nullptr);
    EXPECT_EQ(world.PlayLabel(), "Play Mar 14");
    world.SelectLanguage("fr");
    EXPECT_EQ(world.Calendar().monthText->GetText(), "Mars");
    EXPECT_EQ(world.PlayLabel(), "Jouer le 14 Mars");
    EXPECT_EQ(world.Named("Title")->GetComponent<Runtime::Text>()->GetText(), "Donne du jour");
    auto headers = world.Calendar().daysContainer->GetComponentsInChildren<Tarnwick::Spades::CalendarDayHeaderView>();
    ASSERT_EQ(headers.size(), 7u);
    EXPECT_EQ(headers.front()->dayHeaderText->GetText(), "Dim.");
}

// Played with a context that lacks the calendar's entries (as a preview would), the stamp only shows and
// fades with its announcement: no day is touched and nothing is logged as an error.
TEST(CalendarDayStamp, WithoutItsContextOnlyShowsItself) {
    WindowWorld world;
    world.StartCalendar();
    auto play = world.announcements->PlayAnnouncement("Announcement.CalendarDayStamp", 0, -1,
                                                      Tarnwick::Spades::AnnouncementStyle::DelayNoSkip,
                                                      Tarnwick::MakeContext());
    ASSERT_TRUE(world.RunUntilReal(
        [&world] { return world.announcements->AnnouncementObject("Announcement.CalendarDayStamp") != nullptr; }));
    auto* stamp = world.announcements->AnnouncementObject("Announcement.CalendarDayStamp")
                      ->GetComponent<Tarnwick::Spades::CalendarDayStamp>();
    ASSERT_NE(stamp, nullptr);
    world.Seconds(0.2);
    EXPECT_FALSE(stamp->HasDay());
    ASSERT_TRUE(world.loop.RunUntil([&play] { return play.IsCompleted(); }, 300));
    EXPECT_TRUE(play.IsCompletedSuccessfully());
    const auto errors = world.AllErrors();
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
