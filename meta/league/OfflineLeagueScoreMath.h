#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/data/OfflineLeagueBotScoreTypeData.h"

namespace Tarnwick {

// The numerics of the league's bot scores and season clock. The precision of every step is part of
// the result (saved seasons and shipped tables were tuned against it): products of table values and
// remote multipliers are taken in single precision where noted, everything else in double, and
// roundings go to the nearest integer with ties to the even one.
class OfflineLeagueScoreMath {
public:
    struct Band {
        std::int32_t minScore = 0;
        std::int32_t maxScore = 0;
    };

    // The share of a bot's band reached at a time fraction, and the style of the step reached last.
    struct Fractions {
        float lower = 0.0f;
        float upper = 0.0f;
        std::string style;
    };

    // Ties to even: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2.
    static double RoundHalfEven(double value);
    // Toward zero; a value that no 32-bit (64-bit) integer holds, infinities and NaN included, gives
    // the lowest one, as the hardware conversion does.
    static std::int32_t TruncateToInt32(double value);
    static std::int64_t TruncateToInt64(double value);

    // One bound: the smaller of trunc(double(float(tierBound) * m) * k) and trunc(float(capBound) * m).
    static std::int32_t BandBound(std::int32_t tierBound, std::int32_t capBound, float scoreMultiplier,
                                  double tierMultiplier);

    // Walks the steps (sorted by threshold) up to the time fraction `t`: lower is the sum of the targets
    // of the steps at or below t, upper adds the next step's target, or is 1 once every step is passed.
    // No steps give 0 and 0.
    static Fractions ProgressionFractions(const std::vector<OfflineLeagueBotScoreTypeData::ScoringData>& steps,
                                          float t);

    // "easeInQuad" squares the value; "linear", empty and unknown styles leave it.
    static double StylizedProgressionValue(std::string_view style, double value);

    // A share of a band bound as a whole multiple of the base value: trunc(base * R(double(float(share) *
    // float(bound)) / base)).
    static std::int32_t CurvePoint(float share, std::int32_t bound, double baseValue);

    // How far a bot at `score` moves toward `upperScore` for the shaped random value v: the 64-bit
    // truncation of base * R(v * (upperScore - score) / base).
    static std::int64_t Step(double shapedValue, std::int32_t upperScore, std::int64_t score, double baseValue);

    // The elapsed share of a season in hundredths: 1 when no time remains, else 1 - R(remaining /
    // duration * 100) / 100, narrowed to float at the end so that n% elapsed equals the table's "n%".
    static float TimePercent(double remainingDays, double dayDuration);

    // 1 + ln(level) * scaling, the bot boost of a repeated last tier (scaling narrowed to float first).
    static double TierMultiplier(std::int32_t incrementLevel, double scaling);
};

}  // namespace Tarnwick
