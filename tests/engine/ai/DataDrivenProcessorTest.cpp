#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "AiTestSupport.h"
#include "engine/ai/ContextValueFetcher.h"
#include "engine/ai/DataDrivenProcessor.h"
#include "rules/cards/Card.h"
#include "rules/conditions/ConditionSystem.h"
#include "rules/conditions/GenericConditionLibrary.h"
#include "rules/data/GameData.h"
#include "rules/values/ValueFetcher.h"

namespace {

using AiTests::RandomWithNextDouble;
using AiTests::TopDraw;
using Tarnwick::ConditionData;
using Tarnwick::Context;
using Tarnwick::DataWeight;
using Tarnwick::WeightedContentData;
using Tarnwick::Spades::Card;
using Tarnwick::Spades::ContextValueFetcher;
using Tarnwick::Spades::DataDrivenProcessor;
using Tarnwick::Spades::Suit;
using Tarnwick::Spades::WeightedChoice;

DataWeight Leaf(float value) {
    DataWeight node;
    node.value = value;
    return node;
}

DataWeight Node(float value, std::string key, std::string operation, std::vector<DataWeight> children = {}) {
    DataWeight node = Leaf(value);
    node.valueContextKey = std::move(key);
    node.valueContextOperation = std::move(operation);
    if (!children.empty()) node.weights = std::move(children);
    return node;
}

ConditionData Row(std::string name) {
    ConditionData row;
    row.name = std::move(name);
    return row;
}

std::vector<WeightedChoice> Choices(std::initializer_list<float> weights) {
    std::vector<WeightedChoice> choices;
    std::int32_t index = 0;
    for (float weight : weights) choices.emplace_back(weight, std::vector<std::int32_t>{index++});
    return choices;
}

std::int32_t ChosenIndex(DataDrivenProcessor& processor, std::vector<WeightedChoice> choices, double r,
                         float threshold) {
    Runtime::Random random = RandomWithNextDouble(r);
    return processor.Choose(choices, random, threshold).choices.at(0);
}

std::string ThrownMessage(DataDrivenProcessor& processor, std::vector<WeightedChoice> choices, float threshold) {
    Runtime::Random random(1u);
    try {
        processor.Choose(choices, random, threshold);
    } catch (const std::runtime_error& error) {
        return error.what();
    }
    return "nothing thrown";
}

class DataDrivenProcessorTest : public ::testing::Test {
protected:
    std::shared_ptr<AiTests::RecordingDebug> debug = std::make_shared<AiTests::RecordingDebug>();
    std::shared_ptr<AiTests::ScriptedConditionSystem> conditions = std::make_shared<AiTests::ScriptedConditionSystem>();
    DataDrivenProcessor processor{std::make_shared<ContextValueFetcher>(debug), conditions};
};

// Every node below has the children 1 and 0.5 and the value 2, and measures the context's "n".
TEST_F(DataDrivenProcessorTest, OperationsCombineValueMeasureAndChildren) {
    struct Case {
        const char* operation;
        std::int32_t n;
        float expected;
    };
    const Case cases[] = {
        {"add", 3, 1.5f + 5.0f},
        {"Add", 3, 1.5f + 5.0f},
        {"subtract", 3, 1.5f - 5.0f},
        {"Subtract", 3, 1.5f - 5.0f},
        {"multiply", 3, 1.5f + 6.0f},
        {"Multiply", -3, 1.5f - 6.0f},
        {"divide", 4, 1.5f + 0.5f},
        {"Divide", 0, 1.5f},
        {"divide", -2, 1.5f},
        {"difference", 5, 1.5f + 3.0f},
        {"Difference", -1, 1.5f + 3.0f},
        {"addMultiplyChildren", 2, 1.5f * 4.0f},
        {"AddMultiplyChildren", 2, 1.5f * 4.0f},
        // Other spellings only keep the children: the node's own value is dropped.
        {"ADD", 3, 1.5f},
        {"Addmultiplychildren", 3, 1.5f},
        {"mystery", 3, 1.5f},
    };
    for (const Case& c : cases) {
        const DataWeight node = Node(2.0f, "n", c.operation, {Leaf(1.0f), Leaf(0.5f)});
        EXPECT_FLOAT_EQ(processor.CalculateWeight(node, Context{{"n", c.n}}), c.expected) << c.operation << " " << c.n;
    }
}

// A node whose key or operation is empty adds its value to its children and measures nothing: the
// key "Card" on a context without a card would otherwise leave the fetcher's log line.
TEST_F(DataDrivenProcessorTest, NodeWithoutOperationOrKeyIsValuePlusChildren) {
    EXPECT_FLOAT_EQ(processor.CalculateWeight(Node(2.0f, "Card", "", {Leaf(1.0f)}), Context{}), 3.0f);
    EXPECT_FLOAT_EQ(processor.CalculateWeight(Node(2.0f, "", "add", {Leaf(1.0f)}), Context{}), 3.0f);
    EXPECT_TRUE(debug->Of("log").empty());

    EXPECT_FLOAT_EQ(processor.CalculateWeight(Node(2.0f, "Card", "add"), Context{}), 2.0f);
    EXPECT_EQ(debug->Of("log").size(), 1u);
}

// Nodes may go negative on the way; only the candidate's weight is held at 0.
TEST_F(DataDrivenProcessorTest, NegativeNodesCountInTheSumAndCandidatesClampAtZero) {
    const DataWeight subtract = Node(1.0f, "n", "subtract");
    EXPECT_FLOAT_EQ(processor.CalculateWeight(subtract, Context{{"n", 3}}), -4.0f);
    const DataWeight parent = Node(0.0f, "", "", {subtract, Leaf(6.0f)});
    EXPECT_FLOAT_EQ(processor.CalculateWeight(parent, Context{{"n", 3}}), 2.0f);

    EXPECT_EQ(WeightedChoice(-4.0f, {1}).weight, 0.0f);
    EXPECT_EQ(WeightedChoice(std::numeric_limits<float>::quiet_NaN(), {1}).weight, 0.0f);
    EXPECT_EQ(WeightedChoice(1.5f, {3}).ToString(), "W(1.5)3");
    EXPECT_EQ(WeightedChoice(2.0f, {1, 2}).ToString(), "W(2)12");
}

// A move-context fetcher answers every override with its default, which is the value toward zero.
TEST_F(DataDrivenProcessorTest, ValueOverrideUnderAMoveContextKeepsTheWholeValue) {
    for (auto [value, expected] : {std::pair{2.0f, 2.0f}, {2.7f, 2.0f}, {-2.7f, -2.0f}}) {
        DataWeight node = Leaf(value);
        node.valueOverride = "remote.weight";
        EXPECT_FLOAT_EQ(processor.CalculateWeight(node, Context{}), expected) << value;
    }
}

// The service processor reads overrides as remote variables: the default it passes is the value
// toward zero, as a 64-bit integer.
TEST_F(DataDrivenProcessorTest, ValueOverrideUnderTheRulesFetcherReadsTheRemoteDefault) {
    class OverridingFetcher : public Tarnwick::ValueFetcher {
    public:
        std::int64_t FetchFromStaticKey(std::string_view key, std::int64_t defaultValue) override {
            keys.emplace_back(key);
            defaults.push_back(defaultValue);
            return key == "known" ? 9 : defaultValue;
        }
        using Tarnwick::ValueFetcher::FetchFromStaticKey;
        std::vector<std::string> keys;
        std::vector<std::int64_t> defaults;
    };
    auto fetcher = std::make_shared<OverridingFetcher>();
    DataDrivenProcessor remote(fetcher, conditions);
    DataWeight node = Leaf(3.9f);
    node.valueOverride = "known";
    EXPECT_FLOAT_EQ(remote.CalculateWeight(node, Context{}), 9.0f);
    node.valueOverride = "unknown";
    EXPECT_FLOAT_EQ(remote.CalculateWeight(node, Context{}), 3.0f);
    EXPECT_EQ(fetcher->keys, (std::vector<std::string>{"known", "unknown"}));
    EXPECT_EQ(fetcher->defaults, (std::vector<std::int64_t>{3, 3}));
}

TEST_F(DataDrivenProcessorTest, FailingConditionsWeighNothing) {
    DataWeight node = Node(1.0f, "", "", {Leaf(2.0f)});
    node.conditions = {Row("rowA"), Row("rowB")};
    node.conditionNames = {"nameA"};

    EXPECT_FLOAT_EQ(processor.CalculateWeight(node, Context{}), 3.0f);

    // A failing row: the names are not asked.
    conditions->results = {{"rowB", false}};
    conditions->askedNames.clear();
    EXPECT_FLOAT_EQ(processor.CalculateWeight(node, Context{}), 0.0f);
    EXPECT_EQ(conditions->askedNames, (std::vector<std::string>{"rowA", "rowB"}));

    // One passing row is enough when any may pass; the flag also applies to the names.
    node.passOnAnyCondition = true;
    conditions->anyFlags.clear();
    EXPECT_FLOAT_EQ(processor.CalculateWeight(node, Context{}), 3.0f);
    ASSERT_GE(conditions->anyFlags.size(), 2u);
    EXPECT_TRUE(conditions->anyFlags[0]);
    EXPECT_TRUE(conditions->anyFlags[1]);

    conditions->results = {{"nameA", false}};
    EXPECT_FLOAT_EQ(processor.CalculateWeight(node, Context{}), 0.0f);

    // A failing child weighs nothing, its siblings still count.
    conditions->results = {{"blocked", false}};
    DataWeight blocked = Leaf(5.0f);
    blocked.conditionNames = {"blocked"};
    EXPECT_FLOAT_EQ(processor.CalculateWeight(Node(1.0f, "", "", {blocked, Leaf(2.0f)}), Context{}), 3.0f);
}

// The profiles' inline conditions are evaluated as "Card" rows through the real condition system,
// whose library makes its own move-context fetcher.
TEST_F(DataDrivenProcessorTest, InlineCardConditionsMeasureTheMoveContext) {
    auto gameData = std::make_shared<Tarnwick::GameData>(debug);
    auto rulesFetcher = std::make_shared<Tarnwick::ValueFetcher>();
    auto library = std::make_shared<Tarnwick::Conditions::GenericConditionLibrary>(
        debug, rulesFetcher,
        [](std::shared_ptr<IDebug> logger) { return std::make_shared<ContextValueFetcher>(std::move(logger)); });
    auto system = std::make_shared<Tarnwick::ConditionSystem>(gameData, debug, library, rulesFetcher);
    DataDrivenProcessor seat(std::make_shared<ContextValueFetcher>(debug), system);

    ConditionData isHeart = Row("isHeart");
    isHeart.type = "Card";
    isHeart.contextKey = "Card";
    isHeart.measure = "Heart";
    ConditionData lowCard = Row("lowCard");
    lowCard.type = "Card";
    lowCard.contextKey = "Card";
    lowCard.comparisonType = "LessThan";
    lowCard.comparison = 10;

    DataWeight node = Node(1.0f, "Card", "add");
    node.conditions = {isHeart, lowCard};
    EXPECT_FLOAT_EQ(seat.CalculateWeight(node, Context{{"Card", Card(9, Suit::Heart)}}), 10.0f);
    EXPECT_FLOAT_EQ(seat.CalculateWeight(node, Context{{"Card", Card(12, Suit::Heart)}}), 0.0f);
    EXPECT_FLOAT_EQ(seat.CalculateWeight(node, Context{{"Card", Card(9, Suit::Spade)}}), 0.0f);
    node.passOnAnyCondition = true;
    EXPECT_FLOAT_EQ(seat.CalculateWeight(node, Context{{"Card", Card(9, Suit::Spade)}}), 10.0f);
    EXPECT_TRUE(debug->Errors().empty());
}

// Weights [0, 4, 1]: with 0.5 only the 4 is left, with 0.2 the 4 and the 1 share 5 (the 4 is drawn
// while r * 5 <= 4), with 0 the 0 stays in the list but has no share of the draw.
TEST_F(DataDrivenProcessorTest, ThresholdIsRelativeToTheBestWeight) {
    struct Case {
        float threshold;
        double r;
        std::int32_t chosen;
    };
    const Case cases[] = {
        {0.5f, 0.0, 1}, {0.5f, TopDraw, 1}, {0.2f, 0.0, 1},    {0.2f, 0.5, 1}, {0.2f, 0.8, 1},
        {0.2f, 0.81, 2}, {0.2f, TopDraw, 2}, {0.0f, 0.0, 1}, {0.0f, 0.79, 1}, {0.0f, 0.9, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChosenIndex(processor, Choices({0, 4, 1}), c.r, c.threshold), c.chosen)
            << "threshold " << c.threshold << " r " << c.r;

    std::vector<WeightedChoice> list = Choices({0, 4, 1});
    Runtime::Random random(3u);
    processor.Choose(list, random, 0.2f);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].choices[0], 1);
    EXPECT_EQ(list[1].choices[0], 2);
}

