/*
 * Checks a whole-number parser, mostly at compile time: an optional sign, then decimal digits and
 * nothing else, within the range of the chosen integer type.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "foundation/core/WholeNumbers.h"

namespace {

using Tarnwick::ParseWholeNumber;
using Tarnwick::TrimAsciiSpace;

TEST(WholeNumbersTest, SignsDigitsAndTheEndsOfTheRange) {
    static_assert(ParseWholeNumber<std::int32_t>("42") == 42);
    static_assert(ParseWholeNumber<std::int32_t>("+7") == 7);
    static_assert(ParseWholeNumber<std::int32_t>("-0") == 0);
    static_assert(ParseWholeNumber<std::int32_t>("2147483647") == 2147483647);
    static_assert(ParseWholeNumber<std::int32_t>("-2147483648") == INT32_MIN);
    // One step past either end gives an empty result; the value is neither wrapped nor clamped.
    static_assert(!ParseWholeNumber<std::int32_t>("2147483648"));
    static_assert(!ParseWholeNumber<std::int32_t>("-2147483649"));
    static_assert(ParseWholeNumber<std::int64_t>("-9223372036854775808") == INT64_MIN);
    static_assert(!ParseWholeNumber<std::int64_t>("9223372036854775808"));
    // Parsing does not trim, so " 1" fails here, and text with outer spaces goes through
    // TrimAsciiSpace first.
    for (const char* text : {"", "+", "-", "+-1", "1.5", "1e3", " 1", "1 ", "0x10", "12a"})
        EXPECT_FALSE(ParseWholeNumber<std::int32_t>(text)) << '"' << text << '"';
    static_assert(TrimAsciiSpace(" \t12\r\n") == "12");
    EXPECT_EQ(ParseWholeNumber<std::int32_t>(TrimAsciiSpace("  -3 ")), std::optional<std::int32_t>(-3));
}

}  // namespace
