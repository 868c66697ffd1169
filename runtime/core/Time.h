#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>

namespace Runtime {

class IClock;

// The frame loop's view of time, updated once at the start of every frame. Scaled values follow the
// time scale (0 stops them); unscaled ones do not. Readable from any thread; written by the loop.
class Time {
public:
    explicit Time(IClock& clock);
    Time(const Time&) = delete;
    Time& operator=(const Time&) = delete;

    // The time of the current loop (FrameLoop::Current()).
    static Time& Current();

    float DeltaTime() const { return Seconds(ScaledDelta()); }
    float UnscaledDeltaTime() const { return Seconds(UnscaledDelta()); }
    // Since the first frame, as of the start of the current frame.
    double ScaledTime() const { return SecondsD(ScaledElapsed()); }
    double UnscaledTime() const { return SecondsD(UnscaledElapsed()); }
    // Read from the clock at the moment of the call, not at the start of the frame.
    double RealtimeSinceStartup() const;

    // 0 before the first frame; the number of the frame in progress (the first is 1).
    std::int64_t FrameCount() const { return _frameCount.load(std::memory_order_acquire); }

    float TimeScale() const { return _timeScale.load(std::memory_order_acquire); }
    // Takes effect from the next frame's time update. Negative or non-finite scales are refused.
    void SetTimeScale(float scale);

    // Exact values, for delays.
    std::chrono::nanoseconds ScaledDelta() const { return std::chrono::nanoseconds(_scaledDelta.load()); }
    std::chrono::nanoseconds UnscaledDelta() const { return std::chrono::nanoseconds(_unscaledDelta.load()); }
    std::chrono::nanoseconds ScaledElapsed() const { return std::chrono::nanoseconds(_scaledElapsed.load()); }
    std::chrono::nanoseconds UnscaledElapsed() const { return std::chrono::nanoseconds(_unscaledElapsed.load()); }

    // The frame loop's time update.
    void BeginFrame();

private:
    static float Seconds(std::chrono::nanoseconds ns) { return static_cast<float>(ns.count() * 1e-9); }
    static double SecondsD(std::chrono::nanoseconds ns) { return static_cast<double>(ns.count()) * 1e-9; }

    IClock& _clock;
    std::chrono::nanoseconds _startup;
    std::chrono::nanoseconds _lastReading;
    std::atomic<float> _timeScale{1.0f};
    std::atomic<std::int64_t> _frameCount{0};
    std::atomic<std::int64_t> _scaledDelta{0};
    std::atomic<std::int64_t> _unscaledDelta{0};
    std::atomic<std::int64_t> _scaledElapsed{0};
    std::atomic<std::int64_t> _unscaledElapsed{0};
};

}  // namespace Runtime
