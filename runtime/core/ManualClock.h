#pragma once

#include <chrono>
#include <mutex>
#include <optional>

#include "runtime/core/IClock.h"

namespace Runtime {

// The headless clock that tests drive: every frame moves it by a fixed step (1/60 s unless changed),
// or by an amount given for the next frame only. Thread-safe.
class ManualClock : public IClock {
public:
    static constexpr std::chrono::nanoseconds DefaultStep{16'666'667};

    std::chrono::nanoseconds Now() override;
    void BeginFrame() override;

    std::chrono::nanoseconds Step() const;
    void SetStep(std::chrono::nanoseconds step);
    // The next frame lasts `delta` instead of the step (once).
    void SetNextFrameDelta(std::chrono::nanoseconds delta);
    // Moves the clock now, between frames: the next frame's delta includes it on top of its own.
    void Advance(std::chrono::nanoseconds amount);

private:
    mutable std::mutex _mutex;
    std::chrono::nanoseconds _now{0};
    std::chrono::nanoseconds _step = DefaultStep;
    std::optional<std::chrono::nanoseconds> _nextDelta;
};

}  // namespace Runtime
