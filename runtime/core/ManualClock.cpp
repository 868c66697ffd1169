/*
 * Keeps a nanosecond count that moves only in BeginFrame and Advance, under a mutex; negative
 * amounts throw before anything changes.
 */
#include "runtime/core/ManualClock.h"

#include <stdexcept>

namespace Runtime {

std::chrono::nanoseconds ManualClock::Now() {
    std::lock_guard lock(_mutex);
    return _now;
}

void ManualClock::BeginFrame() {
    std::lock_guard lock(_mutex);
    // With a 10 ms step, Advance(5 ms) followed by a frame moves the reading by 15 ms in all. A
    // next delta of zero still counts as set, so that frame adds nothing.
    _now += _nextDelta.value_or(_step);
    _nextDelta.reset();
}

std::chrono::nanoseconds ManualClock::Step() const {
    std::lock_guard lock(_mutex);
    return _step;
}

void ManualClock::SetStep(std::chrono::nanoseconds step) {
    if (step.count() < 0) throw std::invalid_argument("A clock step cannot be negative");
    std::lock_guard lock(_mutex);
    _step = step;
}

void ManualClock::SetNextFrameDelta(std::chrono::nanoseconds delta) {
    if (delta.count() < 0) throw std::invalid_argument("A frame cannot last a negative time");
    std::lock_guard lock(_mutex);
    _nextDelta = delta;
}

void ManualClock::Advance(std::chrono::nanoseconds amount) {
    if (amount.count() < 0) throw std::invalid_argument("A clock cannot go back");
    std::lock_guard lock(_mutex);
    _now += amount;
}

}  // namespace Runtime
