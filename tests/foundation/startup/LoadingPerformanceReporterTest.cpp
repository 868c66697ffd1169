/*
 * Checks how a loading sequence is timed and reported, as an analytics event and as a CSV file.
 * Most tests call the reporter's callbacks by hand in the order a sequencer would, while a manual
 * clock advances 10 ms per frame, which makes times and frame counts exact. One test installs the
 * reporter in the loading service and runs a built sequence instead. Events are caught by a sink
 * that stores them in the fixture, and files go to a temporary folder. Records are kept in order
 * of completion, so a group comes after its members and the sequence comes last.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/core/DebugManager.h"
#include "foundation/core/ProcessState.h"
#include "foundation/startup/AnalyticsEventSink.h"
#include "foundation/startup/LoadingPerformanceReporter.h"
#include "foundation/startup/LoadingSequence.h"
#include "foundation/startup/LoadingSequenceBuilder.h"
#include "foundation/startup/LoadingService.h"
#include "StepTestSupport.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/ManualClock.h"
#include "runtime/io/DataFolders.h"
#include "tests/runtime/core/LogCapture.h"
#include "tests/runtime/io/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using Tarnwick::AnalyticsEventSink;
using Tarnwick::ContextPtr;
using Tarnwick::LoadingSequence::ILoadingStep;
using Tarnwick::LoadingSequence::LoadingPerformanceReporter;
using Tarnwick::LoadingSequence::LoadingStepList;
using Record = LoadingPerformanceReporter::StepRecord;

// Supplies only a name and an identity. The tests pass it directly to the reporter's callbacks, so
// its Run does no work.
class NamedStep final : public ILoadingStep {
public:
    explicit NamedStep(std::string name) : _name(std::move(name)) {}
    std::string Name() const override { return _name; }
    Runtime::Task<> Run(Runtime::CancellationToken) override { return {}; }

private:
    std::string _name;
};

template <class T>
T Read(const Tarnwick::Context& context, std::string_view key) {
    // A missing key or a wrong type is reported with the key, and the default value is returned.
    // For a pointer that is null, so callers assert it before use. EXPECT is needed here because
    // ASSERT works only in functions that return void.
    T value{};
    EXPECT_TRUE(context.TryGetAs(key, value)) << key;
    return value;
}

struct SentEvent {
    // A copy, since the view passed to the sink need not outlive the call.
    std::string name;
    ContextPtr parameters;
};

class LoadingPerformanceReporterTest : public testing::Test {
protected:
    LoadingPerformanceReporterTest() {
        Tarnwick::ProcessState::ResetForTests();
        // Durations in the tests follow from this step: three frames are 0.03 s.
        loop.GetManualClock().SetStep(10ms);
        Runtime::DataFolders::SetCurrent(Runtime::DataFolders(folder / "persistent", folder / "streaming",
                                                              folder / "temp"));
        std::filesystem::create_directories(folder / "persistent");
        // The sink holds a pointer to this fixture, so it must not be called once the fixture is
        // gone.
        AnalyticsEventSink::SetSink([this](std::string_view name, ContextPtr parameters) {
            sent.push_back({std::string(name), std::move(parameters)});
        });
    }
    ~LoadingPerformanceReporterTest() override {
        Tarnwick::ProcessState::ResetForTests();
        Runtime::DataFolders::ClearCurrent();
    }

    // The launch's shape in small: one step alone, then a group of two whose slower member takes three
    // frames. Each frame lasts 10 ms.
    void RunLaunch(LoadingPerformanceReporter& reporter) {
        // Frame counts include both the first and the last frame. With the sequence starting at
        // frame 0, the lone step begins and ends there and counts 1. The group and its members
        // start at frame 1; the fast member ends at frame 2 and counts 2, the slow one ends at
        // frame 4 and counts 4, and the sequence counts 5.
        reporter.OnSequenceStarted(sequence);
        reporter.OnStepStarted(alone, false);
        reporter.OnStepCompleted(alone, false);
        loop.RunFrame();
        // The flag marks a group. Steps started while it is open are recorded one level deeper, at
        // 2 instead of 1.
        reporter.OnStepStarted(group, true);
        reporter.OnStepStarted(fast, false);
        reporter.OnStepStarted(slow, false);
        loop.RunFrame();
        reporter.OnStepCompleted(fast, false);
        loop.RunFrames(2);
        reporter.OnStepCompleted(slow, false);
        // The group is closed after its last member and before the sequence, which fixes the order
        // of the records.
        reporter.OnStepCompleted(group, true);
        reporter.OnSequenceCompleted(sequence);
    }

    // Declared first and so destroyed last, after the loop and the log capture.
    RuntimeTests::TempFolder folder;
    RuntimeTest::LogCapture log;
    Runtime::FrameLoop loop;
    std::vector<SentEvent> sent;
    // The step list stays empty because the callbacks are called by hand. The name matters: it
    // becomes part of the CSV file name.
    Tarnwick::LoadingSequence::LoadingSequence sequence{std::make_shared<LoadingStepList>(),
                                                        "LaunchInitializationController"};
    NamedStep alone{"SetupLaunchScreen"};
    NamedStep group{"Parallel Group"};
    NamedStep fast{"RegisterService`1 [IGameData]"};
    NamedStep slow{"RegisterService`1 [IAssetInstantiator]"};
};

TEST_F(LoadingPerformanceReporterTest, TheEventCarriesMillisecondsAndABreakdownThatOutlivesTheReporterList) {
    // The predicate is the switch for sending the event.
    LoadingPerformanceReporter reporter([] { return true; });
    RunLaunch(reporter);

    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "LoadingSequenceCompleted");
    const auto& parameters = *sent[0].parameters;
    // The event carries this fixed name and not the one given to the sequence,
    // LaunchInitializationController.
    EXPECT_EQ(Read<std::string>(parameters, "Name"), "LoadingSequence");
    // Four frames of 10 ms after the one the sequence started in, which counts too.
    EXPECT_NEAR(Read<double>(parameters, "DurationMs"), 40.0, 0.01);
    EXPECT_EQ(Read<std::int32_t>(parameters, "DurationFrames"), 5);

    // The reporter has emptied its own list; the event's breakdown is a copy.
    EXPECT_TRUE(reporter.Records().empty());
    EXPECT_FALSE(reporter.IsLoading());
    // The list is stored as a shared pointer to const, and the type asked for has to match that.
    const auto breakdown = Read<std::shared_ptr<const LoadingPerformanceReporter::StepRecordList>>(parameters,
                                                                                         "LoadingStepsBreakdown");
    ASSERT_TRUE(breakdown);
    std::vector<std::tuple<std::string, int, int>> seen;  // name, level, frames
    for (const auto& record : *breakdown) seen.emplace_back(record.Name, record.StepLevel, record.DurationFrames);
    const std::vector<std::tuple<std::string, int, int>> expected{
        {"SetupLaunchScreen", 1, 1},
        {"RegisterService`1 [IGameData]", 2, 2},
        {"RegisterService`1 [IAssetInstantiator]", 2, 4},
        {"Parallel Group", 1, 4},
        {"LoadingSequence", 0, 5},
    };
    EXPECT_EQ(seen, expected);
    // Index 2 is the slow member. Its duration is in seconds and spans three clock steps, although
    // it touches four frames.
    EXPECT_NEAR(breakdown->at(2).Duration, 0.03, 1e-4);
}

TEST_F(LoadingPerformanceReporterTest, WithTheSwitchOffAndOutsideDebugModeNothingIsSentOrWritten) {
    LoadingPerformanceReporter reporter([] { return false; });
    RunLaunch(reporter);
    EXPECT_TRUE(sent.empty());
    // Looks for the path built from the sequence's own name, the one a dump would use.
    EXPECT_FALSE(std::filesystem::exists(LoadingPerformanceReporter::CsvPath("LaunchInitializationController")));
}

TEST_F(LoadingPerformanceReporterTest, InDebugModeTheCsvListsTheStepsByStartTimeIndentedByLevel) {
    // Debug mode alone is enough for the file: the predicate below still returns false.
    Tarnwick::DebugManager::SetForceDebug(true);
    LoadingPerformanceReporter reporter([] { return false; });
    RunLaunch(reporter);

    // Spelled out instead of taken from CsvPath, so that a change to the file name or folder fails
    // here.
    const auto path = folder / "persistent" / "LoadingPerformanceReporter_LaunchInitializationController.csv";
    const std::string csv = RuntimeTests::TempFolder::Read(path);
    std::vector<std::string> lines;
    std::istringstream in(csv);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // A header and five records: three single steps, the group and the sequence.
    ASSERT_EQ(lines.size(), 6u) << csv;
    EXPECT_EQ(lines[0], "Step,StartTime,StartFrame,Duration,DurationFrames,ExpectedFrames,DeltaFrames");
    // Sorted by start time; equal start times keep their completion order, so the sequence, which
    // started with its first step, follows it.
    EXPECT_TRUE(lines[1].starts_with("\"|----> SetupLaunchScreen\",0,0,")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("\"|> LoadingSequence\",0,0,")) << lines[2];
    EXPECT_TRUE(lines[3].starts_with("\"|--------> RegisterService`1 [IGameData]\",0.01,1,")) << lines[3];
    EXPECT_TRUE(lines[4].starts_with("\"|--------> RegisterService`1 [IAssetInstantiator]\",")) << lines[4];
    // The group started in the same frame as its members but completed after them, so the stable
    // sort puts it below them.
    EXPECT_TRUE(lines[5].starts_with("\"|----> Parallel Group\",0.01,1,")) << lines[5];
    EXPECT_TRUE(log.Contains("Loading sequence performance stats dumped to: " + path.string()));
}

TEST_F(LoadingPerformanceReporterTest, ExpectedFramesUseTheSinglePrecisionThirtiethAndTheDeltaFollows) {
    EXPECT_EQ(LoadingPerformanceReporter::ExpectedFrames(0.1), 4);  // 0.1 / 0.033333 is just above 3
    EXPECT_EQ(LoadingPerformanceReporter::ExpectedFrames(0.0), 0);
    // 1.0 / 0.033333 is about 30.001, and rounding up gives 31.
    EXPECT_EQ(LoadingPerformanceReporter::ExpectedFrames(1.0), 31);

    std::ostringstream line;
    // The record took 5 frames where 0.1 s allows 4, so the last column is 5 - 4 = 1. A positive
    // delta means more frames than expected.
    LoadingPerformanceReporter::DumpRecord(line, Record{"LoadGameData", 1.5f, 90, 0.1, 5, 1});
    EXPECT_EQ(line.str(), "\"|----> LoadGameData\",1.5,90,0.1,5,4,1\n");
}

TEST_F(LoadingPerformanceReporterTest, InstalledAsTheSequencerObserverItNestsGroupMembersOneLevelDeeper) {
    auto reporter = std::make_shared<LoadingPerformanceReporter>([] { return true; });
    // The handler is static, so it stays installed beyond this scope until it is replaced.
    Tarnwick::LoadingSequence::LoadingService::SetCallbackHandler(reporter);
    auto timeline = std::make_shared<StepTests::Timeline>();
    auto grouped = Tarnwick::LoadingSequence::LoadingSequenceBuilder::Create()
                       .AddSequential(std::make_shared<StepTests::ScriptedStep>("First", StepTests::Script{}, timeline))
                       .AddParallel(std::make_shared<StepTests::ScriptedStep>("Quick", StepTests::Script{}, timeline))
                       .AddParallel(std::make_shared<StepTests::ScriptedStep>(
                           "Slow", StepTests::Script{StepTests::Mode::MainThread, 2}, timeline))
                       .Build("LaunchInitializationController");
    auto run = Tarnwick::LoadingSequence::LoadingService::RunSequence(grouped);
    // The limit of 50 frames turns a sequence that never finishes into a failure instead of a
    // hang.
    ASSERT_TRUE(loop.RunUntil([&] { return run.IsCompleted(); }, 50));
    // Removed before the result is read, so an exception from there would not leave the reporter
    // installed.
    Tarnwick::LoadingSequence::LoadingService::SetCallbackHandler(nullptr);
    run.Result();

    ASSERT_EQ(sent.size(), 1u);
    const auto breakdown = Read<std::shared_ptr<const LoadingPerformanceReporter::StepRecordList>>(
        *sent[0].parameters, "LoadingStepsBreakdown");
    ASSERT_TRUE(breakdown);
    std::vector<std::pair<std::string, int>> levels;
    for (const auto& record : *breakdown) levels.emplace_back(record.Name, record.StepLevel);
    const std::vector<std::pair<std::string, int>> expected{
        {"First", 1}, {"Quick", 2}, {"Slow", 2}, {"Parallel Group", 1}, {"LoadingSequence", 0}};
    EXPECT_EQ(levels, expected);
    // The group lasts as long as its slowest member.
    EXPECT_EQ(breakdown->at(3).DurationFrames, breakdown->at(2).DurationFrames);
    // The step starts and completes within one frame, which counts as 1 and not 0.
    EXPECT_EQ(breakdown->at(0).DurationFrames, 1);
}

TEST_F(LoadingPerformanceReporterTest, ASecondSequenceWhileOneRunsIsReportedAndReplacesTheFirst) {
    LoadingPerformanceReporter reporter([] { return true; });
    reporter.OnSequenceStarted(sequence);
    reporter.OnStepStarted(alone, false);
    // Starts again while the first run and its step are still open. The error is logged, and the
    // one completion that follows sends a single event.
    reporter.OnSequenceStarted(sequence);
    EXPECT_TRUE(log.AnyErrorContains("Apparently multiple loading sequences are running at the same time"));
    reporter.OnSequenceCompleted(sequence);
    ASSERT_EQ(sent.size(), 1u);
}

TEST_F(LoadingPerformanceReporterTest, AStepThatCompletesWithoutStartingIsAProgrammingError) {
    LoadingPerformanceReporter reporter;
    // The sequence is started properly, so the exception can only come from the step that has no
    // start on record.
    reporter.OnSequenceStarted(sequence);
    EXPECT_THROW(reporter.OnStepCompleted(alone, false), std::out_of_range);
}

}  // namespace
