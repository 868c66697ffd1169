/*
 * Measures the frame rate and the memory in use and writes them to a label as a coloured report.
 * Start sets the component up in debug mode only, and Update does nothing until that has happened.
 * Two timers then drive the work: one takes a sample, adds it to a ring with a running sum and
 * rebuilds the text, the other refreshes the memory figure that the text quotes. The report is
 * composed with colour names, which are swapped for palette values just before it reaches the
 * label.
 */
#include "devtools/overlays/PerformanceDisplay.h"

#include <fmt/format.h>

#include "devtools/overlays/AllocatedMemory.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/core/Time.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Text.h"
#include "ui/style/UiPalette.h"

namespace {

constexpr std::size_t ReportCapacity = 128;

// The search resumes after the inserted text, so a replacement that contains `from` is not matched
// again. `from` must not be empty, as an empty string matches at every position and the loop would
// not end.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string HexOf(Runtime::Color color) {
    // Scales a channel from 0..1 to 0..255 and rounds to the nearest: 0.5 gives 127.5 + 0.5 = 128,
    // written 80. Channels must lie within 0..1 to fit two digits; alpha is left out.
    const auto byte = [](float channel) { return static_cast<int>(channel * 255.0f + 0.5f); };
    return fmt::format("#{:02X}{:02X}{:02X}", byte(color.r), byte(color.g), byte(color.b));
}

}  // namespace

void PerformanceDisplay::SetupPerformanceDisplay(float aUpdateRate, float aMemoryUpdateRate,
                                                 std::int32_t aAvgFPSSampleSize, std::int32_t aTargetFPS,
                                                 std::int32_t aTargetBatches) {
    updateRate = aUpdateRate;
    memoryUpdateRate = aMemoryUpdateRate;
    avgFPSSampleSize = aAvgFPSSampleSize;
    targetFPS = aTargetFPS;
    targetBatches = aTargetBatches;
    // The ring and its sum have to be reset together, since the average divides one by the other's
    // count. A sample size of zero or less still gives a ring of one slot.
    fpsBuffer = AverageFPSCircularBuffer<float>(avgFPSSampleSize);
    totalFPS = 0;
    stringBuilder.reserve(ReportCapacity);
    isInitialized = true;
}

// Outside debug mode this ends before anything is registered or initialized, which also keeps
// Update idle. Otherwise the label takes up the shared flag at once, so an instance that starts
// while the flag is on appears shown.
Runtime::Task<> PerformanceDisplay::Start() {
    if (!Tarnwick::DebugManager::IsDebug()) co_return;
    Tarnwick::NotificationManager::AddObserver(std::string(ToggleNotification), *this,
                                               [this](const Tarnwick::NotificationPtr&) { OnToggle(); });
    observing = true;
    ShowLabel();
    SetupPerformanceDisplay(updateRate, memoryUpdateRate, avgFPSSampleSize, targetFPS, targetBatches);
    co_return;
}

void PerformanceDisplay::OnDestroy() {
    // Only an instance that got as far as registering has an observer to remove.
    if (observing) Tarnwick::NotificationManager::RemoveObserver(Tarnwick::ObserverIdentity(this), ToggleNotification);
}

void PerformanceDisplay::OnToggle() {
    ProcessState().isShowing = !ProcessState().isShowing;
    ShowLabel();
}

void PerformanceDisplay::ShowLabel() {
    if (Runtime::Text* label = displayText.Get()) label->GetGameObject().SetActive(ProcessState().isShowing);
}

