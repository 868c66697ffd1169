/*
 * Checks how a league orders its participants and what follows when points or bot progress change
 * that order. Added points are multiplied by the win streak and put into the player's score, then
 * the participants are sorted, and the notifications, statistics, daily rank change and save
 * follow from the result. The tests restore a prepared season, act on it and compare the recorded
 * notifications with the league's state. The fake clock and remote values in the shared world
 * decide whether a season is still running and which multiplier applies.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "LeagueTestSupport.h"

namespace LeagueTests {
namespace {

using Level = TestSupport::RecordingDebug::Level;

class OfflineLeagueRankingTest : public ::testing::Test {
protected:
    OfflineLeagueRankingTest() {
        // Names the notifications whose order and content the tests read back.
        world.Record({"OfflineLeaguePlayerScoreAdded", "OfflineLeagueParticipantsPreUpdate",
                      "OfflineLeaguePlayerRankUp", "OfflineLeaguePlayerRankDown", "OfflineLeagueStarted"});
    }

    // Tier 1: bots at 90, 80, 70, 60, then the player at 55 (fifth), then bots below.
    std::unique_ptr<OfflineLeague> Running(std::int64_t playerScore = 55) {
        // The player is appended last here; restoring the season is what sorts the participants
        // and puts the player fifth.
        auto league = world.MakeLeague();
        SeasonBuilder builder(LeagueWorld::Today());
        builder.Bots(1, {90, 80, 70, 60, 50, 40, 30, 20, 10}).Player(1, playerScore);
        // The reference for today's rank change equals the starting place, so the change begins at
        // 0.
        builder.season.previousPlayerRank = 5;
        league->Restore(builder.season);
        // Drops whatever the restore posted, so that the tests see the effects of their own action
        // alone.
        world.posted.clear();
        return league;
    }

    LeagueWorld world;
};

// A negative result means the first participant is placed higher. The names are chosen to work
// against the earlier rules: "zed" would sort behind "Bob" but is the player, and "Aaron" would
// sort first but has 29 points against 30. Comparing a participant with itself gives 0, as sorting
// needs.
TEST_F(OfflineLeagueRankingTest, ScoreFirstThenThePlayerThenBotsByOrdinalName) {
    Participant bob, alice, player, low;
    bob.name = "Bob";
    alice.name = "alice";
    bob.score = alice.score = player.score = 30;
    player.isPlayer = true;
    player.name = "zed";
    low.name = "Aaron";
    low.score = 29;
    EXPECT_LT(OfflineLeague::CompareParticipants(bob, alice), 0);  // 'B' < 'a'
    EXPECT_GT(OfflineLeague::CompareParticipants(alice, bob), 0);
    EXPECT_LT(OfflineLeague::CompareParticipants(player, bob), 0);
    EXPECT_GT(OfflineLeague::CompareParticipants(bob, player), 0);
    EXPECT_LT(OfflineLeague::CompareParticipants(bob, low), 0);
    EXPECT_EQ(OfflineLeague::CompareParticipants(bob, bob), 0);
}

TEST_F(OfflineLeagueRankingTest, PointsThatLiftThePlayerPostTheScoreThenTheRankRise) {
    auto league = Running();
    ASSERT_EQ(league->GetPlayerRank(), 5);
    // A copy taken before the points; its rank of 5 is checked again at the end to show that the
    // sort does not reach into lists already handed out.
    const auto before = league->GetCurrentTierParticipants();
    league->AddPlayerScore(30);  // 85: second
    EXPECT_EQ(world.PostedNames(),
              (std::vector<std::string>{"OfflineLeaguePlayerScoreAdded", "OfflineLeagueParticipantsPreUpdate",
                                        "OfflineLeaguePlayerRankUp"}));
    const auto& added = world.Last("OfflineLeaguePlayerScoreAdded");
    // "newScore" is the total, 55 + 30 = 85, while "score" is the amount added.
    EXPECT_EQ(added->Get("newScore"), Value(std::int64_t{85}));
    EXPECT_EQ(added->Get("score"), Value(std::int64_t{30}));
    // The participants as they stood before the sort, with the new score already in.
    const auto& pre = world.Last("OfflineLeagueParticipantsPreUpdate")->Get("participants");
    const auto* listed = pre.RecordIf<std::vector<OfflineLeagueParticipant>>();
    ASSERT_NE(listed, nullptr);
    ASSERT_EQ(listed->size(), 10u);
    EXPECT_EQ((*listed)[4].name, "me");
    EXPECT_EQ((*listed)[4].score, 85);
    EXPECT_EQ((*listed)[4].rank, 5);
    const auto& up = world.Last("OfflineLeaguePlayerRankUp");
    EXPECT_EQ(up->Get("originalRank"), Value(5));
    EXPECT_EQ(up->Get("newRank"), Value(2));
    // The delta is a positive distance, 5 - 2 = 3, for a rise as well as for a fall;
    // "progressType" carries the direction.
    EXPECT_EQ(up->Get("rankDelta"), Value(3));
    EXPECT_EQ(up->Get("progressType").ToString(), "promotion");
    EXPECT_EQ(up->Get("tierName").ToString(), "Bronze");
    EXPECT_EQ(up->Get("tierIncrement"), Value(0));
    EXPECT_EQ(*up->Get("offlineParticipant").RecordIf<OfflineLeagueParticipant>(),
              (OfflineLeagueParticipant{"me", 2, 85, "myAvatar", true}));
    EXPECT_EQ(league->GetPlayerRank(), 2);
    EXPECT_EQ(world.statistics->Get("LeaguePointsThisGame"), 30);
    EXPECT_EQ(world.storage->saves.size(), 1u);
    EXPECT_EQ(before[4].rank, 5);
    // Within a day of the reference the day's change is counted from it.
    EXPECT_EQ(league->GetRankChangeForToday(), -3);
}

TEST_F(OfflineLeagueRankingTest, ZeroPointsPostTheScoreButNoRankEvent) {
    auto league = Running();
    league->AddPlayerScore(0);
    EXPECT_EQ(world.PostedNames(),
              (std::vector<std::string>{"OfflineLeaguePlayerScoreAdded", "OfflineLeagueParticipantsPreUpdate"}));
    EXPECT_EQ(world.Last("OfflineLeaguePlayerScoreAdded")->Get("score"), Value(std::int64_t{0}));
    // The time is still midnight although the clock stands at ten, so points within the day do not
    // move the reference.
    EXPECT_EQ(league->StoredLeague().lastPlayerRankChange, LeagueWorld::Today());
}

// The player and one bot both have 60 points. Even zero points run the sort, which puts the player
// ahead of that bot and behind 90, 80 and 70.
TEST_F(OfflineLeagueRankingTest, TiesPutThePlayerAboveTheBotsOnceRankedWithNotifications) {
    auto league = Running(60);
    league->AddPlayerScore(0);
    EXPECT_EQ(league->GetPlayerRank(), 4);
}

TEST_F(OfflineLeagueRankingTest, TheDaysReferenceMovesOnlyMoreThanADayLater) {
    auto league = Running();
    // The clock starts at ten, so 13 more hours make 23 since midnight, still within the day of
    // the reference.
    world.clock->Advance(Runtime::TimeSpan::FromHours(23 - 10));  // 23 hours after midnight
    league->AddPlayerScore(10);                                   // 65: fourth
    EXPECT_EQ(league->StoredLeague().previousPlayerRank, 5);
    EXPECT_EQ(league->GetRankChangeForToday(), -1);
    world.clock->Advance(Runtime::TimeSpan::FromHours(2));  // 25 hours
    // Lengthen the season so that it is still running.
    world.league.duration = 3.0f;
    auto longer = Running();
    world.clock->Advance(Runtime::TimeSpan::FromHours(0));
    longer->AddPlayerScore(10);
    // 65 points give fourth place, and the reference takes that new rank, so today's change reads
    // 4 - 4 = 0.
    EXPECT_EQ(longer->StoredLeague().previousPlayerRank, 4);
    EXPECT_EQ(longer->StoredLeague().lastPlayerRankChange, world.clock->Now());
    EXPECT_EQ(longer->GetRankChangeForToday(), 0);
}

// A streak of 2 gives the multiplier 3, so 10 points count as 30 and 55 becomes 85.
TEST_F(OfflineLeagueRankingTest, TheWinStreakMultipliesThePointsAndAMissingStepCountsThemOnce) {
    world.remote->bools["offlineLeague.winStreak.active"] = true;
    world.statistics->values["offlineLeagueWinStreak"] = 2;
    auto league = Running();
    league->AddPlayerScore(10);
    EXPECT_EQ(league->GetCurrentPlayerState().score, 85);
    EXPECT_EQ(world.Last("OfflineLeaguePlayerScoreAdded")->Get("score"), Value(std::int64_t{30}));
    EXPECT_EQ(league->WinStreak().GetUsedMultiplier(), 3);
    EXPECT_EQ(league->GetCurrentMultiplier(), 3);

    // The shorter list has no entry for a streak of 2. The points then count once, 85 + 10 = 95,
    // the error is logged, and the league is saved all the same.
    world.remote->strings["offlineLeague.winStreakMultiplier"] = "[1, 3]";
    league->AddPlayerScore(10);
    EXPECT_EQ(league->GetCurrentPlayerState().score, 95);
    EXPECT_EQ(world.storage->saves.size(), 2u);
    EXPECT_FALSE(world.debug->Errors().empty());
}

TEST_F(OfflineLeagueRankingTest, PointsForAClosedSeasonOpenTheNextOneFirst) {
    auto league = Running();
    world.clock->Advance(Runtime::TimeSpan::FromDays(1));  // 28 December, 10:00
    // Closing is a separate step; at this point the season is over and closed, and the next one
    // has not begun.
    league->EvaluateClosing();
    ASSERT_FALSE(league->StoredLeague().isOpen);
    world.posted.clear();
    league->AddPlayerScore(10);
    EXPECT_TRUE(league->StoredLeague().isOpen);
    // The new season starts at midnight of the current day, not at the ten o'clock when the points
    // arrive. Its score is 10 and not 65, because the old points stay behind.
    EXPECT_EQ(league->StoredLeague().startTimeStamp, LeagueWorld::Today().AddDays(1));
    EXPECT_EQ(league->GetCurrentPlayerState().score, 10);
    const auto names = world.PostedNames();
    const auto started = std::find(names.begin(), names.end(), "OfflineLeagueStarted");
    // If the start were not posted, the search would return the end of the list and the comparison
    // would fail, so this checks presence as well as order.
    EXPECT_LT(started - names.begin(),
              std::find(names.begin(), names.end(), "OfflineLeaguePlayerScoreAdded") - names.begin());
}

TEST_F(OfflineLeagueRankingTest, PointsBeforeAnyLeagueAreACallersError) {
    auto league = world.MakeLeague();
    league->Restore(StoredLeague{});
    EXPECT_FALSE(league->IsActive());
    // The exception comes before anything is stored, as the empty save list confirms.
    EXPECT_THROW(league->AddPlayerScore(10), std::logic_error);
    EXPECT_TRUE(world.storage->saves.empty());
}

TEST_F(OfflineLeagueRankingTest, ABotProgressionThatPassesThePlayerPostsARankFall) {
    // The whole share is due at time 0, so a bot of this type reaches its full level at the first
    // progression.
    world.gameData->Add(ScoreType("instant", {{0.0f, 1.0f, ""}}));
    auto league = world.MakeLeague();
    SeasonBuilder builder(LeagueWorld::Today());
    builder.Bots(1, {90, 80}).Player(1, 45).Bots(1, {40, 30, 20, 10, 5, 4, 3});
    // Two hard bots behind the player that have not started yet.
    builder.season.participants[3]->accumulationType = "instant";
    builder.season.participants[3]->difficulty = Difficulty::hard;
    builder.season.participants[4]->accumulationType = "instant";
    builder.season.participants[4]->difficulty = Difficulty::hard;
    builder.season.participants[3]->score = 0;
    builder.season.participants[4]->score = 0;
    // Cleared before the restore, because here the restore itself is the action under test.
    world.posted.clear();
    league->Restore(builder.season);  // start-up moves the bots on
    const auto& down = world.Last("OfflineLeaguePlayerRankDown");
    EXPECT_EQ(down->Get("originalRank"), Value(3));
    EXPECT_EQ(down->Get("newRank"), Value(5));
    EXPECT_EQ(down->Get("rankDelta"), Value(2));
    EXPECT_EQ(down->Get("progressType").ToString(), "demotion");
}

}  // namespace
}  // namespace LeagueTests
