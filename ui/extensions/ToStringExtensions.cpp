#include "ui/extensions/ToStringExtensions.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

std::string ToStringExtensions::TwoDecimals(double value) {
    std::string text = fmt::format("{:.2f}", value);
    if (const auto dot = text.find('.'); dot != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

std::string ToStringExtensions::ToStringSI(float value) {
    // Computed in float, as the amounts are, so 2 345 678 shows as 2.35m.
    if (value >= 1000000000.0f) return TwoDecimals(value / 1e9f) + "b";
    if (value >= 1000000.0f) return TwoDecimals(value / 1e6f) + "m";
    if (value >= 1000.0f) return TwoDecimals(value / 1000.0f) + "k";
    return TwoDecimals(value);
}

std::string ToStringExtensions::ToStringC(std::int32_t value) {
    const bool negative = value < 0;
    // Through 64 bits so that the smallest int has a magnitude too.
    const std::int64_t wide = value;
    std::string digits = std::to_string(negative ? -wide : wide);
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return std::string("$") + (negative ? "-" : "") + grouped;
}

std::string ToStringExtensions::ToStringC(float value) {
    const float truncated = std::trunc(value);
    // A value beyond the int range (or NaN) has no whole amount to show; the nearest end stands in.
    std::int32_t whole = 0;
    if (std::isnan(truncated))
        whole = 0;
    else if (truncated >= 2147483648.0f)
        whole = std::numeric_limits<std::int32_t>::max();
    else if (truncated < -2147483648.0f)
        whole = std::numeric_limits<std::int32_t>::min();
    else
        whole = static_cast<std::int32_t>(truncated);
    return ToStringC(whole);
}
