/*
 * Runs the league's periodic check on a frame loop and covers loading, closing on time, failing
 * saves, awaited listeners and destruction. Two clocks are involved: frames drive the waiting
 * between checks, while the world's clock, set by each test, decides whether a season is over. The
 * usual order is to fill the storage, Initialize() the league, move the world's clock and run a
 * second of frames for one pass. The tests at the end need no loop and call the debug tools and
 * questions directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "LeagueTestSupport.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/ManualClock.h"
#include "runtime/scene/SceneManager.h"

namespace LeagueTests {
namespace {

using namespace std::chrono_literals;

// Everything the fixture records. A test that compares PostedNames() sees all of these, so it
// clears the list after its own setup.
const std::vector<std::string> LeagueNotifications{
    "OfflineLeagueStarted",      "OfflineLeagueParticipantsPreUpdate", "OfflineLeaguePlayerScoreAdded",
    "OfflineLeaguePlayerRankUp", "OfflineLeaguePlayerRankDown",        "OfflineLeaguePreClose",
    "OfflineLeagueClosed"};

class OfflineLeagueLifecycleTest : public ::testing::Test {
protected:
    OfflineLeagueLifecycleTest() {
        loop.Scenes().CreateScene("Test");
        // Ten frames make one second, which RunASecond depends on.
        loop.GetManualClock().SetStep(100ms);
        for (const auto& name : LeagueNotifications) world.Record({name});
    }

    // A fatal assertion in a helper leaves only the helper, so after a failure here the calling
    // test still goes on.
    void Initialize(OfflineLeague& league) {
        auto start = league.Initialize();
        loop.RunFrames(2);
        ASSERT_TRUE(start.IsCompletedSuccessfully());
    }
    // One second of frames: one pass of the check.
    void RunASecond() { loop.RunFrames(10); }

    // Declared before the world and therefore destroyed after it. The leagues are locals of the
    // test bodies and go before both.
    Runtime::FrameLoop loop;
    LeagueWorld world;
};

TEST_F(OfflineLeagueLifecycleTest, ANewInstallLoadsQuietlyAndStartsTheCheck) {
    auto league = world.MakeLeague();
    Initialize(*league);
    EXPECT_FALSE(league->IsActive());
    EXPECT_TRUE(league->IsUpdateCheckRunning());
    RunASecond();
    // A whole pass over a league without a player posts nothing.
    EXPECT_TRUE(world.posted.empty());
    EXPECT_FALSE(world.debug->Find("log", "Initializing offline league named: offlineLeagueExtended").empty());
}

TEST_F(OfflineLeagueLifecycleTest, ASeasonOpenedLateInTheDayClosesAtTheFirstCheckAfterMidnight) {
    world.SetLocal(27, 23);
    auto league = world.MakeLeague();
    Initialize(*league);
    league->StartLeague("me", "myAvatar");
    // The season is dated from midnight, not from 23:00, so it has one hour left.
    EXPECT_EQ(league->StoredLeague().startTimeStamp, LeagueWorld::Today());
    RunASecond();
    EXPECT_TRUE(league->StoredLeague().isOpen);
    world.SetLocal(28, 0);
    // Moves the time clearly past the end instead of leaving it exactly on the boundary.
    world.clock->Advance(Runtime::TimeSpan::FromMilliseconds(300));
    // Drops the notification of the opening, so the exact list below holds only the close.
    world.posted.clear();
    RunASecond();
    EXPECT_FALSE(league->StoredLeague().isOpen);
    EXPECT_EQ(world.PostedNames(), (std::vector<std::string>{"OfflineLeaguePreClose", "OfflineLeagueClosed"}));
}

TEST_F(OfflineLeagueLifecycleTest, ASeasonThatEndedWhileTheGameWasClosedIsClosedAtStartUp) {
    SeasonBuilder builder(LeagueWorld::Today());
    builder.Player(1, 40).Bots(1, {90, 80, 70, 60, 50, 30, 20, 10, 0});
    world.storage->stored = builder.season;
    // The season ended at midnight of the 28th, more than a day ago.
    world.SetLocal(29, 9);
    auto league = world.MakeLeague();
    Initialize(*league);
    // One close, although a second day has passed too: no season is made up for the day in
    // between.
    EXPECT_EQ(world.PostedNames(), (std::vector<std::string>{"OfflineLeaguePreClose", "OfflineLeagueClosed"}));
    EXPECT_FALSE(league->StoredLeague().isOpen);
    // Points that arrive while the season is closed open the next one first and count there.
    league->AddPlayerScore(10);
    EXPECT_TRUE(league->StoredLeague().isOpen);
    // Today() stays the 27th whatever the clock is set to, so two days later is the 29th.
    EXPECT_EQ(league->StoredLeague().startTimeStamp, LeagueWorld::Today().AddDays(2));
    // The 40 points of the old season are not carried over.
    EXPECT_EQ(league->GetCurrentPlayerState().score, 10);
}

TEST_F(OfflineLeagueLifecycleTest, AFailingPassIsLoggedAndTheCheckGoesOn) {
    auto league = world.MakeLeague();
    Initialize(*league);
    league->StartLeague("me", "myAvatar");
    // Set after StartLeague, so that the save of the opening still succeeds.
    world.storage->onSave = [](const StoredLeague&) { throw std::runtime_error("disk full"); };
    world.SetLocal(28, 0, 1);
    RunASecond();
    EXPECT_FALSE(world.debug->Find("exception", "disk full").empty());
    EXPECT_TRUE(league->IsUpdateCheckRunning());

    // The season still closes once the store takes it.
    world.storage->onSave = nullptr;
    // The failed save must have left the season open, otherwise the next pass would have nothing
    // to close.
    ASSERT_TRUE(league->StoredLeague().isOpen);
    world.posted.clear();
    RunASecond();
    EXPECT_FALSE(league->StoredLeague().isOpen);
    EXPECT_EQ(world.PostedNames().back(), "OfflineLeagueClosed");
}

// A close whose save fails counts for nothing: the season stays open as it was, and the next pass of
// the check closes it once, with its notification and the level step of a promotion into the last tier.
TEST_F(OfflineLeagueLifecycleTest, AFailedCloseIsTakenBackAndTheNextCheckClosesTheSeasonOnce) {
    world.remote->bools["offlineLeague.incrementalTiers.active"] = true;
    const auto closes = [this] {
        const auto names = world.PostedNames();
        return std::count(names.begin(), names.end(), "OfflineLeagueClosed");
    };
    for (const bool atStartUp : {false, true}) {
        SCOPED_TRACE(atStartUp ? "the close at start-up" : "the close at a check");
        // Both rounds share one world. A Gold level left by the first would make the second start
        // at 1 and end at 2.
        world.store->DeleteAll();
        world.posted.clear();
        world.debug->lines.clear();
        world.storage->saves.clear();
        SeasonBuilder builder(LeagueWorld::Today());
        // Set so that the checks after the failure can tell whether the close put this flag back.
        builder.season.isFirstUserBegginerLeague = true;
        // First place in Silver promotes into Gold, the last tier, which brings a level step into
        // the close.
        builder.Player(2, 100).Bots(2, {90, 80, 70, 60, 50, 40, 30, 20, 10});
        world.storage->stored = builder.season;
        int failures = 1;
        world.storage->onSave = [&failures](const StoredLeague&) {
            // The first save throws and brings the counter to 0; later saves pass and take it
            // below 0.
            if (failures-- > 0) throw std::runtime_error("disk full");
        };
        // On the 28th the season is already over when Initialize runs, so the failure happens
        // there. On the 27th it waits for the pass below.
        world.SetLocal(atStartUp ? 28 : 27, 10);
        auto league = world.MakeLeague();
        Initialize(*league);
        if (!atStartUp) {
            world.SetLocal(28, 10);
            RunASecond();
        }

        // Exactly 0 shows that one save has been tried and no second attempt has slipped in yet.
        ASSERT_EQ(failures, 0);
        EXPECT_FALSE(world.debug->Find("exception", "disk full").empty());
        EXPECT_TRUE(league->IsUpdateCheckRunning());
        EXPECT_TRUE(league->StoredLeague().isOpen);
        EXPECT_TRUE(league->StoredLeague().isFirstUserBegginerLeague);
        EXPECT_TRUE(league->StoredLeague().currentCached);
        EXPECT_FALSE(league->StoredLeague().closeIncrementTier.has_value());
        EXPECT_EQ(closes(), 0);
        // The level is stepped after the closed season is saved, so a failed save must leave no
        // trace of it.
        EXPECT_FALSE(world.store->HasKey("playerGoldDataKey"));

        RunASecond();
        EXPECT_EQ(closes(), 1);
        EXPECT_FALSE(league->StoredLeague().isOpen);
        EXPECT_EQ(world.Last("OfflineLeagueClosed")->Get("promoted"), Value(true));
        EXPECT_EQ(world.Last("OfflineLeagueClosed")->Get("tierIncrement"), Value(1));
        EXPECT_EQ(world.store->GetInt("playerGoldDataKey"), 1);
        ASSERT_FALSE(world.storage->saves.empty());
        EXPECT_FALSE(world.storage->saves.back().isOpen);
        // The closed season is stored together with the tier whose level it steps, so a restart
        // can see what the close had to do.
        EXPECT_EQ(world.storage->saves.back().closeIncrementTier, std::optional<std::string>("Gold"));

        // A further pass finds the season closed and must not report it again.
        RunASecond();
        EXPECT_EQ(closes(), 1);
        // Opening the next season moves the player but must not step the level a second time.
        league->CalculateBotProgression();
        EXPECT_EQ(league->PlayerParticipant()->tier, 3);
        EXPECT_EQ(world.store->GetInt("playerGoldDataKey"), 1);
    }
}

TEST_F(OfflineLeagueLifecycleTest, AwaitedPointsLetTheListenersFinishBeforeTheSave) {
    SeasonBuilder builder(LeagueWorld::Today());
    // The player is fifth with 55. Thirty points make 85, between 90 and 80, which is second
    // place.
    builder.Bots(1, {90, 80, 70, 60}).Player(1, 55).Bots(1, {50, 40, 30, 20});
    world.storage->stored = builder.season;
    auto league = world.MakeLeague();
    Initialize(*league);
    world.posted.clear();
    std::vector<std::string> awaited;
    auto owner = std::make_shared<int>(0);
    for (const char* name : {"OfflineLeaguePlayerScoreAdded", "OfflineLeaguePlayerRankUp"}) {
        NotificationManager::AddAwaitableListener(owner, name, [&awaited](NotificationPtr notification) {
            awaited.push_back(notification->name);
            // Each listener takes three frames, so the call cannot finish in the first frame.
            return Runtime::DelayFrames(3);
        });
    }
    auto add = league->AddPlayerScoreAwaitable(30);
    loop.RunFrames(1);
    EXPECT_FALSE(add.IsCompleted());
    EXPECT_TRUE(world.storage->saves.empty());
    // Enough for both waits of three frames, one after the other.
    loop.RunFrames(10);
    ASSERT_TRUE(add.IsCompletedSuccessfully());
    EXPECT_EQ(awaited, (std::vector<std::string>{"OfflineLeaguePlayerScoreAdded", "OfflineLeaguePlayerRankUp"}));
    // Ordinary observers hear the re-rank and the rank rise, not the awaited score.
    EXPECT_EQ(world.PostedNames(),
              (std::vector<std::string>{"OfflineLeagueParticipantsPreUpdate", "OfflineLeaguePlayerRankUp"}));
    EXPECT_EQ(league->GetPlayerRank(), 2);
    EXPECT_EQ(world.storage->saves.size(), 1u);
    // The listeners refer to a local list, so they are removed before it goes out of scope.
    NotificationManager::RemoveAllAwaitableListener(owner);
}

TEST_F(OfflineLeagueLifecycleTest, ALeagueDestroyedWhileItsCheckWaitsLeavesNothingBehind) {
    auto league = world.MakeLeague();
    Initialize(*league);
    league->StartLeague("me", "myAvatar");
    // Three frames are 0.3 seconds, so the league is destroyed in the middle of the wait between
    // two passes.
    loop.RunFrames(3);
    league.reset();
    // The season would be due to close now. A check that had outlived its league would touch freed
    // memory in the seconds that follow.
    world.SetLocal(28, 1);
    RunASecond();
    RunASecond();
    SUCCEED();
}

}  // namespace
}  // namespace LeagueTests

namespace LeagueTests {
namespace {

TEST(OfflineLeagueToolsTest, DebugToolsAndQuestionsBeforeLoading) {
    LeagueWorld world;
    auto league = world.MakeLeague();
    // Before loading, one tick below zero is the answer that means "unknown", and it comes with a
    // logged error.
    EXPECT_EQ(league->GetTimeRemaining(), Runtime::TimeSpan::FromTicks(-1));
    EXPECT_FALSE(
        world.debug->Find("error", "OfflineLeague asked for TimeRemaining before LoadFromStorage was called").empty());
    EXPECT_EQ(league->GetCurrentDaysActive(), 0);

    SeasonBuilder builder(LeagueWorld::Today());
    builder.Bots(1, {90, 80}).Player(1, 55).Bots(1, {50});
    league->Restore(builder.season);
    EXPECT_EQ(league->GetParticipants("Bronze"), league->GetParticipants(1));
    EXPECT_EQ(league->GetParticipants(1), league->GetCurrentTierParticipants());
    // A tier without participants has no list, and asking for it by number throws instead of
    // giving an empty one.
    EXPECT_THROW(league->GetParticipants(2), std::out_of_range);
    EXPECT_EQ(league->GetTimeRemaining(), Runtime::TimeSpan::FromHours(14));
    // From the remaining time the league works out the part that is gone: 10 of 24 hours is
    // 0.4167, rounded to two places.
    EXPECT_EQ(league->GetTimePercent(league->GetTimeRemaining()), 0.42f);
    EXPECT_EQ(league->GetNextAutomaticUpdate(), "Days from start: 1");  // no step ahead: the end

    world.Record({"OfflineLeagueClosed"});
    // Puts the league a day ahead, past its end, and closes it within the same call.
    league->AdvanceDays(1.0);
    EXPECT_FALSE(league->StoredLeague().isOpen);
    EXPECT_EQ(world.PostedNames(), std::vector<std::string>{"OfflineLeagueClosed"});

    league->ResetAll();
    EXPECT_FALSE(league->IsActive());
    EXPECT_TRUE(league->StoredLeague().participants.empty());
    // The reset is saved as well, so the old season does not come back at the next start.
    EXPECT_EQ(world.storage->saves.back().participants.size(), 0u);
    league->CheckForUpdate();  // a season without a player is left alone
    league->StartLeague("again", "avatar");
    // After a reset there is no player, so this time the name given to StartLeague is taken.
    EXPECT_EQ(league->PlayerParticipant()->name, "again");
}

// The screens ask before the player has joined (and after a debug reset): nobody, and tier 0.
TEST(OfflineLeagueToolsTest, WithoutAPlayerTheTierQuestionsAnswerNobodyAndTierZero) {
    LeagueWorld world;
    auto league = world.MakeLeague();
    const IOfflineLeague& asked = *league;
    // Asks through the const interface, as a screen would, at each stage where the league has no
    // player.
    const auto expectNoLeague = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_TRUE(asked.GetCurrentTierParticipants().empty());
        EXPECT_EQ(asked.GetCurrentLeagueTier(), OfflineLeagueTier{});
    };
    expectNoLeague("before loading");
    league->Restore(StoredLeague{});
    expectNoLeague("loaded, no player yet");
    league->StartLeague("me", "myAvatar");
    EXPECT_EQ(asked.GetCurrentLeagueTier(), (OfflineLeagueTier{"Bronze", 1, false, 0}));
    EXPECT_EQ(asked.GetCurrentTierParticipants().size(), 10u);
    league->ResetAll();
    expectNoLeague("after a reset");
}

TEST(OfflineLeagueToolsTest, APlayerInATierTheDataNoLongerHasMovesToTheNearestOne) {
    LeagueWorld world;
    auto league = world.MakeLeague();
    SeasonBuilder builder(LeagueWorld::Today());
    // The data has three tiers, so 5 lies beyond the last and is brought down to 3.
    builder.Player(5, 10).Bots(5, {20});
    league->Restore(builder.season);
    EXPECT_EQ(league->PlayerParticipant()->tier, 3);
    EXPECT_EQ(league->GetCurrentLeagueTier().name, "Gold");
    // One error, although both the player and a bot are in the missing tier.
    EXPECT_EQ(world.debug->Errors().size(), 1u);
}

}  // namespace
}  // namespace LeagueTests
