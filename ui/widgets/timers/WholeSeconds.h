#pragma once

#include <algorithm>
#include <cstdint>

#include "runtime/time/TimeSpan.h"

namespace Tarnwick::Spades {

// The whole seconds of a time left, clamped: a finish time centuries away must not wrap into a small or
// negative count.
inline int WholeSecondsLeft(const Runtime::TimeSpan& remaining) {
    return static_cast<int>(std::min<std::int64_t>(remaining.Ticks() / Runtime::TimeSpan::TicksPerSecond, INT32_MAX));
}

}  // namespace Tarnwick::Spades