TEST_F(DataDrivenProcessorTest, AllZeroWeightsChooseTheFirstAndTiesGoByOrder) {
    for (double r : {0.0, 0.5, TopDraw}) {
        EXPECT_EQ(ChosenIndex(processor, Choices({0, 0, 0}), r, 0.05f), 0);
        EXPECT_EQ(ChosenIndex(processor, Choices({0}), r, 0.05f), 0);
    }
    EXPECT_EQ(ChosenIndex(processor, Choices({2, 2}), 0.49, 0.0f), 0);
    EXPECT_EQ(ChosenIndex(processor, Choices({2, 2}), 0.51, 0.0f), 1);
}

// 2^24 + 1 + 1 + 1 sums, from the back, to 2^24 + 4 in single precision, while walking from the front
// covers only 2^24 + 3: a draw at the top used to find no candidate and end the game.
TEST_F(DataDrivenProcessorTest, RoundingAtTheTopOfTheDrawFallsToTheLastCandidate) {
    const float big = 16777216.0f;
    EXPECT_EQ(ChosenIndex(processor, Choices({big, 1, 1, 1}), TopDraw, 0.0f), 3);
    // The last one with a share of the draw, not a trailing 0.
    EXPECT_EQ(ChosenIndex(processor, Choices({big, 1, 1, 1, 0}), TopDraw, 0.0f), 3);
}

