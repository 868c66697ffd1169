#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "runtime/core/Awaitables.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/ManualClock.h"
#include "runtime/core/TaskCombinators.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/core/Time.h"
#include "runtime/tween/Tweens.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/core/LogCapture.h"

namespace {

using namespace Runtime;
using namespace std::chrono_literals;
using RuntimeTest::LiveCounter;
using Log = std::vector<std::string>;

struct Recorder : Component {
    Log* log;
    GameObject* victim = nullptr;
    explicit Recorder(Log& l) : log(&l) {}
    Task<> Start() override {
        log->push_back("start");
        return {};
    }
    void Update() override {
        if (Time::Current().FrameCount() != 1) return;
        log->push_back("update");
        Destroy(victim);
        FrameLoop::Current().RequestApplicationPause(true);
    }
    void OnApplicationPause(bool) override { log->push_back("component pause"); }
};

struct Victim : Component {
    Log* log;
    explicit Victim(Log& l) : log(&l) {}
    ~Victim() override { log->push_back("removed"); }
};

TEST(FrameLoopTest, OneFrameRunsEveryPhaseInOrder) {
    Log log;
    FrameLoop loop;
    loop.Scenes().CreateScene("Test");
    auto& recorder = GameObject::Create("recorder").AddComponent<Recorder>(log);
    recorder.victim = &GameObject::Create("victim");
    recorder.victim->AddComponent<Victim>(log);

    std::vector<Subscription> hooks;
    hooks.push_back(loop.Hook(FramePhase::Input).Subscribe(
        [&] { log.push_back("input at frame " + std::to_string(Time::Current().FrameCount())); }));
    const std::pair<FramePhase, const char*> named[] = {{FramePhase::Tweens, "tweens"},
                                                        {FramePhase::AfterUpdates, "after updates"},
                                                        {FramePhase::Layout, "layout"},
                                                        {FramePhase::Render, "render"}};
    for (const auto& entry : named) {
        const char* name = entry.second;
        hooks.push_back(loop.Hook(entry.first).Subscribe([&log, name] { log.push_back(name); }));
    }
    auto pauseListener = loop.OnApplicationPause().Subscribe([&](bool) { log.push_back("listener pause"); });

    auto waiter = [](Log& l) -> Task<> {
        co_await NextFrame();
        l.push_back("task");
        co_await EndOfFrame();
        l.push_back("end of frame");
    }(log);
    FrameLoop::PostToMainThread([&] { log.push_back("posted"); });

    loop.RunFrame();
    EXPECT_EQ(log, (Log{"input at frame 1", "start", "update", "posted", "task", "tweens", "after updates", "layout",
                        "render", "end of frame", "removed", "component pause", "listener pause"}));
}

TEST(FrameLoopTest, TimeFollowsTheClockAndTheTimeScale) {
    FrameLoop loop;
    Time& time = loop.GetTime();
    auto& clock = loop.GetManualClock();
    EXPECT_EQ(time.FrameCount(), 0);
    loop.RunFrames(3);
    EXPECT_EQ(time.FrameCount(), 3);
    EXPECT_NEAR(time.DeltaTime(), 1.0 / 60, 1e-6);
    EXPECT_NEAR(time.UnscaledTime(), 0.05, 1e-6);

    time.SetTimeScale(0.5f);
    loop.RunFrame();
    EXPECT_NEAR(time.DeltaTime(), 0.5 / 60, 1e-6);
    EXPECT_NEAR(time.UnscaledDeltaTime(), 1.0 / 60, 1e-6);

    time.SetTimeScale(0.0f);
    const double scaledBefore = time.ScaledTime();
    clock.SetNextFrameDelta(250ms);
    loop.RunFrame();
    EXPECT_EQ(time.DeltaTime(), 0.0f);
    EXPECT_EQ(time.ScaledTime(), scaledBefore);
    EXPECT_NEAR(time.UnscaledDeltaTime(), 0.25, 1e-6);
    loop.RunFrame();
    EXPECT_NEAR(time.UnscaledDeltaTime(), 1.0 / 60, 1e-6);  // the one-off delta was used once

    const double realBefore = time.RealtimeSinceStartup();
    clock.Advance(1s);
    EXPECT_NEAR(time.RealtimeSinceStartup() - realBefore, 1.0, 1e-6);  // read now, not at the frame start
    loop.RunFrame();
    EXPECT_NEAR(time.UnscaledDeltaTime(), 1.0 + 1.0 / 60, 1e-6);

    EXPECT_THROW(time.SetTimeScale(-1.0f), std::invalid_argument);
}

TEST(FrameLoopTest, RunUntilStopsAsSoonAsThePredicateHolds) {
    FrameLoop loop;
    EXPECT_TRUE(loop.RunUntil([] { return true; }, 0));
    EXPECT_EQ(loop.GetTime().FrameCount(), 0);
    EXPECT_TRUE(loop.RunUntil([&] { return loop.GetTime().FrameCount() == 4; }, 10));
    EXPECT_EQ(loop.GetTime().FrameCount(), 4);
    EXPECT_FALSE(loop.RunUntil([] { return false; }, 3));
    EXPECT_EQ(loop.GetTime().FrameCount(), 7);
}

struct AppListener : Component {
    Log* log;
    explicit AppListener(Log& l) : log(&l) {}
    void OnApplicationPause(bool p) override { log->push_back(p ? "pause" : "resume"); }
    void OnApplicationFocus(bool f) override { log->push_back(f ? "focus" : "blur"); }
    void OnApplicationQuit() override { log->push_back("quit"); }
};

TEST(FrameLoopTest, ApplicationEventsAreDeliveredBetweenFramesToComponentsThenListeners) {
    Log log;
    FrameLoop loop;
    loop.Scenes().CreateScene("Test");
    GameObject::Create("listener").AddComponent<AppListener>(log);
    auto& inactive = GameObject::Create("inactive");
    inactive.AddComponent<AppListener>(log);
    inactive.SetActive(false);
    auto plain = loop.OnApplicationPause().Subscribe([&](bool p) { log.push_back(p ? "plain pause" : "plain resume"); });
    auto plainQuit = loop.OnApplicationQuit().Subscribe([&] { log.push_back("plain quit"); });

    // Outside a frame, on the main thread: at once.
    loop.RequestApplicationPause(true);
    EXPECT_EQ(log, (Log{"pause", "plain pause"}));
    EXPECT_TRUE(loop.IsPaused());

    // Inside a frame: after it has ended.
    log.clear();
    auto sub = loop.Hook(FramePhase::Layout).Subscribe([&] {
        if (loop.GetTime().FrameCount() == 1) loop.RequestApplicationPause(false);
    });
    auto end = loop.Hook(FramePhase::Render).Subscribe([&] { log.push_back("render"); });
    loop.RunFrame();
    EXPECT_EQ(log, (Log{"render", "resume", "plain resume"}));

    // From another thread: before the next frame starts.
    log.clear();
    std::thread([&] { loop.RequestApplicationFocus(false); }).join();
    EXPECT_TRUE(loop.HasFocus());
    loop.RunFrame();
    EXPECT_EQ(log, (Log{"blur", "render"}));

    log.clear();
    loop.RequestQuit();
    loop.RequestQuit();
    EXPECT_EQ(log, (Log{"quit", "plain quit"}));
    EXPECT_TRUE(loop.IsQuitting());
}

TEST(FrameLoopTest, OnlyOneLoopAtATime) {
    EXPECT_EQ(FrameLoop::TryCurrent(), nullptr);
    EXPECT_THROW(FrameLoop::Current(), std::logic_error);
    EXPECT_FALSE(FrameLoop::PostToMainThread([] {}));
    {
        FrameLoop loop;
        EXPECT_EQ(&FrameLoop::Current(), &loop);
        EXPECT_TRUE(FrameLoop::IsMainThread());
        EXPECT_THROW(FrameLoop second, std::logic_error);
    }
    EXPECT_EQ(FrameLoop::TryCurrent(), nullptr);
    FrameLoop again;  // and a new one after it
}

TEST(FrameLoopTest, DestroyingTheLoopDestroysEveryCoroutineStillWaitingOnIt) {
    int live = 0;
    Task<> outer;
    {
        FrameLoop loop;
        TaskCompletionSource<> neverSet;
        auto wait = [](Task<> w, int& count) -> Task<> {
            LiveCounter guard(count);
            co_await w;
            ADD_FAILURE() << "resumed during teardown";
        };
        wait(NextFrame(), live).Forget();
        wait(DelayFrames(100), live).Forget();
        wait(Delay(1h), live).Forget();
        wait(WaitUntil([] { return false; }), live).Forget();
        wait(EndOfFrame(), live).Forget();
        wait(WhenAll(NextFrame(), neverSet.GetTask()), live).Forget();
        // A chain: the outer coroutine is owned by the inner one's task, which waits on the loop.
        outer = wait(wait(NextFrame(), live), live);
        [](int& count) -> Task<> {
            LiveCounter guard(count);
            co_await SwitchToThreadPool();
            co_await SwitchToMainThread();  // posted, never run: no frame follows
            ADD_FAILURE() << "resumed during teardown";
        }(live).Forget();
        EXPECT_EQ(live, 9);
    }
    EXPECT_EQ(live, 0);
    EXPECT_TRUE(outer.IsCanceled());
}

// Work for the main thread runs at once there; from a worker it waits for the next frame, and is
// dropped when its owner is gone by then.
TEST(FrameLoopTest, RunOnMainThreadRunsAtOnceHereAndLaterFromAWorkerWhileItsOwnerLives) {
    FrameLoop loop;
    std::vector<std::string> ran;
    auto alive = std::make_shared<int>(0);
    FrameLoop::RunOnMainThread(alive, [&] { ran.push_back("here"); });
    EXPECT_EQ(ran, std::vector<std::string>{"here"});

    auto gone = std::make_shared<int>(0);
    std::thread worker([&] {
        FrameLoop::RunOnMainThread(alive, [&] { ran.push_back("posted"); });
        FrameLoop::RunOnMainThread(gone, [&] { ran.push_back("dropped"); });
    });
    worker.join();
    EXPECT_EQ(ran.size(), 1u) << "nothing runs on the worker";
    gone.reset();
    loop.RunFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"here", "posted"}));
}

