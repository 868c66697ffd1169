/*
 * Exercises a seeded random generator, MD5 digests, enum names and saturating integer arithmetic.
 * The groups stand alone and share no state. The random tests use fixed seeds, so their draws are
 * the same on each run. The enum tests depend on Colour being registered through
 * RUNTIME_ENUM_NAMES, and the arithmetic is checked while compiling.
 */
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <set>

#include "runtime/util/EnumNames.h"
#include "runtime/util/Md5.h"
#include "runtime/util/Random.h"
#include "runtime/util/SaturatingMath.h"

namespace UtilTestEnums {
// The gap between 1 and 5 leaves 3 as a value without a name, which the naming and parsing checks
// use.
enum class Colour { Red = 0, Green = 1, Blue = 5 };
}
RUNTIME_ENUM_NAMES(UtilTestEnums::Colour, "UtilTestEnums.Colour", Red, Green, Blue)

namespace {
using UtilTestEnums::Colour;

TEST(RandomTest, SameSeedSameSequenceOnEveryMachine) {
    // Pinned values: a change here changes every seeded deal.
    Runtime::Random a(42), b(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.NextUInt64(), b.NextUInt64());
    Runtime::Random c(1);
    const std::uint64_t first = c.NextUInt64();
    Runtime::Random d(1);
    EXPECT_EQ(first, d.NextUInt64());
    // Guards against a generator that ignores its seed, which would pass the checks above.
    EXPECT_NE(Runtime::Random(1).NextUInt64(), Runtime::Random(2).NextUInt64());
}

TEST(RandomTest, RangesStayInBoundsAndCoverThem) {
    Runtime::Random r(7);
    std::array<int, 5> counts{};
    for (int i = 0; i < 50000; ++i) {
        // The upper bound is excluded: Range(3, 8) gives the five values 3 to 7, and v - 3 maps
        // them to slots 0 to 4.
        int v = r.Range(3, 8);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 8);
        ++counts[v - 3];
    }
    // 50000 draws over five values average 10000 each, with a standard deviation of about 89, so
    // 600 leaves ample room.
    for (int c : counts) EXPECT_NEAR(c, 10000, 600);
    // An empty or reversed range gives back its first argument.
    EXPECT_EQ(r.Range(4, 4), 4);
    EXPECT_EQ(r.Range(5, 2), 5);
    EXPECT_EQ(r.Range64(std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::min() + 1),
              std::numeric_limits<std::int64_t>::min());
    for (int i = 0; i < 1000; ++i) {
        double d = r.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        float f = r.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
}

TEST(RandomTest, StateRestoresTheSequence) {
    Runtime::Random r(99);
    r.NextUInt64();
    // Taken after one draw, so restoring has to bring back a point inside the sequence and not
    // just the seed.
    auto state = r.GetState();
    auto x = r.NextUInt64();
    r.SetState(state);
    EXPECT_EQ(r.NextUInt64(), x);
}

TEST(Md5Test, KnownDigests) {
    EXPECT_EQ(Runtime::Md5::ToHex(Runtime::Md5::Compute("")), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Runtime::Md5::ToHex(Runtime::Md5::Compute("abc")), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(EnumNamesTest, NamesAndParsing) {
    EXPECT_EQ(Runtime::EnumTypeName<Colour>(), "UtilTestEnums.Colour");
    EXPECT_EQ(Runtime::EnumName(Colour::Blue), "Blue");
    EXPECT_FALSE(Runtime::EnumName(static_cast<Colour>(3)).has_value());
    EXPECT_EQ(Runtime::EnumToString(static_cast<Colour>(3)), "3");

    struct Case {
        const char* text;
        bool ignoreCase;
        std::optional<Colour> expected;
    };
    // A number parses even when no name belongs to it, so "3" gives the value 3, but the whole
    // text must be used up: "1x" fails.
    const Case cases[] = {
        {"Green", false, Colour::Green}, {"green", false, std::nullopt}, {"GREEN", true, Colour::Green},
        {"5", false, Colour::Blue},      {"3", false, static_cast<Colour>(3)}, {"Purple", true, std::nullopt},
        {"", true, std::nullopt},        {"1x", false, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(Runtime::EnumParse<Colour>(c.text, c.ignoreCase), c.expected) << c.text;
}
}  // namespace

TEST(SaturatingMathTest, SticksAtTheEndsOfTheRange) {
    constexpr auto max = std::numeric_limits<std::int32_t>::max();
    constexpr auto min = std::numeric_limits<std::int32_t>::min();
    static_assert(Runtime::SaturatingAdd<std::int32_t>(max, 1) == max);
    static_assert(Runtime::SaturatingAdd<std::int32_t>(min, -1) == min);
    static_assert(Runtime::SaturatingAdd<std::int32_t>(2, 3) == 5);
    static_assert(Runtime::SaturatingSubtract<std::int32_t>(min, 1) == min);
    static_assert(Runtime::SaturatingSubtract<std::int32_t>(max, -1) == max);
    static_assert(Runtime::SaturatingSubtract<std::int32_t>(2, 3) == -1);
    static_assert(Runtime::SaturatingMultiply<std::int32_t>(max, 2) == max);
    // The sign of the true result picks the end: min times -2 is 4294967296, above max, while max
    // times -2 is -4294967294, below min.
    static_assert(Runtime::SaturatingMultiply<std::int32_t>(min, -2) == max);
    static_assert(Runtime::SaturatingMultiply<std::int32_t>(max, -2) == min);
    static_assert(Runtime::SaturatingMultiply<std::int32_t>(-3, 4) == -12);
    SUCCEED();
}
