#pragma once

#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

namespace Tarnwick {

// White space as data files write it: blank, tab and the line and page breaks.
constexpr bool IsAsciiSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

constexpr std::string_view TrimAsciiSpace(std::string_view text) {
    while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
    return text;
}

// A whole number as data writes it: an optional sign and decimal digits, nothing else (trim first where
// white space around it is allowed). None for anything else or for a number outside T's range.
template <class T>
    requires std::is_integral_v<T> && std::is_signed_v<T>
constexpr std::optional<T> ParseWholeNumber(std::string_view text) {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    // Accumulated downwards, so that the most negative value fits.
    T number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        if (__builtin_mul_overflow(number, T{10}, &number) || __builtin_sub_overflow(number, T(c - '0'), &number))
            return std::nullopt;
    }
    if (!negative) {
        if (number == std::numeric_limits<T>::min()) return std::nullopt;
        number = static_cast<T>(-number);
    }
    return number;
}

}  // namespace Tarnwick