// The rest a loop may take before its next frame: the longest asked for when nothing is due, the time to
// the earliest timed wait (through the time scale for a scaled one), and none while a wait wants the
// next frame, work waits for the main thread, a tween runs or the loop is quitting. A wait on a condition
// only asks to be polled.
TEST(FrameLoopTest, IdleForTellsHowLongTheLoopMayRest) {
    constexpr auto longest = std::chrono::nanoseconds(100ms);
    struct Case {
        const char* what;
        std::function<Task<>()> wait;
        float timeScale;
        std::chrono::nanoseconds rest;
    };
    const Case cases[] = {
        {"nothing waits", [] { return CompletedTask(); }, 1, longest},
        {"an unscaled delay", [] { return Delay(30ms, DelayType::Unscaled); }, 1, 30ms},
        {"a scaled delay at half speed", [] { return Delay(30ms); }, 0.5f, 60ms},
        {"a scaled delay with time stopped", [] { return Delay(30ms); }, 0, longest},
        {"a delay beyond the longest rest", [] { return Delay(5s); }, 1, longest},
        {"the next frame", [] { return NextFrame(); }, 1, 0ns},
        {"the end of the frame", [] { return EndOfFrame(); }, 1, 0ns},
        {"a condition", [] { return WaitUntil([] { return false; }); }, 1, longest},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameLoop loop;
        loop.RunFrame();
        loop.GetTime().SetTimeScale(c.timeScale);
        Task<> waiting = c.wait();
        EXPECT_EQ(loop.IdleFor(longest), c.rest);
        waiting.Forget();
    }

    FrameLoop loop;
    loop.RunFrame();
    auto delay = Delay(30ms, DelayType::Unscaled);
    loop.GetManualClock().SetNextFrameDelta(10ms);
    loop.RunFrame();
    EXPECT_EQ(loop.IdleFor(longest), std::chrono::nanoseconds(20ms)) << "counted from the last frame";

    FrameLoop::PostToMainThread([] {});
    EXPECT_EQ(loop.IdleFor(longest), 0ns) << "work posted to the main thread";
    loop.RunFrame();
    const auto remaining = loop.IdleFor(longest);
    EXPECT_GT(remaining, 0ns);
    bool busy = true;
    const int check = loop.AddBusyCheck([&busy] { return busy; });
    EXPECT_EQ(loop.IdleFor(longest), 0ns) << "a busy check";
    busy = false;
    EXPECT_EQ(loop.IdleFor(longest), remaining);
    busy = true;
    loop.RemoveBusyCheck(check);
    EXPECT_EQ(loop.IdleFor(longest), remaining) << "a check taken away";
    {
        auto tween = Tweens::DelayedCall(1.0, [] {});
        EXPECT_EQ(loop.IdleFor(longest), 0ns) << "a tween in its delay";
        tween.Kill();
        loop.RunFrame();
    }
    loop.RequestQuit();
    loop.RunFrame();
    EXPECT_EQ(loop.IdleFor(longest), 0ns) << "quitting";
    delay.Forget();
}

}  // namespace

