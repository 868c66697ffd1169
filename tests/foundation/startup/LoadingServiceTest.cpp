/*
 * Runs loading sequences through LoadingService::RunSequence and checks what is reported, in which
 * frame, on which thread and how the run's task ends. Observer callbacks and scripted step bodies
 * write into a shared Timeline, which the tests compare with expected lists. Frames pass only when
 * a test turns the loop, so main-thread cases can state exact frame numbers, while cases with
 * worker bodies run until the task ends. A scenario that repeats needs a new Timeline installed as
 * handler before its steps are created, because a step keeps the pointer it was built with.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "StepTestSupport.h"
#include "foundation/startup/LoadingSequenceBuilder.h"
#include "foundation/startup/MainThreadLoadingStep.h"
#include "runtime/core/CancellationTokenSource.h"

namespace StepTests {
namespace {

using Tarnwick::LoadingSequence::LoadingSequenceBuilder;
using Tarnwick::LoadingSequence::MainThreadLoadingStep;
using Frames = std::vector<std::pair<std::string, std::int64_t>>;
using Names = std::vector<std::string>;

// A free coroutine keeps no reference to a closure, so the lambda that returns its task need not
// stay alive while the two frames pass.
Runtime::Task<> WaitTwoFrames() { co_await Runtime::DelayFrames(2); }

TEST_F(StepSequencerTest, EmptySequenceReportsStartAndEndWithoutWaitingAFrame) {
    auto run = LoadingService::RunSequence(LoadingSequenceBuilder::Create().Build("empty"));
    // The loop has not been turned yet, so the run must have finished inside the RunSequence call
    // itself.
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_EQ(timeline->Frames(), (Frames{{"seq+", 0}, {"seq-", 0}}));
}

TEST_F(StepSequencerTest, EveryEntryStartsOneFrameAfterItsPredecessorEnded) {
    auto sequence = LoadingSequenceBuilder::Create()
                        .AddSequential(nullptr)  // skipped without costing a frame
                        .AddSequential(Step("A"))
                        .AddSequential(Step("B", {.waitFrames = 2}))
                        .AddDelayFrames(2)
                        .AddSequential(std::make_shared<MainThreadLoadingStep>([] { return WaitTwoFrames(); }))
                        .Build("frames");
    auto run = LoadingService::RunSequence(sequence);
    // The last entry falls in frame 10, so twelve frames leave two to spare and the run has to end
    // by itself.
    loop.RunFrames(12);
    ASSERT_TRUE(run.IsCompletedSuccessfully());
    // Each start is the previous end plus one: A takes no frames and ends in 1, B starts in 2 and
    // waits two frames until 4, the delay spans 5 to 7 and the last step 8 to 10. The end of the
    // sequence costs no extra frame, so "seq-" shares frame 10 with the last step.
    EXPECT_EQ(timeline->Frames(), (Frames{{"seq+", 0},
                                          {"+A", 1},
                                          {"body A", 1},
                                          {"-A", 1},
                                          {"+B", 2},
                                          {"body B", 2},
                                          {"-B", 4},
                                          {"+AddDelayFrames(2)", 5},
                                          {"-AddDelayFrames(2)", 7},
                                          {"+MainThreadLoadingStep", 8},
                                          {"-MainThreadLoadingStep", 10},
                                          {"seq-", 10}}));
}

TEST_F(StepSequencerTest, FailingBodyIsLoggedAndTheSequenceGoesOn) {
    // Both modes must give the same report: an exception thrown on a worker has to reach the log
    // and the observer just like one thrown on the main thread.
    for (Mode mode : {Mode::MainThread, Mode::ThreadPool}) {
        SCOPED_TRACE(static_cast<int>(mode));
        timeline = std::make_shared<Timeline>();
        LoadingService::SetCallbackHandler(timeline);
        // The log belongs to the fixture and outlives one pass; without clearing it, the second
        // mode would find four lines instead of two.
        log.lines.clear();

        auto run =
            LoadingService::RunSequence(LoadingSequenceBuilder::Create()
                                            .AddSequential(Step("Broken", {.mode = mode, .ending = Ending::Fail}))
                                            .AddSequential(Step("Next"))
                                            .Build("failing"));
        ASSERT_TRUE(RunUntilEnded(run));
        EXPECT_TRUE(run.IsCompletedSuccessfully());
        // "-Broken" is expected although the body threw: a failed step still counts as ended, and
        // the next one follows it as usual.
        EXPECT_EQ(timeline->Names(),
                  (Names{"seq+", "+Broken", "body Broken", "-Broken", "+Next", "body Next", "-Next", "seq-"}));
        // The frame in which a worker step returns is not fixed, so only the distance between the
        // two entries is compared.
        EXPECT_EQ(timeline->FrameOf("+Next"), timeline->FrameOf("-Broken") + 1);

        // Fatal on purpose, since the checks below index both lines: the first names the step, the
        // second carries the exception's type and message.
        ASSERT_EQ(log.lines.size(), 2u);
        EXPECT_EQ(log.lines[0].level, Runtime::LogLevel::Error);
        EXPECT_EQ(log.lines[0].text, "Encountered exception while executing loading step Broken");
        EXPECT_EQ(log.lines[1].level, Runtime::LogLevel::Error);
        EXPECT_NE(log.lines[1].text.find("std::runtime_error"), std::string::npos) << log.lines[1].text;
        EXPECT_NE(log.lines[1].text.find("boom from Broken"), std::string::npos) << log.lines[1].text;
    }
}

TEST_F(StepSequencerTest, CancellationStopsTheSequenceWithoutCompletionCallbacks) {
    // The moments at which a cancellation can arrive, from before the run up to an exception
    // thrown by the body itself.
    enum class When { BeforeRun, WhenStepAnnounced, DuringBody, BodyThrows };
    struct Case {
        const char* name;
        When when;
        Mode mode;
        // What the timeline may hold at the end. No case lists "-First", "+Second" or "seq-",
        // since a cancelled run stops without reporting any completion.
        Names expected;
    };
    const Case cases[] = {
        {"token cancelled before the run", When::BeforeRun, Mode::MainThread, {"seq+"}},
        {"cancelled before the body, main thread", When::WhenStepAnnounced, Mode::MainThread, {"seq+", "+First"}},
        {"cancelled before the body, worker", When::WhenStepAnnounced, Mode::ThreadPool, {"seq+", "+First"}},
        {"cancelled while the body runs, main thread",
         When::DuringBody,
         Mode::MainThread,
         {"seq+", "+First", "body First"}},
        {"cancelled while the body runs, worker", When::DuringBody, Mode::ThreadPool, {"seq+", "+First", "body First"}},
        {"body raises cancellation, main thread", When::BodyThrows, Mode::MainThread, {"seq+", "+First", "body First"}},
        {"body raises cancellation, worker", When::BodyThrows, Mode::ThreadPool, {"seq+", "+First", "body First"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        timeline = std::make_shared<Timeline>();
        LoadingService::SetCallbackHandler(timeline);
        auto source = std::make_shared<Runtime::CancellationTokenSource>();

        Script first{.mode = c.mode};
        // Even with a token cancelled this early the start of the sequence is reported, so "seq+"
        // is expected but "+First" is not.
        if (c.when == When::BeforeRun) source->Cancel();
        // Timeline calls this hook right after it records an entry and has released its lock, so
        // the cancellation lands between the announcement of First and its body. The body must
        // then be skipped, in both running modes.
        if (c.when == When::WhenStepAnnounced)
            timeline->onEntry = [source](const std::string& what) {
                if (what == "+First") source->Cancel();
            };
        // The scripted body ignores its token and returns normally after this, so the runner
        // itself must notice the cancellation once the body is back; otherwise "-First" would
        // appear.
        if (c.when == When::DuringBody) first.atBodyStart = [source] { source->Cancel(); };
        // The source is never cancelled here: the OperationCanceledError thrown by the body is
        // enough to end the run as cancelled rather than as a logged failure.
        if (c.when == When::BodyThrows) first.ending = Ending::Cancel;

        auto run = LoadingService::RunSequence(LoadingSequenceBuilder::Create()
                                                   .AddSequential(Step("First", first))
                                                   .AddSequential(Step("Second"))
                                                   .Build("c"),
                                               source->Token());
        auto resumedOnMainThread = std::make_shared<bool>(false);
        // The wrapper awaits the run and swallows its exception, so `observed` completes normally
        // and `run` can still be asked how it ended.
        auto observed = NoteResumingThread(run, resumedOnMainThread);
        ASSERT_TRUE(RunUntilEnded(observed));
        // Extra frames after the end give Second a chance to start, so that the comparison of the
        // names below would catch it.
        loop.RunFrames(3);

        EXPECT_TRUE(run.IsCanceled());
        EXPECT_TRUE(*resumedOnMainThread);
        EXPECT_EQ(timeline->Names(), c.expected);
        EXPECT_TRUE(log.lines.empty());
    }
}

TEST_F(StepSequencerTest, FailuresOutsideAStepBodyFailTheSequence) {
    // The value 7 is cast in to get a mode the runner does not accept. The error comes after the
    // step was announced and before its body, which is why "+Odd" is recorded without "body Odd".
    auto badMode = LoadingService::RunSequence(LoadingSequenceBuilder::Create()
                                                   .AddSequential(Step("Odd", {.mode = static_cast<Mode>(7)}))
                                                   .AddSequential(Step("Second"))
                                                   .Build("bad mode"));
    loop.RunFrames(3);
    ASSERT_TRUE(badMode.IsFaulted());
    EXPECT_THROW(std::rethrow_exception(badMode.Exception()), std::out_of_range);
    EXPECT_EQ(timeline->Names(), (Names{"seq+", "+Odd"}));

    timeline = std::make_shared<Timeline>();
    LoadingService::SetCallbackHandler(timeline);
    int polls = 0;
    auto badPredicate = LoadingService::RunSequence(LoadingSequenceBuilder::Create()
                                                        .WaitUntil([&polls] {
                                                            // Throws on the third poll, not the first, so the
                                                            // failure arises while the sequence is already
                                                            // waiting. At one poll per frame, the five frames
                                                            // run below are enough to reach it.
                                                            if (++polls == 3) throw std::runtime_error("no config");
                                                            return false;
                                                        })
                                                        .AddSequential(Step("Second"))
                                                        .Build("bad predicate"));
    loop.RunFrames(5);
    ASSERT_TRUE(badPredicate.IsFaulted());
    EXPECT_THROW(std::rethrow_exception(badPredicate.Exception()), std::runtime_error);
    EXPECT_EQ(timeline->Names(), (Names{"seq+", "+WaitUntil(predicate)"}));
    // Neither is a step body's failure, so neither is logged as one.
    EXPECT_FALSE(log.Contains("Encountered exception"));

    // A null sequence does not throw out of the call: the error is stored in the returned task,
    // which is already faulted before any frame runs.
    auto noSequence = LoadingService::RunSequence(nullptr);
    EXPECT_TRUE(noSequence.IsFaulted());
    EXPECT_THROW(std::rethrow_exception(noSequence.Exception()), std::invalid_argument);
}

TEST_F(StepSequencerTest, WaitUntilKeepsTheSequenceWaitingUntilThePredicateHolds) {
    int polls = 0;
    bool ready = false;
    auto run = LoadingService::RunSequence(LoadingSequenceBuilder::Create()
                                               .WaitUntil(
                                                   [&] {
                                                       ++polls;
                                                       return ready;
                                                   },
                                                   "ready")
                                               .AddSequential(Step("After"))
                                               .Build("wait"));
    // The wait starts in frame 1 and polls there, then in each of the 39 frames left, which makes
    // about 40 polls. The bounds below allow one more or less, but would catch a predicate that is
    // polled twice per frame.
    loop.RunFrames(40);
    EXPECT_FALSE(run.IsCompleted());
    EXPECT_EQ(timeline->Names(), (Names{"seq+", "+WaitUntil(ready)"}));
    // Once when the wait starts, then once per frame.
    EXPECT_LE(polls, 41);
    EXPECT_GE(polls, 39);

    // The predicate captured this flag by reference, so the next poll sees the change. The three
    // frames then cover that poll and the step after it, which starts one frame later.
    ready = true;
    loop.RunFrames(3);
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_EQ(timeline->FrameOf("+After"), timeline->FrameOf("-WaitUntil(ready)") + 1);
}

TEST_F(StepSequencerTest, GroupWaitsForItsSlowestMemberAndReportsAroundItsMembers) {
    // The null member is dropped without an entry. WaitForCompletion closes the first group;
    // without it C and D would join Slow and Quick.
    auto run = LoadingService::RunSequence(LoadingSequenceBuilder::Create()
                                               .AddParallel(Step("Slow", {.waitFrames = 3}))
                                               .AddParallel(nullptr)
                                               .AddParallel(Step("Quick", {.waitFrames = 1}))
                                               .WaitForCompletion()
                                               .AddParallel(Step("C"))
                                               .AddParallel(Step("D"))
                                               .Build("groups"));
    loop.RunFrames(8);
    ASSERT_TRUE(run.IsCompletedSuccessfully());
    // Slow runs to its first wait before Quick is even started; the second group starts one frame
    // after the first has ended.
    EXPECT_EQ(timeline->Frames(), (Frames{{"seq+", 0},
                                          {"+[Parallel Group]", 1},
                                          {"+Slow", 1},
                                          {"body Slow", 1},
                                          {"+Quick", 1},
                                          {"body Quick", 1},
                                          {"-Quick", 2},
                                          {"-Slow", 4},
                                          {"-[Parallel Group]", 4},
                                          {"+[Parallel Group]", 5},
                                          {"+C", 5},
                                          {"body C", 5},
                                          {"-C", 5},
                                          {"+D", 5},
                                          {"body D", 5},
                                          {"-D", 5},
                                          {"-[Parallel Group]", 5},
                                          {"seq-", 5}}));
}

TEST_F(StepSequencerTest, GroupEndsWithItsFirstBrokenMemberWhileTheOthersRunOn) {
    struct Case {
        const char* name;
        Script broken;
        bool canceled;
    };
    // One member ends as cancelled, the other fails because of its mode; the group must pass on
    // each outcome as it is.
    const Case cases[] = {
        {"member cancelled", {.ending = Ending::Cancel}, true},
        {"member with an unknown running mode", {.mode = static_cast<Mode>(-1)}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        timeline = std::make_shared<Timeline>();
        LoadingService::SetCallbackHandler(timeline);
        auto sequence = LoadingSequenceBuilder::Create()
                            .AddParallel(Step("Broken", c.broken))
                            .AddParallel(Step("Slow", {.waitFrames = 3}))
                            .AddSequential(Step("Next"))
                            .Build("broken group");
        auto run = LoadingService::RunSequence(sequence);
        // A single frame starts the group. Broken ends at once while Slow still has three frames
        // to wait, so a run that is complete here did not wait for Slow.
        loop.RunFrame();
        ASSERT_TRUE(run.IsCompleted());
        EXPECT_EQ(run.IsCanceled(), c.canceled);
        EXPECT_EQ(run.IsFaulted(), !c.canceled);
        (void)run.Exception();

        // Nothing but the running member holds on to it now.
        sequence.reset();
        // Gives up the last handle the test has on the run, after the sequence was released above.
        // Slow must still finish its wait without either.
        run = {};
        loop.RunFrames(5);
        // The surviving member reports its own end on time, but the group, the next step and the
        // sequence stay without a completion entry.
        EXPECT_EQ(timeline->FrameOf("-Slow"), timeline->FrameOf("+Slow") + 3);
        EXPECT_FALSE(timeline->Has("-[Parallel Group]"));
        EXPECT_FALSE(timeline->Has("+Next"));
        EXPECT_FALSE(timeline->Has("seq-"));
    }
}

TEST_F(StepSequencerTest, WorkerBodiesRunOffTheMainThreadAndEverythingElseOnIt) {
    auto run = LoadingService::RunSequence(LoadingSequenceBuilder::Create()
                                               .AddSequential(Step("Worker", {.mode = Mode::ThreadPool}))
                                               .AddParallel(Step("W1", {.mode = Mode::ThreadPool, .waitFrames = 1}))
                                               .AddParallel(Step("W2", {.mode = Mode::ThreadPool}))
                                               .AddParallel(Step("M", {.mode = Mode::MainThread}))
                                               .Build("threads"));
    ASSERT_TRUE(RunUntilEnded(run));
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    const auto entries = timeline->Entries();
    // One entry for the sequence start, three for each of the four steps, two around the group and
    // one for the end: 1 + 12 + 2 + 1 = 16.
    ASSERT_EQ(entries.size(), 16u);
    for (const auto& e : entries) {
        // Only the bodies belong on a worker; the start and end callbacks of those same steps must
        // come on the main thread.
        const bool workerBody = e.what == "body Worker" || e.what == "body W1" || e.what == "body W2";
        EXPECT_EQ(e.onMainThread, !workerBody) << e.what;
    }
    // How the group's members interleave depends on the workers' speed, so only the two closing
    // entries have a fixed place.
    EXPECT_EQ(entries.at(entries.size() - 2).what, "-[Parallel Group]");
    EXPECT_EQ(entries.back().what, "seq-");
}

TEST_F(StepSequencerTest, ObserverIsReadAtEveryCallback) {
    auto replacement = std::make_shared<Timeline>();
    auto run = LoadingService::RunSequence(
        LoadingSequenceBuilder::Create()
            .AddSequential(
                Step("A", {.atBodyStart = [replacement] { LoadingService::SetCallbackHandler(replacement); }}))
            .AddSequential(Step("B"))
            .Build("swap"));
    loop.RunFrames(3);
    ASSERT_TRUE(run.IsCompletedSuccessfully());
    // "body B" still lands here, because steps write their bodies to the timeline they were
    // created with, not to the current handler.
    EXPECT_EQ(timeline->Names(), (Names{"seq+", "+A", "body A", "body B"}));
    EXPECT_EQ(replacement->Names(), (Names{"-A", "+B", "-B", "seq-"}));

    // With no handler the run must still succeed, and the replacement must stay at the four
    // entries it already has.
    LoadingService::SetCallbackHandler(nullptr);
    auto silent = LoadingService::RunSequence(LoadingSequenceBuilder::Create().AddSequential(Step("C")).Build("quiet"));
    loop.RunFrames(2);
    EXPECT_TRUE(silent.IsCompletedSuccessfully());
    EXPECT_EQ(replacement->Names().size(), 4u);
}

// Closing the game while a group's member still waits: the member's wait goes with the frame loop, so
// the group can never end. A run that was given up first (its owner gone, its token cancelled) ends
// as a cancellation and reports nothing; a run that is still wanted fails and says why.
TEST(AbandonedGroupTest, AGroupLeftWaitingAtCloseEndsQuietlyOnlyOnceItsRunWasGivenUp) {
    struct Case {
        const char* name;
        bool givenUp;
        bool runKept;
    };
    const Case cases[] = {
        {"given up, the run awaited", true, true},
        {"given up, nobody awaits the run any more", true, false},
        {"still wanted", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::CapturedPlatformLog log;
        auto timeline = std::make_shared<Timeline>();
        // Declared outside the block so that it outlives the loop; how the run ended is only
        // looked at after the loop is destroyed.
        Runtime::Task<> run;
        {
            Runtime::FrameLoop loop;
            // Declared after the loop and therefore destroyed before it: when the loop drops the
            // waits, the source is already gone.
            Runtime::CancellationTokenSource source;
            auto step = [&](std::string name, Script script) {
                return std::make_shared<ScriptedStep>(std::move(name), std::move(script), timeline);
            };
            run = LoadingService::RunSequence(LoadingSequenceBuilder::Create()
                                                  .AddParallel(step("Waiting", {.waitFrames = 100}))
                                                  .AddParallel(step("Quick", {}))
                                                  .AddSequential(step("Next", {}))
                                                  .Build("closed"),
                                              source.Token());
            // Both members start in frame 1 and Waiting needs a hundred more, so after two frames
            // the group is sure to be still open.
            loop.RunFrames(2);
            ASSERT_TRUE(timeline->Has("body Waiting"));
            ASSERT_FALSE(run.IsCompleted());
            if (c.givenUp) source.Cancel();
            // Drops the test's only handle before the loop goes, which stands for an owner that no
            // longer exists.
            if (!c.runKept) run = {};
        }
        if (c.runKept) {
            ASSERT_TRUE(run.IsCompleted());
            EXPECT_EQ(run.IsCanceled(), c.givenUp);
            EXPECT_EQ(run.IsFaulted(), !c.givenUp);
            if (!c.givenUp) {
                // Asking the failed run for its result rethrows the stored error, which tells an
                // abandoned wait from a step's own failure.
                EXPECT_THROW(run.Result(), Runtime::TaskAbandonedError);
            }
            run = {};
        }
        // Holds in all three cases: a group that was cut off must not let the sequence move on to
        // its next step.
        EXPECT_FALSE(timeline->Has("body Next"));
        if (c.givenUp) {
            EXPECT_EQ(log.Errors(), std::vector<std::string>{});
        }
    }
}

}  // namespace
}  // namespace StepTests
