#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "meta/league/OfflineLeagueScoreMath.h"

namespace {

using Tarnwick::OfflineLeagueScoreMath;
using Steps = std::vector<Tarnwick::OfflineLeagueBotScoreTypeData::ScoringData>;

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr std::int32_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Int64Min = std::numeric_limits<std::int64_t>::min();

TEST(OfflineLeagueScoreMathTest, RoundsTiesToEvenAndTruncatesLikeTheHardware) {
    struct Case {
        double value;
        double rounded;
    };
    for (const Case& c : std::vector<Case>{{0.5, 0.0}, {1.5, 2.0}, {2.5, 2.0}, {3.5, 4.0}, {-2.5, -2.0}, {-3.5, -4.0},
                                           {2.4999999, 2.0}, {2.5000001, 3.0}, {-0.4, 0.0}, {7.0, 7.0}}) {
        EXPECT_EQ(OfflineLeagueScoreMath::RoundHalfEven(c.value), c.rounded) << c.value;
    }

    struct Truncation {
        double value;
        std::int32_t to32;
        std::int64_t to64;
    };
    for (const Truncation& c : std::vector<Truncation>{
             {2.9, 2, 2},
             {-2.9, -2, -2},
             {2147483647.9, 2147483647, 2147483647},
             {2147483648.0, Int32Min, 2147483648LL},
             {-2147483648.9, Int32Min, -2147483648LL},
             {-2147483649.0, Int32Min, -2147483649LL},
             {Infinity, Int32Min, Int64Min},
             {-Infinity, Int32Min, Int64Min},
             {std::nan(""), Int32Min, Int64Min},
             {9.3e18, Int32Min, Int64Min},
         }) {
        EXPECT_EQ(OfflineLeagueScoreMath::TruncateToInt32(c.value), c.to32) << c.value;
        EXPECT_EQ(OfflineLeagueScoreMath::TruncateToInt64(c.value), c.to64) << c.value;
    }
}

// The products of a bound and the remote multiplier are single precision: 10 * 0.7f is 7 in float
// but 6.99999988 in double, so the band starts at 7, not 6.
TEST(OfflineLeagueScoreMathTest, BandBoundsNarrowTheMultiplierProductsToFloatThenCap) {
    struct Case {
        std::int32_t tier, cap;
        float m;
        double k;
        std::int32_t expected;
    };
    const double level3 = OfflineLeagueScoreMath::TierMultiplier(3, 0.05);
    for (const Case& c : std::vector<Case>{
             {10, 1000, 0.7f, 1.0, 7},          // float product rounds up to 7
             {25, 1000, 1.1f, 1.0, 27},         // 27.5 truncated
             {30, 1000, 1.0f, level3, 31},      // 30 * 1.0549... = 31.65
             {90, 50, 1.0f, 1.0, 50},           // the cap bounds the band
             {90, 50, 2.0f, 1.0, 100},          // the cap is scaled too, but not by k
             {90, 50, 2.0f, 3.0, 100},
             {90, 0, 1.0f, 1.0, 0},             // no cap row: a zero band
             {2000000000, 2000000000, 2.0f, 1.0, Int32Min},  // beyond 32 bits: the lowest value
         }) {
        EXPECT_EQ(OfflineLeagueScoreMath::BandBound(c.tier, c.cap, c.m, c.k), c.expected)
            << c.tier << " cap " << c.cap << " m " << c.m << " k " << c.k;
    }
    EXPECT_EQ(OfflineLeagueScoreMath::TierMultiplier(1, 0.05), 1.0);
    // The scaling is read as a double and held as a float.
    EXPECT_EQ(level3, 1.0 + std::log(3.0) * static_cast<double>(0.05f));
    EXPECT_NE(level3, 1.0 + std::log(3.0) * 0.05);
}

TEST(OfflineLeagueScoreMathTest, CurvePointsAreWholeMultiplesOfTheBaseRoundedToEven) {
    struct Case {
        float share;
        std::int32_t bound;
        double base;
        std::int32_t expected;
    };
    for (const Case& c : std::vector<Case>{
             {1.0f, 25, 10.0, 20},   // 2.5 bases: ties to even
             {1.0f, 35, 10.0, 40},   // 3.5 bases
             {1.0f, 26, 10.0, 30},
             {0.7f, 5, 1.0, 4},      // 0.7f * 5 is 3.5 in float (3.49999994 in double), then even
             {0.3f, 50, 10.0, 20},
             {0.0f, 90, 5.0, 0},
             {0.5f, 110, 1.0, 55},
         }) {
        EXPECT_EQ(OfflineLeagueScoreMath::CurvePoint(c.share, c.bound, c.base), c.expected)
            << c.share << " of " << c.bound << " base " << c.base;
    }
    // The random step: v of the way from the score to the upper point, in bases.
    EXPECT_EQ(OfflineLeagueScoreMath::Step(0.5, 60, 20, 10.0), 20);   // 2 bases
    EXPECT_EQ(OfflineLeagueScoreMath::Step(0.25, 60, 20, 10.0), 10);  // 1 base
    EXPECT_EQ(OfflineLeagueScoreMath::Step(0.125, 60, 20, 10.0), 0);  // 0.5 bases: even
    EXPECT_EQ(OfflineLeagueScoreMath::Step(0.375, 60, 20, 10.0), 20); // 1.5 bases: even
}

TEST(OfflineLeagueScoreMathTest, FractionsWalkTheStepsUpToTheTime) {
    const Steps steps{{0.25f, 0.1f, "linear"}, {0.5f, 0.4f, "easeInQuad"}, {0.75f, 0.3f, ""}};
    struct Case {
        float t;
        float lower, upper;
        std::string style;
    };
    for (const Case& c : std::vector<Case>{
             {0.0f, 0.0f, 0.1f, ""},
             {0.25f, 0.1f, 0.5f, "linear"},
             {0.49f, 0.1f, 0.5f, "linear"},
             {0.5f, 0.5f, 0.8f, "easeInQuad"},
             {0.8f, 0.8f, 1.0f, ""},
             {1.0f, 0.8f, 1.0f, ""},
         }) {
        const auto f = OfflineLeagueScoreMath::ProgressionFractions(steps, c.t);
        EXPECT_FLOAT_EQ(f.lower, c.lower) << c.t;
        EXPECT_FLOAT_EQ(f.upper, c.upper) << c.t;
        EXPECT_EQ(f.style, c.style) << c.t;
    }
    const auto none = OfflineLeagueScoreMath::ProgressionFractions({}, 0.5f);
    EXPECT_EQ(none.lower, 0.0f);
    EXPECT_EQ(none.upper, 0.0f);

    EXPECT_EQ(OfflineLeagueScoreMath::StylizedProgressionValue("easeInQuad", 0.5), 0.25);
    EXPECT_EQ(OfflineLeagueScoreMath::StylizedProgressionValue("linear", 0.5), 0.5);
    EXPECT_EQ(OfflineLeagueScoreMath::StylizedProgressionValue("", 0.5), 0.5);
    EXPECT_EQ(OfflineLeagueScoreMath::StylizedProgressionValue("bounce", 0.5), 0.5);
}

TEST(OfflineLeagueScoreMathTest, TimePercentIsInHundredthsAndMeetsTheTablesPercentages) {
    EXPECT_EQ(OfflineLeagueScoreMath::TimePercent(0.5, 1.0), 0.5f);
    EXPECT_EQ(OfflineLeagueScoreMath::TimePercent(0.0, 1.0), 1.0f);
    EXPECT_EQ(OfflineLeagueScoreMath::TimePercent(-0.2, 1.0), 1.0f);
    EXPECT_EQ(OfflineLeagueScoreMath::TimePercent(1.0, 1.0), 0.0f);
    EXPECT_EQ(OfflineLeagueScoreMath::TimePercent(0.125, 1.0), 0.88f);   // 12.5 hundredths left: even
    EXPECT_EQ(OfflineLeagueScoreMath::TimePercent(0.375, 1.0), 0.62f);   // 37.5: even
    EXPECT_EQ(OfflineLeagueScoreMath::TimePercent(3.5, 7.0), 0.5f);
    // n% elapsed is exactly the float a table cell "n%" reads as, so a step at n% is reached at n%.
    for (int n = 0; n < 100; ++n) {
        const float cell = static_cast<float>(static_cast<double>(static_cast<float>(n)) * 0.01);
        EXPECT_EQ(OfflineLeagueScoreMath::TimePercent((100 - n) / 100.0, 1.0), cell) << n;
    }
}

}  // namespace
