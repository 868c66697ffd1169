/*
 * Checks the text report on object pools and the random player names. The pool tests compare the
 * report for given figures, then drive a real pool and look for its counts in the statistics and
 * in the logged text. The name tests draw names from many seeds and check their length, letters
 * and capitals, then check which seeds must repeat a name. Pools are reached through static calls
 * and so are shared by the whole process, which is why the tests look up their own entry and do
 * not assume it is the only one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/ObjectPool.h"
#include "runtime/util/Random.h"
#include "tests/foundation/support/RecordingDebug.h"
#include "ui/pools/ObjectPoolStatistics.h"
#include "ui/pools/PlayerNameGenerator.h"

namespace PoolsTest {

// Lives in a named namespace because the statistics entry is looked up by the text
// "PoolsTest::Bubble".
struct Bubble {
    int uses = 0;
};

}  // namespace PoolsTest

namespace {

using Tarnwick::ObjectPool;
using Tarnwick::ObjectPoolStatistics;

// Splits at line feeds without adding an empty piece after a final one: "a\nb\n" and "a\nb" both
// give two lines, and empty text gives none.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

TEST(ObjectPoolStatisticsTest, TheReportListsEachPoolOrSaysThereIsNone) {
    const std::string empty = ObjectPoolStatistics::Report({});
    EXPECT_EQ(empty, "ObjectPool Statistics:\n  No registered object pools\n");
    EXPECT_EQ(Lines(empty).size(), 2u);

    const std::string two = ObjectPoolStatistics::Report({{"A", 3, 2, 1}, {"B", 0, 0, 0}});
    EXPECT_EQ(two,
              "ObjectPool Statistics:\n"
              "  A: allocs: 3; reuses: 2; releases: 1\n"
              "  B: allocs: 0; reuses: 0; releases: 0\n");
}

TEST(ObjectPoolStatisticsTest, EveryRegisteredPoolIsCountedAndLoggedOnce) {
    // The exact counts below need this type to be used by no other code in the process.
    ObjectPool::RegisterPool<PoolsTest::Bubble>([] { return std::make_shared<PoolsTest::Bubble>(); },
                                                [](PoolsTest::Bubble& b) { b.uses = 0; });
    auto first = ObjectPool::GetPooledObject<PoolsTest::Bubble>();
    auto second = ObjectPool::GetPooledObject<PoolsTest::Bubble>();
    ObjectPool::ReleasePooledObject(first);
    ObjectPool::ReleasePooledObject(second);
    // Both objects are back in the pool, so this call reuses one and allocates nothing. That makes
    // two allocations, two releases and one reuse.
    auto again = ObjectPool::GetPooledObject<PoolsTest::Bubble>();
    EXPECT_EQ(again, second) << "the last returned is handed out first";

    const std::vector<ObjectPool::PoolStatistics> all = ObjectPool::Statistics();
    const auto it = std::find_if(all.begin(), all.end(), [](const ObjectPool::PoolStatistics& s) {
        return s.typeName == "PoolsTest::Bubble";
    });
    ASSERT_NE(it, all.end());
    EXPECT_EQ(it->allocations, 2);
    EXPECT_EQ(it->reuses, 1);
    EXPECT_EQ(it->releases, 2);

    TestSupport::RecordingDebug debug;
    ObjectPoolStatistics::DumpPoolStats(debug);
    const auto logged = debug.Of(TestSupport::RecordingDebug::Level::Log);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].category, "");
    EXPECT_NE(logged[0].text.find("  PoolsTest::Bubble: allocs: 2; reuses: 1; releases: 2\n"), std::string::npos);
    // One line for each pool plus the heading. The sum holds because at least one pool is
    // registered here; an empty list would also take two lines.
    EXPECT_EQ(Lines(logged[0].text).size(), all.size() + 1);
}

bool InList(std::string_view piece, std::initializer_list<std::string_view> list) {
    return std::find(list.begin(), list.end(), piece) != list.end();
}

TEST(PlayerNameGeneratorTest, NamesAreFourToTwelveLettersWithACapitalStart) {
    const std::string letters = "bcdfghjklmnpqrstwxzvaeiouy";
    std::set<std::size_t> lengths;
    int startsWithPair = 0;
    // Each seed gives its own generator, so a failure can be repeated from its seed, and 3000
    // names are enough to meet the rarer lengths and openings.
    for (std::uint64_t seed = 0; seed < 3000; ++seed) {
        Runtime::Random random(seed);
        const std::string name = PlayerNameGenerator::Generate(random);
        SCOPED_TRACE(name);
        ASSERT_GE(name.size(), 4u);
        ASSERT_LE(name.size(), 12u);
        lengths.insert(name.size());
        ASSERT_TRUE(std::isupper(static_cast<unsigned char>(name[0])));
        std::string lower = name;
        // The cast matters: passing a negative char to the character functions is undefined.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        ASSERT_EQ(lower.find_first_not_of(letters), std::string::npos);
        // Only the first piece is upper-cased: one capital, or two when it was a pair.
        const bool pairStart = std::isupper(static_cast<unsigned char>(name[1]));
        if (pairStart) {
            ++startsWithPair;
            ASSERT_TRUE(InList(lower.substr(0, 2), {"tt", "mm", "th", "ck", "ll", "wn", "mb", "rm", "ft", "st", "ch",
                                                    "yn", "cr"}));
        }
        // Counting starts behind the first piece. A name beginning "THo" is checked from its third
        // letter and one beginning "Bo" from its second.
        ASSERT_EQ(std::count_if(name.begin() + (pairStart ? 2 : 1), name.end(),
                                [](char c) { return std::isupper(static_cast<unsigned char>(c)); }),
                  0);
    }
    EXPECT_EQ(lengths.size(), 9u) << "every length from 4 to 12 turns up";
    EXPECT_GT(startsWithPair, 0);
}

TEST(PlayerNameGeneratorTest, TheFixedSeedGivesOneNameAndASeedRepeatsItsName) {
    const std::string fixed = PlayerNameGenerator::Generate(-1);
    EXPECT_EQ(PlayerNameGenerator::Generate(-1), fixed);
    // Two generators with equal seeds are needed, since drawing a name from one moves it on.
    Runtime::Random a(42), b(42);
    EXPECT_EQ(PlayerNameGenerator::Generate(a), PlayerNameGenerator::Generate(b));
    // For a seed other than -1 only the length is checked; no repeat is expected of it here.
    const std::string clocked = PlayerNameGenerator::Generate(7);
    EXPECT_GE(clocked.size(), 4u);
    EXPECT_LE(clocked.size(), 12u);
}

}  // namespace
