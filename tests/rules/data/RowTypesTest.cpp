/*
 * Checks the row structs of the rules data from several sides: their defaults, text forms,
 * copying, JSON reading and writing, and filling from CSV text. Rows are built in code or parsed
 * from literals, so no data file is opened. The JSON tests go through the member tables that the
 * serializer uses for both reading and writing, and the CSV test goes through ParseAsType.
 * Insertion order matters throughout, because the maps and weight lists must give entries back in
 * the order they were added, not sorted.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/core/TypeName.h"
#include "rules/data/CsvParsingUtility.h"
#include "rules/data/DataRows.h"
#include "runtime/json/JsonSerializer.h"

namespace {

using namespace Tarnwick;
using testing::ElementsAre;
using testing::Pair;

// These defaults are what a row holds when its source leaves a member out, so changing one changes
// the meaning of existing data. The profile test further down relies on the comparison defaults in
// just that way.
TEST(RowTypesTest, NewRowsHoldTheirDefaults) {
    const ConditionData condition;
    EXPECT_EQ(condition.comparisonType, "Equal");
    EXPECT_EQ(condition.comparison, 1);
    EXPECT_FALSE(condition.passOnAnyChild);

    EXPECT_EQ(ProgressTrackData().type, "reset");
    EXPECT_EQ(ActionData().value, 1.0f);
    EXPECT_EQ(ConditionalActionData().value, 1.0f);
    EXPECT_EQ(InventoryItemData().value, 0.0f);
    EXPECT_EQ(GroupContentMemberData().memberId, "none");

    // Absent, not empty: nothing has given them any entries yet.
    EXPECT_FALSE(RewardedEventData().rewards.has_value());
    EXPECT_FALSE(OfflineLeagueBotScoreTypeData().scoring.has_value());
    EXPECT_FALSE(DataWeight().weights.has_value());
    EXPECT_FALSE(AnalyticEventData().compositeData.has_value());
    // The flag starts out true, so the round trip test sets it to false to prove that a value
    // other than the default survives.
    EXPECT_TRUE(AnalyticEventCompositedata().unique);

    // A store item always has a price record.
    const StoreItemData item;
    EXPECT_EQ(item.cost.type, "");
    EXPECT_EQ(item.cost.value, 0.0f);

    const OfflineLeagueData league;
    EXPECT_EQ(league.size, 15);
    EXPECT_EQ(league.duration, 1.0f);
    EXPECT_EQ(league.promotionZone, 3);
    EXPECT_EQ(league.demotionZone, 4);
    EXPECT_TRUE(league.tiers.empty());
    EXPECT_EQ(league.cap.hardScoreMax, 0);

    const OfflineLeagueTierData tier;
    // The seven numbers are compared as one vector, so a failure prints the whole set side by side
    // instead of a single member.
    EXPECT_EQ(std::vector<int>({tier.easyScoreMin, tier.easyScoreMax, tier.midScoreMin, tier.midScoreMax,
                                tier.hardScoreMin, tier.hardScoreMax, tier.baseValue}),
              std::vector<int>({10, 20, 50, 60, 90, 110, 1}));
}

// Covers InventoryItemData's type[value] form and the longer form that a context key switches on.
// With a key, both commas are written even when a part is blank: measure "abs" and no modifier
// gives "coins[5:bid,abs,]", and modifier "x2" alone gives "gems[2.5:bid,,x2]".
TEST(RowTypesTest, TextForms) {
    struct Case {
        std::string type;
        float value;
        std::string contextKey, measure, modifier;
        std::string expected;
    };
    // Fractional values here are exact in binary, so their digits print without rounding noise.
    // 1e20 is not exact as a float, and the expected text shows the nearest float written out in
    // full.
    const std::vector<Case> cases = {
        {"coins", 5, "", "", "", "coins[5]"},
        {"coins", 5, "", "abs", "", "coins[5]"},  // without a context key the rest is not shown
        {"coins", 5, "bid", "abs", "", "coins[5:bid,abs,]"},
        {"gems", 2.5f, "bid", "", "x2", "gems[2.5:bid,,x2]"},
        {"coins", 1e20f, "", "", "", "coins[100000002004087734272]"},  // never in exponent form
        {"coins", -0.125f, "", "", "", "coins[-0.125]"},
    };
    for (const Case& c : cases) {
        InventoryItemData item;
        item.type = c.type;
        item.value = c.value;
        item.valueContextKey = c.contextKey;
        item.valueContextMeasure = c.measure;
        item.valueContextModifier = c.modifier;
        EXPECT_EQ(item.ToString(), c.expected);
    }

    EXPECT_EQ(GroupContentMemberData("A", "none").ToString(), "[A:none]");
}

// CopyTiersData must return tiers the caller can change freely. The league gets a default tier
// first and the filled one second, so reading index 1 also shows that the order is kept.
TEST(RowTypesTest, CopiedTiersAreIndependentOfTheLeague) {
    OfflineLeagueData league;
    OfflineLeagueTierData tier;
    tier.number = 2;
    tier.name = "Silver";
    tier.hardScoreMax = 300;
    tier.baseValueOverride = "league.silverBase";
    league.tiers = {OfflineLeagueTierData(), tier};

    std::vector<OfflineLeagueTierData> copies = league.CopyTiersData();
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[1].name, "Silver");
    EXPECT_EQ(copies[1].hardScoreMax, 300);
    EXPECT_EQ(copies[1].baseValueOverride, "league.silverBase");

    // One text member and one number are changed in the copy. If the copies shared storage with
    // the league, the checks on league.tiers below would see "Gold" and 1.
    copies[1].name = "Gold";
    copies[1].hardScoreMax = 1;
    EXPECT_EQ(league.tiers[1].name, "Silver");
    EXPECT_EQ(league.tiers[1].hardScoreMax, 300);
}

// "b" comes before "a" so that a sorted result would fail. The weights go in as doubles and are
// held as floats; 2.0 is exact in both, so plain equality is enough.
TEST(RowTypesTest, WeightedContentFromRawWeightsKeepsThePairsInOrder) {
    const std::vector<std::pair<std::string, double>> weights = {{"b", 2.0}, {"a", 0.5}};
    const WeightedContentData data = WeightedContentData::FromRawWeights(weights);
    EXPECT_EQ(data.name, "");
    ASSERT_EQ(data.weightedContent.size(), 2u);
    EXPECT_EQ(data.weightedContent[0].content, "b");
    EXPECT_EQ(data.weightedContent[0].dataWeight.value, 2.0f);
    EXPECT_EQ(data.weightedContent[1].content, "a");
    EXPECT_TRUE(data.weightedContent[1].dataWeight.conditions.empty());
    EXPECT_FALSE(data.weightedContent[1].dataWeight.weights.has_value());
}

// OrderedMap promises two things: iteration follows first insertion, and a reference to an entry
// stays valid while others are added. Code that keeps a reference across inserts depends on the
// second, so a storage change that moves entries would break it.
TEST(RowTypesTest, OrderedMapKeepsFirstInsertionOrderAndStableEntries) {
    OrderedMap<std::string, int> map;
    map["b"] = 1;
    // This reference is held across the hundred inserts below, and its address is then compared
    // with a fresh lookup.
    int& a = map["a"];
    a = 2;
    map.insert_or_assign("b", 3);  // keeps its place
    // The keys run from "0" to "99", so none of them collides with "a" or "b" and each one really
    // grows the map.
    for (int i = 0; i < 100; ++i) map[std::to_string(i)] = i;
    EXPECT_EQ(&a, &map.at("a"));  // growth never moves an entry
    EXPECT_EQ(map.begin()->first, "b");
    EXPECT_EQ(map.begin()->second, 3);
    EXPECT_EQ(std::next(map.begin())->first, "a");

    // Erasing ends the life of the entry that the reference a points to, so a must not be used
    // from here on. The return value is the number of entries removed.
    EXPECT_EQ(map.erase("a"), 1u);
    EXPECT_FALSE(map.contains("a"));
    map["a"] = 4;  // a key added again goes to the end
    EXPECT_EQ(std::prev(map.end())->first, "a");

    // A copy has its own entries: writing through it leaves the original alone.
    OrderedMap<std::string, int> copy = map;
    copy.at("b") = 99;
    copy["new"] = 1;
    EXPECT_EQ(map.at("b"), 3);
    EXPECT_FALSE(map.contains("new"));
    // Overwriting "b" in the copy adds nothing, while "new" does, so the sizes differ by exactly
    // one.
    EXPECT_EQ(copy.size(), map.size() + 1);
}

// Reads a nested document into DataAIRoot and checks order, defaults and optional members
// together. "zeta" stands before "alpha" and "PlayCard" before "Bid", so sorted keys would be
// caught. The unknownMember entry has no place in the struct and must be skipped without upsetting
// the members after it.
TEST(RowTypesTest, ProfileDocumentsReadIntoProfilesInDocumentOrder) {
    const std::string document = R"({
        "profileByName": {
            "zeta": { "weightThreshold": 0.25, "utility": 3 },
            "alpha": {
                "unknownMember": true,
                "weightByEvent": {
                    "PlayCard": { "value": 1 },
                    "Bid": {
                        "value": 2.5,
                        "conditionNames": ["isFirstRound"],
                        "conditions": [ { "type": "Statistic", "contextKey": "bid",
                                          "conditions": [ { "measure": "abs" } ] } ],
                        "weights": [ { "valueContextKey": "tricks", "valueContextOperation": "Multiply" } ]
                    }
                }
            }
        }
    })";
    const auto root = Runtime::JsonSerializer::Read<DataAIRoot>(document, Runtime::JsonProfile::Game);

    std::vector<std::string> names;
    for (const auto& [name, profile] : root.profileByName) names.push_back(name);
    EXPECT_THAT(names, ElementsAre("zeta", "alpha"));
    EXPECT_EQ(root.profileByName.at("zeta").weightThreshold, 0.25f);
    EXPECT_EQ(root.profileByName.at("zeta").utility, 3);

    // The reference points into root, which has to outlive it.
    const DataAIProfile& alpha = root.profileByName.at("alpha");
    std::vector<std::string> events;
    for (const auto& [event, weight] : alpha.weightByEvent) events.push_back(event);
    EXPECT_THAT(events, ElementsAre("PlayCard", "Bid"));

    const DataWeight& bid = alpha.weightByEvent.at("Bid");
    EXPECT_EQ(bid.value, 2.5f);
    EXPECT_THAT(bid.conditionNames, ElementsAre("isFirstRound"));
    ASSERT_EQ(bid.conditions.size(), 1u);
    // Inline conditions missing these members get the row defaults, not zero values.
    EXPECT_EQ(bid.conditions[0].comparisonType, "Equal");
    EXPECT_EQ(bid.conditions[0].comparison, 1);
    // Conditions nest inside conditions, so the same member table has to work at any depth; this
    // checks the second level.
    ASSERT_EQ(bid.conditions[0].conditions.size(), 1u);
    EXPECT_EQ(bid.conditions[0].conditions[0].measure, "abs");
    // Both asserts stop the test before the lines below dereference an absent list or index an
    // empty one.
    ASSERT_TRUE(bid.weights.has_value());
    ASSERT_EQ(bid.weights->size(), 1u);
    EXPECT_EQ((*bid.weights)[0].valueContextOperation, "Multiply");
    // A weight whose document has no "weights" keeps the optional absent instead of getting an
    // empty list.
    EXPECT_FALSE(alpha.weightByEvent.at("PlayCard").weights.has_value());
}

// The text a row writes, read back and written again, is the same text.
template <class Row>
void ExpectJsonRoundTrip(const Row& row) {
    // Comparing texts instead of rows means Row needs no equality operator. Both profiles are
    // tried because each may write the same row differently, and a text must be read back under
    // the profile that wrote it.
    for (auto profile : {Runtime::JsonProfile::Game, Runtime::JsonProfile::Plain}) {
        const std::string text = Runtime::JsonSerializer::Write(row, profile);
        const Row back = Runtime::JsonSerializer::Read<Row>(text, profile);
        EXPECT_EQ(Runtime::JsonSerializer::Write(back, profile), text) << TypeNameOf<Row>();
    }
}

// Each row type goes through write, read and write again. The first rows are filled with values
// that are easy to lose, and the later ones mostly keep their defaults to cover empty members.
TEST(RowTypesTest, RowsRoundTripThroughTheirMemberTables) {
    OnTheRailsData plan;
    plan.name = "ftueA";
    plan.condition = "isNew";
    // Game 2 is added before game 1, and the expected text below lists "2" first, so number keys
    // keep insertion order too. The round key -1 must come out as "-1", and the bid of 0 must be
    // written, not dropped as a default.
    plan.bidBySeatByRoundByGame[2][1][3] = 4;
    plan.bidBySeatByRoundByGame[1][-1][0] = 0;
    ExpectJsonRoundTrip(plan);
    // A round trip alone cannot notice a renamed or reordered member, since both writes would
    // change alike. The literal text pins names and order.
    EXPECT_EQ(Runtime::JsonSerializer::Write(plan, Runtime::JsonProfile::Game),
              R"({"name":"ftueA","condition":"isNew","bidBySeatByRoundByGame":{"2":{"1":{"3":4}},"1":{"-1":{"0":0}}}})");

    AnalyticEventData analytic;
    analytic.name = "levelUp";
    analytic.valueTargets = {10, 5};
    // "z" goes in before "a", so sorting on either write or read would change the text.
    analytic.providerEventNameByKey.insert_or_assign("z", "level_z");
    analytic.providerEventNameByKey.insert_or_assign("a", "level_a");
    analytic.parameters.push_back({"score", "points", "abs"});
    analytic.compositeData.emplace().unique = false;
    analytic.compositeData->compositeEventsList = {{"a", "b"}, {"c"}};
    ExpectJsonRoundTrip(analytic);

    ConditionData condition;
    condition.comparisonType = "";  // blanked out must not come back as "Equal"
    condition.conditions.resize(1);
    ExpectJsonRoundTrip(condition);
    EXPECT_EQ(Runtime::JsonSerializer::Read<ConditionData>(
                  Runtime::JsonSerializer::Write(condition, Runtime::JsonProfile::Game), Runtime::JsonProfile::Game)
                  .comparisonType,
              "");

    ProgressTrackData track;
    track.onCompleteActions.resize(1);
    // 5000000000 is above 2147483647, the largest signed 32-bit value, so this covers a limit that
    // needs a wider type.
    track.limits.push_back({"c", 5000000000, "o", "k", "mod", "m"});
    ExpectJsonRoundTrip(track);

    StoreItemData item;
    item.cost.type = "gem";
    item.products.resize(2);
    ExpectJsonRoundTrip(item);

    OfflineLeagueData league;
    league.tiers.resize(2);
    league.cap.easyScoreMax = 7;
    ExpectJsonRoundTrip(league);

    RewardedEventData rewarded;
    // Here the optional is present with nothing put into it, which must stay distinct from the
    // absent case checked among the defaults.
    rewarded.rewards.emplace();
    ExpectJsonRoundTrip(rewarded);

    ExpectJsonRoundTrip(TriggerData());
    ExpectJsonRoundTrip(EventActionData());
    ExpectJsonRoundTrip(EventAwaitableActionData());
    ExpectJsonRoundTrip(DataAIRoot());
    // FromRawWeights is given float weights here and double weights in its own test, so it has to
    // accept both.
    ExpectJsonRoundTrip(WeightedContentData::FromRawWeights(std::vector<std::pair<std::string, float>>{{"a", 1.0f}}));
    ExpectJsonRoundTrip(GroupedContentData());
    ExpectJsonRoundTrip(StoreCatalogData());
    ExpectJsonRoundTrip(CustomDeckData());
    ExpectJsonRoundTrip(OfflineLeagueBotScoreTypeData());
    ExpectJsonRoundTrip(OfflineLeagueBotAestheticsDefinition());
    ExpectJsonRoundTrip(Spades::GameCosmetics::UnlockableCosmeticsParameters());
}

// Header names pick the struct member for each column. The rows cover the inherited-looking name
// column, plain text columns, a number and an empty last cell.
TEST(RowTypesTest, TypedTablesFillTheRowNameAndTheRecordFields) {
    using Tarnwick::Spades::GameCosmetics::UnlockableCosmeticsParameters;
    using Tarnwick::Utility::CsvParsingUtility;

    std::vector<std::pair<std::string, std::string>> looks;
    // Joining the two columns with a slash lets one matcher check both. The second line ends in a
    // comma, so its avatar cell is empty and the result is "Bo/".
    for (const auto& look : CsvParsingUtility::ParseAsType<OfflineLeagueBotAestheticsDefinition>(
             "name,botName,avatar\nbot1,Ann,avatarCatCream\nbot2,Bo,\n"))
        looks.emplace_back(look.name, look.botName + "/" + look.avatar);
    EXPECT_THAT(looks, ElementsAre(Pair("bot1", "Ann/avatarCatCream"), Pair("bot2", "Bo/")));

    std::vector<UnlockableCosmeticsParameters> rows;
    for (auto& row : CsvParsingUtility::ParseAsType<UnlockableCosmeticsParameters>(
             "name,fallbackDataName,fallbackDataIndex,allItemsDataName,isRandomButtonActiveConditionName,"
             "defaultConfigVorlundVariable,configKey\n"
             "cardBacks,cardFallback,2,allCards,rvOn,cosmetics.defaults,cardBack\n"))
        rows.push_back(std::move(row));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "cardBacks");
    EXPECT_EQ(rows[0].fallbackDataName, "cardFallback");
    // The only number among these columns: the cell text "2" has to arrive converted.
    EXPECT_EQ(rows[0].fallbackDataIndex, 2);
    EXPECT_EQ(rows[0].allItemsDataName, "allCards");
    EXPECT_EQ(rows[0].isRandomButtonActiveConditionName, "rvOn");
    EXPECT_EQ(rows[0].defaultConfigVorlundVariable, "cosmetics.defaults");
    EXPECT_EQ(rows[0].configKey, "cardBack");

    // Reported as the controller's nested row type.
    EXPECT_EQ(TypeNameOf<UnlockableCosmeticsParameters>(),
              "Tarnwick.Spades.GameCosmetics.UnlockableCosmeticsController.Parameters");
}

}  // namespace
