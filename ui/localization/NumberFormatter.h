#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tarnwick::Spades {

// Numbers written by the conventions of a language: digit grouping and the decimal sign ("1,234.5" in
// English, "1 234,5" in French, where the group separator is a narrow no-break space). A code the
// formatting library does not know falls back to its root conventions, never to an error.
class NumberFormatter {
public:
    static std::string Format(std::int64_t value, std::string_view localeCode);
    // Up to `maxFractionDigits` decimals, trailing zeros dropped. NaN and infinities are written as the
    // library writes them ("NaN", "∞").
    static std::string Format(double value, std::string_view localeCode, int maxFractionDigits = 2);
};

}  // namespace Tarnwick::Spades
