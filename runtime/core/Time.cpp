/*
 * Turns clock readings into the deltas and running totals of each frame, kept in whole
 * nanoseconds. BeginFrame is the step that advances them; the first delta is measured from
 * construction.
 */
#include "runtime/core/Time.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "runtime/core/FrameLoop.h"
#include "runtime/core/IClock.h"

namespace Runtime {

Time::Time(IClock& clock) : _clock(clock), _startup(clock.Now()), _lastReading(_startup) {}

Time& Time::Current() { return FrameLoop::Current().GetTime(); }

double Time::RealtimeSinceStartup() const { return SecondsD(_clock.Now() - _startup); }

void Time::SetTimeScale(float scale) {
    if (!std::isfinite(scale) || scale < 0.0f) throw std::invalid_argument("The time scale must be finite and not negative");
    _timeScale.store(scale, std::memory_order_release);
}

void Time::BeginFrame() {
    _clock.BeginFrame();
    const auto now = _clock.Now();
    // A clock that steps back counts as no time: readings of 100, 90 and 95 give deltas of 0 and
    // then 5.
    const std::int64_t unscaled = std::max<std::int64_t>(0, (now - _lastReading).count());
    _lastReading = now;
    // Rounded per frame: 16,666,667 ns at scale 0.5 adds 8,333,334 ns.
    const std::int64_t scaled = std::llround(static_cast<double>(unscaled) * TimeScale());
    _unscaledDelta.store(unscaled);
    _scaledDelta.store(scaled);
    _unscaledElapsed.store(_unscaledElapsed.load() + unscaled);
    _scaledElapsed.store(_scaledElapsed.load() + scaled);
    // Raised last, so a reader that sees the new number also finds that frame's times stored.
    _frameCount.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace Runtime