// While the report is hidden the timers stand still and the ring keeps its samples, so after a
// pause the average still includes rates from before it.
void PerformanceDisplay::Update() {
    Runtime::Text* label = displayText.Get();
    if (!label || !isInitialized || !ProcessState().isShowing || !Tarnwick::DebugManager::IsDebug()) return;
    const float frameSeconds = Runtime::Time::Current().UnscaledDeltaTime();
    updateTimer += frameSeconds;
    memoryUpdateTimer += frameSeconds;
    // A frame that took no time has no rate to sample (it would put an infinity into the running sum).
    if (updateTimer >= updateRate && frameSeconds > 0) {
        // The sample is the rate of this one frame, not a mean over the interval: a frame of 0.02
        // s gives 50. It goes into the ring first, so the average in the same report counts it.
        const float sample = 1.0f / frameSeconds;
        AddSample(sample);
        if (label->GetGameObject().ActiveInHierarchy()) label->SetText(LabelMarkup(BuildReport(sample)));
        // The surplus is dropped, not carried over: with a rate of 0.2 a timer at 0.21 restarts
        // from 0, so samples are never closer together than the rate.
        updateTimer = 0;
    }
    // This runs after the report is built, so a new figure first shows in the next report. Until
    // the first reading the report says "0 B".
    if (memoryUpdateTimer >= memoryUpdateRate) {
        allocatedMemory = Tarnwick::Spades::AllocatedMemory::Current()->TotalAllocatedBytes();
        memoryUpdateTimer = 0;
    }
}

void PerformanceDisplay::AppendTargetLine(std::string_view prefix, float value) {
    targetColor = value < static_cast<float>(targetFPS) ? "red" : "green";
    stringBuilder += prefix;
    stringBuilder += fmt::format("{}", targetFPS);
    stringBuilder += ") : ";
    stringBuilder += fmt::format("<color={}>{:.2f}</color>\n", targetColor, value);
}

void PerformanceDisplay::AddSample(float fps) {
    // The oldest sample must leave the sum before Add overwrites it. With room for two, 50 and 60
    // sum to 110; adding 40 takes off 50 and gives 100, an average of 50.
    if (fpsBuffer.Count() == fpsBuffer.Capacity()) totalFPS -= fpsBuffer[0];
    fpsBuffer.Add(fps);
    totalFPS += fps;
}

float PerformanceDisplay::AverageFPS() const {
    return fpsBuffer.Count() > 0 ? totalFPS / static_cast<float>(fpsBuffer.Count()) : 0.0f;
}

std::string PerformanceDisplay::BuildReport(float currentFps) {
    stringBuilder.clear();
    const float current = currentFps;
    const float average = AverageFPS();
    // A target of zero or less means there is nothing to compare with, so both rates are printed
    // without a target or colour.
    if (targetFPS <= 0) {
        stringBuilder += fmt::format("FPS : {:.2f}\n", current);
        stringBuilder += fmt::format("Average FPS : {:.2f}\n", average);
    } else {
        AppendTargetLine("FPS (", current);
        AppendTargetLine("Average FPS (", average);
    }
    stringBuilder += "Allocated Memory : ";
    stringBuilder += FormatBytes(allocatedMemory);
    return stringBuilder;
}

// Divides by 1024 until the amount is below it or the units run out, so huge amounts stay in TB.
// The unit is chosen before rounding: 1048575 bytes are 1023.999 KB and print as "1024 KB".
std::string PerformanceDisplay::FormatBytes(std::int64_t bytes) {
    double amount = static_cast<double>(bytes);
    std::size_t unit = 0;
    while (amount >= byteConversion && unit + 1 < sizes.size()) {
        amount /= byteConversion;
        ++unit;
    }
    // At most two decimals, without trailing zeros.
    std::string number = fmt::format("{:.2f}", amount);
    while (!number.empty() && number.back() == '0') number.pop_back();
    // The point stops the loop above, so zeros of the whole part survive: "100.00" shrinks to
    // "100." and then to "100".
    if (!number.empty() && number.back() == '.') number.pop_back();
    if (number == "-0") number = "0";
    return number + " " + std::string(sizes[unit]);
}

std::string PerformanceDisplay::LabelMarkup(const std::string& report) {
    // The label's rich text knows colours by value only.
    static const std::string red = "<color=" + HexOf(Tarnwick::Spades::UiPalette::Failure) + ">";
    static const std::string green = "<color=" + HexOf(Tarnwick::Spades::UiPalette::Success) + ">";
    // The finished tags hold hex values, so the second pass cannot match what the first one put
    // in. A report without a target has no tags and passes unchanged.
    return ReplaceAll(ReplaceAll(report, "<color=red>", red), "<color=green>", green);
}
