#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <utility>

namespace Tarnwick {

// How every value fetcher turns a stored number into the whole-number type it answers in (64 bits for
// the rules' fetcher, 32 bits for the move contexts of the computer players): a number beyond the
// type's range is held to the nearer end of it, never wrapped, so a vast count in the data reads as
// the largest one and not as a negative; a negative number asked for as an unsigned type reads 0; not
// a number reads 0. Floats round half to the even neighbour (2.5 gives 2, 3.5 gives 4) or toward zero,
// as the caller's rule says, and are held to the range after that.

template <std::integral T>
constexpr T ClampToWhole(std::int64_t value) {
    if (std::cmp_less(value, std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    if (std::cmp_greater(value, std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    return static_cast<T>(value);
}

// `value` already whole (or infinite, or not a number).
template <std::integral T>
T ClampWholeDouble(double value) {
    if (std::isnan(value)) return 0;
    // The ends as doubles: the largest 64-bit value rounds up to 2^63, so reaching it is already
    // beyond the range.
    if (value >= static_cast<double>(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
    if (value <= static_cast<double>(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
    return static_cast<T>(value);
}

template <std::integral T>
T TruncateToWhole(double value) {
    return ClampWholeDouble<T>(std::trunc(value));
}

template <std::integral T>
T RoundToWhole(double value) {
    if (std::isnan(value)) return 0;
    // Worked out by hand rather than with the floating-point rounding mode, which a library may change.
    const double below = std::floor(value);
    const double fraction = value - below;
    double rounded = below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) rounded = below + 1.0;
    return ClampWholeDouble<T>(rounded);
}

}  // namespace Tarnwick
