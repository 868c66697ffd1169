/*
 * Checks how a keyed value is resolved to a 64-bit whole number and then altered by a named
 * modifier. A fetch looks in the context first and turns a hit into a number according to its
 * kind; otherwise the key selects a service, a parsed literal or a remote variable, with the
 * measure saying which entry. The fixture registers fixed statistics and inventory objects and
 * keeps pointers to them, so a test changes an amount and the next fetch sees it. A subclass that
 * overrides the remote reads stands in where a test needs known remote variables.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "foundation/core/ProcessState.h"
#include "rules/cards/Card.h"
#include "foundation/core/DebugManager.h"
#include "rules/data/ActionData.h"
#include "rules/values/DataExtensions.h"
#include "rules/values/IInventory.h"
#include "rules/values/IStatistics.h"
#include "rules/values/ValueFetcher.h"
#include "tests/foundation/support/ScopedServices.h"
#include "tests/rules/conditions/FixedAmounts.h"

namespace {

using Tarnwick::Context;
using Tarnwick::ValueFetcher;
using FixedAmounts::FixedInventory;
using FixedAmounts::FixedStatistics;

constexpr std::int64_t Int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Int64Min = std::numeric_limits<std::int64_t>::min();

enum class Mood { Calm, Wild };

}  // namespace

RUNTIME_ENUM_NAMES(Mood, "Tests.Mood", Calm, Wild)

namespace {

class ValueFetcherTest : public ::testing::Test {
protected:
    // Members are initialised before this body runs, so the container and both service objects
    // already exist here.
    ValueFetcherTest() {
        services.container->AddService<Tarnwick::IStatistics>(statistics);
        services.container->AddService<Tarnwick::IInventory>(inventory);
    }
    // A destructor's body runs before its members are destroyed, so the reset happens while the
    // services are still registered.
    ~ValueFetcherTest() override { Tarnwick::ProcessState::ResetForTests(); }

    // Declared first, so it is built before the objects registered in it and destroyed after them.
    TestSupport::ScopedServices services;
    std::shared_ptr<FixedStatistics> statistics = std::make_shared<FixedStatistics>();
    std::shared_ptr<FixedInventory> inventory = std::make_shared<FixedInventory>();
    ValueFetcher fetcher;
};

// Floats round halves to the even neighbour (2.5 to 2, 3.5 to 4, -2.5 to -2) and are held to the
// 64-bit range, so 1e30f gives the largest value. Booleans give 1 or 0. A key whose value is null
// still counts as present and gives 1, and so does a double: 2.0 gives 1, not 2, because only
// float is read as a fraction.
TEST_F(ValueFetcherTest, ContextValuesByTheirKind) {
    const Context context{
        {"int", -7},
        {"long", std::int64_t{5'000'000'000}},
        {"floatHalfDown", 2.5f},
        {"floatHalfUp", 3.5f},
        {"floatNegative", -2.5f},
        {"longLargest", Int64Max},
        {"longSmallest", Int64Min},
        {"floatBelow", -1e30f},
        {"floatHuge", 1e30f},
        {"yes", true},
        {"no", false},
        {"none", nullptr},
        {"double", 2.0},
        {"text", "abc"},
        {"card", Tarnwick::Spades::Card(10, Tarnwick::Spades::Suit::Spade)},
        {"enum", Mood::Wild},
        // A context value wins over the measure of the same name.
        {"inventory", 3},
    };
    const std::pair<const char*, std::int64_t> cases[] = {
        {"int", -7},
        {"long", 5'000'000'000},
        {"floatHalfDown", 2},
        {"floatHalfUp", 4},
        {"floatNegative", -2},
        {"floatHuge", Int64Max},
        {"longLargest", Int64Max},
        {"longSmallest", Int64Min},
        {"floatBelow", Int64Min},
        {"yes", 1},
        {"no", 0},
        {"none", 1},
        {"double", 1},
        {"text", -1739587184},
        {"card", 1},
        {"enum", 1},
        {"inventory", 3},
    };
    // Differs from the context's 3 under "inventory", so the result shows which source answered.
    inventory->amounts["coins"] = 250;
    for (const auto& [key, expected] : cases) EXPECT_EQ(fetcher.FetchValue(key, context, "coins"), expected) << key;
    EXPECT_EQ(fetcher.FetchValue("", context, "coins"), 0);
}

// The statistic measure has the form name;operation;operand. With wins at 5, "wins;sub;-2" gives 5
// - (-2) = 7. An operand that doesn't parse, an unknown operation or a missing operand leaves the
// 5 as it is, and a fourth part is ignored. Keys are matched by case, so "Inventory" is an unknown
// key and gives 0.
TEST_F(ValueFetcherTest, KeysOutsideTheContext) {
    statistics->values["wins"] = 5;
    inventory->amounts["coins"] = 250;
    // A literal one past the 64-bit maximum gives 0 instead of being held to the maximum, unlike a
    // float out of range. The lowest value, -9223372036854775808, still parses.
    const std::tuple<const char*, const char*, std::int64_t> cases[] = {
        {"inventory", "coins", 250},
        {"inventory", "gems", 0},
        {"statistic", "wins", 5},
        {"statistic", "wins;add;2", 7},
        {"statistic", "wins;sub;2", 3},
        {"statistic", "wins;sub;-2", 7},
        {"statistic", "wins;sub;x", 5},
        {"statistic", "wins;times;2", 5},
        {"statistic", "wins;add", 5},
        {"statistic", "wins;add;2;ignored", 7},
        {"statistic", "never", 0},
        {"magicNumber", "250", 250},
        {"magicNumber", "-9223372036854775808", Int64Min},
        {"magicNumber", "9223372036854775808", 0},
        {"magicNumber", "x", 0},
        {"magicNumber", "", 0},
        {"remoteFloat", "someVariable", 1025},
        {"Inventory", "coins", 0},
        {"unheard", "anything", 0},
    };
    const Context empty;
    // With an empty context both entry points must agree, since nothing in the context can answer
    // first.
    for (const auto& [key, measure, expected] : cases) {
        EXPECT_EQ(fetcher.FetchValue(key, empty, measure), expected) << key << " " << measure;
        EXPECT_EQ(fetcher.FetchOutsideContext(key, measure), expected) << key << " " << measure;
    }
}

TEST_F(ValueFetcherTest, UnknownKeyWarnsOnThePlatformConsoleOnlyWithDebugAndAdvancedLogging) {
    TestSupport::CapturedPlatformLog log;
    const std::string warning =
        "Tried to fetch a Context [unheard] value with measure [m] but didn't know how (possibly a missing key), "
        "returning 0";
    // The three identical calls differ only in the switches: neither on, forced debug alone, then
    // both. Only the last may write the warning.
    fetcher.FetchOutsideContext("unheard", "m");
    Tarnwick::DebugManager::SetForceDebug(true);
    fetcher.FetchOutsideContext("unheard", "m");
    EXPECT_FALSE(log.Contains(warning));
    Tarnwick::DebugManager::SetIsAdvancedLoggingEnabled(true);
    fetcher.FetchOutsideContext("unheard", "m");
    // An unparsable number also returns 0, but its key is known, so it must add no second line to
    // the log.
    fetcher.FetchOutsideContext("magicNumber", "x");
    // Stops the test here unless exactly one line was logged, since the checks after it index that
    // line.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0].text, warning);
    EXPECT_EQ(log.lines[0].level, Runtime::LogLevel::Warning);
}

TEST_F(ValueFetcherTest, MissingServicesPropagateTheLocatorsFailure) {
    // Takes the place of the fixture's services with an empty set. The fetcher was built earlier,
    // so the failures also show that services are looked up when a value is fetched, not when the
    // fetcher is created.
    TestSupport::ScopedServices bare;
    EXPECT_ANY_THROW(fetcher.FetchOutsideContext("statistic", "wins"));
    EXPECT_ANY_THROW(fetcher.FetchOutsideContext("inventory", "coins"));
    // This modifier reads the "level" statistic, so it needs the statistics service although both
    // numbers are passed in.
    EXPECT_ANY_THROW(fetcher.ModifiedValue(1.0f, 1, "expspecialpow"));
    // No remote configuration at all: the defaults.
    EXPECT_EQ(fetcher.FetchFromStaticKey("anything", std::int64_t{12}), 12);
    EXPECT_EQ(fetcher.FetchFromStaticKey("anything", 0.5), 0.5);
}

// Modifier names ignore case. Add and subtract truncate the base first: -2.9 becomes -2, so adding
// it to 5 gives 3, where truncating the sum 2.1 would give 2. Multiply, divide and power truncate
// only the result: 1.5 times 3 is 4.5 and gives 4.
TEST_F(ValueFetcherTest, ModifiedValue) {
    struct Case {
        float base;
        // The left operand: subtract is value minus base, divide is value over base, and power
        // raises value to base, so base 10 with value 2 gives 1024. Half ignores the base and
        // truncates toward zero, -3 giving -1.
        std::int64_t value;
        const char* modifier;
        std::int64_t expected;
    };
    // Dividing by a base of 0 gives 0 instead of failing. The power of -8 to 0.5 has no real
    // result, so it is not a number and also gives 0. Subtracting -1 from the largest value stays
    // at the largest value instead of wrapping to a negative one.
    const Case cases[] = {
        // No modifier: a positive value, else the truncated base.
        {7.9f, 0, "", 7},
        {7.9f, 3, "", 3},
        {-7.9f, -3, "", -7},
        {2.9f, 5, "add", 7},
        {-2.9f, 5, "ADD", 3},
        {2.9f, 5, "subtract", 3},
        {1.5f, 3, "multiply", 4},
        {1.1f, 3, "Multiply", 3},
        {2.0f, 7, "Divide", 3},
        {0.0f, 7, "divide", 0},
        {2.0f, -7, "divide", -3},
        {0.0f, -3, "half", -1},
        {0.0f, 7, "half", 3},
        {10.0f, 2, "power", 1024},
        {0.5f, 9, "power", 3},
        // Unknown names change nothing, not even a value of 0 or below.
        {5.0f, 0, "sideways", 0},
        {5.0f, -4, "sideways", -4},
        // Held to the 64-bit range; not a number gives 0.
        {1.0f, Int64Max, "add", Int64Max},
        {1.0f, Int64Min, "subtract", Int64Min},
        {-1.0f, Int64Max, "subtract", Int64Max},
        {1e30f, 10'000'000'000, "multiply", Int64Max},
        {1e-30f, -5, "divide", Int64Min},
        {400.0f, 10, "power", Int64Max},
        {0.5f, -8, "power", 0},
        {1e30f, 0, "", Int64Max},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fetcher.ModifiedValue(c.base, c.value, c.modifier), c.expected)
            << c.modifier << " base " << c.base << " value " << c.value;
}

TEST_F(ValueFetcherTest, ExpSpecialPowGrowsWithTheLevelPastOneHundred) {
    // The rows fit 10 * (2^(level - 100) - 1): level 102 gives 10 * 3 = 30, level 100 gives 0, and
    // level 99 gives 10 * -0.5 = -5, so the result turns negative below one hundred.
    const std::pair<std::int64_t, std::int64_t> cases[] = {{102, 30}, {100, 0}, {101, 10}, {99, -5}};
    for (const auto& [level, expected] : cases) {
        statistics->values["level"] = level;
        EXPECT_EQ(fetcher.ModifiedValue(10.0f, 2000, "expspecialpow"), expected) << "level " << level;
    }
}

// The fetch runs first and its result becomes the value that the modifier combines with the base:
// "wins" is 3 in the context, and adding 2 gives 5. With no such context entry, the statistic 5
// times 2 gives 10.
TEST_F(ValueFetcherTest, CombinedReadModifiesTheFetchedValue) {
    const Context context{{"wins", 3}};
    EXPECT_EQ(fetcher.FetchValue(7.9f, "", context, "", ""), 7);
    EXPECT_EQ(fetcher.FetchValue(2.0f, "wins", context, "", "add"), 5);
    statistics->values["wins"] = 5;
    EXPECT_EQ(fetcher.FetchValue(2.0f, "statistic", Context{}, "wins", "multiply"), 10);
}

// The developer tools' variant answers remote reads; everything that reads remotely goes through it.
class OverridingFetcher final : public ValueFetcher {
public:
    // The transparent comparator lets find take a string_view without building a std::string for
    // each lookup.
    std::map<std::string, double, std::less<>> variables;
    // Keeps the default last passed to the integer overload, so a test can see what the caller
    // computed before the read.
    std::int64_t lastIntegerDefault = 0;

    std::int64_t FetchFromStaticKey(std::string_view key, std::int64_t defaultValue) override {
        lastIntegerDefault = defaultValue;
        auto found = variables.find(key);
        return found == variables.end() ? defaultValue : static_cast<std::int64_t>(found->second);
    }
    double FetchFromStaticKey(std::string_view key, double defaultValue) override {
        auto found = variables.find(key);
        return found == variables.end() ? defaultValue : found->second;
    }
};

// A remote number is multiplied by 1000 and then truncated: 1.5 gives 1500, and -0.0019 gives
// -1.9, hence -1 where rounding would give -2. A product beyond 64 bits is held to the maximum.
TEST_F(ValueFetcherTest, RemoteFloatReadsThroughTheOverridableRemoteRead) {
    OverridingFetcher overriding;
    overriding.variables["bonus"] = 1.5;
    overriding.variables["tiny"] = -0.0019;
    overriding.variables["vast"] = 1e300;
    EXPECT_EQ(overriding.FetchOutsideContext("remoteFloat", "bonus"), 1500);
    EXPECT_EQ(overriding.FetchOutsideContext("remoteFloat", "tiny"), -1);
    EXPECT_EQ(overriding.FetchOutsideContext("remoteFloat", "vast"), Int64Max);
    EXPECT_EQ(overriding.FetchOutsideContext("remoteFloat", "absent"), 1025);
}

// Without an override name the row's float comes back with its fraction. With one, the read goes
// through the integer overload, so the default is truncated first (2.9 to 2, -2.9 to -2) and the
// fraction is lost even when the variable is absent.
TEST_F(ValueFetcherTest, BaseValueOfAnActionRow) {
    OverridingFetcher overriding;
    Tarnwick::ActionData row;
    row.value = 2.9f;
    EXPECT_FLOAT_EQ(Tarnwick::DataExtensions::GetBaseValue(row, overriding), 2.9f);

    row.valueOverride = "rewardSize";
    EXPECT_FLOAT_EQ(Tarnwick::DataExtensions::GetBaseValue(row, overriding), 2.0f) << "absent: the truncated value";
    EXPECT_EQ(overriding.lastIntegerDefault, 2);
    row.value = -2.9f;
    EXPECT_FLOAT_EQ(Tarnwick::DataExtensions::GetBaseValue(row, overriding), -2.0f);
    overriding.variables["rewardSize"] = 10;
    EXPECT_FLOAT_EQ(Tarnwick::DataExtensions::GetBaseValue(row, overriding), 10.0f);

    // Without remote configuration the plain fetcher gives the truncated default too.
    row.value = 2.9f;
    EXPECT_FLOAT_EQ(Tarnwick::DataExtensions::GetBaseValue(row, fetcher), 2.0f);
}

}  // namespace
