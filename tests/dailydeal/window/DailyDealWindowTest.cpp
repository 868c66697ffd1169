#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/store/KeyValueStore.h"
#include "runtime/ui/Canvas.h"
#include "tests/dailydeal/calendar/CalendarTestSupport.h"

namespace {

using namespace CalendarTests;
using Tarnwick::Spades::StandardButtonStyle;

Tarnwick::ContextPtr StampContext(Runtime::DateTime day, StampType type, bool trigger = true) {
    return Tarnwick::MakeContext(
        {{"triggerStampAnimation", trigger}, {"stampDateTime", day}, {"stampType", static_cast<std::int32_t>(type)}});
}

// Runs game time until the window's opening (its stamp sequence included) is over, 10 s at most.
bool OpeningEnds(WindowWorld& world) {
    return world.loop.RunUntil([&world] { return !world.Controller().IsOpening(); }, 600);
}

// --- The footer's button and its two questions ----------------------------------------------------------

struct QuestionCase {
    const char* name;
    int dealDay;    // the deal under way
    int tappedDay;  // the day chosen before the button is pressed (the deal's own for the quit button)
    StandardButtonStyle answer;
    bool active;    // afterwards
    int dealAfter;  // the day of the deal under way afterwards
    int finishedPosts;
};

// With a deal under way its day offers only "quit", and any other day's button asks first: confirming
// the quit finishes the deal, confirming the other day leaves the deal and starts that day, and cancel
// changes nothing.
TEST(DailyDealController, AsksBeforeItAbandonsTheDealUnderWay) {
    const QuestionCase cases[] = {
        {"quit, confirmed", 14, 14, StandardButtonStyle::Confirm, false, 0, 1},
        {"quit, cancelled", 14, 14, StandardButtonStyle::Neutral, true, 14, 0},
        {"another day, confirmed", 14, 12, StandardButtonStyle::Confirm, true, 12, 1},
        {"another day, cancelled", 14, 12, StandardButtonStyle::Neutral, true, 14, 0},
        {"today instead of a past day, confirmed", 9, 14, StandardButtonStyle::Confirm, true, 14, 1},
    };
    for (const QuestionCase& c : cases) {
        SCOPED_TRACE(c.name);
        WindowWorld world;
        world.StartCalendar();
        world.StartDeal(Day(2026, 3, c.dealDay));
        ASSERT_NE(world.Open(), nullptr);
        const bool quit = c.tappedDay == c.dealDay;
        if (!quit) world.TapDay(2026, 3, c.tappedDay);
        ASSERT_EQ(world.QuitShown(), quit);
        ASSERT_EQ(world.PlayShown(), !quit);
        const int finishedBefore = world.Posted("DailyDealFinished");
        world.TapForDialog(quit ? world.Controller().quitButton->GetGameObject()
                                : world.Controller().playButton->GetGameObject());
        EXPECT_EQ(world.DialogTitleKey(), quit ? "quitDailyDeal_confirmationTitle" : "newDailyDeal_confirmationTitle");
        world.AnswerDialog(c.answer);
        EXPECT_EQ(world.Dialog(), nullptr);
        if (c.active) {
            ASSERT_TRUE(world.RunUntilReal([&] {
                auto record = world.service->GetCurrentGameData();
                return record && record->dateTime.Day() == c.dealAfter;
            }));
        }
        EXPECT_EQ(world.service->IsActive(), c.active);
        EXPECT_EQ(world.Posted("DailyDealFinished") - finishedBefore, c.finishedPosts);
    }
}

// Without a deal under way the button starts the chosen day at once.
TEST(DailyDealController, StartsTheChosenDayWithoutAskingWhenNoDealIsUnderWay) {
    WindowWorld world;
    world.StartCalendar();
    ASSERT_NE(world.Open(), nullptr);
    world.TapDay(2026, 3, 13);
    world.Tap(world.Controller().playButton->GetGameObject());
    EXPECT_EQ(world.Dialog(), nullptr);
    ASSERT_TRUE(world.RunUntilReal([&world] { return world.service->GetCurrentGameData() != nullptr; }));
    EXPECT_EQ(world.service->GetCurrentGameData()->gameId, "2026-03-13");
}

// --- The stamp of a won deal ----------------------------------------------------------------------------

struct StampCase {
    const char* name;
    int wonDay;
    StampType type;
    std::function<void(WindowWorld&)> alsoWon;
    int monthAfter;
    int selectedAfter;
    const char* labelAfter;  // empty: no button
};

// The window opened after a win shows the won day's month with the day still unstamped, lands the stamp
// over everything (the announcements come in front of the window meanwhile), and then offers the next
// playable day: the latest of that month, or of the months before, or none.
TEST(CalendarView, LandsTheWonStampAndOffersTheNextPlayableDay) {
    const StampCase cases[] = {
        {"a past day", 10, StampType::Regular, [](WindowWorld&) {}, 3, 14, "Play Mar 14"},
        {"today", 14, StampType::Jeweled, [](WindowWorld&) {}, 3, 13, "Play Mar 13"},
        {"today, the rest of March won", 14, StampType::Jeweled,
         [](WindowWorld& w) { w.SaveWonDays(Day(2026, 3, 1), Day(2026, 3, 13)); }, 2, 28, "Play Feb 28"},
        {"today, every day won", 14, StampType::Jeweled,
         [](WindowWorld& w) { w.SaveWonDays(Day(2026, 2, 1), Day(2026, 3, 13)); }, 3, 0, ""},
    };
    for (const StampCase& c : cases) {
        SCOPED_TRACE(c.name);
        WindowWorld world;
        world.StartCalendar();
        c.alsoWon(world);
        world.Win(Day(2026, 3, c.wonDay));
        ASSERT_NE(world.Open(StampContext(Day(2026, 3, c.wonDay), c.type)), nullptr);

        // Landing: the day looks as before its win, the footer waits, the stamp flies over the window.
        ASSERT_TRUE(world.AnnouncementShows("Announcement.CalendarDayStamp"));
        EXPECT_EQ(world.PartOf(2026, 3, c.wonDay), "CalendarEligiblePast");
        EXPECT_FALSE(world.FooterButtonShown());
        EXPECT_FALSE(world.NoEligibleShown());
        EXPECT_EQ(world.announcements->AnnouncementCanvas()->SortingLayerName(), "HandPointer");

        ASSERT_TRUE(OpeningEnds(world));
        EXPECT_EQ(world.announcements->AnnouncementCanvas()->SortingLayerName(), "VFX");
        EXPECT_EQ(world.announcements->AnnouncementObject("Announcement.CalendarDayStamp"), nullptr);
        EXPECT_EQ(world.Calendar().currentDate.Month(), c.monthAfter);
        EXPECT_EQ(world.SelectedDay(), c.selectedAfter);
        EXPECT_EQ(world.PlayShown(), *c.labelAfter != '\0');
        if (*c.labelAfter) {
            EXPECT_EQ(world.PlayLabel(), c.labelAfter);
        }
        EXPECT_EQ(world.FooterButtonShown(), *c.labelAfter != '\0');
        EXPECT_EQ(world.NoEligibleShown(), *c.labelAfter == '\0');
        if (c.monthAfter == 3) {
            EXPECT_EQ(world.PartOf(2026, 3, c.wonDay), c.type == StampType::Jeweled
                                                           ? "CalendarNotEligibleJeweledStamp"
                                                           : "CalendarNotEligibleRegularStamp");
        }
        const auto errors = world.AllErrors();
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
}

// Only the key's presence counts: a result context whose "triggerStampAnimation" is false still lands
// its stamp; one without stamp entries lands none and opens as a plain opening would.
TEST(DailyDealWindowPopup, HandsItsContextToTheCalendarWhenItCarriesTheTrigger) {
    {
        WindowWorld world;
        world.StartCalendar();
        world.Win(Day(2026, 3, 10));
        ASSERT_NE(world.Open(StampContext(Day(2026, 3, 10), StampType::Regular, false)), nullptr);
        EXPECT_TRUE(world.AnnouncementShows("Announcement.CalendarDayStamp"));
        ASSERT_TRUE(OpeningEnds(world));
        EXPECT_EQ(world.PartOf(2026, 3, 10), "CalendarNotEligibleRegularStamp");
    }
    WindowWorld world;
    world.StartCalendar();
    ASSERT_NE(world.Open(Tarnwick::MakeContext({{"triggerStampAnimation", true}})), nullptr);
    EXPECT_EQ(world.announcements->AnnouncementObject("Announcement.CalendarDayStamp"), nullptr);
    ASSERT_TRUE(OpeningEnds(world));
    EXPECT_EQ(world.Calendar().currentDate.Month(), 3) << "opened on today's month";
    EXPECT_EQ(world.SelectedDay(), 14);
}

// A trophy the service granted while no stamp was shown is announced at the next opening, over the window.
TEST(DailyDealController, AnnouncesAtOpeningTheTrophiesNotAnnouncedYet) {
    WindowWorld world;
    world.StartCalendar();
    auto saved = world.stamps->Save("3-2026", 9);
    ASSERT_TRUE(world.RunUntilReal([&saved] { return saved.IsCompleted(); }));
    world.Win(Day(2026, 3, 10));  // the tenth stamp of March: bronze
    ASSERT_FALSE(world.service->GetUnannouncedTrophies().empty());
    ASSERT_NE(world.Open(), nullptr);
    ASSERT_TRUE(world.AnnouncementShows("Announcement.TrophyEarned"));
    EXPECT_EQ(world.announcements->AnnouncementCanvas()->SortingLayerName(), "HandPointer");
    ASSERT_TRUE(OpeningEnds(world));
    EXPECT_TRUE(world.service->GetUnannouncedTrophies().empty());
    EXPECT_EQ(world.announcements->AnnouncementCanvas()->SortingLayerName(), "VFX");
}

// --- Midnight -------------------------------------------------------------------------------------------

// With every day won the footer counts down to midnight; when it gets there the window opens the
// calendar again for the new day (and writes the new day as the tap date): the new day is offered, or,
// when even it is won already, the countdown goes on to the next midnight.
TEST(DailyDealTimer, AtMidnightTheWindowRefreshesForTheNewDay) {
    for (const bool newDayWon : {false, true}) {
        SCOPED_TRACE(newDayWon ? "the new day won already" : "the new day unplayed");
        WindowWorld world;
        world.StartCalendar();
        world.SaveWonDays(Day(2026, 2, 1), Day(2026, 3, 14));
        if (newDayWon) world.SaveWon(Day(2026, 3, 15));
        world.clock->Set(Runtime::DateTime(2026, 3, 14, 23, 59, 50, Runtime::DateTimeKind::Local));
        ASSERT_NE(world.Open(), nullptr);
        EXPECT_TRUE(world.NoEligibleShown());
        EXPECT_FALSE(world.PlayShown());
        EXPECT_NE(world.TimerText().find("00:00:10"), std::string::npos) << world.TimerText();
        EXPECT_NE(world.TimerText().find("<sprite=0 color=#FC8329>"), std::string::npos);
        EXPECT_EQ(world.store->GetString("lastCalendarButtonTapDate"), "20260314");

        world.clock->Set(Runtime::DateTime(2026, 3, 14, 23, 59, 57, Runtime::DateTimeKind::Local));
        world.Seconds(0.1);
        EXPECT_NE(world.TimerText().find("00:00:03"), std::string::npos) << world.TimerText();

        world.clock->Set(Runtime::DateTime(2026, 3, 15, 0, 0, 2, Runtime::DateTimeKind::Local));
        world.Seconds(0.5);
        EXPECT_EQ(world.store->GetString("lastCalendarButtonTapDate"), "20260315");
        if (newDayWon) {
            EXPECT_TRUE(world.NoEligibleShown());
            EXPECT_NE(world.TimerText().find("23:59:58"), std::string::npos) << world.TimerText();
            EXPECT_EQ(world.SelectedDay(), 0);
        } else {
            EXPECT_TRUE(world.FooterButtonShown());
            EXPECT_EQ(world.PartOf(2026, 3, 15), "CalendarEligibleCurrent");
            EXPECT_EQ(world.PartOf(2026, 3, 14), "CalendarNotEligibleRegularStamp");
            EXPECT_EQ(world.SelectedDay(), 15);
            EXPECT_EQ(world.PlayLabel(), "Play Mar 15");
        }
    }
}

TEST(DailyDealTimer, WritesHoursMinutesAndSecondsOfTwoDigits) {
    const std::vector<std::pair<Runtime::TimeSpan, std::string>> cases{
        {Runtime::TimeSpan(7, 5, 9), "07:05:09"},          {Runtime::TimeSpan(23, 59, 59), "23:59:59"},
        {Runtime::TimeSpan(0, 0, 0), "00:00:00"},          {Runtime::TimeSpan(0, 0, -5), "00:00:00"},
        {Runtime::TimeSpan::FromSeconds(9.9), "00:00:09"},
    };
    for (const auto& [span, text] : cases) EXPECT_EQ(DailyDealTimer::FormatTime(span), text);
}

// --- The window itself ----------------------------------------------------------------------------------

// The first window ever opens the tutorial over itself when the remote switch asks for it; the count of
// views the window read is the one before this view, which the calendar then counts.
TEST(DailyDealWindowPopup, OpensTheTutorialOnTheFirstViewWhenAsked) {
    struct Case {
        std::int64_t views;
        bool asked;
        bool tutorial;
    };
    for (const Case& c : {Case{0, true, true}, Case{1, true, false}, Case{0, false, false}}) {
        SCOPED_TRACE(std::to_string(c.views) + (c.asked ? " views, asked" : " views, not asked"));
        WindowWorld world;
        world.StartCalendar({Flag("dailyDeal.showTutorialOnFirstCalendarView", c.asked)});
        world.statistics->Set("calendarViewCount", c.views, nullptr);
        DailyDealWindowPopup* window = world.Open();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->calendarViewCount, c.views);
        EXPECT_EQ(world.statistics->Get("calendarViewCount"), c.views + 1);
        EXPECT_EQ(world.manager->GetShowCountInCurrentSession("Popup.DailyDealTutorial"), c.tutorial ? 1 : 0);
    }
}

// The close button writes "dismissedByPlayer" into the window's context (which ends a deal the result
// left open); a window taken away with its scene carries no such answer. The trophies button opens the
// profile on its trophies tab.
TEST(DailyDealWindowPopup, TellsWhenThePlayerClosedIt) {
    WindowWorld world;
    world.StartCalendar();
    ASSERT_NE(world.Open(), nullptr);
    world.Tap(*world.Named("TrophiesButton"));
    world.RunUntilReal([&world] { return world.manager->GetCurrentPopup(PopupType::StandardPopup) != nullptr; });
    auto* profile = world.manager->GetCurrentPopup(PopupType::StandardPopup).Get();
    ASSERT_NE(profile, nullptr);
    std::string tab;
    ASSERT_TRUE(profile->CurrentContext()->TryGetAs("showDefaultTab", tab));
    EXPECT_EQ(tab, "Trophies");
    profile->CloseAsVoid();
    world.Seconds(0.5);

    world.Tap(*world.Named("CloseButton"));
    world.Seconds(0.5);
    ASSERT_NE(world.closedWith, nullptr);
    bool dismissed = false;
    EXPECT_TRUE(world.closedWith->TryGetAs("dismissedByPlayer", dismissed));
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(world.Live<DailyDealWindowPopup>(), nullptr);

    world.closedWith.reset();
    DailyDealWindowPopup* again = world.Open();
    ASSERT_NE(again, nullptr);
    Runtime::Destroy(again->GetGameObject());
    world.Seconds(0.2);
    ASSERT_NE(world.closedWith, nullptr);
    EXPECT_FALSE(world.closedWith->Contains("dismissedByPlayer"));
}

}  // namespace
