#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Tarnwick::Dovrekant::Framework {

// Number texts in the number format of this build (US English).
class NumberUtils {
public:
    // Thousands separators, no decimals: 1234567 gives "1,234,567".
    static std::string ToNumericString(std::int64_t value);
    static std::string ToNumericString(std::int32_t value) { return ToNumericString(static_cast<std::int64_t>(value)); }

    // One decimal at most, halves to even, and a thousands suffix: 1500 gives "1.5K", 1000000 "1M",
    // 999999 "1000K" (the suffix is chosen before rounding). Values from 10^15 up are written in full
    // with separators; negative values never get a suffix.
    static std::string ToShortNumberString(std::int64_t target);

    // The decimal digits of the text, in order, as a 32-bit integer: "a1b2c3" gives 123. Throws
    // std::invalid_argument when the text holds no digit and std::overflow_error when the digits exceed
    // the 32-bit range.
    static std::int32_t StripStringToOnlyNumbers(std::string_view text);

private:
    static constexpr std::array<std::string_view, 5> _digitsShortLetters{"", "K", "M", "B", "T"};
};

}  // namespace Tarnwick::Dovrekant::Framework
