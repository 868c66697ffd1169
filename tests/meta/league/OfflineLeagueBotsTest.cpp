/*
 * Checks how an offline league makes, scores and trims its bots, with clock, data and storage
 * supplied by a LeagueWorld. The fixture files the score types and the weighted row that picks
 * among them. Most tests change the world first and then call Started(), because opening a season
 * creates the bots and moves them at once. Later movement comes from setting the clock and calling
 * CalculateBotProgression. Tests that need known scores restore a season from a SeasonBuilder
 * instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "LeagueTestSupport.h"

namespace LeagueTests {
namespace {

using Level = TestSupport::RecordingDebug::Level;

// GoogleTest builds a new fixture for each test, so a test may rewrite tiers, caps and remote
// values in the world without putting them back.
class OfflineLeagueBotsTest : public ::testing::Test {
protected:
    OfflineLeagueBotsTest() {
        world.league.scoreTypeWeightedName = "scoreTypes";
        world.gameData->Add(ScoreType("instant", {{0.0f, 1.0f, ""}}));
        // The first number of a step is the part of the season at which it falls: 0.5 is 12:00 and
        // 0.9 is 21:36 in a season of one day.
        world.gameData->Add(ScoreType("halfway", {{0.5f, 0.5f, "easeInQuad"}, {0.9f, 0.5f, ""}}));
        UseScoreTypes({{"instant", 1}});
    }

    void UseScoreTypes(const std::vector<std::pair<std::string, float>>& weights) {
        auto row = WeightedContentData::FromRawWeights(weights);
        row.name = "scoreTypes";
        // Filing a row under a name already in use makes the later row count, which lets a test
        // switch score types after the constructor has run.
        world.gameData->Add(row);
    }

    // A new league with the player's first season open (10:00 local, 42% of a one-day season gone).
    std::unique_ptr<OfflineLeague> Started() {
        auto league = world.MakeLeague();
        league->Restore(StoredLeague{});
        league->StartLeague("me", "myAvatar");
        return league;
    }

    // The pointers belong to the league, so they must not outlive it. Fetch them again after a
    // progression, which may reorder the tier.
    static std::vector<const Participant*> Bots(const OfflineLeague& league, std::int32_t tier) {
        std::vector<const Participant*> bots;
        for (const auto& [number, list] : league.ParticipantsByTier())
            if (number == tier)
                for (const auto& p : list)
                    if (!p->isPlayer) bots.push_back(p.get());
        return bots;
    }

    LeagueWorld world;
};

TEST_F(OfflineLeagueBotsTest, TheFirstSeasonOpensAtMidnightWithAFullTierOfBots) {
    world.Record({"OfflineLeagueStarted"});
    auto league = Started();
    ASSERT_TRUE(league->IsActive());
    const auto& season = league->StoredLeague();
    EXPECT_TRUE(season.isOpen);
    EXPECT_EQ(season.startTimeStamp, LeagueWorld::Today());
    EXPECT_EQ(season.startTimeStamp.Kind(), Runtime::DateTimeKind::Local);
    EXPECT_EQ(season.participants.size(), 10u);
    ASSERT_EQ(league->ParticipantsByTier().size(), 1u);
    EXPECT_EQ(league->ParticipantsByTier()[0].second.size(), 10u);
    // Ten places less the one the player takes.
    EXPECT_EQ(world.bots->made, 9);
    EXPECT_EQ(league->GetCurrentDaysActive(), 1);
    EXPECT_EQ(league->GetRankChangeForToday(), 0);
    // Making the bots, moving them and opening the season end in a single save.
    EXPECT_EQ(world.storage->saves.size(), 1u);
    // The next update is the first step ahead of 42%: "halfway" at 50%.
    EXPECT_EQ(league->NextTimeInterval(), LeagueWorld::Today().AddDays(0.5));
    const auto& started = world.Last("OfflineLeagueStarted");
    EXPECT_EQ(started->Get("tierName").ToString(), "Bronze");
    EXPECT_EQ(started->Get("tierIncrement"), Value(0));
    EXPECT_EQ(started->Get("offlineParticipant").RecordIf<OfflineLeagueParticipant>()->rank, league->GetPlayerRank());
}

// Easy 10..20, mid 50..60, hard 90..110 with base 1; "instant" reaches the band's floor at once and
// then a random part of the way up, and a bot at its floor never moves again in the season.
TEST_F(OfflineLeagueBotsTest, InstantBotsReachTheirFloorAtOnceAndThenStop) {
    auto league = Started();
    for (const Participant* bot : Bots(*league, 1)) {
        // Tier numbers start at 1 and the data rows at 0, so tier 1 is tiers[0].
        const auto& tier = world.league.tiers[0];
        const std::int64_t floor = bot->difficulty == Difficulty::easy  ? tier.easyScoreMin
                                   : bot->difficulty == Difficulty::mid ? tier.midScoreMin
                                                                        : tier.hardScoreMin;
        const std::int64_t ceiling = bot->difficulty == Difficulty::easy  ? tier.easyScoreMax
                                     : bot->difficulty == Difficulty::mid ? tier.midScoreMax
                                                                          : tier.hardScoreMax;
        EXPECT_GE(bot->score, floor) << bot->name;
        EXPECT_LE(bot->score, ceiling) << bot->name;
        EXPECT_EQ(bot->accumulationType, "instant");
    }
    std::vector<std::int64_t> before;
    for (const Participant* bot : Bots(*league, 1)) before.push_back(bot->score);
    // 18:00 is 75% of the season and still before the two-hour freeze that begins at 22:00, so the
    // bots stand still because their only step is done.
    world.SetLocal(27, 18);
    league->CalculateBotProgression();
    std::vector<std::int64_t> after;
    for (const Participant* bot : Bots(*league, 1)) after.push_back(bot->score);
    // Sorted, so that the comparison is about the scores and not about the order of bots within
    // the tier.
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
}

TEST_F(OfflineLeagueBotsTest, BaseValueRoundsTheFloorToEvenMultiples) {
    world.league.tiers[0].easyScoreMin = 25;
    world.league.tiers[0].easyScoreMax = 25;
    // With this base 25 would be 3.57 bases, rounded to 4, giving 28. A score of 20 therefore
    // shows that the override of 10 was used.
    world.league.tiers[0].baseValue = 7;
    world.league.tiers[0].baseValueOverride = "bronzeBase";
    world.valueFetcher->ints["bronzeBase"] = 10;  // the row's remote override wins
    // All nine bots become easy, so the easy band set above is the only one that matters.
    world.remote->strings["offlineLeague.botDifficultyDistribution"] = "[9, 0, 0]";
    auto league = Started();
    // 25 with base 10 is 2.5 bases: 20. The upper point is 20 as well, so the bot stops there, below
    // its floor, and the next progression does the same again.
    for (const Participant* bot : Bots(*league, 1)) EXPECT_EQ(bot->score, 20) << bot->name;
    // 20:00 is chosen to stay ahead of the freeze at 22:00; otherwise unchanged scores would prove
    // nothing about rounding.
    world.SetLocal(27, 20);
    league->CalculateBotProgression();
    for (const Participant* bot : Bots(*league, 1)) EXPECT_EQ(bot->score, 20) << bot->name;
}

TEST_F(OfflineLeagueBotsTest, DifficultiesOfThePlayersTierComeFromTheDistributionInOrder) {
    // Two easy and three mid bots are asked for, which covers five of the nine.
    world.remote->strings["offlineLeague.botDifficultyDistribution"] = "[2, 3]";
    auto league = Started();
    std::vector<Difficulty> made;
    // The stored list is read because the check depends on the order in which the bots were made.
    for (const auto& p : league->StoredLeague().participants)
        if (!p->isPlayer) made.push_back(p->difficulty);
    ASSERT_EQ(made.size(), 9u);
    EXPECT_EQ(std::vector<Difficulty>(made.begin(), made.begin() + 5),
              (std::vector<Difficulty>{Difficulty::easy, Difficulty::easy, Difficulty::mid, Difficulty::mid,
                                       Difficulty::mid}));
    // The other four reach the missing third entry: each is warned about and drawn at random.
    EXPECT_EQ(
        world.debug->Find(Level::Warning, "3 difficulty parameters expected for the league but only 2 provided").size(),
        4u);
}

TEST_F(OfflineLeagueBotsTest, ATierSizeBelowOneStillHoldsThePlayer) {
    // Must be set before Started(), as the tier is filled when the season opens.
    world.league.size = 0;
    auto league = Started();
    ASSERT_EQ(league->ParticipantsByTier().size(), 1u);
    EXPECT_EQ(league->ParticipantsByTier()[0].second.size(), 1u);
    EXPECT_EQ(league->GetPlayerRank(), 1);
    EXPECT_TRUE(world.debug->Errors().empty());
}

TEST_F(OfflineLeagueBotsTest, ASmallerSizeTrimsBotsFromTheEndAndKeepsTheStoredListInStep) {
    auto league = world.MakeLeague();
    SeasonBuilder builder(LeagueWorld::Today());
    // Twelve participants, with the player fourth by score, so cutting to five removes seven bots
    // and leaves the player in.
    builder.Bots(1, {90, 80, 70, 60}).Player(1, 65).Bots(1, {50, 40, 30, 20, 10, 5, 4});
    builder.season.currentSize = 5;
    // A season that is already closed lets StartNewInternal be called directly, without a close
    // coming first.
    builder.season.isOpen = false;
    league->Restore(builder.season);
    league->StartNewInternal(false);
    ASSERT_EQ(league->ParticipantsByTier()[0].second.size(), 5u);
    EXPECT_EQ(league->StoredLeague().participants.size(), 5u);
    // The search compares pointers: both lists have to share the same participant objects, not
    // equal copies.
    for (const auto& p : league->ParticipantsByTier()[0].second)
        EXPECT_NE(std::find(league->StoredLeague().participants.begin(), league->StoredLeague().participants.end(), p),
                  league->StoredLeague().participants.end());
}

TEST_F(OfflineLeagueBotsTest, UnknownScoreTypesAndZeroCapsAreHandled) {
    world.league.cap = {};  // no cap row: every band is 0
    auto league = Started();
    for (const Participant* bot : Bots(*league, 1)) EXPECT_EQ(bot->score, 0) << bot->name;

    UseScoreTypes({{"vanished", 1}});
    // Far above the highest band, which ends at 110, so the cap no longer holds the scores down.
    world.league.cap.easyScoreMin = world.league.cap.easyScoreMax = 1000;
    world.league.cap.midScoreMin = world.league.cap.midScoreMax = 1000;
    world.league.cap.hardScoreMin = world.league.cap.hardScoreMax = 1000;
    // The first league's bots already have their score type; a new league has to draw from the
    // changed row.
    auto second = world.MakeLeague();
    second->Restore(StoredLeague{});
    second->StartLeague("me", "myAvatar");
    EXPECT_FALSE(world.debug
                     ->Find(Level::Error,
                            "an Offline Participant had an accumulationType reference that didn't have "
                            "ScoreType data: vanished")
                     .empty());
    // Pushed straight into the band.
    for (const Participant* bot : Bots(*second, 1)) EXPECT_GE(bot->score, 10) << bot->name;
}

TEST_F(OfflineLeagueBotsTest, BotsStandStillInTheLastTwoHoursExceptWhenASeasonOpens) {
    UseScoreTypes({{"halfway", 1}});
    // 22:30 is 93.75% of the day: inside the freeze, and past both steps of "halfway".
    world.SetLocal(27, 22, 30);
    auto league = Started();  // opening moves bots even now
    std::vector<std::int64_t> opened;
    for (const Participant* bot : Bots(*league, 1)) opened.push_back(bot->score);
    EXPECT_TRUE(std::any_of(opened.begin(), opened.end(), [](std::int64_t s) { return s > 0; }));
    // Bots that are still short of their floor would move on, but the last two hours freeze them.
    std::vector<std::int64_t> later;
    // The clock has not moved since the opening, so the one difference from the first call is that
    // the season is now open.
    league->CalculateBotProgression();
    for (const Participant* bot : Bots(*league, 1)) later.push_back(bot->score);
    EXPECT_EQ(opened, later);
}

TEST_F(OfflineLeagueBotsTest, ForecastsRankAtEachLaterCheckpointWithoutTouchingTheSeason) {
    world.gameData->Add(
        ScoreType("checkpoints", {{0.25f, 0.0f, ""}, {0.5f, 0.0f, ""}, {0.5f, 0.0f, ""}, {1.0f, 0.0f, ""}}));
    auto league = world.MakeLeague();
    SeasonBuilder builder(LeagueWorld::Today());
    builder.Bots(1, {90, 80, 70, 60}).Player(1, 65).Bots(1, {50, 40, 30, 20, 10});
    league->Restore(builder.season);
    // 07:12 local: 30% of the season gone.
    world.SetLocal(27, 7, 12);
    const auto forecast = league->GetPredictedPlayerRankAtCheckpoints();
    // Every row's steps in filing order, repeats included.
    EXPECT_EQ(league->GetBotIntervalPercents(), (std::vector<float>{0.0f, 0.5f, 0.9f, 0.25f, 0.5f, 0.5f, 1.0f}));
    // Those behind 30% and the end itself are left out; "still" bots never move, so the player stays fourth.
    std::vector<Runtime::DateTime> times;
    for (const auto& [time, rank] : forecast) {
        times.push_back(time);
        EXPECT_EQ(rank, 4);
    }
    // The times keep the filing order rather than being sorted. 0.9 is written as a float because
    // the step is stored as one, and widening it gives a slightly different time from the double
    // 0.9.
    EXPECT_EQ(times,
              (std::vector<Runtime::DateTime>{LeagueWorld::Today().AddDays(0.5), LeagueWorld::Today().AddDays(0.9f),
                                              LeagueWorld::Today().AddDays(0.5), LeagueWorld::Today().AddDays(0.5)}));
    // 22:00 is 91.7% of the season, so only the step at 1.0 lies ahead, and the end itself is not
    // forecast.
    world.SetLocal(27, 22);
    EXPECT_TRUE(league->GetPredictedPlayerRankAtCheckpoints().empty());
    EXPECT_EQ(league->GetPlayerRank(), 4);
}

}  // namespace
}  // namespace LeagueTests
