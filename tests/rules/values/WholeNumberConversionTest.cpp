/*
 * Checks the conversions that bring 64-bit integers and doubles into a narrower or unsigned whole
 * type without wrapping. Integers are only held to the range of the asked type; doubles are first
 * rounded or truncated and then held to it. Each row runs one input through several target types,
 * so the same number can be seen to fit one type and be held by another.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "rules/values/WholeNumberConversion.h"

namespace Tarnwick {
namespace {

constexpr std::int64_t Int64Max = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t Int64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int32_t Int32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::uint32_t UInt32Max = std::numeric_limits<std::uint32_t>::max();
constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NotANumber = std::numeric_limits<double>::quiet_NaN();

// A number beyond the asked type is held to its nearer end; wrapping would turn the largest counts
// into negative ones (INT64 max into 32 bits wraps to -1).
TEST(WholeNumberConversionTest, SixtyFourBitNumbersAreHeldToTheAskedRange) {
    struct Case {
        std::int64_t value;
        std::int64_t asInt32;
        std::uint64_t asUInt32;
    };
    // One past the 32-bit signed maximum is held for int32 but still fits uint32 unchanged. For
    // the unsigned type every negative input becomes 0, so -1 does not turn into 4294967295.
    const Case cases[] = {
        {Int64Max, Int32Max, UInt32Max},
        {Int64Min, Int32Min, 0},
        {std::int64_t{Int32Max} + 1, Int32Max, std::uint64_t{Int32Max} + 1},
        {std::int64_t{Int32Min} - 1, Int32Min, 0},
        {-1, -1, 0},
        {0, 0, 0},
        {42, 42, 42},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ClampToWhole<std::int32_t>(c.value), c.asInt32) << c.value;
        EXPECT_EQ(ClampToWhole<std::uint32_t>(c.value), c.asUInt32) << c.value;
        // Every input already fits its own type, so it must come back unchanged, both extremes
        // included.
        EXPECT_EQ(ClampToWhole<std::int64_t>(c.value), c.value) << c.value;
    }
}

TEST(WholeNumberConversionTest, FloatsRoundOrTruncateThenAreHeldToTheAskedRange) {
    struct Case {
        double value;
        std::int32_t rounded32;
        std::int64_t rounded64;
        std::int64_t truncated64;
        std::uint32_t roundedUnsigned;
    };
    // Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. -2.7 tells the two
    // conversions apart, rounding to -3 and truncating to -2. Infinities go to the matching end of
    // the range, while not a number has no nearer end and gives 0.
    const Case cases[] = {
        {2.5, 2, 2, 2, 2},
        {3.5, 4, 4, 3, 4},
        {-2.5, -2, -2, -2, 0},
        {-2.7, -3, -3, -2, 0},
        {1e10, Int32Max, 10'000'000'000, 10'000'000'000, UInt32Max},
        {-1e10, Int32Min, -10'000'000'000, -10'000'000'000, 0},
        // 2^63 is the first double past the 64-bit range; -2^63 is its lowest value exactly.
        {9223372036854775808.0, Int32Max, Int64Max, Int64Max, UInt32Max},
        {-9223372036854775808.0, Int32Min, Int64Min, Int64Min, 0},
        {1e300, Int32Max, Int64Max, Int64Max, UInt32Max},
        {Infinity, Int32Max, Int64Max, Int64Max, UInt32Max},
        {-Infinity, Int32Min, Int64Min, Int64Min, 0},
        {NotANumber, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundToWhole<std::int32_t>(c.value), c.rounded32) << c.value;
        EXPECT_EQ(RoundToWhole<std::int64_t>(c.value), c.rounded64) << c.value;
        EXPECT_EQ(TruncateToWhole<std::int64_t>(c.value), c.truncated64) << c.value;
        EXPECT_EQ(RoundToWhole<std::uint32_t>(c.value), c.roundedUnsigned) << c.value;
    }
}

}  // namespace
}  // namespace Tarnwick
