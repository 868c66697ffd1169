#include <gtest/gtest.h>

#include <chrono>
#include <memory>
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

const std::vector<std::string> LeagueNotifications{
    "OfflineLeagueStarted",      "OfflineLeagueParticipantsPreUpdate", "OfflineLeaguePlayerScoreAdded",
    "OfflineLeaguePlayerRankUp", "OfflineLeaguePlayerRankDown",        "OfflineLeaguePreClose",
    "OfflineLeagueClosed"};

class OfflineLeagueLifecycleTest : public ::testing::Test {
protected:
    OfflineLeagueLifecycleTest() {
        loop.Scenes().CreateScene("Test");
        loop.GetManualClock().SetStep(100ms);
        for (const auto& name : LeagueNotifications) world.Record({name});
    }

    void Initialize(OfflineLeague& league) {
        auto start = league.Initialize();
        loop.RunFrames(2);
        ASSERT_TRUE(start.IsCompletedSuccessfully());
    }
    // One second of frames: one pass of the check.
    void RunASecond() { loop.RunFrames(10); }

    Runtime::FrameLoop loop;
    LeagueWorld world;
};

TEST_F(OfflineLeagueLifecycleTest, ANewInstallLoadsQuietlyAndStartsTheCheck) {
    auto league = world.MakeLeague();
    Initialize(*league);
    EXPECT_FALSE(league->IsActive());
    EXPECT_TRUE(league->IsUpdateCheckRunning());
    RunASecond();
    EXPECT_TRUE(world.posted.empty());
    EXPECT_FALSE(world.debug->Find("log", "Initializing offline league named: offlineLeagueExtended").empty());
}

TEST_F(OfflineLeagueLifecycleTest, ASeasonOpenedLateInTheDayClosesAtTheFirstCheckAfterMidnight) {
    world.SetLocal(27, 23);
    auto league = world.MakeLeague();
    Initialize(*league);
    league->StartLeague("me", "myAvatar");
    EXPECT_EQ(league->StoredLeague().startTimeStamp, LeagueWorld::Today());
    RunASecond();
    EXPECT_TRUE(league->StoredLeague().isOpen);
    world.SetLocal(28, 0);
    world.clock->Advance(Runtime::TimeSpan::FromMilliseconds(300));
    world.posted.clear();
    RunASecond();
    EXPECT_FALSE(league->StoredLeague().isOpen);
    EXPECT_EQ(world.PostedNames(), (std::vector<std::string>{"OfflineLeaguePreClose", "OfflineLeagueClosed"}));
}

TEST_F(OfflineLeagueLifecycleTest, ASeasonThatEndedWhileTheGameWasClosedIsClosedAtStartUp) {
    SeasonBuilder builder(LeagueWorld::Today());
    builder.Player(1, 40).Bots(1, {90, 80, 70, 60, 50, 30, 20, 10, 0});
    world.storage->stored = builder.season;
    world.SetLocal(29, 9);
    auto league = world.MakeLeague();
    Initialize(*league);
    EXPECT_EQ(world.PostedNames(), (std::vector<std::string>{"OfflineLeaguePreClose", "OfflineLeagueClosed"}));
    EXPECT_FALSE(league->StoredLeague().isOpen);
    league->AddPlayerScore(10);
    EXPECT_TRUE(league->StoredLeague().isOpen);
    EXPECT_EQ(league->StoredLeague().startTimeStamp, LeagueWorld::Today().AddDays(2));
    EXPECT_EQ(league->GetCurrentPlayerState().score, 10);
}

TEST_F(OfflineLeagueLifecycleTest, AFailingPassIsLoggedAndTheCheckGoesOn) {
    auto league = world.MakeLeague();
    Initialize(*league);
    league->StartLeague("me", "myAvatar");
    world.storage->onSave = [](const StoredLeague&) { throw std::runtime_error("disk full"); };
    world.SetLocal(28, 0, 1);
    RunASecond();
    EXPECT_FALSE(world.debug->Find("exception", "disk full").empty());
    EXPECT_TRUE(league->IsUpdateCheckRunning());

    // The next season still closes on time.
    world.storage->onSave = nullptr;
    league->CalculateBotProgression();
    ASSERT_TRUE(league->StoredLeague().isOpen);
    world.SetLocal(29, 0, 1);
    world.posted.clear();
    RunASecond();
    EXPECT_FALSE(league->StoredLeague().isOpen);
    EXPECT_EQ(world.PostedNames().back(), "OfflineLeagueClosed");
}

