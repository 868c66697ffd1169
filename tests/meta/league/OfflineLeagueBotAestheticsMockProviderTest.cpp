/*
 * Checks the mock look provider with one provider in three setups: a league with an avatar group,
 * one with neither group nor display rows, and one with display rows only.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "LeagueTestSupport.h"
#include "meta/league/OfflineLeagueBotAestheticsMockProvider.h"
#include "rules/data/GroupedContentData.h"
#include "rules/display/EngineDisplayDataRow.h"

namespace LeagueTests {
namespace {

TEST(OfflineLeagueBotAestheticsMockProviderTest, BotsAreLetteredInTurnAndWearAMemberOfTheAvatarGroup) {
    LeagueWorld world;
    GroupedContentData avatars;
    avatars.name = "avatars";
    for (const char* avatar : {"fox", "owl", "elk"}) avatars.members.push_back({avatar, "none"});
    world.gameData->Add(avatars);
    world.league.displayDataGroup = "avatars";

    OfflineLeagueBotAestheticsMockProvider provider(world.gameData);
    provider.SeedRandom(3);
    std::set<std::string> worn;
    // Four bots share three avatars, so at least one repeats; the test therefore asks only that
    // each avatar belongs to the group, not that they differ.
    for (const char* expected : {"to do A", "to do B", "to do C", "to do D"}) {
        Participant bot;
        provider.SetupAestheticsForBot(bot, world.league);
        EXPECT_EQ(bot.name, expected);
        worn.insert(bot.displayDataName);
    }
    for (const auto& avatar : worn) EXPECT_TRUE(avatar == "fox" || avatar == "owl" || avatar == "elk") << avatar;

    // Without an avatar group and without display rows the look keeps its avatar.
    world.league.displayDataGroup.clear();
    // The letter belongs to the provider and not to the league's settings, so the fifth bot is "E"
    // although the group has been cleared.
    Participant bot;
    bot.displayDataName = "kept";
    provider.SetupAestheticsForBot(bot, world.league);
    EXPECT_EQ(bot.name, "to do E");
    EXPECT_EQ(bot.displayDataName, "kept");

    // With display rows, wherever the walk starts it ends at the one generic row.
    world.gameData->AddFiledAs<EngineDisplayData>(std::make_shared<EngineDisplayDataRow>(
        "bronzeTier", DataAssetRef(std::make_shared<OfflineLeagueTierDisplayData>())));
    world.gameData->AddFiledAs<EngineDisplayData>(
        std::make_shared<EngineDisplayDataRow>("genericAvatar", DataAssetRef(std::make_shared<GenericDisplayData>())));
    world.gameData->AddFiledAs<EngineDisplayData>(std::make_shared<EngineDisplayDataRow>(
        "silverTier", DataAssetRef(std::make_shared<OfflineLeagueTierDisplayData>())));
    // The generic row lies between two tier rows, so whichever way the walk goes, a start at one
    // of the ends has to wrap round. Six bots give the random start several chances to land there.
    for (int i = 0; i < 6; ++i) {
        Participant other;
        provider.SetupAestheticsForBot(other, world.league);
        EXPECT_EQ(other.displayDataName, "genericAvatar");
    }
}

}  // namespace
}  // namespace LeagueTests
