#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/Awaitables.h"
#include "runtime/core/CancellationTokenSource.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/ManualClock.h"
#include "runtime/core/OperationCanceledError.h"
#include "runtime/core/TaskCombinators.h"
#include "runtime/core/Time.h"

namespace {

using namespace Runtime;
using namespace std::chrono_literals;

// Resolves to the frame number at which the awaited task let its awaiter go on.
Task<std::int64_t> FrameWhenDone(Task<> wait) {
    co_await wait;
    co_return Time::Current().FrameCount();
}

TEST(AwaitablesTest, FrameWaitsEndAtTheUpdatePhaseOfTheirFrame) {
    FrameLoop loop;
    loop.RunFrames(2);  // frame 2 done
    auto next = FrameWhenDone(NextFrame());
    auto three = FrameWhenDone(DelayFrames(3));
    EXPECT_TRUE(DelayFrames(0).IsCompleted());
    EXPECT_THROW((void)DelayFrames(-1), std::invalid_argument);
    loop.RunFrames(5);
    EXPECT_EQ(next.Result(), 3);
    EXPECT_EQ(three.Result(), 5);
}

TEST(AwaitablesTest, NextFrameAskedForDuringTheResumptionPassWaitsForTheFollowingFrame) {
    FrameLoop loop;
    std::vector<std::int64_t> frames;
    auto body = [](std::vector<std::int64_t>& out) -> Task<> {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame();
            out.push_back(Time::Current().FrameCount());
        }
    };
    auto task = body(frames);
    loop.RunFrames(4);
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2, 3}));
}

TEST(AwaitablesTest, DelaysFollowScaledOrUnscaledTime) {
    struct Case {
        float timeScale;
        DelayType type;
        int expectedFrame;  // -1: not within 40 frames
    };
    // 100 ms at 1/60 s per frame is 6 frames of unscaled time.
    const Case cases[] = {
        {1.0f, DelayType::Scaled, 6},  {0.5f, DelayType::Scaled, 12},   {0.5f, DelayType::Unscaled, 6},
        {0.0f, DelayType::Scaled, -1}, {0.0f, DelayType::Unscaled, 6}, {2.0f, DelayType::Scaled, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.timeScale) + (c.type == DelayType::Scaled ? " scaled" : " unscaled"));
        FrameLoop loop;
        loop.GetTime().SetTimeScale(c.timeScale);
        auto task = FrameWhenDone(Delay(100ms, c.type));
        loop.RunUntil([&] { return task.IsCompleted(); }, 40);
        EXPECT_EQ(task.IsCompleted() ? task.Result() : -1, c.expectedFrame);
    }
}

TEST(AwaitablesTest, ALongFrameEndsADelayAtOnceAndZeroDelaysDoNotWait) {
    FrameLoop loop;
    auto task = FrameWhenDone(Delay(2000));
    loop.GetManualClock().SetNextFrameDelta(3s);
    loop.RunFrame();
    EXPECT_EQ(task.Result(), 1);
    EXPECT_TRUE(Delay(0).IsCompleted());
    EXPECT_TRUE(Delay(-5ms).IsCompleted());
}

TEST(AwaitablesTest, WaitUntilChecksAtTheCallThenOncePerUpdatePhase) {
    FrameLoop loop;
    EXPECT_TRUE(WaitUntil([] { return true; }).IsCompleted());

    int calls = 0;
    bool open = false;
    Task<> wait = WaitUntil([&] {
        ++calls;
        return open;
    });
    EXPECT_EQ(calls, 1);
    loop.RunFrames(3);
    EXPECT_EQ(calls, 4);
    open = true;
    loop.RunFrame();
    EXPECT_TRUE(wait.IsCompletedSuccessfully());
    loop.RunFrame();
    EXPECT_EQ(calls, 5);

    int polls = 0;
    Task<> failing = WaitUntil([&]() -> bool {
        if (++polls == 2) throw std::runtime_error("predicate broke");
        return false;
    });
    loop.RunFrame();
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_THROW(failing.Result(), std::runtime_error);
}

TEST(AwaitablesTest, EndOfFrameEndsAfterTheRenderHookOfTheFrameInProgress) {
    FrameLoop loop;
    std::vector<std::string> order;
    auto render = loop.Hook(FramePhase::Render).Subscribe([&] { order.push_back("render"); });
    auto body = [](std::vector<std::string>& out) -> Task<> {
        co_await NextFrame();
        out.push_back("update");
        co_await EndOfFrame();
        out.push_back("end of frame " + std::to_string(Time::Current().FrameCount()));
    };
    auto task = body(order);
    Task<> between = EndOfFrame();  // asked between frames: the end of the next one
    loop.RunFrame();
    EXPECT_TRUE(between.IsCompleted());
    EXPECT_EQ(order, (std::vector<std::string>{"update", "render", "end of frame 1"}));
}

TEST(AwaitablesTest, EveryFrameWaitEndsCancelledWhenItsTokenIs) {
    using Make = std::function<Task<>(CancellationToken)>;
    const std::pair<const char*, Make> kinds[] = {
        {"NextFrame", [](CancellationToken t) { return NextFrame(t); }},
        {"DelayFrames", [](CancellationToken t) { return DelayFrames(10, t); }},
        {"Delay scaled", [](CancellationToken t) { return Delay(10s, t); }},
        {"Delay unscaled", [](CancellationToken t) { return Delay(10s, DelayType::Unscaled, t); }},
        {"WaitUntil", [](CancellationToken t) { return WaitUntil([] { return false; }, t); }},
        {"EndOfFrame", [](CancellationToken t) { return EndOfFrame(t); }},
    };
    for (const auto& [name, make] : kinds) {
        SCOPED_TRACE(name);
        FrameLoop loop;
        CancellationTokenSource already;
        already.Cancel();
        EXPECT_TRUE(make(already.Token()).IsCanceled());

        CancellationTokenSource source;
        auto observer = [](Task<> wait) -> Task<std::string> {
            try {
                co_await wait;
                co_return "ended";
            } catch (const OperationCanceledError&) {
                co_return "canceled";
            }
        };
        // NextFrame and EndOfFrame end within the first frame unless cancelled before it.
        Task<std::string> task = observer(make(source.Token()));
        source.Cancel();
        EXPECT_FALSE(task.IsCompleted());
        loop.RunFrame();
        ASSERT_TRUE(task.IsCompleted());
        EXPECT_EQ(task.Result(), "canceled");
    }
}

TEST(AwaitablesTest, WaitsNeedAFrameLoop) { EXPECT_THROW((void)NextFrame(), std::logic_error); }

}  // namespace
