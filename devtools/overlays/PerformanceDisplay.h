#pragma once

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/ProcessState.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class Text;
}

// A debug overlay of how fast the game runs: the current and the average frame rate, each against a
// target (red below it, green at or above it), and the memory in use. Sampled every `updateRate`
// seconds of unscaled time while shown; the toggle "ToggleFPSCounterDisplay" shows and hides every
// instance at once. Works only in debug mode. Main thread only.
class PerformanceDisplay : public Runtime::Component {
public:
    static constexpr std::string_view ToggleNotification = "ToggleFPSCounterDisplay";

    // A ring of fixed capacity holding the latest items; the oldest is overwritten when it is full.
    template <class T>
    class AverageFPSCircularBuffer {
    public:
        explicit AverageFPSCircularBuffer(std::int32_t capacity)
            : buffer(static_cast<std::size_t>(capacity > 0 ? capacity : 1)) {}

        std::int32_t Count() const { return count; }
        std::int32_t Capacity() const { return static_cast<std::int32_t>(buffer.size()); }
        void Add(const T& item) {
            buffer[static_cast<std::size_t>(head)] = item;
            head = (head + 1) % Capacity();
            if (count < Capacity()) ++count;
        }
        // The index-th oldest item.
        const T& operator[](std::int32_t index) const {
            if (index < 0 || index >= count)
                throw std::out_of_range("AverageFPSCircularBuffer: index " + std::to_string(index) + " of " +
                                        std::to_string(count) + " items");
            return buffer[static_cast<std::size_t>((head + Capacity() - count + index) % Capacity())];
        }

    private:
        std::vector<T> buffer;
        std::int32_t head = 0;
        std::int32_t count = 0;
    };

    // --- Settings of the template ---
    Runtime::Ref<Runtime::Text> displayText;
    float updateRate = 0.2f;
    float memoryUpdateRate = 5.0f;
    std::int32_t avgFPSSampleSize = 120;
    std::int32_t targetFPS = 30;
    std::int32_t targetBatches = 70;

    // Keeps the settings and starts a fresh sample buffer.
    void SetupPerformanceDisplay(float aUpdateRate, float aMemoryUpdateRate, std::int32_t aAvgFPSSampleSize,
                                 std::int32_t aTargetFPS, std::int32_t aTargetBatches);

    static constexpr std::array<std::string_view, 5> sizes{"B", "KB", "MB", "GB", "TB"};
    static constexpr std::int32_t byteConversion = 1024;

    // Shared by every instance; off at each launch.
    static bool IsShowing() { return ProcessState().isShowing; }

    // One frame-rate sample into the ring and the running sum (the oldest leaves both when it is full).
    void AddSample(float fps);
    // The report for the current rate `currentFps` and the samples held now (what the label shows, with
    // the colour names as they stand).
    std::string BuildReport(float currentFps);
    // The running sum over the count of samples held; 0 before the first.
    float AverageFPS() const;
    // "1.5 KB", "500 B", "0 B".
    static std::string FormatBytes(std::int64_t bytes);
    // The report with its colour names turned into the colours the label draws.
    static std::string LabelMarkup(const std::string& report);

    const AverageFPSCircularBuffer<float>& Samples() const { return fpsBuffer; }
    float TotalFPS() const { return totalFPS; }
    std::int64_t AllocatedMemory() const { return allocatedMemory; }
    bool IsInitialized() const { return isInitialized; }
    // The last report put into the label.
    const std::string& Report() const { return stringBuilder; }

protected:
    Runtime::Task<> Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct State {
        static constexpr std::string_view Name = "PerformanceDisplay";
        static constexpr Tarnwick::StateLifetime Lifetime = Tarnwick::StateLifetime::Process;
        bool isShowing = false;
    };
    static State& ProcessState() { return Tarnwick::ProcessState::Of<State>(); }

    void OnToggle();
    void ShowLabel();
    void AppendTargetLine(std::string_view prefix, float value);

    std::string stringBuilder;
    AverageFPSCircularBuffer<float> fpsBuffer{1};
    float totalFPS = 0;
    std::int64_t allocatedMemory = 0;
    float updateTimer = 0;
    float memoryUpdateTimer = 0;
    std::string targetColor;
    bool isInitialized = false;
    bool observing = false;
};