TEST_F(OfflineLeagueLifecycleTest, AwaitedPointsLetTheListenersFinishBeforeTheSave) {
    SeasonBuilder builder(LeagueWorld::Today());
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
            return Runtime::DelayFrames(3);
        });
    }
    auto add = league->AddPlayerScoreAwaitable(30);
    loop.RunFrames(1);
    EXPECT_FALSE(add.IsCompleted());
    EXPECT_TRUE(world.storage->saves.empty());
    loop.RunFrames(10);
    ASSERT_TRUE(add.IsCompletedSuccessfully());
    EXPECT_EQ(awaited, (std::vector<std::string>{"OfflineLeaguePlayerScoreAdded", "OfflineLeaguePlayerRankUp"}));
    // Ordinary observers hear the re-rank and the rank rise, not the awaited score.
    EXPECT_EQ(world.PostedNames(),
              (std::vector<std::string>{"OfflineLeagueParticipantsPreUpdate", "OfflineLeaguePlayerRankUp"}));
    EXPECT_EQ(league->GetPlayerRank(), 2);
    EXPECT_EQ(world.storage->saves.size(), 1u);
    NotificationManager::RemoveAllAwaitableListener(owner);
}

TEST_F(OfflineLeagueLifecycleTest, ALeagueDestroyedWhileItsCheckWaitsLeavesNothingBehind) {
    auto league = world.MakeLeague();
    Initialize(*league);
    league->StartLeague("me", "myAvatar");
    loop.RunFrames(3);
    league.reset();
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
    EXPECT_EQ(league->GetTimeRemaining(), Runtime::TimeSpan::FromTicks(-1));
    EXPECT_FALSE(
        world.debug->Find("error", "OfflineLeague asked for TimeRemaining before LoadFromStorage was called").empty());
    EXPECT_EQ(league->GetCurrentDaysActive(), 0);

    SeasonBuilder builder(LeagueWorld::Today());
    builder.Bots(1, {90, 80}).Player(1, 55).Bots(1, {50});
    league->Restore(builder.season);
    EXPECT_EQ(league->GetParticipants("Bronze"), league->GetParticipants(1));
    EXPECT_EQ(league->GetParticipants(1), league->GetCurrentTierParticipants());
    EXPECT_THROW(league->GetParticipants(2), std::out_of_range);
    EXPECT_EQ(league->GetTimeRemaining(), Runtime::TimeSpan::FromHours(14));
    EXPECT_EQ(league->GetTimePercent(league->GetTimeRemaining()), 0.42f);
    EXPECT_EQ(league->GetNextAutomaticUpdate(), "Days from start: 1");  // no step ahead: the end

    world.Record({"OfflineLeagueClosed"});
    league->AdvanceDays(1.0);
    EXPECT_FALSE(league->StoredLeague().isOpen);
    EXPECT_EQ(world.PostedNames(), std::vector<std::string>{"OfflineLeagueClosed"});

    league->ResetAll();
    EXPECT_FALSE(league->IsActive());
    EXPECT_TRUE(league->StoredLeague().participants.empty());
    EXPECT_EQ(world.storage->saves.back().participants.size(), 0u);
    league->CheckForUpdate();  // a season without a player is left alone
    league->StartLeague("again", "avatar");
    EXPECT_EQ(league->PlayerParticipant()->name, "again");
}

TEST(OfflineLeagueToolsTest, APlayerInATierTheDataNoLongerHasMovesToTheNearestOne) {
    LeagueWorld world;
    auto league = world.MakeLeague();
    SeasonBuilder builder(LeagueWorld::Today());
    builder.Player(5, 10).Bots(5, {20});
    league->Restore(builder.season);
    EXPECT_EQ(league->PlayerParticipant()->tier, 3);
    EXPECT_EQ(league->GetCurrentLeagueTier().name, "Gold");
    EXPECT_EQ(world.debug->Errors().size(), 1u);
}

}  // namespace
}  // namespace LeagueTests
