/*
 * Checks the lifetime figures of the profile, the games-per-day record and the labels that show
 * them. The figures are computed from counters in a statistics service, which the tests fill
 * through a fake. The daily record lives in process memory and is written to a key-value store
 * through queued writes, so a test changes it, flushes it with Stored() or a frame, and calls
 * Restart() to have it read again. The populator tests build on the same fixture and read the text
 * of a label after its view is switched on.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/core/PrefsManager.h"
#include "foundation/core/ProcessState.h"
#include "foundation/support/ScopedServices.h"
#include "meta/profile/PlayerProfileStatTextPopulator.h"
#include "meta/profile/PlayerProfileStatistics.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/ui/Text.h"
#include "tests/rules/conditions/FixedAmounts.h"

namespace {

using Tarnwick::PlayerProfileStatistics;
using Tarnwick::PlayerProfileStatTextPopulator;
using Days = std::vector<std::int32_t>;
using Stat = PlayerProfileStatTextPopulator::Statistic;

class PlayerProfileStatisticsTest : public ::testing::Test {
protected:
    PlayerProfileStatisticsTest() {
        // The functions under test are static and keep state in the process, so what an earlier
        // test left there is dropped before this test's store and services go in.
        Tarnwick::ProcessState::ResetForTests();
        loop.Scenes().CreateScene("Test");
        // Puts the in-memory store in place of the shared one and keeps the old one for the
        // destructor.
        previousStore = Runtime::KeyValueStore::SetShared(store);
        services.container->AddService<Tarnwick::IStatistics>(statistics);
    }
    ~PlayerProfileStatisticsTest() override {
        // Resets again so that a record read from this test's store does not live on into the next
        // test.
        Tarnwick::ProcessState::ResetForTests();
        Runtime::KeyValueStore::SetShared(previousStore);
    }

    // What the key-value store holds once the queued writes are applied.
    std::string Stored() {
        Tarnwick::PrefsManager::InternalSave();
        return store->GetString(std::string(PlayerProfileStatistics::GameCountByDayPrefsKey), "<none>");
    }
    // A new process on the same store.
    static void Restart() { Tarnwick::ProcessState::ResetForTests(); }
    // Asks for the whole span that is kept, so back() is the oldest day there can be.
    static Days Record() { return PlayerProfileStatistics::GetGamesPlayedOverDays(PlayerProfileStatistics::MaxDays); }

    // Queued writes belong to the main thread of a frame loop.
    Runtime::FrameLoop loop;
    TestSupport::ScopedServices services;
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    // Held only so that the destructor can restore it.
    std::shared_ptr<Runtime::IKeyValueStore> previousStore;
    std::shared_ptr<FixedAmounts::FixedStatistics> statistics = std::make_shared<FixedAmounts::FixedStatistics>();
    TestSupport::CapturedPlatformLog log;
};

TEST_F(PlayerProfileStatisticsTest, FiguresComeFromTheLifetimeCounters) {
    // The round counter is 4294967337, beyond 32 bits; the figure is cut to its low half and reads
    // 41. The score total is beyond 32 bits too, but has to come back whole.
    statistics->values = {
        {"lifetimeRoundCount", (std::int64_t{1} << 32) + 41}, {"playerProfileGamesPlayed", 8},
        {"gameOverPlayerWin", 3},  {"gameOverPlayerLoss", 5},       {"playerScoreTotal", 9'876'543'210},
        {"playerScoreHighest", 512}, {"playerScoreCount", 7},       {"playerTricksWon", 38},
        {"playerTricksCounted", 9}, {"playerNilBidSuccesses", 2},   {"playerWinStreakLongest", 4},
        {"playerLoseStreakLongest", 6}, {"playerSpadesBroken", 11},
    };
    EXPECT_EQ(PlayerProfileStatistics::GetTotalRoundsPlayed(), 41) << "the low 32 bits";
    EXPECT_EQ(PlayerProfileStatistics::GetTotalGamesPlayed(), 8);
    EXPECT_EQ(PlayerProfileStatistics::GetGamesWon(), 3);
    EXPECT_EQ(PlayerProfileStatistics::GetGamesLost(), 5);
    EXPECT_FLOAT_EQ(PlayerProfileStatistics::GetGamesWinRate(), 0.375f);
    EXPECT_EQ(PlayerProfileStatistics::GetPlayerTotalScore(), 9'876'543'210);
    EXPECT_EQ(PlayerProfileStatistics::GetPlayerHighestScore(), 512);
    // 9876543210 / 7 is 1410934744 with 2 left over. If the total were cut to 32 bits first, the
    // result would be 183801231.
    EXPECT_EQ(PlayerProfileStatistics::GetPlayerAverageScore(), 1'410'934'744) << "64-bit division, truncated";
    EXPECT_EQ(PlayerProfileStatistics::GetTotalTricksWon(), 38);
    // 38 tricks over 9 counted rounds is 4.2, and the fraction is dropped.
    EXPECT_EQ(PlayerProfileStatistics::GetAverageTricksTaken(), 4);
    EXPECT_EQ(PlayerProfileStatistics::GetPlayerSuccessfulNilBids(), 2);
    EXPECT_EQ(PlayerProfileStatistics::GetPlayerLongestWinStreak(), 4);
    EXPECT_EQ(PlayerProfileStatistics::GetPlayerLongestLoseStreak(), 6);
    EXPECT_EQ(PlayerProfileStatistics::GetPlayerSpadesBroken(), 11);

    // With every counter gone the divisors are zero, and the averages and the rate must read 0
    // without dividing.
    statistics->values.clear();
    EXPECT_EQ(PlayerProfileStatistics::GetGamesWinRate(), 0.0f) << "no games played";
    EXPECT_EQ(PlayerProfileStatistics::GetPlayerAverageScore(), 0);
    EXPECT_EQ(PlayerProfileStatistics::GetAverageTricksTaken(), 0);
    EXPECT_EQ(PlayerProfileStatistics::GetMostCommonBid(), 0) << "no bids: the first bid";
}

TEST_F(PlayerProfileStatisticsTest, TheMostCommonBidCountsEveryBidAndTiesKeepTheLower) {
    struct Case {
        const char* what;
        std::map<std::string, std::int64_t, std::less<>> counts;
        std::int32_t bid;
    };
    // A higher bid wins only with a strictly larger count: 2 and 7 both stand at 5, and 2 is
    // reported. The cases with 0 and 13 make sure that both ends of the range are counted.
    const Case cases[] = {
        {"one clear favourite", {{"bidCount3", 9}, {"bidCount4", 2}}, 3},
        {"a tie keeps the lower bid", {{"bidCount7", 5}, {"bidCount2", 5}, {"bidCount12", 1}}, 2},
        {"nil", {{"bidCount0", 4}, {"bidCount1", 3}}, 0},
        {"thirteen, made most often", {{"bidCount13", 6}, {"bidCount4", 5}}, 13},
        {"thirteen tied with a lower bid", {{"bidCount13", 5}, {"bidCount4", 5}}, 4},
    };
    for (const Case& c : cases) {
        // Replaces the whole map, so counts from the case before do not add to this one.
        statistics->values = c.counts;
        EXPECT_EQ(PlayerProfileStatistics::GetMostCommonBid(), c.bid) << c.what;
    }
}

TEST_F(PlayerProfileStatisticsTest, TheGamesByDayRecordRollsOverDaysAndKeepsThirty) {
    // Round brackets make seven zeros here; Days{7, 0} would be a list of the two values 7 and 0.
    EXPECT_EQ(PlayerProfileStatistics::GetGamesPlayedOverDays(7), Days(7, 0)) << "a first launch";
    EXPECT_EQ(PlayerProfileStatistics::GetGamesPlayedOverDays(0), Days{});
    // Zero and negative spans give an empty list, not an error.
    EXPECT_EQ(PlayerProfileStatistics::GetGamesPlayedOverDays(-2), Days{});

    // Three games on the first day, a day without any, then one game.
    for (int game = 0; game < 3; ++game) PlayerProfileStatistics::GamesByDayIncrementToday();
    // The newest day stands first and each promotion puts a new 0 in front: [3] becomes [0,3],
    // then [0,0,3], and the next game makes it [1,0,3].
    PlayerProfileStatistics::GamesByDayPromoteDay();
    PlayerProfileStatistics::GamesByDayPromoteDay();
    PlayerProfileStatistics::GamesByDayIncrementToday();
    // Asking for more days than are recorded pads the answer with zeros, while the stored text
    // keeps its three entries. The extra brackets keep the commas of the list from splitting the
    // macro's arguments.
    EXPECT_EQ(PlayerProfileStatistics::GetGamesPlayedOverDays(5), (Days{1, 0, 3, 0, 0}));
    EXPECT_EQ(Stored(), "[1,0,3]");

    // Drops the record held in memory. Stored() has just flushed it, so the next read has to come
    // from the store.
    Restart();
    EXPECT_EQ(PlayerProfileStatistics::GetGamesPlayedOverDays(3), (Days{1, 0, 3})) << "read back from the store";

    // A month and more: the first day falls off after the 30th.
    for (int day = 0; day < 27; ++day) PlayerProfileStatistics::GamesByDayPromoteDay();
    // Three days and 27 promotions make exactly 30 entries, with the 1 at index 27 and the 3 at
    // index 29.
    Days month = Record();
    EXPECT_EQ(month.back(), 3) << "the first day is still the 30th";
    PlayerProfileStatistics::GamesByDayPromoteDay();
    // Asks for one day more than is kept. The promotion moved the 1 to index 28 and pushed the 3
    // out; index 30 is padding.
    month = PlayerProfileStatistics::GetGamesPlayedOverDays(31);
    EXPECT_EQ(month[28], 1);
    EXPECT_EQ(month[29], 0) << "the first day fell off";
    EXPECT_EQ(month[30], 0);
    PlayerProfileStatistics::GamesByDayIncrementToday();
    std::string thirty = "[1";
    // Expected text: 1 for today, then zeros, with the earlier single game at index 28 and the day
    // without games at index 29.
    for (int day = 1; day < 30; ++day) thirty += day == 28 ? ",1" : ",0";
    EXPECT_EQ(Stored(), thirty + "]");
}

TEST_F(PlayerProfileStatisticsTest, AFreshStartPromotedThirtyOneTimesHoldsThirtyDays) {
    PlayerProfileStatistics::GamesByDayIncrementToday();
    // The game starts at index 0 and reaches index 30 after 30 promotions, one past the last index
    // kept. The next promotion must not make the record longer than 30.
    for (int day = 0; day < 31; ++day) PlayerProfileStatistics::GamesByDayPromoteDay();
    std::string zeros = "[0";
    for (int day = 1; day < 30; ++day) zeros += ",0";
    EXPECT_EQ(Stored(), zeros + "]") << "the one day with a game fell off";
}

TEST_F(PlayerProfileStatisticsTest, AStoredRecordThatDoesNotReadStartsEmptyAndCountingGoesOn) {
    // Covers text that is no JSON, JSON of the wrong kind, a list with a fraction in it, and an
    // empty list, which counts as unreadable as well.
    for (const char* stored : {"", "[]", "not json", "{\"today\":3}", "[1.5,2]", "null"}) {
        SCOPED_TRACE(std::string("stored: ") + stored);
        // Each round needs its own message, so those of the round before are removed first.
        log.Clear();
        store->SetString(std::string(PlayerProfileStatistics::GameCountByDayPrefsKey), stored);
        // Without this the record in memory would be used and the new text in the store would not
        // be read.
        Restart();
        EXPECT_EQ(PlayerProfileStatistics::GetGamesPlayedOverDays(3), Days(3, 0));
        EXPECT_TRUE(log.AnyErrorContains("gameCountByDay")) << "logged, naming the key";
        PlayerProfileStatistics::GamesByDayIncrementToday();
        PlayerProfileStatistics::GamesByDayIncrementToday();
        // Two games counted from nothing: no part of the text that failed to read is carried over.
        EXPECT_EQ(Stored(), "[2]") << "the next count writes a sound record";
    }
    store->SetString(std::string(PlayerProfileStatistics::GameCountByDayPrefsKey), "[]");
    Restart();
    // Promoting a record that did not read gives a single empty day, not two.
    PlayerProfileStatistics::GamesByDayPromoteDay();
    EXPECT_EQ(Stored(), "[0]");
}

TEST_F(PlayerProfileStatisticsTest, TheQueuedRecordIsWrittenAsItStandsAtTheEndOfTheFrame) {
    // This component does the writing at the end of the frame. Stored() is not used in this test
    // because it would flush the queue and hide the delay.
    Runtime::GameObject::Create("PrefsManager").AddComponent<Tarnwick::PrefsManager>();
    PlayerProfileStatistics::GamesByDayIncrementToday();
    PlayerProfileStatistics::GamesByDayIncrementToday();
    EXPECT_FALSE(store->HasKey("gameCountByDay")) << "queued, not yet written";
    loop.RunFrames(1);
    // Both increments show in the result, so the write takes the record as it stands when the
    // queue is applied, not as it was when first queued.
    EXPECT_EQ(store->GetString("gameCountByDay"), "[2]");
}

// Does not use the fixture, because that registers a statistics service and this test needs a
// start without one.
TEST(PlayerProfileStatisticsServicesTest, WithoutStatisticsTheFiguresReadZeroAndThatIsLoggedOnce) {
    TestSupport::ScopedServices services;
    TestSupport::CapturedPlatformLog log;
    Tarnwick::ProcessState::ResetForTests();
    EXPECT_EQ(PlayerProfileStatistics::GetGamesWon(), 0);
    EXPECT_EQ(PlayerProfileStatistics::GetMostCommonBid(), 0);
    // One message for the two reads, although the most common bid looks at many counters.
    EXPECT_EQ(log.Count("no statistics service"), 1);

    auto statistics = std::make_shared<FixedAmounts::FixedStatistics>();
    statistics->values["gameOverPlayerWin"] = 2;
    // The service is looked up again at a later read, so a miss early on does not fix the figures
    // at zero.
    services.container->AddService<Tarnwick::IStatistics>(statistics);
    EXPECT_EQ(PlayerProfileStatistics::GetGamesWon(), 2) << "a service registered later is used";
    Tarnwick::ProcessState::ResetForTests();
}

class PlayerProfileStatTextPopulatorTest : public PlayerProfileStatisticsTest {
protected:

    // The label of a view showing the figure, once it has been shown.
    std::string Shown(Stat statistic) {
        // Built inactive, so that the statistic is set before the populator is first enabled.
        // Switching the object on then writes the label without a frame. The text "before" stays
        // if nothing is written.
        auto& object = Runtime::GameObject::Create("Figure");
        object.SetActive(false);
        auto& text = object.AddComponent<Runtime::Text>();
        text.SetText("before");
        object.AddComponent<PlayerProfileStatTextPopulator>().SetStatistic(statistic);
        object.SetActive(true);
        return text.GetText();
    }
};

TEST_F(PlayerProfileStatTextPopulatorTest, EachFigureIsWrittenWhenTheViewIsShown) {
    // Read before the counters are filled, to pin what a new player sees.
    EXPECT_EQ(Shown(Stat::WinRate), "0%") << "no games played";
    EXPECT_EQ(Shown(Stat::GamesPlayedOverDays), "0,0,0,0,0,0,0") << "a first launch";

    // Expected from these: 2 wins in 3 games is 66.7%, rounded to 67%, while 1234567 / 4 =
    // 308641.75 is cut to 308641. The total is written with thousands separators and the average
    // without.
    statistics->values = {{"lifetimeRoundCount", 57},  {"playerProfileGamesPlayed", 3}, {"gameOverPlayerWin", 2},
                           {"gameOverPlayerLoss", 1},   {"playerScoreTotal", 1234567},  {"playerScoreHighest", 480},
                           {"playerScoreCount", 4},     {"bidCount13", 2},              {"playerSpadesBroken", 9}};
    // One game on each of two days, which gives "1,1" followed by five zeros for the week.
    PlayerProfileStatistics::GamesByDayIncrementToday();
    PlayerProfileStatistics::GamesByDayPromoteDay();
    PlayerProfileStatistics::GamesByDayIncrementToday();
    const struct {
        Stat statistic;
        const char* text;
    } figures[] = {
        {Stat::RoundsPlayed, "57"},       {Stat::GamesWon, "2"},         {Stat::GamesLost, "1"},
        {Stat::WinRate, "67%"},           {Stat::TotalPoints, "1,234,567"}, {Stat::HighestScore, "480"},
        {Stat::AverageScore, "308641"},   {Stat::MostCommonBid, "13"},   {Stat::SpadesBroken, "9"},
        {Stat::GamesPlayedOverDays, "1,1,0,0,0,0,0"}, {Stat::GamesPlayedTotal, "3"},
    };
    for (const auto& figure : figures)
        EXPECT_EQ(Shown(figure.statistic), figure.text) << static_cast<int>(figure.statistic);
    // The cast makes a value that no listed statistic has; the view must accept it and leave the
    // label alone.
    EXPECT_EQ(Shown(static_cast<Stat>(16)), "before") << "a value outside the list leaves the label";
}

TEST_F(PlayerProfileStatTextPopulatorTest, TheLabelIsWrittenAgainOnlyWhenShownAgain) {
    auto& object = Runtime::GameObject::Create("Figure");
    auto& text = object.AddComponent<Runtime::Text>();
    object.AddComponent<PlayerProfileStatTextPopulator>().SetStatistic(Stat::GamesWon);
    // The object is active from the start here, so the label is first written in the course of
    // this frame.
    loop.RunFrames(1);
    EXPECT_EQ(text.GetText(), "0");
    statistics->values["gameOverPlayerWin"] = 4;
    loop.RunFrames(2);
    EXPECT_EQ(text.GetText(), "0") << "it does not follow changes while shown";
    // Off and on again is what triggers a new write; no frame is needed between the change and the
    // check.
    object.SetActive(false);
    object.SetActive(true);
    EXPECT_EQ(text.GetText(), "4");
}

// The label may be taken off the view while the populator stays on it.
TEST_F(PlayerProfileStatTextPopulatorTest, ALabelRemovedFromTheViewIsNotWrittenAgain) {
    auto& object = Runtime::GameObject::Create("Figure");
    auto& text = object.AddComponent<Runtime::Text>();
    object.AddComponent<PlayerProfileStatTextPopulator>().SetStatistic(Stat::GamesWon);
    loop.RunFrames(1);
    // The populator may have met its label in the first frame. After the next frame the label is
    // gone, and enabling the view again must not write to the old one.
    Runtime::Destroy(text);
    loop.RunFrames(1);
    object.SetActive(false);
    object.SetActive(true);
    // Also shows that the populator does not add a new label in place of the one removed.
    EXPECT_EQ(object.GetComponent<Runtime::Text>(), nullptr);
}

}  // namespace
