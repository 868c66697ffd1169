/*
 * Checks that a component owns the coroutines it starts. When it is destroyed, those still waiting
 * are destroyed as well, their locals are released and their tasks end as canceled; whatever they
 * waited for may finish later without resuming them. The tests start such coroutines, destroy the
 * owner, let the waits end and compare counters kept outside the component. The last two tests
 * cover groups with an abandoned member and the refusal of scene calls from another thread.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "runtime/core/Awaitables.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/ManualClock.h"
#include "runtime/core/OperationCanceledError.h"
#include "runtime/core/TaskCombinators.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/core/ThreadPool.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"

namespace {

using namespace Runtime;

// Counts what its coroutines did; it lives outside the component, which is freed at the end of the frame.
struct Tally {
    int started = 0;
    int resumed = 0;
    int unwound = 0;  // locals of a frame destroyed: every started coroutine ends this way or by resuming
};

// A local of this type counts the end of its coroutine frame, whether the body ran through or the
// frame was destroyed while waiting.
struct Unwinds {
    Tally* tally;
    ~Unwinds() { ++tally->unwound; }
};

struct Waiter : Component {
    Tally* tally = nullptr;
    std::vector<int> values = std::vector<int>(64, 1);  // freed memory that a resumed frame would read

    // The callable is taken by value, so it lives in the coroutine frame. This matters when it is
    // itself a coroutine lambda, whose captures must last as long as it is suspended.
    Task<> WaitFor(std::function<Task<>()> what) {
        Unwinds unwinds{tally};
        ++tally->started;
        auto wait = what();
        co_await wait;
        ++tally->resumed;
        // Touches the component after the wait on purpose: a frame resumed after the component was
        // freed would read and write freed memory here.
        values[0] += 1;
    }
};

// Work on a worker that ends only once released, so that its awaiter is surely still waiting.
Task<> HeldOnThePool(const std::atomic<bool>& release) {
    // Leaves the main thread first, so that the loop below keeps a worker busy and not the thread
    // that later sets the flag.
    co_await SwitchToThreadPool();
    while (!release) std::this_thread::yield();
}

class OwnedTaskTest : public ::testing::Test {
protected:
    OwnedTaskTest() { loop.Scenes().CreateScene("Test"); }

    // Gives each waiter an object of its own, so destroying one leaves the others alone. The tally
    // must be set before WaitFor is called, which uses it at once.
    Waiter& MakeWaiter() {
        auto& waiter = GameObject::Create("waiter").AddComponent<Waiter>();
        waiter.tally = &tally;
        return waiter;
    }

    // Declared before the loop and so destroyed after it: frames that are unwound while the loop
    // is torn down still count here.
    Tally tally;
    FrameLoop loop;
};

TEST_F(OwnedTaskTest, AComponentDestroyedWhileItsCoroutinesWaitNeverResumesThem) {
    TaskCompletionSource<> other;
    bool ready = false;
    std::atomic<bool> release{false};
    // Holds a function and not a finished task, so that the wait begins inside the component's
    // coroutine.
    struct Case {
        const char* name;
        std::function<Task<>()> wait;
    };
    // Each row is resumed by something else: the next frame, the clock, a polled condition, the
    // completion of another task, or a worker thread.
    const std::vector<Case> cases = {
        {"a frame", [] { return NextFrame(); }},
        {"a delay", [] { return Delay(1); }},
        {"a predicate", [&ready] { return WaitUntil([&ready] { return ready; }); }},
        {"another task", [&other] { return other.GetTask(); }},
        {"the thread pool", [&release] { return HeldOnThePool(release); }},
    };
    std::vector<Task<>> tasks;
    std::vector<Waiter*> waiters;
    for (const auto& c : cases) {
        auto& waiter = MakeWaiter();
        waiters.push_back(&waiter);
        tasks.push_back(waiter.WaitFor(c.wait));
    }
    for (auto* waiter : waiters) Destroy(waiter->GetGameObject());
    // No frame has run since the destruction, so the five coroutines must have been unwound inside
    // the Destroy calls.
    EXPECT_EQ(tally.unwound, static_cast<int>(cases.size()));
    // Now every wait is allowed to end, so a coroutine that was still registered somewhere would
    // be resumed and counted.
    other.SetResult();
    ready = true;
    release = true;
    loop.GetManualClock().Advance(std::chrono::milliseconds(10));
    // The worker reads release, a local of this test, so the pool has to be idle before the test
    // may return.
    ASSERT_TRUE(loop.RunUntil([&] { return !loop.Pool().IsBusy(); }, 1000));
    loop.RunFrames(3);  // the components' memory goes at the end of the first
    EXPECT_EQ(tally.resumed, 0);
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        EXPECT_TRUE(tasks[i].IsCanceled()) << cases[i].name;
    }
}

TEST_F(OwnedTaskTest, ACoroutineThatDestroysItsOwnComponentStopsAtItsNextWait) {
    struct SelfDestructing : Component {
        Tally* tally = nullptr;
        Task<> Run() {
            Unwinds unwinds{tally};
            ++tally->started;
            // A coroutine that is running cannot be taken away under its own feet. It goes on to
            // its next co_await and is unwound there.
            Destroy(GetGameObject());
            ++tally->resumed;  // still running: the memory stays until the end of the frame
            co_await NextFrame();
            // A wrong resumption would make the count 101 and could not be confused with the
            // expected 1.
            tally->resumed += 100;
        }
    };
    auto& component = GameObject::Create("self").AddComponent<SelfDestructing>();
    component.tally = &tally;
    Task<> run = component.Run();
    // Both counts are reached before the first frame: the body ran up to its wait inside the call
    // to Run.
    EXPECT_EQ(tally.resumed, 1);
    EXPECT_EQ(tally.unwound, 1);
    loop.RunFrames(3);
    EXPECT_EQ(tally.resumed, 1);
    EXPECT_TRUE(run.IsCanceled());
}

TEST_F(OwnedTaskTest, TheCoroutinesAwaitingAnAbandonedComponentTaskAreDestroyedToo) {
    auto& waiter = MakeWaiter();
    Task<> inner = waiter.WaitFor([] { return NextFrame(); });
    int outerResumed = 0;
    // The lambda has no captures and takes what it needs as parameters. The lambda object is gone
    // after this statement, and captures would be gone with it, while parameters live in the
    // coroutine frame. This coroutine has no owner; it ends because the task it awaits was
    // abandoned.
    Task<> outer = [](Task<> t, int& resumed) -> Task<> {
        co_await t;
        ++resumed;
    }(inner, outerResumed);
    Destroy(waiter.GetGameObject());
    loop.RunFrames(3);
    EXPECT_EQ(outerResumed, 0);
    EXPECT_TRUE(outer.IsCanceled());
}

TEST_F(OwnedTaskTest, StartAndBoundToCoroutinesBelongToTheirComponent) {
    struct Starter : Component {
        Tally* tally = nullptr;
        Task<> Start() override {
            ++tally->started;
            co_await Delay(1000);
            ++tally->resumed;
        }
    };
    auto& starter = GameObject::Create("starter").AddComponent<Starter>();
    // Early enough, because Start does not run before the first frame.
    starter.tally = &tally;
    loop.RunFrame();
    EXPECT_EQ(tally.started, 1);

    auto& owner = MakeWaiter();
    // A lambda is no member of the component, so the BoundTo parameter names the owner. It needs
    // no name, as the body does not use it.
    Task<> lambda = [](BoundTo, Tally& t) -> Task<> {
        co_await NextFrame();
        ++t.resumed;
    }(BoundTo{owner}, tally);

    Destroy(starter.GetGameObject());
    Destroy(owner.GetGameObject());
    // Moves the clock on, so that the delay in Start is not what keeps the coroutine from
    // resuming.
    loop.GetManualClock().Advance(std::chrono::seconds(2));
    loop.RunFrames(3);
    EXPECT_EQ(tally.resumed, 0);
    EXPECT_TRUE(lambda.IsCanceled());
}

TEST_F(OwnedTaskTest, ALiveComponentsCoroutinesRunAsUsual) {
    auto& waiter = MakeWaiter();
    Task<> viaFrame = waiter.WaitFor([] { return NextFrame(); });
    Task<> viaPool = waiter.WaitFor([]() -> Task<> {
        co_await SwitchToThreadPool();
        co_await SwitchToMainThread();
    });
    ASSERT_TRUE(loop.RunUntil([&] { return viaFrame.IsCompleted() && viaPool.IsCompleted(); }, 100));
    // Result throws if the task failed, so these two calls would bring an error to light that
    // IsCompleted hides.
    viaFrame.Result();
    viaPool.Result();
    EXPECT_EQ(tally.resumed, 2);
    // The value starts at 1 and each of the two resumed coroutines adds 1.
    EXPECT_EQ(waiter.values[0], 3);
}

// Destroying components while their coroutines come back from workers: each frame either goes on
// before the destruction or never.
TEST_F(OwnedTaskTest, DestructionRacingWithWorkersNeverResumesAFreedFrame) {
    std::vector<Task<>> tasks;
    for (int i = 0; i < 200; ++i) {
        auto& waiter = MakeWaiter();
        tasks.push_back(waiter.WaitFor([]() -> Task<> {
            co_await SwitchToThreadPool();
            co_await SwitchToMainThread();
        }));
        // Running a frame in every third round gives the coroutine a chance to return to the main
        // thread and finish before its owner goes. In the other rounds the owner is destroyed
        // without a frame in between.
        if (i % 3 == 0) loop.RunFrame();
        Destroy(waiter.GetGameObject());
    }
    ASSERT_TRUE(loop.RunUntil([&] { return !loop.Pool().IsBusy(); }, 1000));
    loop.RunFrames(3);
    // Who wins the race varies from run to run, so resumed is not checked. What must hold is that
    // each of the 200 frames ends exactly once.
    EXPECT_EQ(tally.started, 200);
    EXPECT_EQ(tally.unwound, 200);
}

TEST(GroupAbandonmentTest, AGroupWithAnAbandonedMemberEndsAsFailed) {
    FrameLoop loop;
    for (bool any : {false, true}) {
        // Held by pointer, so that it can be destroyed at a chosen moment while the other source
        // stays alive and unfinished.
        auto pending = std::make_unique<TaskCompletionSource<>>();
        TaskCompletionSource<> never;
        // WhenAny yields a value and WhenAll does not. The small coroutine drops that value, so
        // both groups fit one type, and it passes the exception on.
        Task<> group = any ? Task<>([](Task<std::size_t> t) -> Task<> { co_await t; }(WhenAny(pending->GetTask(), never.GetTask())))
                           : WhenAll(pending->GetTask(), never.GetTask());
        pending.reset();  // abandons its task
        // The other member is still pending, so the group must end on the abandonment alone and
        // not wait for it.
        ASSERT_TRUE(group.IsCompleted()) << (any ? "WhenAny" : "WhenAll");
        EXPECT_TRUE(group.IsFaulted());
        EXPECT_THROW(group.Result(), TaskAbandonedError);
    }
}

#ifndef NDEBUG
TEST(MainThreadCheckTest, SceneObjectsAndComponentsRefuseOtherThreads) {
    FrameLoop loop;
    loop.Scenes().CreateScene("Test");
    auto& object = GameObject::Create("object");
    std::vector<std::string> refused;
    std::thread([&] {
        // Records a call only if it threw logic_error; one that went through leaves a gap in the
        // list. An exception of another type would escape the thread and end the program.
        auto attempt = [&](const char* what, const std::function<void()>& touch) {
            try {
                touch();
            } catch (const std::logic_error&) {
                refused.push_back(what);
            }
        };
        attempt("create", [] { GameObject::Create("elsewhere"); });
        attempt("activate", [&] { object.SetActive(false); });
        attempt("destroy", [&] { Destroy(object); });
    }).join();
    // The thread has been joined, so the list can be read here without a lock.
    EXPECT_EQ(refused, (std::vector<std::string>{"create", "activate", "destroy"}));
    // A refusal must come before any change: the object is still active and alive.
    EXPECT_TRUE(object.ActiveSelf());
    EXPECT_FALSE(object.IsDestroyed());
}
#endif

}  // namespace
