/*
 * Checks how bots get their looks: hand-made profiles first, generated names and avatars once
 * those are used up. MakeBots creates a new provider with the same random seed for each call and
 * so plays one launch of the game; what carries over between calls is the world's key-value store.
 * The other tests call the provider's helpers directly, with chosen draws where the exact result
 * matters.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "LeagueTestSupport.h"
#include "meta/league/OfflineLeagueBotAestheticsProvider.h"
#include "rules/data/GroupedContentData.h"

namespace LeagueTests {
namespace {

using Provider = OfflineLeagueBotAestheticsProvider;

// Twelve profiles are filed, and the tests rely on that number to know when the hand-made looks
// run out. The groups supply the parts for generated looks.
class OfflineLeagueBotAestheticsProviderTest : public ::testing::Test {
protected:
    OfflineLeagueBotAestheticsProviderTest() {
        for (int i = 1; i <= 12; ++i) {
            OfflineLeagueBotAestheticsDefinition profile;
            profile.name = "profile" + std::to_string(i);
            profile.botName = "Hand" + std::to_string(i);
            profile.avatar = "handAvatar" + std::to_string(i);
            world.gameData->Add(profile);
        }
        AddGroup("botFirstNames", {"Ann", "Ben"});
        AddGroup("botLastNames", {"Smith"});
        AddGroup("playerNameSuggestions", {"Ace"});
        AddGroup("leagueAvatars", {"avatarA", "avatarB"});
        world.league.displayDataGroup = "leagueAvatars";
    }

    void AddGroup(const std::string& name, const std::vector<std::string>& contents) {
        GroupedContentData group;
        group.name = name;
        for (const auto& content : contents) group.members.emplace_back(content, "none");
        world.gameData->Add(group);
    }

    std::vector<std::string> MakeBots(int count) {
        Provider provider(world.gameData);
        provider.SeedRandom(3);
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            Participant bot;
            provider.SetupAestheticsForBot(bot, world.league);
            // Name and avatar are joined so that one comparison covers both.
            names.push_back(bot.name + "/" + bot.displayDataName);
        }
        return names;
    }

    LeagueWorld world;
};

// The stored count says how far the deal has come and the stored seed fixes its order, so the test
// changes them separately.
TEST_F(OfflineLeagueBotAestheticsProviderTest, HandMadeProfilesComeFirstOncePerInstallInTheDevicesOrder) {
    const auto first = MakeBots(12);
    std::set<std::string> distinct(first.begin(), first.end());
    EXPECT_EQ(distinct.size(), 12u);
    for (const auto& look : first) EXPECT_EQ(look.rfind("Hand", 0), 0u) << look;
    EXPECT_NE(world.store->GetInt(Provider::SeedValueKey), 0);
    // The 13th bot, made by the next launch, gets a generated look.
    const auto next = MakeBots(1);
    EXPECT_EQ(next[0].rfind("Hand", 0), std::string::npos) << next[0];
    EXPECT_EQ(world.store->GetInt(Provider::BotsGeneratedKey), 13);

    // Another launch of the same install deals the same order from the stored seed.
    world.store->SetInt(Provider::BotsGeneratedKey, 0);
    EXPECT_EQ(MakeBots(12), first);
    // A new install draws its own order.
    world.store->DeleteAll();
    // Both installs call SeedRandom(3), so a different order means the stored seed does not come
    // from that alone. With 12 profiles there are 479,001,600 orders, which makes a chance match
    // very unlikely.
    EXPECT_NE(MakeBots(12), first);
}

TEST_F(OfflineLeagueBotAestheticsProviderTest, WeightedChoicesWalkTheWeightsInOrder) {
    // The weights add up to 95, so a draw of 0.8 starts at 76 and 0.9999 at about 94.99, which
    // outlasts the first six weights (94) and ends at the last entry.
    const std::array<float, 7> names{75, 7, 5, 2, 3, 2, 1};
    EXPECT_EQ(Provider::WeightedIndex(names, 0.0), 0u);
    EXPECT_EQ(Provider::WeightedIndex(names, 0.5), 0u);
    EXPECT_EQ(Provider::WeightedIndex(names, 0.8), 1u);  // 76 - 75 = 1, 1 - 7 < 0
    EXPECT_EQ(Provider::WeightedIndex(names, 0.9999), 6u);
    const std::array<float, 3> numbers{50, 30, 20};
    EXPECT_EQ(Provider::WeightedIndex(numbers, 0.5), 0u);  // exactly 0 left: this entry
    // The total is 100: 79 - 50 = 29 falls within the 30, while 81 - 50 - 30 = 1 is left over for
    // the third entry.
    EXPECT_EQ(Provider::WeightedIndex(numbers, 0.79), 1u);
    EXPECT_EQ(Provider::WeightedIndex(numbers, 0.81), 2u);
    // With no weight at all nothing is left from the start, so the first entry is taken.
    const std::array<float, 2> zero{0, 0};
    EXPECT_EQ(Provider::WeightedIndex(zero, 0.3), 0u);

    // The limit is exclusive: a draw equal to the chance keeps the capitals.
    EXPECT_EQ(Provider::LowerCasedBelow("AnnSmith", 0.2), "AnnSmith");
    EXPECT_EQ(Provider::LowerCasedBelow("AnnSmith", 0.19), "annsmith");
}

TEST_F(OfflineLeagueBotAestheticsProviderTest, GeneratedNamesAndLetterRunsStayInTheirAlphabet) {
    EXPECT_EQ(Provider::WalkStep(0, -1), 25);  // "q" back to "m"
    EXPECT_EQ(Provider::WalkStep(25, 1), 0);
    EXPECT_EQ(Provider::WalkStep(7, 0), 7);
    Provider provider(world.gameData);
    provider.SeedRandom(11);
    for (int length = 4; length <= 14; ++length) {
        const std::string run = provider.GenerateRandomString(length);
        EXPECT_EQ(run.size(), static_cast<std::size_t>(length));
        EXPECT_EQ(run.find_first_not_of(Provider::KeyboardRow), std::string::npos) << run;
    }
    // The form of the number is drawn at random, so many rounds are needed to meet the different
    // ranges. Single digits end at 8, which is why 9 is ruled out by itself.
    for (int i = 0; i < 200; ++i) {
        const std::string number = provider.GenerateNumber();
        const int value = std::stoi(number);
        EXPECT_TRUE((value >= 1950 && value <= 1999) || (value >= 0 && value <= 8) || (value >= 10 && value <= 9999))
            << number;
        EXPECT_NE(number, "9");
        EXPECT_FALSE(provider.GenerateName().empty());
    }
}

}  // namespace
}  // namespace LeagueTests
