#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "foundation/startup/ILoadingSequenceCallbacks.h"
#include "foundation/startup/LoadingService.h"
#include "foundation/startup/LoadingStepBase.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/OperationCanceledError.h"
#include "runtime/core/Task.h"
#include "runtime/core/Time.h"
#include "foundation/support/ScopedServices.h"

namespace StepTests {

using Tarnwick::LoadingSequence::ILoadingSequence;
using Tarnwick::LoadingSequence::ILoadingStep;
using Tarnwick::LoadingSequence::LoadingService;
using Tarnwick::LoadingSequence::LoadingStepBase;
using Mode = LoadingStepBase::StepRunningMode;

struct Entry {
    std::string what;
    std::int64_t frame;
    bool onMainThread;
};

// Records the observer's callbacks and the steps' bodies in one timeline: "seq+", "+Step", "body Step",
// "-Step", "+[Parallel Group]", "seq-". Bodies may write from worker threads.
class Timeline : public Tarnwick::LoadingSequence::ILoadingSequenceCallbacks {
public:
    void Add(std::string what) {
        Entry entry{std::move(what), Runtime::FrameLoop::Current().GetTime().FrameCount(),
                    Runtime::FrameLoop::IsMainThread()};
        std::function<void(const std::string&)> hook;
        {
            std::lock_guard lock(_mutex);
            _entries.push_back(entry);
            hook = onEntry;
        }
        if (hook) hook(entry.what);
    }

    void OnSequenceStarted(const ILoadingSequence&) override { Add("seq+"); }
    void OnSequenceCompleted(const ILoadingSequence&) override { Add("seq-"); }
    void OnStepStarted(const ILoadingStep& step, bool isParallel) override {
        Add(isParallel ? "+[" + step.Name() + "]" : "+" + step.Name());
    }
    void OnStepCompleted(const ILoadingStep& step, bool isParallel) override {
        Add(isParallel ? "-[" + step.Name() + "]" : "-" + step.Name());
    }

    std::vector<Entry> Entries() const {
        std::lock_guard lock(_mutex);
        return _entries;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : Entries()) names.push_back(e.what);
        return names;
    }
    std::vector<std::pair<std::string, std::int64_t>> Frames() const {
        std::vector<std::pair<std::string, std::int64_t>> frames;
        for (const auto& e : Entries()) frames.emplace_back(e.what, e.frame);
        return frames;
    }
    bool Has(const std::string& what) const {
        for (const auto& e : Entries())
            if (e.what == what) return true;
        return false;
    }
    // Frame of the first entry named `what`; fails the test when there is none.
    std::int64_t FrameOf(const std::string& what) const {
        for (const auto& e : Entries())
            if (e.what == what) return e.frame;
        ADD_FAILURE() << "no entry " << what;
        return -1;
    }

    // Called after an entry is recorded, on the thread that recorded it.
    std::function<void(const std::string&)> onEntry;

private:
    mutable std::mutex _mutex;
    std::vector<Entry> _entries;
};

enum class Ending { Normally, Fail, Cancel };

struct Script {
    Mode mode = Mode::MainThread;
    int waitFrames = 0;
    Ending ending = Ending::Normally;
    std::function<void()> atBodyStart = nullptr;
};

// A step whose body is described by a script and writes "body <name>" into a timeline.
class ScriptedStep : public LoadingStepBase {
public:
    ScriptedStep(std::string name, Script script, std::shared_ptr<Timeline> timeline)
        : _name(std::move(name)), _script(std::move(script)), _timeline(std::move(timeline)) {}

    std::string Name() const override { return _name; }
    StepRunningMode RunningMode() const override { return _script.mode; }

protected:
    Runtime::Task<> RunInternal(Runtime::CancellationToken) override {
        _timeline->Add("body " + _name);
        if (_script.atBodyStart) _script.atBodyStart();
        if (_script.waitFrames > 0) co_await Runtime::DelayFrames(_script.waitFrames);
        if (_script.ending == Ending::Fail) throw std::runtime_error("boom from " + _name);
        if (_script.ending == Ending::Cancel) throw Runtime::OperationCanceledError();
    }

private:
    std::string _name;
    Script _script;
    std::shared_ptr<Timeline> _timeline;
};

// Awaits a task and notes the thread it came back on: the runner must always resume on the main
// thread, whatever way a step ended.
inline Runtime::Task<> NoteResumingThread(Runtime::Task<> task, std::shared_ptr<bool> resumedOnMainThread) {
    try {
        co_await task;
    } catch (...) {
    }
    *resumedOnMainThread = Runtime::FrameLoop::IsMainThread();
}

class StepSequencerTest : public ::testing::Test {
protected:
    void SetUp() override { LoadingService::SetCallbackHandler(timeline); }
    void TearDown() override { LoadingService::SetCallbackHandler(nullptr); }

    std::shared_ptr<ILoadingStep> Step(std::string name, Script script = {}) {
        return std::make_shared<ScriptedStep>(std::move(name), std::move(script), timeline);
    }

    // Worker-thread steps come back to the main thread at a frame that depends on the workers' speed,
    // so those tests wait for an outcome; frames run while the workers are busy do not count.
    bool RunUntilEnded(const Runtime::Task<>& task, int maxFrames = 100) {
        return loop.RunUntil([&] { return task.IsCompleted(); }, maxFrames);
    }

    std::shared_ptr<Timeline> timeline = std::make_shared<Timeline>();
    TestSupport::CapturedPlatformLog log;
    // Last, so it goes first: its destruction drops waits that still point at the members above.
    Runtime::FrameLoop loop;
};

}  // namespace StepTests
