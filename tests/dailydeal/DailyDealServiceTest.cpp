/*
 * Drives the daily deal service with real record, hand, stamp and calendar objects and with fake
 * statistics and remote values. Control goes through Start, which runs StartDailyDealGame to its
 * end, and Win, which also stamps and completes the day and then leaves the deal. Tests steer the
 * outcome by changing the clock, remote values or statistics between calls, and such changes take
 * effect on the same service object. Results are read from the records, the order of posted
 * notifications and the stored text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "DailyDealTestSupport.h"
#include "dailydeal/CalendarService.h"
#include "dailydeal/CalendarStampDataStorage.h"
#include "dailydeal/DailyDealCalendar.h"
#include "dailydeal/DailyDealPlayerHandStorage.h"
#include "dailydeal/DailyDealPrefsStorage.h"
#include "dailydeal/DailyDealService.h"
#include "engine/ai/IDataDrivenProcessor.h"
#include "meta/league/LeagueTestSupport.h"
#include "runtime/io/Files.h"
#include "table/GameController.h"

namespace DailyDealTests {
namespace {

using namespace Tarnwick;
using Level = TestSupport::RecordingDebug::Level;

Runtime::DateTime Day(int year, int month, int day) {
    return Runtime::DateTime(year, month, day, 0, 0, 0, Runtime::DateTimeKind::Local);
}

// Today is 3 May 2024, 10:00; released in March, so one past month (April) before the second view.
class DailyDealServiceTest : public ::testing::Test {
protected:
    // The marker must be set before Initialize, so that no migration from the legacy folder is
    // tried. The members are already built when this body runs; the service shares the hands
    // object and so sees the loaded hands.
    DailyDealServiceTest() {
        world.store->SetInt("DailyDealPlayerHandDataMigratedKey", 1);
        world.Await(hands->Initialize());
    }
    ~DailyDealServiceTest() override {
        // nextCustomDeck is static state that outlives the fixture; a deck left in it would reach
        // the next test.
        Spades::GameController::nextCustomDeck().reset();
    }

    std::unique_ptr<DailyDealService> NewService() {
        // Copies the fixture's current shared pointers, so a member replaced later reaches the
        // service only through another NewService call. The two null services are the game data
        // and the weighted processor, which the test of the weighted rule supplies itself.
        return std::make_unique<DailyDealService>(
            DailyDealService::Services{world.debug, statistics, records, hands, stamps, calendar, remote, nullptr,
                                       nullptr},
            7);
    }
    void Start(Runtime::DateTime day) { world.Await(service->StartDailyDealGame(day)); }
    // Plays a day to a win: start, stamp, complete, wait for the month's count to reach its file,
    // exit. The wait lets callers read the count from disk straight away.
    void Win(Runtime::DateTime day) {
        Start(day);
        auto record = service->GetCurrentGameData();
        // Today's win earns the jeweled stamp, a past day's the regular one: with today at 3 May,
        // 2 May gives NotEligibleRegularStamp.
        const DayState state = DailyDealCalendar::SameDay(day, DailyDealCalendar::Today())
                                   ? DayState::NotEligibleJeweledStamp
                                   : DayState::NotEligibleRegularStamp;
        auto stamp = service->SetGameStamp(*record, state);
        service->SetCompletionStatus(*record, true);
        world.Await(stamp);
        const std::string key = DailyDealCalendar::StampKey(day);
        const std::int32_t expected = world.Await(stamps->Load(key));
        const auto file = world.folder / "CalendarStampData" / (key + ".json");
        // The file may be absent or still hold the previous count, so its text is compared only
        // after TryReadText succeeds, and the loop goes on until it equals the loaded count.
        world.loop.RunUntil([&] { return Runtime::Files::TryReadText(file).Ok() &&
                                         Runtime::Files::ReadText(file) == std::to_string(expected); }, 100000);
        service->ExitDailyDealGame();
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
    // Declared last because NewService reads the members above it, which must be built by then.
    std::unique_ptr<DailyDealService> service = NewService();
};

TEST_F(DailyDealServiceTest, StartingADayMakesOneRecordCountsAttemptsAndDealsTheSameHandAgain) {
    Start(Day(2024, 5, 3));
    EXPECT_EQ(world.posted, (std::vector<std::string>{"RequestSave", "DailyDealFirstAttempt", "DailyDealStarted",
                                                      "RequestForfeit"}));
    ASSERT_TRUE(service->IsActive());
    // The table's next new game deals from the deal's own deck.
    EXPECT_EQ(Spades::GameController::nextCustomDeck(), service->GetCurrentDeck());
    auto record = service->GetCurrentGameData();
    EXPECT_EQ(record->gameId, "2024-05-03");
    EXPECT_EQ(record->gameDeckId, "DailyDealDeck_2024-05-03");
    EXPECT_EQ(record->dayState, DayState::PresentDayNotStamped);
    EXPECT_EQ(record->evaluationEventName, "PostAnnouncementBidMet");
    EXPECT_FALSE(record->HasBidTarget());
    EXPECT_EQ(record->attempts, 1);
    EXPECT_FALSE(service->GetLoadDefaultGameFlag());
    // The start can end before the hand is stored, so the loop runs until its key appears;
    // otherwise the restart below might find no hand to deal.
    world.loop.RunUntil([&] { return world.store->HasKey("DailyDealPlayerHandDataKey"); }, 100000);
    const std::vector<Spades::Card> hand = service->GetCurrentDeck()->PlayersHand();

    // A restart on the same day: the stored table and hands give the same record and hand.
    service->ExitDailyDealGame();
    EXPECT_TRUE(service->GetLoadDefaultGameFlag());
    // hands must be replaced and loaded before NewService copies the pointer. The new object
    // begins with nothing in memory, so the hand it gives can only come from the store.
    hands = std::make_shared<DailyDealPlayerHandStorage>(world.folder / "legacy");
    world.Await(hands->Initialize());
    service = NewService();
    world.posted.clear();
    Start(Day(2024, 5, 3));
    // DailyDealFirstAttempt is absent now, because the stored record already has one attempt and
    // this start makes it two.
    EXPECT_EQ(world.posted, (std::vector<std::string>{"RequestSave", "DailyDealStarted", "RequestForfeit"}));
    EXPECT_EQ(service->Records().size(), 1u);
    EXPECT_EQ(service->GetCurrentGameData()->attempts, 2);
    EXPECT_EQ(service->GetCurrentDeck()->PlayersHand(), hand);
    EXPECT_EQ(statistics->Get("dailyDealsCreated"), 1);
    EXPECT_EQ(statistics->Get("dailyDealAttempts"), 2);

    // The next day today's record keeps the state it was given; a new one for yesterday is past.
    world.SetLocal(2024, 5, 4, 9);
    EXPECT_EQ(service->GetDailyDealGameData(Day(2024, 5, 3))->dayState, DayState::PresentDayNotStamped);
    Start(Day(2024, 5, 2));
    EXPECT_EQ(service->GetCurrentGameData()->dayState, DayState::PastEligible);
}

TEST_F(DailyDealServiceTest, OnlyTodayAndTheEligiblePastDaysCanBePlayed) {
    // Tomorrow, a later month, and the day before the earliest eligible one: 1 April is accepted
    // below, 31 March is not.
    for (const auto& day : {Day(2024, 5, 4), Day(2024, 6, 1), Day(2024, 3, 31)}) {
        SCOPED_TRACE(DailyDealCalendar::DayKey(day));
        auto start = service->StartDailyDealGame(day);
        // The refusal arrives through the returned task, not as an exception from the call; Result
        // then rethrows it.
        ASSERT_TRUE(start.IsFaulted());
        EXPECT_THROW(start.Result(), std::invalid_argument);
        EXPECT_FALSE(service->IsActive());
    }
    EXPECT_TRUE(service->Records().empty());
    EXPECT_TRUE(world.posted.empty());
    Start(Day(2024, 4, 1));
    EXPECT_TRUE(service->IsActive());
}

TEST_F(DailyDealServiceTest, ThePatternPicksConstantsInTurnAndBadListsFallBackToWorkingOnes) {
    remote->values["dailyDeal.difficultyPattern"] = "[2,1,3]";
    remote->values["dailyDeal.difficultyConstants"] = "[0,1,2]";
    std::vector<std::int32_t> targets;
    // The created count walks through the pattern, whose numbers are one-based positions in the
    // constants. Created 1 takes 2, hence constant 1 and target 4+1=5; created 2 takes 1 for 4,
    // created 3 takes 3 for 6, and created 4 starts over with 5.
    for (int created = 1; created <= 4; ++created) {
        statistics->values["dailyDealsCreated"] = created;
        targets.push_back(service->GetBidTarget(4));
    }
    EXPECT_EQ(targets, (std::vector<std::int32_t>{5, 4, 6, 5}));
    EXPECT_TRUE(world.debug->Errors().empty());

    struct Case {
        const char* pattern;
        const char* constants;
        std::int64_t created;
        std::int32_t target;
    };
    // The shipped defaults are [1,2,1,3] over [0,1,2].
    for (const Case& c : {Case{"[]", "[]", 1, 4}, Case{"[2,1,3]", "[0,1,2]", 0, 6}, Case{"[2,1,3]", "[0,1,2]", -4, 4},
                          Case{"[9]", "[0,1,2]", 1, 4}, Case{"[0]", "[5]", 1, 9}, Case{"nope", "[0,1,2]", 2, 5}}) {
        SCOPED_TRACE(std::string(c.pattern) + " " + c.constants + " " + std::to_string(c.created));
        remote->values["dailyDeal.difficultyPattern"] = c.pattern;
        remote->values["dailyDeal.difficultyConstants"] = c.constants;
        statistics->values["dailyDealsCreated"] = c.created;
        // Counts below one wrap around: created 0 gives (0-1) mod 3 = 2, pattern number 3,
        // constant 2, target 6; created -4 gives index 1 and target 4. A position outside the
        // constants takes the first constant, so [0] over [5] gives 4+5=9. An empty or unreadable
        // pattern is replaced by the default one, whose second number is 2, so "nope" with created
        // 2 gives 5.
        EXPECT_EQ(service->GetBidTarget(4), c.target);
    }
    remote->values.erase("dailyDeal.difficultyPattern");
    remote->values.erase("dailyDeal.difficultyConstants");
    statistics->values["dailyDealsCreated"] = 4;
    // With both remote values missing, created 4 takes the last default number, 3, and so constant
    // 2.
    EXPECT_EQ(service->GetBidTarget(4), 6);
}

// Draws the row's first entry, whatever the weights.
class FirstEntryProcessor final : public Spades::IDataDrivenProcessor {
public:
    Spades::WeightedChoice Choose(std::vector<Spades::WeightedChoice>& choices, Runtime::Random&, float) override {
        return choices.front();
    }
    float CalculateWeight(const DataWeight& weight, const Context&) override { return weight.value; }
    std::string GetResult(const WeightedContentData& row, Runtime::Random&, const Context&) override {
        return row.weightedContent.front().content;
    }
};

TEST_F(DailyDealServiceTest, TheWeightedRuleGivesAOneBasedConstantAndABadResultTheFirst) {
    auto gameData = std::make_shared<LeagueTests::FakeGameData>();
    service = std::make_unique<DailyDealService>(
        DailyDealService::Services{world.debug, statistics, records, hands, stamps, calendar, remote, gameData,
                                   std::make_shared<FirstEntryProcessor>()},
        7);
    remote->values["dailyDeal.difficultyManagement"] = "Weighted";
    remote->values["dailyDeal.difficultyConstants"] = "[0,1,2]";
    // The row's content is a one-based position: "2" picks constant 1, target 4+1=5. "x" is not a
    // number and "7" lies past the three constants, so both fall back to the first constant and
    // log one error each.
    for (const auto& [content, target] : std::vector<std::pair<std::string, int>>{{"2", 5}, {"3", 6}, {"x", 4}, {"7", 4}}) {
        auto row = WeightedContentData::FromRawWeights(std::vector<std::pair<std::string, double>>{{content, 1.0}});
        row.name = "dailyDeal.weightedDifficulty";
        gameData->Add(row);
        EXPECT_EQ(service->GetBidTarget(4), target) << content;
    }
    EXPECT_EQ(world.debug->Errors().size(), 2u);
}

TEST_F(DailyDealServiceTest, RemoteEnumerationsOutsideTheirMembersGiveTheDefault) {
    // A number must belong to a member, so 7 and -1 are rejected like an unknown word. Below, the
    // lower-case name and the number 1 both give RoundOver.
    for (const char* text : {"7", "-1", "bogus"}) {
        remote->values["dailyCalendar.victoryConditionVariant"] = text;
        EXPECT_EQ(service->GetEvaluationEventType(), DailyDealEvaluationEvent::BidMet);
    }
    remote->values["dailyCalendar.victoryConditionVariant"] = "roundover";
    EXPECT_EQ(service->GetEvaluationEventType(), DailyDealEvaluationEvent::RoundOver);
    remote->values["dailyCalendar.victoryConditionVariant"] = "1";
    Start(Day(2024, 5, 3));
    EXPECT_EQ(service->GetCurrentGameData()->evaluationEventName, "PostAnnoucementRoundOver");
}

TEST_F(DailyDealServiceTest, MonthDataHasOneEntryPerDayAndOnlyThatYearsRecords) {
    EXPECT_EQ(service->GetMonthData(2, 2024).size(), 29u);
    EXPECT_EQ(service->GetMonthData(2, 2023).size(), 28u);
    EXPECT_THROW(service->GetMonthData(13, 2024), std::out_of_range);
    EXPECT_THROW(service->GetMonthData(0, 2024), std::out_of_range);

    // This record shares its day and month with 2 May 2024, so it would show up there if the
    // lookup ignored the year.
    DailyDealGameData lastYear;
    lastYear.dateTime = Day(2023, 5, 2);
    lastYear.gameId = "2023-05-02";
    lastYear.completionStatus = true;
    service->SaveGameData(lastYear);
    Win(Day(2024, 5, 1));

    const auto may = service->GetMonthData(5, 2024);
    ASSERT_EQ(may.size(), 31u);
    EXPECT_EQ(may[0]->gameId, "2024-05-01");
    EXPECT_EQ(may[0]->dayState, DayState::NotEligibleRegularStamp);
    EXPECT_TRUE(may[0]->completionStatus);
    EXPECT_FALSE(may[1]->completionStatus);  // last year's 2 May
    EXPECT_EQ(may[1]->dayState, DayState::PastEligible);
    EXPECT_EQ(may[2]->dayState, DayState::PresentDayNotStamped);
    EXPECT_EQ(may[3]->dayState, DayState::FutureNotEligible);
    EXPECT_EQ(service->GetMonthData(5, 2023)[1]->gameId, "2023-05-02");
}

TEST_F(DailyDealServiceTest, TheOfferedDayStepsBackOverWonDaysAndTheWaitRunsToMidnight) {
    Win(Day(2024, 5, 3));
    Win(Day(2024, 5, 2));
    EXPECT_EQ(service->GetAvailableDay(), Day(2024, 5, 1));
    // Only the month of the argument counts; 20 May itself lies in the future.
    EXPECT_EQ(service->GetLatestAvailableDayInMonth(Day(2024, 5, 20)), Day(2024, 5, 1));
    EXPECT_EQ(service->GetTimeSpanUntilEligible(), Runtime::TimeSpan());

    // A saved record is enough to take a day off the offer, though these days were never started.
    // With 1 to 30 April and 1 May filled, nothing is left, and a default DateTime says so.
    for (int day = 1; day <= 30; ++day) service->SaveGameData(*service->CreateGameDataForDate(Day(2024, 4, day)));
    service->SaveGameData(*service->CreateGameDataForDate(Day(2024, 5, 1)));
    EXPECT_EQ(service->GetAvailableDay(), Runtime::DateTime());
    EXPECT_FALSE(service->HasEligibleDaysLeft());
    world.SetLocal(2024, 5, 3, 22, 30);
    // From 22:30 to midnight is 90 minutes.
    EXPECT_EQ(service->GetTimeSpanUntilEligible(), Runtime::TimeSpan::FromMinutes(90));
    EXPECT_EQ(service->GetDisplayMonth().Month(), 5);

    // Across midnight the new day is offered, without a restart.
    world.SetLocal(2024, 5, 4, 0, 1);
    EXPECT_EQ(service->GetAvailableDay(), Day(2024, 5, 4));
    EXPECT_TRUE(service->HasEligibleDaysLeft());
}

TEST_F(DailyDealServiceTest, AStampPostsTheCountsAndTheMonthsFileHoldsThem) {
    std::vector<std::pair<std::int64_t, std::int64_t>> counts;
    NotificationManager::AddObserver("DailyDealStampGranted", [&](const NotificationPtr& posted) {
        // The values start at -1 so that a missing entry cannot pass for a real count of zero.
        std::int64_t previous = -1, current = -1;
        posted->data->TryGetAs("previousStampCount", previous);
        posted->data->TryGetAs("newStampCount", current);
        counts.emplace_back(previous, current);
    });
    Win(Day(2024, 5, 3));
    Win(Day(2024, 5, 1));
    EXPECT_EQ(counts, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 1}, {1, 2}}));
    // Both wins fall in May, so they share the file named after the month's key, 5-2024, and the
    // second stamp raises 1 to 2.
    EXPECT_EQ(Runtime::Files::ReadText(world.folder / "CalendarStampData" / "5-2024.json"), "2");
    EXPECT_EQ(world.Await(service->GetCurrentStampCount(Day(2024, 5, 20))), 2);
    const auto record = service->GetDailyDealGameData(Day(2024, 5, 3));
    EXPECT_EQ(record->dayState, DayState::NotEligibleJeweledStamp);
    EXPECT_TRUE(record->completionStatus);
    // Both changes reached the stored table.
    EXPECT_EQ(records->FromText(world.store->GetString("AllDailyDealGameData")).at("2024-05-03"), *record);

    DailyDealGameData unknown;
    unknown.gameId = "2024-05-09";
    // A day without a record is reported, not thrown: each of the two calls logs one error, and
    // the stamp's task still completes.
    world.Await(service->SetGameStamp(unknown, DayState::NotEligibleRegularStamp));
    service->SetCompletionStatus(unknown, true);
    EXPECT_EQ(world.debug->Find(Level::Error, "Could not find data for: 2024-05-09").size(), 2u);
}

TEST_F(DailyDealServiceTest, FinishingForfeitsTheTableGameAndExitingDoesNot) {
    Start(Day(2024, 5, 3));
    world.posted.clear();
    service->FinishDailyDealGame();
    EXPECT_EQ(world.posted, (std::vector<std::string>{"DailyDealFinished", "RequestForfeit"}));
    EXPECT_FALSE(service->IsActive());
    EXPECT_EQ(service->GetCurrentGameData(), nullptr);
    EXPECT_EQ(service->GetCurrentDeck(), nullptr);
    Start(Day(2024, 5, 3));
    world.posted.clear();
    service->ExitDailyDealGame();
    EXPECT_EQ(world.posted, (std::vector<std::string>{"DailyDealFinished"}));

    // From within a running deal the regular game saved earlier stays as it is.
    service->SetDailyDealSceneQuery([] { return true; });
    // A normal start posts RequestSave first; with the scene query answering true it must be left
    // out.
    world.posted.clear();
    Start(Day(2024, 5, 3));
    EXPECT_EQ(std::ranges::count(world.posted, "RequestSave"), 0);
}

}  // namespace
}  // namespace DailyDealTests