TEST_F(DataDrivenProcessorTest, NothingLeftToChooseIsAnError) {
    const std::string prefix = "asked for a choice but no choices met the threashold [";
    EXPECT_EQ(ThrownMessage(processor, {}, 0.05f),
              prefix + Tarnwick::FormatGeneral(std::numeric_limits<float>::lowest() * 0.05f) + "]: ");
    // Above 1 the threshold drops every candidate that weighs anything.
    EXPECT_EQ(ThrownMessage(processor, Choices({2, 1}), 2.0f), prefix + "4]: ");
}

// A fixed seed gives each candidate its share, and every choice takes exactly one draw.
TEST_F(DataDrivenProcessorTest, DrawsFollowTheWeightsWithOneDrawPerChoice) {
    Runtime::Random random(20240611u);
    std::array<int, 4> counts{};
    const int draws = 40000;
    for (int i = 0; i < draws; ++i) {
        std::vector<WeightedChoice> choices = Choices({1, 2, 0, 1});
        ++counts[static_cast<std::size_t>(processor.Choose(choices, random, 0.0f).choices[0])];
    }
    EXPECT_NEAR(counts[0], draws / 4, draws / 50);
    EXPECT_NEAR(counts[1], draws / 2, draws / 50);
    EXPECT_EQ(counts[2], 0);
    EXPECT_NEAR(counts[3], draws / 4, draws / 50);

    Runtime::Random chooser(7u);
    Runtime::Random reference(7u);
    std::vector<WeightedChoice> none;
    EXPECT_THROW(processor.Choose(none, chooser, 0.5f), std::runtime_error);
    std::vector<WeightedChoice> some = Choices({1, 1});
    processor.Choose(some, chooser, 0.5f);
    reference.NextDouble();
    reference.NextDouble();
    EXPECT_EQ(chooser.NextUInt64(), reference.NextUInt64());
}

