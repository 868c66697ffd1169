/*
 * Checks the calendar's rules against fake statistics, fake remote values and a settable local
 * clock: how many past months are open, when the feature unlocks, when the breadcrumb shows, and
 * the date arithmetic beneath them. The service object lives through a whole test while values and
 * clock change under it, so each answer has to be worked out from the current values and not kept
 * from an earlier call. Most expectations sit on a boundary, such as midnight, a short month or a
 * list that is one entry too short.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DailyDealTestSupport.h"
#include "dailydeal/CalendarService.h"
#include "dailydeal/DailyDealCalendar.h"

namespace DailyDealTests {
namespace {

using Tarnwick::CalendarService;
using Tarnwick::DailyDealCalendar;
using Level = TestSupport::RecordingDebug::Level;

class CalendarServiceTest : public ::testing::Test {
protected:
    // Declared first because the service below takes the world's debug log, and members are built
    // in the order they are written.
    DailyDealWorld world;
    std::shared_ptr<FakeStatistics> statistics = std::make_shared<FakeStatistics>();
    std::shared_ptr<FakeRemoteValues> remote = std::make_shared<FakeRemoteValues>();
    CalendarService calendar{world.debug, statistics, remote};
};

TEST_F(CalendarServiceTest, PastMonthsFollowTheViewCountWithinTheMonthsSinceRelease) {
    // August is five months after the March release, so 5 is the most that can be open in this
    // test.
    world.SetLocal(2024, 8, 10, 12);
    remote->values["dailyCalendar.releaseDate"] = "2024-03-19";
    remote->values["dailyCalendar.monthAvailabilityPast"] = "[1, 3]";
    // With no view count set the first entry of the list answers; with a count of 2 the second one
    // does.
    EXPECT_EQ(calendar.GetPastMonthsAvailable(), 1);
    statistics->values["calendarViewCount"] = 2;
    EXPECT_EQ(calendar.GetPastMonthsAvailable(), 3);
    // An entry of -1 opens the whole span since release, here 5 months. The 9 further down is cut
    // to the same 5.
    remote->values["dailyCalendar.monthAvailabilityPast"] = "[-1, -1]";
    EXPECT_EQ(calendar.GetPastMonthsAvailable(), 5);
    remote->values["dailyCalendar.monthAvailabilityPast"] = "[9, 9]";
    EXPECT_EQ(calendar.GetPastMonthsAvailable(), 5);
    EXPECT_TRUE(world.debug->Errors().empty());
}

// A list the configuration gets wrong must not stop the calendar: the default list answers.
TEST_F(CalendarServiceTest, ListsThatAreMissingTooShortOrNotListsGiveTheDefault) {
    world.SetLocal(2024, 8, 10, 12);
    EXPECT_EQ(calendar.GetPastMonthsAvailable(), 1);  // nothing remote: [1,3]
    // An empty list, a list one entry short, an object, and a list with one good and one bad
    // entry. The last is refused as a whole: its 1 is not kept.
    for (const char* bad : {"[]", "[2]", "{\"a\":1}", "[1,\"x\"]"}) {
        SCOPED_TRACE(bad);
        // Emptied on each pass so that the single expected error belongs to this list alone.
        world.debug->lines.clear();
        remote->values["dailyCalendar.monthAvailabilityPast"] = bad;
        // A view count of 2 selects the second entry, so the default list answers 3 here where the
        // first call gave 1.
        statistics->values["calendarViewCount"] = 2;
        EXPECT_EQ(calendar.GetPastMonthsAvailable(), 3);
        EXPECT_EQ(world.debug->Errors().size(), 1u);
    }
    // An unreadable release date comes back as the default date and must not cap the months, so
    // the configured 4 gets through. Both entries are 4 because the view count is still 2 from the
    // loop.
    remote->values["dailyCalendar.releaseDate"] = "not a date";
    remote->values["dailyCalendar.monthAvailabilityPast"] = "[4, 4]";
    EXPECT_EQ(calendar.GetFeatureReleaseDate(), Runtime::DateTime());
    EXPECT_EQ(calendar.GetPastMonthsAvailable(), 4);
}

TEST_F(CalendarServiceTest, UnlockByRoundsOrByLevel) {
    EXPECT_FALSE(calendar.IsUnlocked());
    statistics->values["lifetimeRoundCount"] = 1;
    EXPECT_TRUE(calendar.IsUnlocked());
    // Switching to the level rule sets the round rule aside: the one round played still stands,
    // yet level 1 is locked and level 2 opens the calendar.
    remote->values["dailyCalendar.useLevelUnlock"] = "true";
    statistics->values["level"] = 1;
    EXPECT_FALSE(calendar.IsUnlocked());
    statistics->values["level"] = 2;
    EXPECT_TRUE(calendar.IsUnlocked());
    EXPECT_EQ(calendar.GetFeatureUnlockDate(), Runtime::DateTime(2024, 2, 1, 0, 0, 0, Runtime::DateTimeKind::Local));
}

TEST_F(CalendarServiceTest, TheBreadcrumbGoesAfterATapAndComesBackTheNextDayWithoutARestart) {
    remote->values["dailyCalendar.active"] = "true";
    remote->values["dailyCalendar.engagementStrategy"] = "BreadCrumb";
    statistics->values["lifetimeRoundCount"] = 3;
    // The strategy is reported in lower case, so the spelling used in the remote value does not
    // matter.
    EXPECT_EQ(calendar.GetCalendarEngagementStrategy(), "breadcrumb");
    EXPECT_TRUE(calendar.ShouldShowBreadcrumb());
    calendar.SetPrefsButtonTapTimestamp();
    EXPECT_EQ(world.store->GetString("lastCalendarButtonTapDate"), "20240503");
    EXPECT_FALSE(calendar.ShouldShowBreadcrumb());
    // The last minute of the day of the tap still hides the breadcrumb; one minute later the day
    // stamp differs from the stored one and it returns.
    world.SetLocal(2024, 5, 3, 23, 59);
    EXPECT_FALSE(calendar.ShouldShowBreadcrumb());
    world.SetLocal(2024, 5, 4, 0, 0);
    EXPECT_EQ(calendar.GetTodayTimestamp(), "20240504");
    EXPECT_TRUE(calendar.ShouldShowBreadcrumb());
    // The active switch outranks the rest: the breadcrumb was due a line earlier and goes as soon
    // as the feature is off.
    remote->values["dailyCalendar.active"] = "false";
    EXPECT_FALSE(calendar.ShouldShowBreadcrumb());
}

TEST(DailyDealCalendarTest, DaysMonthsAndStampsOfTheLocalCalendar) {
    DailyDealWorld world;
    struct MonthCase {
        int year, month, days;
    };
    // Covers the century rule of leap years: 1900 divides by 100 but not by 400 and has 28 days in
    // February, while 2000 divides by 400 and has 29.
    for (const MonthCase& c : {MonthCase{2024, 2, 29}, MonthCase{2023, 2, 28}, MonthCase{1900, 2, 28},
                               MonthCase{2000, 2, 29}, MonthCase{2024, 4, 30}, MonthCase{2024, 12, 31}})
        EXPECT_EQ(DailyDealCalendar::DaysInMonth(c.year, c.month), c.days) << c.year << "-" << c.month;

    auto local = [](int y, int m, int d) { return Runtime::DateTime(y, m, d, 0, 0, 0, Runtime::DateTimeKind::Local); };
    struct ShiftCase {
        Runtime::DateTime from;
        int months;
        Runtime::DateTime to;
    };
    // A day the target month lacks is cut to that month's last day: 31 March less one month is 29
    // February in 2024 and 28 February in 2023. The fourth case steps back over the new year.
    for (const ShiftCase& c : {ShiftCase{local(2024, 3, 31), -1, local(2024, 2, 29)},
                               ShiftCase{local(2023, 3, 31), -1, local(2023, 2, 28)},
                               ShiftCase{local(2024, 1, 31), 1, local(2024, 2, 29)},
                               ShiftCase{local(2024, 1, 15), -1, local(2023, 12, 15)},
                               ShiftCase{local(2024, 5, 31), -3, local(2024, 2, 29)}})
        EXPECT_EQ(DailyDealCalendar::AddMonths(c.from, c.months), c.to) << DailyDealCalendar::DayKey(c.from);

    EXPECT_EQ(DailyDealCalendar::DayKey(local(2024, 5, 3)), "2024-05-03");
    EXPECT_EQ(DailyDealCalendar::DayStamp(local(2024, 5, 3)), "20240503");
    // Unlike the day key, the stamp key puts the month first and does not pad it.
    EXPECT_EQ(DailyDealCalendar::StampKey(local(2024, 5, 3)), "5-2024");
    EXPECT_EQ(DailyDealCalendar::StampKey(local(2024, 12, 31)), "12-2024");
    // 23:30 UTC on 2 May is already 3 May in the test's zone (UTC+1).
    world.clock->Set(Runtime::DateTime(2024, 5, 2, 23, 30, 0, Runtime::DateTimeKind::Utc));
    EXPECT_EQ(DailyDealCalendar::DayKey(DailyDealCalendar::Today()), "2024-05-03");
    // Local time is 00:30, so 23 and a half hours are left until midnight: 23 * 60 + 30 = 1410
    // minutes.
    EXPECT_EQ(DailyDealCalendar::StartOfTomorrow() - DailyDealCalendar::Now(), Runtime::TimeSpan::FromMinutes(1410));
    // Month numbers are subtracted and days ignored: 12 for the year, plus 2, less 11, gives 3,
    // although the two dates are only 63 days apart.
    EXPECT_EQ(DailyDealCalendar::MonthsBetween(local(2023, 11, 30), local(2024, 2, 1)), 3);
}

}  // namespace
}  // namespace DailyDealTests
