#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/startup/ILoadingSequenceCallbacks.h"

namespace Tarnwick::LoadingSequence {

// Measures a start-up sequence and each of its steps, in real seconds and in frames. When the sequence
// ends it sends one analytics event with the totals and the breakdown (when the remote switch allows it),
// and in debug mode writes one CSV line per step to the persistent-data folder. Installed once as the
// sequencer's observer; every callback comes on the main thread.
class LoadingPerformanceReporter : public ILoadingSequenceCallbacks {
public:
    static constexpr std::string_view LoadingSequenceStepName = "LoadingSequence";
    static constexpr std::string_view AnalyticsEventName = "LoadingSequenceCompleted";
    static constexpr std::string_view EnabledVariable = "loadingPerformanceReporter.enabled";
    static constexpr std::string_view CsvHeader = "Step,StartTime,StartFrame,Duration,DurationFrames,ExpectedFrames,"
                                                  "DeltaFrames";

    struct StepRecord {
        std::string Name;
        float StartTime = 0;
        std::int32_t StartFrame = 0;
        double Duration = 0;  // seconds
        std::int32_t DurationFrames = 0;
        std::int32_t StepLevel = 0;

        friend bool operator==(const StepRecord&, const StepRecord&) = default;
    };
    using StepRecordList = std::vector<StepRecord>;

    using AnalyticsSwitch = std::function<bool()>;

    // Reads the remote switch when the sequence completes.
    LoadingPerformanceReporter() = default;
    // Asks `shouldReportAnalytics` instead (an empty one reads the remote switch).
    explicit LoadingPerformanceReporter(AnalyticsSwitch shouldReportAnalytics)
        : _shouldReportAnalytics(std::move(shouldReportAnalytics)) {}

    void OnSequenceStarted(const ILoadingSequence& sequence) override;
    void OnSequenceCompleted(const ILoadingSequence& sequence) override;
    void OnStepStarted(const ILoadingStep& step, bool isParallel) override;
    void OnStepCompleted(const ILoadingStep& step, bool isParallel) override;

    bool IsLoading() const { return _isLoading; }
    // The records of the running sequence so far, in completion order.
    const StepRecordList& Records() const { return _records; }

    // The remote switch "loadingPerformanceReporter.enabled" (false while remote configuration is not
    // ready or not registered).
    static bool ShouldReportAnalytics();
    // Debug mode.
    static bool ShouldDumpCsv();
    static std::filesystem::path CsvPath(std::string_view sequenceName);

    // One CSV line: the step indented by its level, its times, and how many frames a 30 fps run would
    // have needed. Ends with a line feed.
    static void DumpRecord(std::ostream& writer, const StepRecord& record);
    static std::int32_t ExpectedFrames(double duration);

private:
    class StepTracker {
    public:
        static StepTracker Create(std::string stepName, std::int32_t level);
        StepRecord ToRecord() const;

    private:
        std::string _stepName;
        float _startTime = 0;
        std::int32_t _startFrame = 0;
        std::int32_t _stepLevel = 0;
    };

    void LogAnalyticEvent(const StepRecord& record, std::string_view name) const;
    // False when the file could not be written (logged).
    bool DumpCsv(std::string_view sequenceName) const;

    AnalyticsSwitch _shouldReportAnalytics;
    bool _isLoading = false;
    std::map<std::string, StepTracker, std::less<>> _trackers;
    StepRecordList _records;
    std::int32_t _stepLevel = 0;
};

}  // namespace Tarnwick::LoadingSequence