WeightedContentData::WeightedContent Entry(std::string content, DataWeight weight) {
    return {std::move(weight), std::move(content)};
}

TEST_F(DataDrivenProcessorTest, GetResultWeighsEachEntryInItsContext) {
    WeightedContentData row;
    row.weightedContent = {Entry("none", Leaf(0)), Entry("nothing", Leaf(0))};
    Runtime::Random random(5u);
    EXPECT_EQ(processor.GetResult(row, random, Context{}), "none");

    // "boosted" weighs the context's boost, "plain" 1 minus it.
    row.weightedContent = {Entry("boosted", Node(1, "boost", "divide")), Entry("plain", Node(1, "boost", "difference"))};
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(processor.GetResult(row, random, Context{{"boost", 1}}), "boosted");
        EXPECT_EQ(processor.GetResult(row, random, Context{}), "plain");
    }

    // The threshold is 1e-4 of the best: 2e-4 keeps its tiny share at the top of the draw, 5e-5 is
    // dropped and not even the very top of the draw reaches it.
    row.weightedContent = {Entry("big", Leaf(1)), Entry("tiny", Leaf(0.0002f))};
    Runtime::Random nearTop = RandomWithNextDouble(0.99995);
    EXPECT_EQ(processor.GetResult(row, nearTop, Context{}), "tiny");
    row.weightedContent[1].dataWeight.value = 0.00005f;
    Runtime::Random top = RandomWithNextDouble(TopDraw);
    EXPECT_EQ(processor.GetResult(row, top, Context{}), "big");

    row.weightedContent.clear();
    EXPECT_THROW(processor.GetResult(row, random, Context{}), std::runtime_error);
}

TEST_F(DataDrivenProcessorTest, MissingServicesAreRefused) {
    EXPECT_THROW(DataDrivenProcessor(nullptr, conditions), std::invalid_argument);
    EXPECT_THROW(DataDrivenProcessor(std::make_shared<ContextValueFetcher>(debug), nullptr), std::invalid_argument);
    EXPECT_THROW(ContextValueFetcher(nullptr), std::invalid_argument);
}

}  // namespace
