/*
 * Runs the console's month fill against a DailyDealService built on storages in the test world's
 * folder, with fakes for statistics and remote values. Each test awaits LoopThroughMonthDays to
 * its end and then reads completions, records and stamp counts back through the same service. The
 * fixture initializes the hand storage before a test body starts.
 */
#include <gtest/gtest.h>

#include <memory>

#include "dailydeal/CalendarService.h"
#include "dailydeal/CalendarStampDataStorage.h"
#include "dailydeal/DailyDealPlayerHandStorage.h"
#include "dailydeal/DailyDealPrefsStorage.h"
#include "dailydeal/DailyDealService.h"
#include "devtools/console/pages/DebugConsoleLeaguesTab.h"
#include "meta/league/LeagueTestSupport.h"
#include "tests/dailydeal/DailyDealTestSupport.h"

namespace {

using namespace Tarnwick;
using Tarnwick::Spades::DebugConsoleDailyDeal;

Runtime::DateTime Day(int year, int month, int day) {
    return Runtime::DateTime(year, month, day, 0, 0, 0, Runtime::DateTimeKind::Local);
}

// The month fill on the game's daily-deal service; today is 3 May 2024.
struct DailyDealMonthFill : ::testing::Test {
    // The members are already built when this body runs. The key is stored before Initialize, so
    // the hand storage finds it there when it starts.
    DailyDealMonthFill() {
        world.store->SetInt("DailyDealPlayerHandDataMigratedKey", 1);
        world.Await(hands->Initialize());
    }

    // Declared first because the members below take its folder and debug object; being destroyed
    // last, it also outlives them.
    DailyDealTests::DailyDealWorld world;
    std::shared_ptr<LeagueTests::FakeStatistics> statistics = std::make_shared<LeagueTests::FakeStatistics>();
    std::shared_ptr<DailyDealTests::FakeRemoteValues> remote = std::make_shared<DailyDealTests::FakeRemoteValues>();
    std::shared_ptr<DailyDealPrefsStorage> records = std::make_shared<DailyDealPrefsStorage>();
    std::shared_ptr<DailyDealPlayerHandStorage> hands = std::make_shared<DailyDealPlayerHandStorage>(world.folder / "legacy");
    std::shared_ptr<CalendarStampDataStorage> stamps =
        std::make_shared<CalendarStampDataStorage>(world.folder / "CalendarStampData");
    std::shared_ptr<CalendarService> calendar = std::make_shared<CalendarService>(world.debug, statistics, remote);
    std::shared_ptr<DailyDealService> service = std::make_shared<DailyDealService>(
        DailyDealService::Services{world.debug, statistics, records, hands, stamps, calendar, remote, nullptr, nullptr}, 7);
};

TEST_F(DailyDealMonthFill, APastMonthIsCompletedUpToItsSecondToLastDayWithOneStampEach) {
    // A day played before keeps what it had, with one attempt now.
    auto played = service->CreateGameDataForDate(Day(2024, 4, 5));
    played->bidTarget = 4;
    // The two values are chosen to tell kept from overwritten: the bid target must still be 4
    // after the fill, while the 3 attempts must become 1.
    played->attempts = 3;
    service->SaveGameData(*played);

    world.Await(DebugConsoleDailyDeal::LoopThroughMonthDays(service, 2024, 4, 1));
    // April has 30 days, so the fill covers days 1 to 29 and the month ends with 29 stamps.
    for (int day = 1; day <= 29; ++day) {
        SCOPED_TRACE(day);
        EXPECT_TRUE(service->IsDailyDealGameCompleted(Day(2024, 4, day)));
        auto record = service->GetDailyDealGameData(Day(2024, 4, day));
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->attempts, 1);
    }
    EXPECT_FALSE(service->IsDailyDealGameCompleted(Day(2024, 4, 30))) << "the month's last day is left out";
    EXPECT_EQ(service->GetDailyDealGameData(Day(2024, 4, 5))->bidTarget, 4);
    EXPECT_EQ(world.Await(service->GetCurrentStampCount(Day(2024, 4, 15))), 29);
}

TEST_F(DailyDealMonthFill, TheCurrentMonthStopsBeforeYesterday) {
    world.Await(DebugConsoleDailyDeal::LoopThroughMonthDays(service, 2024, 5, 1));
    // Yesterday is 2 May and the fill stops before it, which leaves 1 May as the single completed
    // day with a single stamp.
    EXPECT_TRUE(service->IsDailyDealGameCompleted(Day(2024, 5, 1)));
    EXPECT_FALSE(service->IsDailyDealGameCompleted(Day(2024, 5, 2)));
    EXPECT_EQ(world.Await(service->GetCurrentStampCount(Day(2024, 5, 1))), 1);
}

}  // namespace
