/*
 * Converts revenue totals between a count of 10^-12 units and decimal text. Plain decimals are
 * handled in integers both ways, so no rounding creeps into a stored total; only text in exponent
 * form goes through a double.
 */
#include "services/ads/AdRevenueTotal.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace Tarnwick::Ads {

std::string AdRevenueTotal::Format(std::int64_t units) {
    const bool negative = units < 0;
    // Negating in unsigned arithmetic also works for the smallest int64 value, whose positive
    // counterpart does not fit in an int64.
    const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    const std::uint64_t whole = magnitude / UnitsPerWhole;
    std::uint64_t fraction = magnitude % UnitsPerWhole;
    std::string text = (negative ? "-" : "") + std::to_string(whole);
    if (fraction == 0) return text;
    std::string digits = std::to_string(fraction);
    // Restores the leading zeros the number lost, then trailing ones are dropped: 1050000000000
    // units give whole 1 and fraction 50000000000, padded to 050000000000, and the text becomes
    // 1.05.
    digits.insert(0, 12 - digits.size(), '0');
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    return text + "." + digits;
}

std::optional<std::int64_t> AdRevenueTotal::Parse(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::size_t i = 0;
    const bool negative = text[0] == '-';
    if (negative) ++i;
    std::uint64_t whole = 0;
    std::uint64_t fraction = 0;
    int fractionDigits = 0;
    bool sawDigit = false;
    bool sawPoint = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            if (sawPoint) return std::nullopt;
            sawPoint = true;
        } else if (c >= '0' && c <= '9') {
            sawDigit = true;
            if (!sawPoint) {
                if (whole > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max() / UnitsPerWhole) / 10)
                    return std::nullopt;
                whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
            } else if (fractionDigits < 12) {
                // Digits after the twelfth are read but dropped, so the value is cut off rather
                // than rounded.
                fraction = fraction * 10 + static_cast<std::uint64_t>(c - '0');
                ++fractionDigits;
            }
        } else {
            break;
        }
    }
    if (i < text.size()) {
        // Not plain: accept only a complete number in exponent form.
        if (text[i] != 'e' && text[i] != 'E') return std::nullopt;
        double value = 0.0;
        // Parsing restarts at the beginning of the text, sign included, and must consume all of
        // it: 1.5e-3 gives 1500000000 units, while 1.5e is rejected.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
        const double scaled = value * static_cast<double>(UnitsPerWhole);
        // The limit as a double is 2^63, so anything that llround could not fit is refused before
        // the conversion.
        if (std::fabs(scaled) >= static_cast<double>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(std::llround(scaled));
    }
    // Rejects a lone sign or point; .5 and 5. are both accepted.
    if (!sawDigit) return std::nullopt;
    // Scales a short fraction to twelve places: 0.5 has one digit, so 5 is multiplied by ten
    // eleven times to 500000000000.
    for (int d = fractionDigits; d < 12; ++d) fraction *= 10;
    const std::int64_t units = static_cast<std::int64_t>(whole * UnitsPerWhole + fraction);
    return negative ? -units : units;
}

}  // namespace Tarnwick::Ads
