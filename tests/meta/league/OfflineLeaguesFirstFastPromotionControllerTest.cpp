/*
 * Checks the special first season for beginners, which can have its own tier values and size taken
 * from the remote settings. The first test asks the controller directly for the overridden tier,
 * with good and with broken text. The other two run a whole league, once with the override on
 * until the season closes and once with it off. The fixture sets both the beginner values and
 * competing values in the league row, so each result shows which source was used.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "LeagueTestSupport.h"
#include "meta/league/OfflineLeaguesFirstFastPromotionController.h"

namespace LeagueTests {
namespace {

using Level = TestSupport::RecordingDebug::Level;

class OfflineLeaguesFirstFastPromotionControllerTest : public ::testing::Test {
protected:
    OfflineLeaguesFirstFastPromotionControllerTest() {
        world.remote->bools["offlineLeauge.beginnerOverride.active"] = true;
        // Two members are enough here: the test below then shows that the tier still has values
        // for the score limits the text leaves out.
        world.remote->strings["offlineLeague.beginnerScore"] = R"({"name": "Rookie", "easyScoreMin": 1})";
        world.league.tiers[0].baseValueOverride = "bronzeBase";
        world.league.sizeOverride = "leagueSize";
        // The row names this key as its size override, so an ordinary season has 12 places.
        world.valueFetcher->ints["leagueSize"] = 12;
    }

    LeagueWorld world;
};

TEST_F(OfflineLeaguesFirstFastPromotionControllerTest, TheBeginnerTierTakesOnlyNameScoresAndBaseFromTheRemoteText) {
    OfflineLeaguesFirstFastPromotionController controller(world.remote, world.debug);
    const auto tier = controller.GetOverrideBeginnerScore(world.league.tiers[0]);
    EXPECT_EQ(tier.name, "Rookie");
    // The number and the name of the base override belong to the tier passed in, because the text
    // may not change them.
    EXPECT_EQ(tier.number, 1);
    EXPECT_EQ(tier.baseValueOverride, "bronzeBase");
    EXPECT_EQ(tier.easyScoreMin, 1);
    EXPECT_EQ(tier.easyScoreMax, 20);
    EXPECT_EQ(tier.midScoreMin, 50);
    EXPECT_EQ(tier.midScoreMax, 60);
    EXPECT_EQ(tier.hardScoreMin, 90);
    EXPECT_EQ(tier.hardScoreMax, 110);
    EXPECT_EQ(tier.baseValue, 1);

    // Empty text and text cut off in the middle both give the tier back unchanged. Each logs one
    // exception, which makes the two counted below.
    for (const char* bad : {"", "{\"name\": "}) {
        world.remote->strings["offlineLeague.beginnerScore"] = bad;
        EXPECT_EQ(controller.GetOverrideBeginnerScore(world.league.tiers[0]).name, "Bronze") << bad;
    }
    EXPECT_EQ(world.debug->Of(Level::Exception).size(), 2u);
}

TEST_F(OfflineLeaguesFirstFastPromotionControllerTest, TheBeginnerSeasonHasItsOwnSizeAndFirstTierUntilItCloses) {
    world.remote->ints["offlineLeague.sizeBeginner"] = 6;
    auto league = world.MakeLeague();
    // An empty record counts as a first season, since isFirstUserBegginerLeague is true by
    // default.
    league->Restore(StoredLeague{});
    league->StartLeague("me", "myAvatar");
    EXPECT_EQ(league->GetTierPlayerCount(), 6);  // the row's override column is not asked
    EXPECT_EQ(league->GetPromotionZone(), 3);
    EXPECT_EQ(league->GetDemotionZone(), 3);
    EXPECT_EQ(league->GetCurrentTierParticipants().size(), 6u);
    EXPECT_EQ(league->GetCurrentLeagueTier().name, "Rookie");

    world.SetLocal(28, 10);
    // The clock is now past the season's end, so this closes it and clears the beginner flag. The
    // tier changes to Bronze at once, while the new size is checked after the bot progression
    // below.
    league->EvaluateClosing();
    EXPECT_FALSE(league->StoredLeague().isFirstUserBegginerLeague);
    EXPECT_EQ(league->GetCurrentLeagueTier().name, "Bronze");
    league->CalculateBotProgression();
    EXPECT_EQ(league->GetTierPlayerCount(), 12);  // from the row and its override now
    EXPECT_TRUE(league->StoredLeague().currentCached);
}

TEST_F(OfflineLeaguesFirstFastPromotionControllerTest, SwitchedOffTheLeagueRowsApply) {
    world.remote->bools["offlineLeauge.beginnerOverride.active"] = false;
    // The beginner size stays set on purpose: with the switch off it must be ignored in favor of
    // 12.
    world.remote->ints["offlineLeague.sizeBeginner"] = 6;
    auto league = world.MakeLeague();
    league->Restore(StoredLeague{});
    league->StartLeague("me", "myAvatar");
    EXPECT_EQ(league->GetTierPlayerCount(), 12);
    EXPECT_EQ(league->GetCurrentLeagueTier().name, "Bronze");
}

}  // namespace
}  // namespace LeagueTests
