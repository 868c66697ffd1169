/*
 * Tests how AI profiles get from JSON text into a process-wide store, and how a provider picks the
 * three profile names for a table. The provider takes the names from a remote configuration when
 * that is switched on and complete, and otherwise draws a weighted group from the game data, with
 * an emergency trio when the draw is unusable. The store is static, so the fixtures reset the
 * process state around each test. Logged lines are checked along with the names, since they tell a
 * regular draw from a fallback.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "PlayerTestSupport.h"
#include "engine/ai/AiProfilesProvider.h"
#include "engine/ai/SpadesAIDataContainer.h"
#include "foundation/core/ProcessState.h"
#include "rules/data/GroupedContentData.h"
#include "rules/data/WeightedContentData.h"

using namespace PlayerTest;
using Tarnwick::DataAIProfile;
using Tarnwick::SpadesAIDataContainer;
using Tarnwick::Spades::AiProfilesProvider;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Names = std::vector<std::string>;

namespace {

class ProfileStore : public ::testing::Test {
protected:
    // Members are built before this body runs and destroyed after the destructor's body, so both
    // resets happen while the services exist.
    ProfileStore() { Tarnwick::ProcessState::ResetForTests(); }
    ~ProfileStore() override { Tarnwick::ProcessState::ResetForTests(); }
    PlayerServices services;
};

}  // namespace

// Profile "a" is added twice and ends with utility 3 from the later text, while "b" keeps its 2
// because the second text does not mention it. The inline conditions are written as Statistic,
// Inventory and ContextValue at different depths, and each must read back as Card.
TEST_F(ProfileStore, LaterDefinitionsReplaceEarlierOnesAndEveryInlineConditionBecomesACardCondition) {
    SpadesAIDataContainer::AddProfileFromString(R"({"profileByName": {"a": {"utility": 1}, "b": {"utility": 2}}})");
    SpadesAIDataContainer::AddProfileFromString(R"({"profileByName": {"a": {"utility": 3, "weightByEvent": {"Bid": {
        "conditions": [{"type": "Statistic", "children": ["named"], "conditions": [{"type": "Inventory"}]}],
        "weights": [{"weights": [{"conditions": [{"type": "ContextValue"}]}]}]}}}}})");
    // A JSON null and a text of whitespace add no profile and log nothing, as the size of 2 and
    // the empty log below show.
    SpadesAIDataContainer::AddProfileFromString("null");
    SpadesAIDataContainer::AddProfileFromString(" \n");

    const auto a = SpadesAIDataContainer::GetData("a");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->utility, 3);
    EXPECT_EQ(a->name, "a");
    EXPECT_EQ(SpadesAIDataContainer::NameOf(a.get()), "a");
    const auto& bid = a->weightByEvent.at("Bid");
    EXPECT_EQ(bid.conditions[0].type, "Card");
    EXPECT_EQ(bid.conditions[0].conditions[0].type, "Card");
    EXPECT_THAT(bid.conditions[0].children, ElementsAre("named")) << "named rows keep their own type";
    EXPECT_EQ((*(*bid.weights)[0].weights)[0].conditions[0].type, "Card");

    const auto all = SpadesAIDataContainer::GetAll();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all.begin()->first, "a");
    std::shared_ptr<const DataAIProfile> found;
    EXPECT_TRUE(SpadesAIDataContainer::TryFromName("b", found));
    EXPECT_EQ(found->utility, 2);
    EXPECT_TRUE(services.debug->lines.empty());
}

// TryFromName reports a miss through its return value alone, so it suits callers that only probe.
// GetData returns null and logs one error as well.
TEST_F(ProfileStore, AnUnknownNameIsLoggedByGetDataOnly) {
    std::shared_ptr<const DataAIProfile> found;
    EXPECT_FALSE(SpadesAIDataContainer::TryFromName("nobody", found));
    EXPECT_TRUE(services.debug->lines.empty());
    EXPECT_EQ(SpadesAIDataContainer::GetData("nobody"), nullptr);
    ASSERT_EQ(services.debug->Of("error").size(), 1u);
    EXPECT_EQ(services.debug->Of("error")[0].text,
              "AIProfileDataContainer asked for [nobody] but it didn't exist! Expect a null-ref from the requester");
    // Text that is cut off throws to the caller here, unlike the provider's remote text, where
    // unreadable JSON merely counts as switched off.
    EXPECT_THROW(SpadesAIDataContainer::AddProfileFromString("{\"profileByName\": "), std::exception);
}

namespace {

class ProfileGroups : public ::testing::Test {
protected:
    ProfileGroups() {
        Tarnwick::ProcessState::ResetForTests();
        // With weights 0 and 1 the draw is certain to give the trio. The pair has only two names,
        // so drawing it by mistake would show up as the fallback trio.
        FileGroups({{"pair", 0.0f}, {"trio", 1.0f}});
        FileGroup("trio", {"left", "partner", "right"});
        FileGroup("pair", {"left", "partner"});
    }
    ~ProfileGroups() override { Tarnwick::ProcessState::ResetForTests(); }

    // The row's name is fixed, so a second call replaces the earlier weights instead of adding to
    // them.
    void FileGroups(std::vector<std::pair<std::string, float>> weights) {
        services.gameData->File("aiProfileGroups", Tarnwick::WeightedContentData::FromRawWeights(weights));
    }
    void FileGroup(const std::string& name, Names members) {
        Tarnwick::GroupedContentData group;
        for (auto& member : members) group.members.emplace_back(member, "none");
        services.gameData->File(name, group);
    }
    // Built on first use and then kept, so a group cached by one call is still there for the next.
    // Resetting the optional gives the test a provider with an empty cache. The lambda reads
    // remote through this whenever it is called, so a test may change the text after the provider
    // exists.
    AiProfilesProvider& Provider() {
        if (!provider) {
            provider.emplace(
                [this](const std::string& name, const std::string& defaultValue) {
                    EXPECT_EQ(name, "aiProfiles.config");
                    return remote.value_or(defaultValue);
                },
                services.debug, services.gameData,
                std::make_shared<Tarnwick::Spades::DataDrivenProcessor>(
                    std::make_shared<Tarnwick::Spades::ContextValueFetcher>(services.debug), services.conditions));
        }
        return *provider;
    }
    std::vector<std::string> Errors() const {
        std::vector<std::string> texts;
        for (const auto& line : services.debug->Of("error")) texts.push_back(line.text);
        return texts;
    }

    PlayerServices services;
    // While this is empty the provider receives its own default text, as if nothing were
    // configured remotely.
    std::optional<std::string> remote;
    std::optional<AiProfilesProvider> provider;
};

}  // namespace

TEST_F(ProfileGroups, TheRemoteTrioIsUsedAsItIsWhenSwitchedOnAndComplete) {
    // The three names match no filed group, so getting them back proves that no draw took place.
    remote = R"({"customProfileConfigEnabled": true, "aiProfilesArray": ["a", "b", "c"]})";
    EXPECT_EQ(Provider().GetProfileNames(true), (Names{"a", "b", "c"})) << "not looked up in the store";
    EXPECT_TRUE(Errors().empty());
}

// One text has only two names and the other has three with a blank in the middle; both count as
// errors although custom profiles are switched on. The drawn group is also cached, even though the
// call passes false.
TEST_F(ProfileGroups, ABrokenRemoteConfigurationFallsBackToADrawnGroup) {
    for (const std::string& text :
         {std::string(R"({"customProfileConfigEnabled": true, "aiProfilesArray": ["a", "b"]})"),
          std::string(R"({"customProfileConfigEnabled": true, "aiProfilesArray": ["a", "", "c"]})")}) {
        SCOPED_TRACE(text);
        services.debug->lines.clear();
        remote = text;
        EXPECT_EQ(Provider().GetProfileNames(false), (Names{"left", "partner", "right"}));
        EXPECT_THAT(Errors(), ElementsAre("Error with the remote config, returning a random profile group as a fall back"));
        EXPECT_EQ(Provider().CachedRandomGroupNames(), (Names{"left", "partner", "right"}));
    }
    // Text that is not the record counts as custom profiles off.
    provider.reset();
    services.debug->lines.clear();
    remote = "{not json";
    EXPECT_EQ(Provider().GetProfileNames(true), (Names{"left", "partner", "right"}));
    EXPECT_TRUE(Errors().empty());
    ASSERT_FALSE(services.debug->Of("log").empty());
    // The absence of errors is not enough to show which path ran, so the last log line is checked
    // too.
    EXPECT_EQ(services.debug->Of("log").back().text, "custom profile config enabled: False. Returning random profile group");
}

TEST_F(ProfileGroups, ANewGameKeepsItsGroupAndAResumedGameBeforeAnyDrawIsNotStored) {
    // Passing false with nothing cached still draws a usable group, but leaves the three cached
    // names blank. Passing true below draws and stores the group, and a later false returns the
    // stored one.
    EXPECT_EQ(Provider().GetProfileNames(false), (Names{"left", "partner", "right"}));
    EXPECT_EQ(Provider().CachedRandomGroupNames(), (Names{"", "", ""}));

    EXPECT_EQ(Provider().GetProfileNames(true), (Names{"left", "partner", "right"}));
    FileGroups({{"trio", 0.0f}, {"pair", 1.0f}});  // a later draw would now fail
    // The pair is now the certain draw and would give the fallback trio, so these names can only
    // come from the cache.
    EXPECT_EQ(Provider().GetProfileNames(false), (Names{"left", "partner", "right"}));
    EXPECT_TRUE(Errors().empty());
}

// The store holds no profiles in this test, and the trio still carries the default fallback name.
TEST_F(ProfileGroups, BrokenGroupsGiveTheFallbackTrio) {
    const Names fallback{"newAwesomeAi", "newAwesomeAi", "newAwesomeAi"};
    const std::string error = "Error with picking a random pre-defined group. Returning emergency fallback group of: "
                              "newAwesomeAi profiles.";
    // A group of two names; a group of four; a group row that is missing.
    for (const auto& [drawn, members] : {std::pair{std::string("pair"), Names{}},
                                          std::pair{std::string("quad"), Names{"a", "b", "c", "d"}},
                                          std::pair{std::string("missing"), Names{}}}) {
        SCOPED_TRACE(drawn);
        services.debug->lines.clear();
        FileGroups({{drawn, 1.0f}});
        // Empty members mean that nothing is filed: "pair" then uses the fixture's two-name row,
        // and "missing" has no row at all.
        if (!members.empty()) FileGroup(drawn, members);
        provider.reset();
        EXPECT_EQ(Provider().GetRandomGroupProfiles(), fallback);
        // Only the last error is compared, so other errors may come before it.
        EXPECT_EQ(Errors().back(), error);
    }
}

// The fallback trio must name a profile the seats can find: a store without "newAwesomeAi" gives its
// first profile instead, in document order.
TEST_F(ProfileGroups, WithoutTheFallbackProfileTheFallbackTrioIsTheStoresFirstProfile) {
    FileGroups({{"missing", 1.0f}});
    // "zeta" stands before "alpha" in the text, so the result tells document order from
    // alphabetical order.
    SpadesAIDataContainer::AddProfileFromString(R"({"profileByName": {"zeta": {}, "alpha": {}}})");
    EXPECT_EQ(Provider().GetRandomGroupProfiles(), (Names{"zeta", "zeta", "zeta"}));
    EXPECT_THAT(Errors(), ElementsAre("The emergency fallback profile newAwesomeAi does not exist; falling back to the "
                                      "first profile, zeta",
                                      "Error with picking a random pre-defined group. Returning emergency fallback "
                                      "group of: zeta profiles."));

    services.debug->lines.clear();
    // The same provider is used again, which shows that the fallback name is looked up at each
    // fallback and not remembered as zeta.
    SpadesAIDataContainer::AddProfileFromString(R"({"profileByName": {"newAwesomeAi": {}}})");
    EXPECT_EQ(Provider().GetRandomGroupProfiles(), (Names{"newAwesomeAi", "newAwesomeAi", "newAwesomeAi"}));
    EXPECT_THAT(Errors(), ElementsAre("Error with picking a random pre-defined group. Returning emergency fallback "
                                      "group of: newAwesomeAi profiles."));
}

TEST_F(ProfileGroups, TheGroupsWeightsReadTheTablesContext) {
    // The trio weighs as much as the context's "isNewPlayer" says; the pair nothing.
    Tarnwick::WeightedContentData groups;
    groups.weightedContent.resize(2);
    groups.weightedContent[0].content = "pair";
    groups.weightedContent[1].content = "trio";
    groups.weightedContent[1].dataWeight.value = 1000;
    groups.weightedContent[1].dataWeight.valueContextKey = "isNewPlayer";
    groups.weightedContent[1].dataWeight.valueContextOperation = "multiply";
    services.gameData->File("aiProfileGroups", groups);

    // Without the table's context everything weighs 0 and the first entry, the pair, is drawn.
    EXPECT_EQ(Provider().GetRandomGroupProfiles(), (Names{"newAwesomeAi", "newAwesomeAi", "newAwesomeAi"}));
    // The trio now weighs 1000 * 1 = 1000 against 0 for the pair, so the draw is certain. The
    // context takes effect on a provider that has already drawn.
    Provider().SetExternalContext(Tarnwick::MakeContext({{"isNewPlayer", 1}}));
    EXPECT_EQ(Provider().GetRandomGroupProfiles(), (Names{"left", "partner", "right"}));
}
