/*
 * Checks how a run of won rounds multiplies league points, and how that run is extended, reset,
 * restored and shown in widgets. The streak lives in the statistics and its steps, multipliers and
 * switches in the remote settings, so the tests write those values directly and then ask the
 * streak object, which reads them afresh on the next call. Warnings and errors go to a recording
 * debug that the tests search by text. One test goes through the league's interface instead, to
 * show that it passes the streak's answers on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LeagueTestSupport.h"
#include "meta/league/OfflineLeagueWinStreak.h"
#include "table/IUIHelper.h"

namespace LeagueTests {
namespace {

using Level = TestSupport::RecordingDebug::Level;

// Stands in for the table's model with two fixed team results, so a test can decide a round's
// outcome without playing it.
class RoundModel final : public Spades::IUIHelper {
public:
    RoundModel(Spades::TeamData player, Spades::TeamData opponents) : _player(player), _opponents(opponents) {}
    Spades::TeamData playerTeamData() const override { return _player; }
    Spades::TeamData opponentTeamData() const override { return _opponents; }

private:
    Spades::TeamData _player, _opponents;
};

class OfflineLeagueWinStreakTest : public ::testing::Test {
protected:
    // The instance is static and would outlive the test, so it is cleared here to keep one test's
    // round out of the next.
    ~OfflineLeagueWinStreakTest() override { Spades::IUIHelper::SetInstance(nullptr); }

    void SetStreak(std::int64_t value) { world.statistics->values["offlineLeagueWinStreak"] = value; }
    std::int64_t Streak() { return world.statistics->Get("offlineLeagueWinStreak"); }
    void Activate() { world.remote->bools["offlineLeague.winStreak.active"] = true; }

    LeagueWorld world;
    // Takes its services from world, which must therefore stay declared above it, because members
    // are initialized in declaration order.
    OfflineLeagueWinStreak streak{world.statistics, world.remote, world.debug};
};

TEST_F(OfflineLeagueWinStreakTest, StepsAndMultipliersOfTheDefaults) {
    struct Case {
        std::int64_t streak;
        std::int32_t step, multiplier;
    };
    // A streak between the limits gives its own step. A streak of 0 is treated as step 1, and a
    // streak of 7 stays at the last step, 3, with its multiplier of 5.
    for (const Case& c : std::vector<Case>{{0, 1, 1}, {1, 1, 1}, {2, 2, 3}, {3, 3, 5}, {7, 3, 5}}) {
        SetStreak(c.streak);
        EXPECT_EQ(streak.TryGetCurrentStreakStep(), c.step) << c.streak;
        EXPECT_EQ(streak.GetCurrentMultiplier(), c.multiplier) << c.streak;
    }
    // Reading the step of a streak below 1 warns but repairs nothing.
    SetStreak(0);
    streak.TryGetCurrentStreakStep();
    EXPECT_EQ(Streak(), 0);
    EXPECT_FALSE(world.debug->Find(Level::Warning, "That is lower than the min streak step. Returning: 1").empty());
    // The form used for adding points repairs the statistic.
    EXPECT_EQ(streak.TryGetCurrentStreakStepInternal(), 1);
    // Unlike the reading form above, which left the statistic at 0, this form has written the
    // lowest step back.
    EXPECT_EQ(Streak(), 1);
    EXPECT_FALSE(world.debug->Find(Level::Warning, "Setting the stat to: 1").empty());
    EXPECT_TRUE(world.debug->Errors().empty());
}

TEST_F(OfflineLeagueWinStreakTest, MultipliesAddedPointsOnlyWhenActiveAndReady) {
    SetStreak(2);
    EXPECT_EQ(streak.ApplyMultiplier(10), 10);  // switched off
    // The used multiplier stays 0 until points have really been multiplied, so the switched-off
    // call leaves no trace.
    EXPECT_EQ(streak.GetUsedMultiplier(), 0);
    Activate();
    // A streak of 2 is step 2 with multiplier 3, so 10 points become 30.
    EXPECT_EQ(streak.ApplyMultiplier(10), 30);
    EXPECT_EQ(streak.GetUsedMultiplier(), 3);
    SetStreak(7);
    EXPECT_EQ(streak.ApplyMultiplier(10), 50);
    EXPECT_FALSE(world.debug
                     ->Find(Level::Log,
                            "multiplied player's score: 10 by: 5 resulting in: 50\ncurrent "
                            "multiplier step: 3 win streak: 7")
                     .empty());
    SetStreak(0);  // never touched: not ready
    EXPECT_EQ(streak.ApplyMultiplier(10), 10);
    // The call with a streak of 0 returned the points unchanged without recording a multiplier, so
    // the 5 from the call before it is still there.
    EXPECT_EQ(streak.GetUsedMultiplier(), 5);
}

TEST_F(OfflineLeagueWinStreakTest, MismatchedArraysCountThePointsOnceAndSayWhy) {
    Activate();
    world.remote->strings["offlineLeague.winStreakSteps"] = "[1, 2, 3]";
    world.remote->strings["offlineLeague.winStreakMultiplier"] = "[1, 3]";
    SetStreak(2);
    // Three steps cannot be paired with two multipliers, so there is no map at all rather than a
    // shortened one.
    EXPECT_FALSE(streak.GetWinStreakMap().has_value());
    EXPECT_FALSE(
        world.debug->Find(Level::Error, "steps collection: 3 is not the same length as the multipliers collection: 2!")
            .empty());
    EXPECT_EQ(streak.GetCurrentMultiplier(), 1);
    // The round's points still count, once.
    EXPECT_EQ(streak.ApplyMultiplier(10), 10);
    // The fallback counts as a used multiplier of 1, unlike the switched-off or not-ready calls,
    // which record nothing.
    EXPECT_EQ(streak.GetUsedMultiplier(), 1);
    EXPECT_FALSE(world.debug
                     ->Find(Level::Error,
                            "returning 1 as a fallback. Investigate!. Trying to fetch an invalid "
                            "key from: null.")
                     .empty());

    // A text that is not an array is a configuration error too, never a failure of the caller.
    world.remote->strings["offlineLeague.winStreakMultiplier"] = "[1, 3, x]";
    EXPECT_EQ(streak.GetCurrentMultiplier(), 1);
    EXPECT_FALSE(world.debug->Find(Level::Error, "offlineLeague.winStreakMultiplier is not an integer array").empty());

    // A repeated step keeps its place and takes the later multiplier.
    world.remote->strings["offlineLeague.winStreakSteps"] = "[1, 2, 2]";
    world.remote->strings["offlineLeague.winStreakMultiplier"] = "[1, 3, 4]";
    // Steps 1, 2, 2 with multipliers 1, 3, 4 give two entries: the second 2 replaces 3 by 4. The
    // streak is still 2 from above, so the multiplier becomes 4.
    EXPECT_EQ(streak.GetWinStreakMap(), (OfflineLeagueWinStreak::StreakMap{{1, 1}, {2, 4}}));
    EXPECT_EQ(streak.GetCurrentMultiplier(), 4);
}

TEST_F(OfflineLeagueWinStreakTest, ResetThenRestoreGivesTheStreakBackAndTheReplayOfferShowsIt) {
    SetStreak(4);
    streak.ResetWinStreak();
    EXPECT_EQ(Streak(), 1);
    // The reset keeps the old streak in a second statistic, from which the restore and the replay
    // offer take it.
    EXPECT_EQ(world.statistics->Get("previousOfflineLeagueWinStreak"), 4);
    EXPECT_EQ(streak.GetUsedMultiplier(), 1);
    // The offer is worked out from the kept streak of 4, which lies past the last step and so
    // gives 5, while the current streak of 1 gives 1.
    EXPECT_EQ(streak.GetMultiplierPreReplayOffer(), 5);
    EXPECT_EQ(streak.GetCurrentMultiplier(), 1);
    streak.RestoreWinStreak();
    EXPECT_EQ(Streak(), 4);
    // The restore exchanges the two statistics, so the 1 that the reset had set is now the
    // previous streak.
    EXPECT_EQ(world.statistics->Get("previousOfflineLeagueWinStreak"), 1);
    EXPECT_FALSE(world.debug->Find(Level::Log, "reset win streak from: 4 to: 1").empty());
    EXPECT_FALSE(world.debug->Find(Level::Log, "restoring win streak from: 1 to: 4").empty());
}

// The streak popups and the replay offer hold the league by its interface: its answers are the streak's.
TEST_F(OfflineLeagueWinStreakTest, TheLeaguesInterfaceAnswersWithItsStreakAndAGameWithoutOneWithNeutralValues) {
    const auto made = world.MakeLeague();
    IOfflineLeague& league = *made;
    // The league shares the world's statistics and remote settings, so a streak set here is the
    // one it sees.
    SetStreak(3);
    world.remote->bools["offlineLeague.winStreakStepHighlight"] = true;
    world.remote->bools["offlineLeague.winStreak.resetOnNewLeague"] = true;
    EXPECT_EQ(league.GetWinStreakMap(), (OfflineLeagueWinStreak::StreakMap{{1, 1}, {2, 3}, {3, 5}}));
    EXPECT_TRUE(league.IsStepHighlightEnabled());
    EXPECT_TRUE(league.IsResetStreakOnNewLeague());
    EXPECT_EQ(league.GetBaseRoundOverPoints(), 10);
    league.ResetWinStreak();
    EXPECT_EQ(Streak(), 1);
    EXPECT_EQ(league.GetMultiplierPreReplayOffer(), 5);
    league.RestoreWinStreak();
    EXPECT_EQ(Streak(), 3);
    world.remote->strings["offlineLeague.winStreakSteps"] = "[1, 2]";
    // Two steps no longer match the three default multipliers. The interface returns a plain map,
    // so the streak's missing map arrives as an empty one.
    EXPECT_TRUE(league.GetWinStreakMap().empty());

    NoOfflineLeague none;
    const IOfflineLeague& noLeague = none;
    EXPECT_EQ(noLeague.GetMultiplierPreReplayOffer(), 1);
    EXPECT_EQ(noLeague.GetBaseRoundOverPoints(), 10);
    EXPECT_EQ(noLeague.GetTimeRemaining(), Runtime::TimeSpan{});
    EXPECT_TRUE(noLeague.GetWinStreakMap().empty());
}

TEST_F(OfflineLeagueWinStreakTest, ARoundExtendsTheStreakOnlyWhenTheBidIsMetAndNotOutscored) {
    struct Case {
        Spades::TeamData player, opponents;
        std::int64_t after;
    };
    // In each team the first number is the bid, the second the tricks taken and the third the
    // points. A level score of 40 to 40 still extends the streak, since the player was not
    // outscored.
    for (const Case& c : std::vector<Case>{
             {{4, 5, 50}, {5, 3, 60}, 3},   // bid made, outscored
             {{4, 3, -40}, {5, 5, 50}, 3},  // bid missed
             {{4, 4, 40}, {5, 5, 40}, 4},   // bid made, level
             {{4, 6, 42}, {5, 5, 50}, 4},   // outscored again: no change
         }) {
        Spades::IUIHelper::SetInstance(std::make_shared<RoundModel>(c.player, c.opponents));
        // The cases depend on their order. The third starts from the 3 left by the second and
        // raises it to 4, and the fourth starts from that 4 and must leave it alone.
        if (c.after == 3) SetStreak(3);
        streak.TryIncrementWinStreak();
        EXPECT_EQ(Streak(), c.after);
    }
    world.Record({"OfflineLeagueWinStreakUpdated"});
    streak.SendWinStreakUpdatedNotification();
    ASSERT_EQ(world.PostedNames(), std::vector<std::string>{"OfflineLeagueWinStreakUpdated"});
    EXPECT_EQ(world.posted[0].second, nullptr);
}

TEST_F(OfflineLeagueWinStreakTest, WidgetPlacementsIgnoreCaseAndSpacesAndOffWins) {
    Participant veteran;
    // Tier 2 keeps the rule for new players out of this test, so only the placement list and the
    // missing participant decide.
    veteran.tier = 2;
    Activate();
    world.remote->strings["offlineLeague.winStreak.widgetPlacements"] = "[\"Round Over\", \"BidScreen\"]";
    EXPECT_TRUE(streak.IsStreakWidgetActive("roundover", &veteran));
    EXPECT_TRUE(streak.IsStreakWidgetActive("bidscreen", &veteran));
    EXPECT_FALSE(streak.IsStreakWidgetActive("gameover", &veteran));
    EXPECT_FALSE(streak.IsStreakWidgetActive("roundover", nullptr));  // no league yet
    // An "off" entry in any letter case overrides the whole list, including the placements named
    // beside it.
    world.remote->strings["offlineLeague.winStreak.widgetPlacements"] = "[\"Round Over\", \"BidScreen\", \"oFF\"]";
    for (const char* placement : {"actionbarbutton", "bidscreen", "gameover", "ladderleaderboard", "roundover"})
        EXPECT_FALSE(streak.IsStreakWidgetActive(placement, &veteran)) << placement;
    // Not a list at all: the widgets stay away.
    world.remote->strings["offlineLeague.winStreak.widgetPlacements"] = "roundover";
    EXPECT_FALSE(streak.WidgetPlacementStringCheck("roundover"));
}

TEST_F(OfflineLeagueWinStreakTest, ANewPlayerSeesTheWidgetsOnlyOnceTheStreakIsAboveTheFirstStep) {
    Participant newcomer;  // tier 1, no points
    Activate();
    SetStreak(1);
    // All signs of a new player hold at once here: first tier, no points, no won rounds and a
    // streak still on the first step.
    EXPECT_FALSE(streak.ShouldShowWidgets(&newcomer));
    SetStreak(2);
    EXPECT_TRUE(streak.ShouldShowWidgets(&newcomer));
    // One round's points (10 by default) still count as new; more do not.
    SetStreak(1);
    newcomer.score = 10;
    EXPECT_FALSE(streak.ShouldShowWidgets(&newcomer));
    newcomer.score = 11;
    EXPECT_TRUE(streak.ShouldShowWidgets(&newcomer));
    // The points go back to 0 and the streak is still 1, so the won round alone must make the
    // widgets appear.
    newcomer.score = 0;
    world.statistics->values["lifetimeLeaguesRoundWinCount"] = 1;
    EXPECT_TRUE(streak.ShouldShowWidgets(&newcomer));
    EXPECT_EQ(streak.GetBaseRoundOverPoints(), 10);
}

}  // namespace
}  // namespace LeagueTests
