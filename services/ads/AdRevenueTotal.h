#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Tarnwick::Ads {

// The text form of the lifetime ad revenue ("rv_total"). Amounts are exact decimals with twelve
// places, kept as a count of 10^-12 units, and are always written as plain digits with one decimal
// point, never in exponent form, so that whatever is written reads back.
class AdRevenueTotal {
public:
    static constexpr std::int64_t UnitsPerWhole = 1'000'000'000'000;

    // "0", "1.5123", "0.00001234": no exponent, no trailing zeros after the point.
    static std::string Format(std::int64_t units);
    // Plain digits with at most one decimal point, an optional leading minus; also the exponent form
    // that older builds wrote ("1.2E-05"), so that a stored total is not lost. None for anything else.
    static std::optional<std::int64_t> Parse(std::string_view text);
    static double ToDouble(std::int64_t units) { return static_cast<double>(units) / static_cast<double>(UnitsPerWhole); }
};

}  // namespace Tarnwick::Ads
