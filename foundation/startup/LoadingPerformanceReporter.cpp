/*
 * Times a loading sequence and its steps, then reports them through an analytics event and a CSV
 * file. A start callback stores a tracker under the step's name, and the matching completion turns
 * it into a record and removes it, so each completion needs an earlier start. The sequence is
 * tracked the same way under a fixed name; its completion adds the final record, sends and dumps
 * the list, then empties it. _stepLevel goes up when the sequence or a parallel group starts and
 * is stored as the nesting depth.
 */
#include "foundation/startup/LoadingPerformanceReporter.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/Context.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/GameSystems.h"
#include "foundation/startup/AnalyticsEventSink.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Time.h"
#include "runtime/io/DataFolders.h"
#include "runtime/platform/PlatformLog.h"

namespace Tarnwick::LoadingSequence {

namespace {

// Without a current frame loop this returns 0, as FrameNow does, so callbacks still work but carry
// no real times.
float RealtimeNow() {
    auto* loop = Runtime::FrameLoop::TryCurrent();
    return loop ? static_cast<float>(loop->GetTime().RealtimeSinceStartup()) : 0.0f;
}

std::int32_t FrameNow() {
    auto* loop = Runtime::FrameLoop::TryCurrent();
    return loop ? static_cast<std::int32_t>(loop->GetTime().FrameCount()) : 0;
}

// A 30 fps frame as the analysis has always measured it: the single-precision constant, not 1/30.
constexpr double kExpectedFrameSeconds = static_cast<double>(0.033333f);

}  // namespace

LoadingPerformanceReporter::StepTracker LoadingPerformanceReporter::StepTracker::Create(std::string stepName,
                                                                                       std::int32_t level) {
    StepTracker tracker;
    tracker._stepName = std::move(stepName);
    tracker._startTime = RealtimeNow();
    tracker._startFrame = FrameNow();
    tracker._stepLevel = level;
    return tracker;
}

LoadingPerformanceReporter::StepRecord LoadingPerformanceReporter::StepTracker::ToRecord() const {
    StepRecord record;
    record.Name = _stepName;
    record.StartTime = _startTime;
    record.StartFrame = _startFrame;
    // The subtraction happens in single precision; widening the result afterwards adds no
    // accuracy.
    record.Duration = static_cast<double>(RealtimeNow() - _startTime);
    // Both end frames count: a step that starts and ends in frame 100 lasted 1 frame, and one that
    // ends in frame 102 lasted 3.
    record.DurationFrames = FrameNow() - _startFrame + 1;
    record.StepLevel = _stepLevel;
    return record;
}

void LoadingPerformanceReporter::OnSequenceStarted(const ILoadingSequence&) {
    // An overlap is only logged. The newer sequence takes over, and the trackers and records
    // gathered so far are dropped.
    if (_isLoading)
        Runtime::PlatformLog::Error("[LoadingPerformanceReporter] Apparently multiple loading sequences are running at "
                                    "the same time. The reported data may be inaccurate");
    _isLoading = true;
    _trackers.clear();
    _records.clear();
    _trackers.insert_or_assign(std::string(LoadingSequenceStepName),
                               StepTracker::Create(std::string(LoadingSequenceStepName), _stepLevel));
    // Raised after the sequence's own tracker has taken its level, so the steps sit one level
    // below it.
    ++_stepLevel;
}

void LoadingPerformanceReporter::OnStepStarted(const ILoadingStep& step, bool isParallel) {
    std::string name = step.Name();
    // The name is the key, so steps running at the same time need different names: a second start
    // under one name replaces the first tracker.
    _trackers.insert_or_assign(name, StepTracker::Create(name, _stepLevel));
    // The group's tracker already holds the outer level; only steps started before the group
    // completes get the deeper one.
    if (isParallel) ++_stepLevel;
}

void LoadingPerformanceReporter::OnStepCompleted(const ILoadingStep& step, bool isParallel) {
    const std::string name = step.Name();
    const auto found = _trackers.find(name);
    if (found == _trackers.end())
        throw std::out_of_range("LoadingPerformanceReporter: step '" + name + "' completed without having started");
    // The record reads the clock and the tracker, so it has to be made before the erase
    // invalidates the iterator.
    _records.push_back(found->second.ToRecord());
    _trackers.erase(found);
    if (isParallel) --_stepLevel;
}

void LoadingPerformanceReporter::OnSequenceCompleted(const ILoadingSequence& sequence) {
    const auto found = _trackers.find(LoadingSequenceStepName);
    if (found == _trackers.end()) {
        Runtime::PlatformLog::Error("[LoadingPerformanceReporter] Sequence '" + sequence.Name() +
                                    "' completed without having started");
        return;
    }
    const StepRecord record = found->second.ToRecord();
    // Added before the event is sent, so the breakdown and the CSV contain the sequence's own
    // total as well.
    _records.push_back(record);
    _trackers.erase(found);
    LogAnalyticEvent(record, LoadingSequenceStepName);
    DumpCsv(sequence.Name());
    // A failed dump has been logged; the next sequence must not be taken for an overlapping one.
    _trackers.clear();
    _records.clear();
    _isLoading = false;
}

bool LoadingPerformanceReporter::ShouldReportAnalytics() {
    using Dovrekant::Application::Configuration::RemoteConfigService;
    const auto remoteConfig = GameSystems::TryGet<RemoteConfigService>();
    if (!remoteConfig || !remoteConfig->IsReady()) return false;
    return remoteConfig->GetVariable<bool>(std::string(EnabledVariable), false);
}

bool LoadingPerformanceReporter::ShouldDumpCsv() { return DebugManager::IsDebug(); }

std::filesystem::path LoadingPerformanceReporter::CsvPath(std::string_view sequenceName) {
    // With no current data folders the file goes to the working directory. The sequence name
    // becomes part of the file name unchanged.
    const auto folder = Runtime::DataFolders::HasCurrent() ? Runtime::DataFolders::Current().PersistentData()
                                                           : std::filesystem::path(".");
    return folder / ("LoadingPerformanceReporter_" + std::string(sequenceName) + ".csv");
}

void LoadingPerformanceReporter::LogAnalyticEvent(const StepRecord& record, std::string_view name) const {
    const bool report = _shouldReportAnalytics ? _shouldReportAnalytics() : ShouldReportAnalytics();
    if (!report) return;
    auto parameters = MakeContext();
    parameters->Set("Name", std::string(name));
    parameters->Set("StartTime", record.StartTime);
    parameters->Set("StartFrame", record.StartFrame);
    parameters->Set("DurationMs", record.Duration * 1000.0);
    parameters->Set("DurationFrames", record.DurationFrames);
    // A copy: the event may be serialised later, after this reporter has emptied its own list.
    parameters->Set("LoadingStepsBreakdown", std::make_shared<const StepRecordList>(_records));
    AnalyticsEventSink::Log(AnalyticsEventName, std::move(parameters));
}

std::int32_t LoadingPerformanceReporter::ExpectedFrames(double duration) {
    // Rounding up makes any started frame count whole. Because the constant is slightly under
    // 1/30, 0.1 s gives about 3.00003 and so 4 expected frames, not 3.
    return static_cast<std::int32_t>(std::ceil(duration / kExpectedFrameSeconds));
}

void LoadingPerformanceReporter::DumpRecord(std::ostream& writer, const StepRecord& record) {
    const std::int32_t expected = ExpectedFrames(record.Duration);
    // Each level adds four dashes, so level 2 gives eight, and a negative level counts as 0. The
    // quotes keep a comma in a step name inside its column. fmt writes the times with enough
    // digits to read back exactly, where the stream's default would round to six. The last column
    // is actual minus expected frames: 61 frames in one second against 31 expected gives 30, and a
    // negative value means slower than 30 fps.
    writer << "\"|" << std::string(static_cast<std::size_t>(std::max(0, record.StepLevel)) * 4, '-') << "> "
           << record.Name << "\"," << fmt::format("{}", record.StartTime) << ',' << record.StartFrame << ','
           << fmt::format("{}", record.Duration) << ',' << record.DurationFrames << ',' << expected << ','
           << (record.DurationFrames - expected) << '\n';
}

bool LoadingPerformanceReporter::DumpCsv(std::string_view sequenceName) const {
    // A dump that is not wanted counts as success; false is kept for a file that could not be
    // written.
    if (!ShouldDumpCsv()) return true;
    const auto path = CsvPath(sequenceName);
    std::ofstream writer(path, std::ios::binary | std::ios::trunc);
    if (writer) {
        writer << CsvHeader << '\n';
        // Sorted as a copy, since _records is in completion order and this method is const. The
        // stable sort leaves records with equal start times in that order.
        StepRecordList sorted = _records;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const StepRecord& a, const StepRecord& b) { return a.StartTime < b.StartTime; });
        for (const auto& record : sorted) DumpRecord(writer, record);
        // Flushed before the check below, so that errors in buffered output show up there along
        // with a failed open.
        writer.flush();
    }
    if (!writer) {
        Runtime::PlatformLog::Error("[LoadingPerformanceReporter] Could not write the loading performance file " +
                                    path.string());
        return false;
    }
    Runtime::PlatformLog::Info("[LoadingPerformanceReporter] Loading sequence performance stats dumped to: " +
                               path.string());
    return true;
}

}  // namespace Tarnwick::LoadingSequence
