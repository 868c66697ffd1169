#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DailyDealTestSupport.h"
#include "dailydeal/CalendarService.h"
#include "dailydeal/CalendarStampDataStorage.h"
#include "dailydeal/DailyDealCalendar.h"
#include "dailydeal/DailyDealPlayerHandStorage.h"
#include "dailydeal/DailyDealPrefsStorage.h"
#include "dailydeal/DailyDealService.h"
#include "foundation/core/NotificationManager.h"
#include "table/GameController.h"

namespace DailyDealTests {
namespace {

using namespace Tarnwick;
using Grant = IDailyDealService::TrophyGrant;
using Level = TestSupport::RecordingDebug::Level;

Runtime::DateTime Day(int year, int month, int day) {
    return Runtime::DateTime(year, month, day, 0, 0, 0, Runtime::DateTimeKind::Local);
}

// A daily-deal service over real storages on a settable clock, released long ago so that any month can
// be today's; the month's stamp count can be set before a win, as if its other days had been won.
class GrantWorld {
public:
    explicit GrantWorld(Runtime::DateTime today, int trophyCount = 3) {
        world.SetLocal(today.Year(), today.Month(), today.Day(), 10);
        remote->values["dailyCalendar.releaseDate"] = "2020-01-01";
        remote->values["dailyCalendar.trophyCount"] = std::to_string(trophyCount);
        world.store->SetInt("DailyDealPlayerHandDataMigratedKey", 1);
        world.Await(hands->Initialize());
        service = NewService();
        NotificationManager::AddObserver("TrophyEarned", [this](const NotificationPtr& note) {
            std::string type = "-";
            if (note->data && note->data->Contains("trophyType")) note->data->TryGetAs("trophyType", type);
            earnedPosts.push_back(type);
        });
    }
    ~GrantWorld() { Spades::GameController::nextCustomDeck().reset(); }

    std::unique_ptr<DailyDealService> NewService() {
        return std::make_unique<DailyDealService>(
            DailyDealService::Services{world.debug, statistics, records, hands, stamps, calendar, remote, nullptr,
                                       nullptr},
            7);
    }
    void SetCount(Runtime::DateTime month, std::int32_t count) {
        world.Await(stamps->Save(DailyDealCalendar::StampKey(month), count));
    }
    std::int32_t Count(Runtime::DateTime month) { return world.Await(service->GetCurrentStampCount(month)); }
    // The day's deal started and left, its record kept for a stamp.
    DailyDealGameData Played(Runtime::DateTime day) {
        world.Await(service->StartDailyDealGame(day));
        DailyDealGameData record = *service->GetCurrentGameData();
        service->ExitDailyDealGame();
        return record;
    }
    Runtime::Task<> Stamp(const DailyDealGameData& record) {
        const bool today = DailyDealCalendar::SameDay(record.dateTime, DailyDealCalendar::Today());
        return service->SetGameStamp(record,
                                     today ? DayState::NotEligibleJeweledStamp : DayState::NotEligibleRegularStamp);
    }
    void Win(Runtime::DateTime day) { world.Await(Stamp(Played(day))); }
    // The "trophyType" of every "trophiesEarned" increment, "-" for none.
    std::vector<std::string> EarnedStatistics() const {
        std::vector<std::string> types;
        for (const auto& call : statistics->calls) {
            if (call.statistic != "trophiesEarned") continue;
            EXPECT_EQ(call.operation, "Increment");
            EXPECT_EQ(call.amount, 1);
            std::string type = "-";
            if (call.context && call.context->Contains("trophyType")) call.context->TryGetAs("trophyType", type);
            types.push_back(type);
        }
        return types;
    }

