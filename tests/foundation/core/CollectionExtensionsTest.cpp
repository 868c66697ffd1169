/*
 * Checks small helpers for walking, searching, pairing and shuffling containers. Results are
 * compared with fixed literals where the answer is exact, while the fairness of shuffling is
 * judged statistically over many runs of one seeded generator. Other shuffle checks compare two
 * generators started from the same seed, so equal output shows equal use of random numbers. The
 * enum declared up front, with its names registered, serves the search checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <list>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/core/CollectionExtensions.h"

namespace CollectionTestEnums {
enum class Seat { South = 0, West = 1, North = 2, East = 3 };
}
RUNTIME_ENUM_NAMES(CollectionTestEnums::Seat, "CollectionTestEnums.Seat", South, West, North, East)

namespace {
using CollectionTestEnums::Seat;
using Tarnwick::Value;

TEST(CollectionExtensionsTest, EachVisitsInOrderAndTheListFormSeesAppendedElements) {
    std::vector<int> list{1, 2, 3};
    std::vector<int> seen;
    CollectionExtensions::each(list, [&](int value) {
        seen.push_back(value);
        // 1 and 2 append 11 and 12, which are visited too; 3, 11 and 12 append nothing, so the
        // walk ends after five visits.
        if (value < 3) list.push_back(value + 10);  // may move the list's storage
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 11, 12}));

    std::array<std::string, 3> array{"a", "b", "c"};
    std::string indexed;
    CollectionExtensions::each(array, [&](std::int32_t i, const std::string& s) { indexed += std::to_string(i) + s; });
    EXPECT_EQ(indexed, "0a1b2c");

    std::list<int> sequence{4, 5};
    int sum = 0;
    std::list<int>& same = CollectionExtensions::each(sequence, [&](int v) { sum += v; });
    EXPECT_EQ(&same, &sequence);
    EXPECT_EQ(sum, 9);
    EXPECT_THROW(CollectionExtensions::each(sequence, [](int) { throw std::runtime_error("action"); }),
                 std::runtime_error);
}

TEST(CollectionExtensionsTest, FirstLastContainsAndFindFallBackToDefaults) {
    const std::vector<int> empty;
    const std::vector<std::shared_ptr<int>> noObjects;
    EXPECT_EQ(CollectionExtensions::FirstItem(empty), 0);
    EXPECT_EQ(CollectionExtensions::LastItem(empty), 0);
    EXPECT_EQ(CollectionExtensions::FirstItem(noObjects), nullptr);
    EXPECT_EQ(CollectionExtensions::LastItem(noObjects), nullptr);
    const std::vector<int> numbers{7, 8, 9};
    EXPECT_EQ(CollectionExtensions::FirstItem(numbers), 7);
    EXPECT_EQ(CollectionExtensions::LastItem(numbers), 9);

    const std::vector<Seat> seats{Seat::West, Seat::East};
    EXPECT_TRUE(CollectionExtensions::Contains(seats, Seat::East));
    EXPECT_FALSE(CollectionExtensions::Contains(seats, Seat::North));
    // A null pointer to a collection is treated as one that contains nothing.
    const std::vector<Seat>* absent = nullptr;
    EXPECT_FALSE(CollectionExtensions::Contains(absent, Seat::East));
    EXPECT_TRUE(CollectionExtensions::Contains(&seats, Seat::West));

    EXPECT_EQ(CollectionExtensions::Find(numbers, [](int v) { return v > 7; }), 8);
    // No match gives the default 0, which a caller cannot tell apart from a matching element that
    // is 0.
    EXPECT_EQ(CollectionExtensions::Find(numbers, [](int v) { return v > 9; }), 0);
}

TEST(CollectionExtensionsTest, ToParametersPairsKeysWithValues) {
    // Items are taken two at a time as key and value. Of these five, "c" is left without a value
    // and is dropped.
    auto context = CollectionExtensions::ToParameters({"a", 1, "b", 2, "c"});
    ASSERT_EQ(context->Size(), 2u);
    EXPECT_EQ(context->Get("a"), Value(1));
    EXPECT_EQ(context->Get("b"), Value(2));

    // A repeated key keeps one entry, with the later value.
    context = CollectionExtensions::ToParameters({"a", 1, "a", 2});
    ASSERT_EQ(context->Size(), 1u);
    EXPECT_EQ(context->Get("a"), Value(2));
    EXPECT_TRUE(CollectionExtensions::ToParameters({"alone"})->Empty());
    EXPECT_TRUE(CollectionExtensions::ToParameters({})->Empty());

    // The third item, 2, stands where a key must be and is not a string, so the call throws; so
    // does a null key.
    EXPECT_THROW(CollectionExtensions::ToParameters({"a", 1, 2, 3}), std::invalid_argument);
    EXPECT_THROW(CollectionExtensions::ToParameters({nullptr, 1}), std::invalid_argument);
}

TEST(CollectionExtensionsTest, ShuffleIsUniformOverAllOrders) {
    // Each of the 24 orders of four cards must come up equally often. The old "swap every position
    // with any position" pass favours some orders by about a third, far beyond this bound.
    Runtime::Random random(20240601);
    std::map<std::vector<int>, int> counts;
    // 48000 trials over 24 orders give an expected count of 2000 for each.
    const int trials = 48000;
    for (int t = 0; t < trials; ++t) {
        std::vector<int> cards{0, 1, 2, 3};
        CollectionExtensions::Shuffle(cards, random);
        ++counts[cards];
    }
    // An order that never came up has no entry in the map and would add nothing to the sum below,
    // so all 24 must be present first.
    ASSERT_EQ(counts.size(), 24u);
    const double expected = trials / 24.0;
    double chiSquare = 0;
    // Squared distance from the expected 2000, divided by 2000: a count of 2100 adds 10000 / 2000
    // = 5.
    for (const auto& [order, count] : counts) chiSquare += (count - expected) * (count - expected) / expected;
    EXPECT_LT(chiSquare, 49.7) << "chi-square with 23 degrees of freedom, p = 0.001";
}

TEST(CollectionExtensionsTest, ShuffleKeepsTheElementsAndRepeatsWithTheSameSeed) {
    std::vector<int> a(52), b(52);
    for (int i = 0; i < 52; ++i) a[i] = b[i] = i;
    Runtime::Random first(7), second(7);
    CollectionExtensions::Shuffle(a, first);
    CollectionExtensions::Shuffle(b, second);
    EXPECT_EQ(a, b);
    // Sorting a copy and finding 0 to 51 again proves that no element was lost or doubled.
    std::vector<int> sorted = a;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 52; ++i) EXPECT_EQ(sorted[i], i);

    // Nothing to reorder draws nothing, so the generator's sequence is not disturbed.
    Runtime::Random probe(3), reference(3);
    std::vector<int> empty, one{42};
    CollectionExtensions::Shuffle(empty, probe);
    CollectionExtensions::Shuffle(one, probe);
    EXPECT_EQ(one, std::vector<int>{42});
    // Equal next values show that probe is still where its seed put it.
    EXPECT_EQ(probe.NextUInt64(), reference.NextUInt64());

    // Without a generator the engine's shared one is used.
    Runtime::Random::Shared().Seed(11);
    std::array<int, 10> shared{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    CollectionExtensions::Shuffle(shared);
    std::array<int, 10> seeded{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    Runtime::Random eleven(11);
    CollectionExtensions::Shuffle(seeded, eleven);
    EXPECT_EQ(shared, seeded);
}

}  // namespace
