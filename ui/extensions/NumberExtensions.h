#pragma once

#include <cstdint>

// Number conversions for frame-based delays.
class NumberExtensions {
public:
    // Seconds as whole milliseconds, truncated toward zero. A value that does not fit (infinity and NaN
    // included) gives the smallest int, as a plain float-to-int conversion does on the platforms the
    // game shipped on.
    static std::int32_t ToMilliseconds(float seconds);
};
