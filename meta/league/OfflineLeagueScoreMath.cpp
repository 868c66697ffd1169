/*
 * Stateless arithmetic behind bot scores and season time. Table bounds are scaled and capped, a
 * time fraction selects a share of the band, and shares or random values become whole multiples of
 * a base value. Those multiples share one pattern: divide by the base, round half to even,
 * multiply back and truncate to an integer.
 */
#include "meta/league/OfflineLeagueScoreMath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tarnwick {

// Works from the floor, so negative values follow the same path: -2.5 has floor -3 and difference
// 0.5, and as -3 is odd the result is -2. Infinities and NaN come back unchanged.
double OfflineLeagueScoreMath::RoundHalfEven(double value) {
    if (!std::isfinite(value)) return value;
    const double floor = std::floor(value);
    const double difference = value - floor;
    if (difference < 0.5) return floor;
    if (difference > 0.5) return floor + 1.0;
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

std::int32_t OfflineLeagueScoreMath::TruncateToInt32(double value) {
    // The range check runs on the truncated value: -2147483648.9 still fits.
    const double truncated = std::trunc(value);
    // The condition is written as a negated range test because NaN fails both comparisons and so
    // takes this branch too.
    if (!(truncated >= -2147483648.0 && truncated <= 2147483647.0)) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(truncated);
}

std::int64_t OfflineLeagueScoreMath::TruncateToInt64(double value) {
    const double truncated = std::trunc(value);
    // 2^63 is the first double past the range.
    if (!(truncated >= -9223372036854775808.0 && truncated < 9223372036854775808.0))
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(truncated);
}

// The tier multiplier applies to the tier bound alone, so a boosted tier cannot pass the cap.
// Bounds 100 and 120 with multipliers 1.5 and 1.25 give 187 and 180, so the result is 180.
std::int32_t OfflineLeagueScoreMath::BandBound(std::int32_t tierBound, std::int32_t capBound, float scoreMultiplier,
                                               double tierMultiplier) {
    const float scaledTier = static_cast<float>(tierBound) * scoreMultiplier;
    const float scaledCap = static_cast<float>(capBound) * scoreMultiplier;
    const std::int32_t fromTier = TruncateToInt32(static_cast<double>(scaledTier) * tierMultiplier);
    const std::int32_t fromCap = TruncateToInt32(static_cast<double>(scaledCap));
    return std::min(fromTier, fromCap);
}

OfflineLeagueScoreMath::Fractions OfflineLeagueScoreMath::ProgressionFractions(
    const std::vector<OfflineLeagueBotScoreTypeData::ScoringData>& steps, float t) {
    Fractions fractions;
    if (steps.empty()) return fractions;
    float sum = 0.0f;
    for (const auto& step : steps) {
        // A threshold equal to t counts as reached. With thresholds 0.25 and 0.5 and targets 0.25
        // and 0.5, t = 0.25 gives lower 0.25, upper 0.75 and the first step's style. Before the
        // first threshold the style stays empty.
        if (step.timeThreshold > t) {
            fractions.lower = sum;
            fractions.upper = sum + step.scoreTarget;
            return fractions;
        }
        fractions.style = step.style;
        sum += step.scoreTarget;
    }
    fractions.lower = sum;
    fractions.upper = 1.0f;
    return fractions;
}

double OfflineLeagueScoreMath::StylizedProgressionValue(std::string_view style, double value) {
    if (style == "easeInQuad") return value * value;
    return value;
}

// Share 0.5 of bound 75 with base 10 is 37.5, or 3.75 bases, which rounds to 4 and gives 40. The
// base value must not be zero.
std::int32_t OfflineLeagueScoreMath::CurvePoint(float share, std::int32_t bound, double baseValue) {
    const float product = share * static_cast<float>(bound);
    return TruncateToInt32(baseValue * RoundHalfEven(static_cast<double>(product) / baseValue));
}

std::int64_t OfflineLeagueScoreMath::Step(double shapedValue, std::int32_t upperScore, std::int64_t score,
                                          double baseValue) {
    // Subtracting in double avoids integer overflow. Value 0.5, upper score 100, score 30 and base
    // 10 give 3.5 bases, which rounds to 4, a step of 40. A score above the upper one gives a
    // negative distance.
    const double distance = static_cast<double>(upperScore) - static_cast<double>(score);
    return TruncateToInt64(baseValue * RoundHalfEven(shapedValue * distance / baseValue));
}

float OfflineLeagueScoreMath::TimePercent(double remainingDays, double dayDuration) {
    // The negated test also sends NaN here. Otherwise 1.5 days left of 4 is 37.5 hundredths, which
    // rounds to 38 and gives 0.62.
    if (!(remainingDays > 0.0)) return 1.0f;
    const double hundredths = RoundHalfEven(remainingDays / dayDuration * 100.0);
    return static_cast<float>(1.0 - hundredths / 100.0);
}

// Level 1 gives exactly 1, since ln 1 is 0, and each further level adds less than the one before.
// The logarithm needs a positive level.
double OfflineLeagueScoreMath::TierMultiplier(std::int32_t incrementLevel, double scaling) {
    const float narrowed = static_cast<float>(scaling);
    return 1.0 + std::log(static_cast<double>(incrementLevel)) * static_cast<double>(narrowed);
}

}  // namespace Tarnwick
