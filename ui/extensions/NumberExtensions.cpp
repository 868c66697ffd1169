/*
 * Converts seconds to whole milliseconds, checking the range first because casting an out-of-range
 * float to an integer is undefined behaviour.
 */
#include "ui/extensions/NumberExtensions.h"

#include <cmath>
#include <limits>

std::int32_t NumberExtensions::ToMilliseconds(float seconds) {
    const float milliseconds = seconds * 1000.0f;
    constexpr float limit = 2147483648.0f;  // 2^31, exact in a float
    // Written as a negation so that NaN, which fails both comparisons, is caught too. The upper
    // bound is exclusive because 2^31 is one more than the largest int32.
    if (!(milliseconds >= -limit && milliseconds < limit)) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(std::trunc(milliseconds));
}