    DailyDealWorld world;
    std::shared_ptr<FakeStatistics> statistics = std::make_shared<FakeStatistics>();
    std::shared_ptr<FakeRemoteValues> remote = std::make_shared<FakeRemoteValues>();
    std::shared_ptr<DailyDealPrefsStorage> records = std::make_shared<DailyDealPrefsStorage>();
    std::shared_ptr<DailyDealPlayerHandStorage> hands =
        std::make_shared<DailyDealPlayerHandStorage>(world.folder / "legacy");
    std::shared_ptr<CalendarStampDataStorage> stamps =
        std::make_shared<CalendarStampDataStorage>(world.folder / "CalendarStampData");
    std::shared_ptr<CalendarService> calendar = std::make_shared<CalendarService>(world.debug, statistics, remote);
    std::unique_ptr<DailyDealService> service;
    std::vector<std::string> earnedPosts;
};

// With three trophies a month earns bronze at 10 stamps, silver at 20 and gold at its own length, each
// once, with the statistic and the notification naming the grade; a stamp beyond earns nothing more.
TEST(TrophyGrant, ThreeTrophiesComeAtTenTwentyAndTheMonthsLengthOnce) {
    struct Case {
        Runtime::DateTime today;
        int days;
    };
    for (const Case& c : {Case{Day(2023, 2, 20), 28}, Case{Day(2024, 2, 20), 29}, Case{Day(2024, 4, 20), 30},
                          Case{Day(2024, 5, 20), 31}}) {
        SCOPED_TRACE(c.days);
        GrantWorld world(c.today);
        const Runtime::DateTime month = Day(c.today.Year(), c.today.Month(), 1);
        world.SetCount(month, 9);
        world.Win(Day(c.today.Year(), c.today.Month(), 20));
        EXPECT_EQ(world.service->GetGrantedTrophies(month), (std::vector<std::int32_t>{1}));
        world.SetCount(month, 19);
        world.Win(Day(c.today.Year(), c.today.Month(), 19));
        world.SetCount(month, c.days - 1);
        world.Win(Day(c.today.Year(), c.today.Month(), 18));
        EXPECT_EQ(world.Count(month), c.days);
        // A stamp past the month's length (a day won again after a wipe) earns nothing new.
        world.Win(Day(c.today.Year(), c.today.Month(), 17));
        EXPECT_EQ(world.Count(month), c.days + 1);

        const std::vector<std::string> grades{"Bronze", "Silver", "Gold"};
        EXPECT_EQ(world.EarnedStatistics(), grades);
        EXPECT_EQ(world.earnedPosts, grades);
        EXPECT_EQ(world.service->GetGrantedTrophies(month), (std::vector<std::int32_t>{1, 2, 3}));
    }
}

// A count that passes a level without landing on it (stamps counted before the grant existed, or a
// count that grew while nothing granted) still earns every grade it reached, lowest first.
TEST(TrophyGrant, ACountPastALevelEarnsEveryGradeItReached) {
    GrantWorld world(Day(2024, 5, 3));
    world.SetCount(Day(2024, 5, 1), 25);
    world.Win(Day(2024, 5, 3));
    EXPECT_EQ(world.EarnedStatistics(), (std::vector<std::string>{"Bronze", "Silver"}));
    // The other month's count is its own: April's first stamp earns nothing.
    world.Win(Day(2024, 4, 30));
    EXPECT_EQ(world.EarnedStatistics().size(), 2u);
    EXPECT_TRUE(world.service->GetGrantedTrophies(Day(2024, 4, 1)).empty());
}

// With any other trophy count only the stamp that completes the month earns, and it names no grade.
TEST(TrophyGrant, OneTrophyComesOnlyAtTheMonthsLengthWithoutAType) {
    GrantWorld world(Day(2024, 4, 20), 1);
    const Runtime::DateTime april = Day(2024, 4, 1);
    for (int count : {9, 19}) {
        world.SetCount(april, count);
        world.Win(Day(2024, 4, 20 - count / 10));
    }
    EXPECT_TRUE(world.EarnedStatistics().empty());
    world.SetCount(april, 29);
    world.Win(Day(2024, 4, 10));
    EXPECT_EQ(world.EarnedStatistics(), (std::vector<std::string>{"-"}));
    EXPECT_EQ(world.earnedPosts, (std::vector<std::string>{"-"}));
    EXPECT_EQ(world.service->GetGrantedTrophies(april), (std::vector<std::int32_t>{3}));
}

// Two stamps asked for at once both count: the second waits for the first, each earns what its own
// count reached, and a count asked for meanwhile is the count after both.
TEST(TrophyGrant, StampsAskedForTogetherBothCountAndEachGrantsOnce) {
    GrantWorld world(Day(2024, 5, 3));
    const Runtime::DateTime may = Day(2024, 5, 1);
    world.SetCount(may, 9);
    const DailyDealGameData first = world.Played(Day(2024, 5, 2));
    const DailyDealGameData second = world.Played(Day(2024, 5, 3));
    std::vector<std::pair<std::int64_t, std::int64_t>> counts;
    NotificationManager::AddObserver("DailyDealStampGranted", [&](const NotificationPtr& posted) {
        std::int64_t previous = -1, current = -1;
        posted->data->TryGetAs("previousStampCount", previous);
        posted->data->TryGetAs("newStampCount", current);
        counts.emplace_back(previous, current);
    });
    auto one = world.Stamp(first);
    auto two = world.Stamp(second);
    auto count = world.service->GetCurrentStampCount(may);
    EXPECT_EQ(world.world.Await(count), 11);
    world.world.Await(one);
    world.world.Await(two);
    EXPECT_EQ(counts, (std::vector<std::pair<std::int64_t, std::int64_t>>{{9, 10}, {10, 11}}));
    EXPECT_EQ(world.EarnedStatistics(), (std::vector<std::string>{"Bronze"}));
}

// The grants wait in the store to be announced, oldest month first, and stay marked once announced, for
// a new service too; a grade never granted cannot be marked.
TEST(TrophyGrant, GrantsWaitToBeAnnouncedAndStayMarkedOnceAnnounced) {
    GrantWorld world(Day(2024, 5, 3));
    world.SetCount(Day(2024, 5, 1), 9);
    world.Win(Day(2024, 5, 3));
    world.SetCount(Day(2024, 4, 1), 29);
    world.Win(Day(2024, 4, 30));
    const std::vector<Grant> all{
        {Day(2024, 4, 1), 1}, {Day(2024, 4, 1), 2}, {Day(2024, 4, 1), 3}, {Day(2024, 5, 1), 1}};
    EXPECT_EQ(world.service->GetUnannouncedTrophies(), all);

    world.service->MarkTrophyAnnounced(Day(2024, 4, 15), 2);
    world.service->MarkTrophyAnnounced(Day(2024, 5, 1), 3);
    EXPECT_EQ(world.world.debug->Find(Level::Warning, "The trophy 3 of 5-2024 was never granted").size(), 1u);
    auto again = world.NewService();
    EXPECT_EQ(again->GetUnannouncedTrophies(), (std::vector<Grant>{all[0], all[2], all[3]}));
    EXPECT_EQ(again->GetGrantedTrophies(Day(2024, 5, 31)), (std::vector<std::int32_t>{1}));

    // An entry that does not read is logged and starts again empty rather than stop the stamps.
    world.world.store->SetString(DailyDealService::TrophiesKey, "{not json");
    EXPECT_TRUE(again->GetUnannouncedTrophies().empty());
    EXPECT_FALSE(world.world.debug->Find(Level::Error, "do not read").empty());
}

}  // namespace
}  // namespace DailyDealTests
