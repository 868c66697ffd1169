/*
 * Checks the numbers that the built-in condition types measure and how the library finds a type by
 * name. Most tests ask the library for a type and call it directly, leaving out the comparison and
 * the children that ConditionSystem would add. A fetcher that notes its calls shows which types go
 * through it and with what arguments. A derived library then checks that types can be added,
 * replaced or left null after the generic constructor has run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "rules/cards/Card.h"
#include "rules/conditions/ConditionSystem.h"
#include "rules/conditions/GenericConditionLibrary.h"
#include "rules/values/DataExtensions.h"
#include "tests/foundation/support/ScopedServices.h"
#include "tests/rules/conditions/ConditionTestSupport.h"
#include "tests/rules/conditions/FixedAmounts.h"

namespace {

using ConditionTests::RecordingDebug;
using Tarnwick::ConditionData;
using Tarnwick::Context;
using Tarnwick::DataExtensions;
using Tarnwick::Conditions::GenericConditionLibrary;

// Notes each FetchValue and FetchOutsideContext and answers 42.
class NotingFetcher final : public Tarnwick::ValueFetcher {
public:
    // One text per call, in call order, with the arguments as received; tests compare the whole
    // list, so an extra call is noticed as well.
    std::vector<std::string> calls;
    std::int64_t FetchValue(std::string_view contextKey, const Context&, std::string_view measure) override {
        calls.push_back("FetchValue(" + std::string(contextKey) + "," + std::string(measure) + ")");
        return 42;
    }
    std::int64_t FetchOutsideContext(std::string_view key, std::string_view measure) override {
        calls.push_back("FetchOutsideContext(" + std::string(key) + "," + std::string(measure) + ")");
        return 42;
    }
};

// Leaves the comparison at its default, since a direct measurement does not use it. The generated
// name matters where an error message quotes it, as in "row of Card".
ConditionData Row(const char* type, const char* contextKey = "", const char* measure = "") {
    ConditionData row;
    row.name = std::string("row of ") + type;
    row.type = type;
    row.contextKey = contextKey;
    row.measure = measure;
    return row;
}

class GenericConditionLibraryTest : public ::testing::Test {
protected:
    // Needs no null check for unknown type names, because the library answers those with its
    // "False" condition.
    std::int64_t Measure(const ConditionData& row, const Context& context) {
        return library.GetFromType(row.type)->Evaluate(row, context);
    }

    std::shared_ptr<RecordingDebug> debug = std::make_shared<RecordingDebug>();
    std::shared_ptr<NotingFetcher> fetcher = std::make_shared<NotingFetcher>();
    GenericConditionLibrary library{debug, fetcher};
};

TEST_F(GenericConditionLibraryTest, MeasuresOfTheContextReadingTypes) {
    // Mixes texts, whole numbers, fractions, a null and extreme doubles, so that each conversion
    // has an input; "absent" is deliberately not among the keys.
    const Context context{
        {"suit", "Spade"},    {"lower", "spade"}, {"number", 17},        {"up", 2.7},
        {"down", -2.7},       {"share", 0.555},   {"textual", "2.5"},    {"rank", 12},
        {"nothing", nullptr}, {"huge", 1e20},     {"nan", std::nan("")},
    };
    struct Case {
        ConditionData row;
        std::int64_t measure;
    };
    // Fractions are cut toward zero: 2.7 gives 2, -2.7 gives -2, and 0.555 times 100 gives 55, not
    // 56. A double too large for 32 bits is held at the maximum, and NaN gives 0. A null value
    // exists for "ContextValueExists" but has no text for "ContextString".
    const Case cases[] = {
        {Row("False"), 0},
        {Row("True"), 1},
        {Row("Always"), 1},
        {Row("Group"), 1},
        {Row("ContextValueExists", "nothing"), 1},
        {Row("ContextValueExists", "absent"), 0},
        {Row("ContextString", "suit"), DataExtensions::ToHash("Spade")},
        {Row("ContextString", "lower"), DataExtensions::ToHash("spade")},
        {Row("ContextString", "number"), DataExtensions::ToHash("17")},
        {Row("ContextString", "absent"), 0},
        // A null is no text: 0, not the hash of the empty text.
        {Row("ContextString", "nothing"), 0},
        {Row("ContextDouble", "up"), 2},
        {Row("ContextDouble", "down"), -2},
        {Row("ContextDouble", "textual"), 2},
        {Row("ContextDouble", "number"), 17},
        {Row("ContextDouble", "absent"), 0},
        {Row("ContextDouble", "huge"), std::numeric_limits<std::int32_t>::max()},
        {Row("ContextDouble", "nan"), 0},
        {Row("ContextNumberTimesOneHundred", "share"), 55},
        {Row("ContextNumberTimesOneHundred", "down"), -270},
        {Row("ContextNumberTimesOneHundred", "absent"), 0},
        // "Rank" always reads "rank", whatever the row's key.
        {Row("Rank", "number"), 12},
        {Row("Rank"), 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Measure(c.row, context), c.measure) << c.row.type << " of [" << c.row.contextKey << "]";
    EXPECT_EQ(Measure(Row("Rank"), Context{}), 0);
    // The types above read the context themselves; a recorded call would mean one of them had gone
    // through the fetcher.
    EXPECT_TRUE(fetcher->calls.empty());
    EXPECT_TRUE(debug->Errors().empty());
}

// Equality is tested on hashes, so "spade" differs from "Spade" by its first letter's case. With
// no suit in the context the measure is 0, which does not match the hash either.
TEST_F(GenericConditionLibraryTest, ContextStringComparesTableTextLetterForLetter) {
    auto rows = std::make_shared<ConditionTests::ConditionRows>();
    Tarnwick::ConditionSystem system(rows, debug, std::make_shared<GenericConditionLibrary>(debug, fetcher), fetcher);
    ConditionData& row = rows->Add("isSpade");
    row.type = "ContextString";
    row.contextKey = "suit";
    row.comparison = DataExtensions::ToHash("Spade");  // how the table converter stores the text 'Spade'
    EXPECT_TRUE(system.Evaluate("isSpade", Context{{"suit", "Spade"}}));
    EXPECT_FALSE(system.Evaluate("isSpade", Context{{"suit", "spade"}}));
    EXPECT_FALSE(system.Evaluate("isSpade", Context{}));
}

// "Statistic" ignores the row's contextKey and asks for the fixed key "statistic" with the measure
// unchanged. A blank measure gives 0 without reaching the fetcher, so three measurements leave two
// calls.
TEST_F(GenericConditionLibraryTest, FetcherTypesPassTheirArguments) {
    EXPECT_EQ(Measure(Row("ContextValue", "wins", "w"), Context{}), 42);
    EXPECT_EQ(Measure(Row("Statistic", "ignored", "wins;add;2"), Context{}), 42);
    EXPECT_EQ(Measure(Row("Statistic", "ignored", ""), Context{}), 0);
    EXPECT_EQ(fetcher->calls,
              (std::vector<std::string>{"FetchValue(wins,w)", "FetchOutsideContext(statistic,wins;add;2)"}));
}

// Compares pointers, so the fallback must be the registered "False" object itself. "Unheard" and
// the lowercase "false" log one error each, and the two lookups of "False" log none.
TEST_F(GenericConditionLibraryTest, UnknownTypeIsLoggedAndAnsweredWithFalse) {
    EXPECT_EQ(library.GetFromType("False"), library.GetFromType("Unheard"));
    EXPECT_EQ(library.GetFromType("false"), library.GetFromType("False")) << "type names are case-sensitive";
    ASSERT_EQ(debug->Errors().size(), 2u);
    EXPECT_EQ(debug->Errors()[0].text,
              "Condition type [Unheard] not found! Behavior will be incorrect, please investigate");
    EXPECT_EQ(debug->Errors()[0].category, "Conditions");
}

// All three measure 1, so only the pointers can tell these objects apart.
TEST_F(GenericConditionLibraryTest, TrueAlwaysAndGroupAreSeparateObjects) {
    EXPECT_NE(library.GetFromType("True"), library.GetFromType("Always"));
    EXPECT_NE(library.GetFromType("Always"), library.GetFromType("Group"));
}

// The game's library adds and replaces types after the generic constructor.
class DerivedLibrary final : public GenericConditionLibrary {
public:
    DerivedLibrary(std::shared_ptr<IDebug> debug, std::shared_ptr<Tarnwick::IValueFetcher> fetcher)
        : GenericConditionLibrary(std::move(debug), std::move(fetcher)) {
        _conditionByType["Seven"] = std::make_shared<Fixed>(7);
        _conditionByType["Rank"] = std::make_shared<Fixed>(99);
        // A null entry is treated like an unknown type: it measures 0 and logs an error.
        _conditionByType["Broken"] = nullptr;
    }
    void AddLate(const std::string& name, std::int64_t value) { _conditionByType[name] = std::make_shared<Fixed>(value); }

private:
    class Fixed final : public Tarnwick::ICondition {
    public:
        explicit Fixed(std::int64_t value) : _value(value) {}
        std::int64_t Evaluate(const ConditionData&, const Context&) override { return _value; }

    private:
        std::int64_t _value;
    };
};

TEST_F(GenericConditionLibraryTest, DerivedLibraryAddsAndReplacesTypes) {
    DerivedLibrary derived(debug, fetcher);
    const Context context{{"rank", 3}};
    EXPECT_EQ(derived.GetFromType("Seven")->Evaluate(Row("Seven"), context), 7);
    EXPECT_EQ(derived.GetFromType("Rank")->Evaluate(Row("Rank"), context), 99);
    EXPECT_EQ(derived.GetFromType("True")->Evaluate(Row("True"), context), 1);
    EXPECT_EQ(derived.GetFromType("Broken")->Evaluate(Row("Broken"), context), 0);
    // The single error comes from "Broken"; replacing "Rank" logs nothing.
    EXPECT_EQ(debug->Errors().size(), 1u);
    // A type added once the library has answered is found as well.
    derived.AddLate("Late", 5);
    EXPECT_EQ(derived.GetFromType("Late")->Evaluate(Row("Late"), context), 5);
    // Many more types than the library's quick table holds are all found.
    for (int i = 0; i < 60; ++i) derived.AddLate("Extra" + std::to_string(i), 100 + i);
    // Runs after all 60 have been added, so early entries are looked up again with the table at
    // its full size.
    for (int i = 0; i < 60; ++i) {
        const std::string type = "Extra" + std::to_string(i);
        EXPECT_EQ(derived.ConditionOfType(type).Evaluate(Row(type.c_str()), context), 100 + i) << type;
    }
    // Still only the error from "Broken": none of the late types was answered by the fallback.
    EXPECT_EQ(debug->Errors().size(), 1u);
}

TEST_F(GenericConditionLibraryTest, CardMeasuresThroughTheMoveContextFetcherMadeWithTheLibrarysLogger) {
    std::shared_ptr<IDebug> loggerGiven;
    auto moveFetcher = std::make_shared<NotingFetcher>();
    // The factory must run inside the constructor, as the next check reads loggerGiven straight
    // away. The test keeps its own pointer to moveFetcher to read the calls afterwards.
    GenericConditionLibrary withEngine(debug, fetcher, [&](std::shared_ptr<IDebug> logger) {
        loggerGiven = logger;
        return moveFetcher;
    });
    EXPECT_EQ(loggerGiven, debug);
    const Context context{{"Card", Tarnwick::Spades::Card(10, Tarnwick::Spades::Suit::Spade)}};
    EXPECT_EQ(withEngine.GetFromType("Card")->Evaluate(Row("Card", "Card", "rank"), context), 42);
    EXPECT_EQ(moveFetcher->calls, std::vector<std::string>{"FetchValue(Card,rank)"});
    EXPECT_TRUE(fetcher->calls.empty()) << "the rules' fetcher knows nothing of move contexts";

    // Without the engine's fetcher the type cannot measure: an error, and 0.
    EXPECT_EQ(Measure(Row("Card", "Card", "rank"), context), 0);
    ASSERT_EQ(debug->Errors().size(), 1u);
    EXPECT_EQ(debug->Errors()[0].text,
              "Condition [row of Card] of type [Card] has no move-context value fetcher; it measures 0");
}

TEST_F(GenericConditionLibraryTest, InventoryTypeReadsTheRegisteredInventoryButIsNotRegistered) {
    // Must stay alive while the condition is evaluated: Inventory takes no constructor arguments
    // and finds the inventory through the registered services.
    TestSupport::ScopedServices services;
    auto inventory = std::make_shared<FixedAmounts::FixedInventory>();
    inventory->amounts["coins"] = 250;
    services.container->AddService<Tarnwick::IInventory>(inventory);
    GenericConditionLibrary::Inventory condition;
    // The item type comes from the row's measure, and contextKey stays blank; "gems" has no amount
    // and gives 0.
    EXPECT_EQ(condition.Evaluate(Row("Inventory", "", "coins"), Context{}), 250);
    EXPECT_EQ(condition.Evaluate(Row("Inventory", "", "gems"), Context{}), 0);

    // By name, the library does not know the type and answers with "False", so the test has to
    // create the condition itself.
    EXPECT_EQ(library.GetFromType("Inventory"), library.GetFromType("False"));
}

TEST_F(GenericConditionLibraryTest, ConstructorNeedsLoggerAndFetcher) {
    EXPECT_THROW(GenericConditionLibrary(nullptr, fetcher), std::invalid_argument);
    EXPECT_THROW(GenericConditionLibrary(debug, nullptr), std::invalid_argument);
}

}  // namespace
