#pragma once

#include <cstdint>

#include "runtime/math/Vector3.h"
#include "runtime/tween/TweenTypes.h"

namespace Runtime::Detail {

// The offsets of punches and shakes, as fractions of their strength, at progress p (0..1). Both are 0
// at the start and at the end, so the value comes back to where it began.
float PunchWave(float p, const PunchOptions& options);
// Straight lines between `segments - 1` random points; the same seed gives the same points.
Vector3 ShakeOffset(float p, int segments, const ShakeOptions& options);
// How many points a shake of this duration visits (at least one).
int ShakeSegments(float duration, int vibrato);

}  // namespace Runtime::Detail
