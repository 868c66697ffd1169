/*
 * Checks two separate uses of dotted version texts: packing one into a 64-bit number, and
 * comparing two. Packing shifts the parts and adds them, so a large part spills into the one
 * before it. Comparison goes part by part and has no such carry, which is why the two can disagree
 * about the same pair of versions. Malformed text throws in both.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/platform/BundleVersionUtils.h"

namespace {

using Tarnwick::BundleVersionUtils;

// Gives 2^shift, so that expected values read as the parts times their place: 48, 40 and 32 bits
// for the first three, none for the fourth.
constexpr std::uint64_t P(int shift) { return std::uint64_t{1} << shift; }

TEST(BundleVersionUtilsTest, VersionNumbersKeepTheirStoredForm) {
    struct Case {
        std::string text;
        std::uint64_t expected;
    };
    const std::vector<Case> cases = {
        {"2.3", 2 * P(48) + 3 * P(40)},
        {"2.3.0.0", 2 * P(48) + 3 * P(40)},
        {"2.3.0.1", 2 * P(48) + 3 * P(40) + 1},
        {"7", 7 * P(48)},
        {"1.2.3.4.99", P(48) + 2 * P(40) + 3 * P(32) + 4},  // parts after the fourth are ignored
        {"1.256", 2 * P(48)},                              // the parts carry: this is the stored form
        {"65536.1", P(40)},                                // modulo 2^64
        {" 3 .4", 3 * P(48) + 4 * P(40)},
    };
    // For "1.256", 256 * 2^40 equals 2^48, so the sum is the same as for "2.0". For "65536.1", the
    // first part gives 2^64, which wraps to 0 and leaves only 2^40.
    for (const auto& c : cases) EXPECT_EQ(BundleVersionUtils::BundleVersionToInt(c.text), c.expected) << c.text;
}

TEST(BundleVersionUtilsTest, MalformedVersionsFail) {
    for (const char* text : {"", "1..2", ".5", "1.", "a.b", "-1.0", "1.2b", "0x10"})
        EXPECT_THROW(BundleVersionUtils::BundleVersionToInt(text), std::invalid_argument) << text;
    // This part is 2^64, one more than 64 bits can hold, so it is an overflow and not a malformed
    // text.
    EXPECT_THROW(BundleVersionUtils::BundleVersionToInt("18446744073709551616"), std::overflow_error);
    // The minimum is parsed as strictly as the version.
    EXPECT_THROW(BundleVersionUtils::DoesVersionMeetMinimum("1.0", "x"), std::invalid_argument);
}

TEST(BundleVersionUtilsTest, VersionsCompareAsNumbersPartByPart) {
    struct Case {
        std::string version;
        std::string minimum;
        bool meets;
    };
    const std::vector<Case> cases = {
        {"1.10", "1.9", true},  // numbers, not texts
        {"1.9", "1.10", false},
        {"2.3", "2.3.0.0", true},
        {"2.3.0.0", "2.3.0.1", false},
        {"2.3.0.1", "2.3", true},
        {"1.256", "2.0", false},  // would be equal if the parts carried
        {"2.0", "1.256", true},
        {"1.300", "2.0", false},  // would be later if the parts carried
        {"3.0", "2.999.999.999", true},
        {"1.2.3.4.1", "1.2.3.4.9", true},  // as far as four parts go, they are the same
    };
    for (const auto& c : cases)
        EXPECT_EQ(BundleVersionUtils::DoesVersionMeetMinimum(c.version, c.minimum), c.meets) << c.version << " vs " << c.minimum;
    EXPECT_EQ(BundleVersionUtils::CompareVersions("1.256", "2.0"), std::strong_ordering::less);
    EXPECT_EQ(BundleVersionUtils::CompareVersions("4.1", "4.1.0"), std::strong_ordering::equal);
}

}  // namespace
