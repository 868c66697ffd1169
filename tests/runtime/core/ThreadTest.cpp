/*
 * Pins down the thread on which a coroutine goes on after an explicit switch or after awaiting a
 * task that ended elsewhere. The awaiter's own place decides: from the main thread it returns
 * there in a later frame, from a pool worker it goes on on a worker, and from any other thread it
 * goes on inside the call that ends the task. Work coming back to the main thread needs frames to
 * be run, so the tests drive the loop with RunFrame or a bounded RunUntil. The last test uses a
 * pool alone, without a loop.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "runtime/core/Awaitables.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/core/ThreadPool.h"
#include "runtime/core/Time.h"

namespace {

using namespace Runtime;

struct Where {
    std::thread::id worker;
    // Starts as true so that the check for false can pass only if the worker part really ran.
    bool workerIsMain = true;
    std::thread::id back;
    std::int64_t backFrame = 0;
};

// The frame number goes out by reference because the caller needs it apart from the result; it is
// written before the first switch, so it is set when the call returns. The caller's variable must
// outlive that first part.
Task<Where> HopThere(std::int64_t& frameAtSwitch) {
    Where where;
    frameAtSwitch = Time::Current().FrameCount();
    co_await SwitchToThreadPool();
    where.worker = std::this_thread::get_id();
    where.workerIsMain = FrameLoop::IsMainThread();
    co_await SwitchToMainThread();
    where.back = std::this_thread::get_id();
    where.backFrame = Time::Current().FrameCount();
    co_return where;
}

TEST(ThreadTest, SwitchingRunsOnAWorkerAndComesBackToTheMainThreadAtAnUpdatePhase) {
    FrameLoop loop;
    EXPECT_GE(loop.Pool().ThreadCount(), 2u);
    std::int64_t frameAtSwitch = -1;
    Task<Where> task = HopThere(frameAtSwitch);
    ASSERT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }, 10000));
    const Where where = task.Result();
    EXPECT_NE(where.worker, std::this_thread::get_id());
    EXPECT_FALSE(where.workerIsMain);
    EXPECT_EQ(where.back, std::this_thread::get_id());
    // Strictly greater: coming back waits for a later frame and never slips into the one in which
    // the switch began.
    EXPECT_GT(where.backFrame, frameAtSwitch);
}

TEST(ThreadTest, SwitchingToTheMainThreadOnItGoesOnAtOnce) {
    FrameLoop loop;
    auto body = []() -> Task<int> {
        co_await SwitchToMainThread();
        co_return 1;
    };
    // No frame is run, so this holds only if the switch does not queue the coroutine when it is
    // already on the main thread.
    EXPECT_TRUE(body().IsCompleted());
}

TEST(ThreadTest, RunOnThreadPoolDeliversTheResultOrTheErrorOnTheMainThread) {
    FrameLoop loop;
    const auto main = std::this_thread::get_id();
    std::atomic<bool> ranOnWorker{false};
    Task<std::string> value = RunOnThreadPool([&] {
        ranOnWorker = std::this_thread::get_id() != main;
        return std::string("parsed");
    });
    // The exception leaves the lambda on a worker but is kept in the task, and surfaces where
    // Result is read.
    Task<> failing = RunOnThreadPool([] { throw std::runtime_error("parse error"); });
    std::thread::id resumedOn;
    auto awaiter = [](Task<std::string> t, std::thread::id& on) -> Task<std::string> {
        std::string result = co_await t;
        on = std::this_thread::get_id();
        co_return result;
    }(value, resumedOn);
    // Waits for both, as they may end in either order, and Result on an unfinished task would
    // throw a different error from the one expected below.
    ASSERT_TRUE(loop.RunUntil([&] { return awaiter.IsCompleted() && failing.IsCompleted(); }, 10000));
    EXPECT_TRUE(ranOnWorker);
    EXPECT_EQ(awaiter.Result(), "parsed");
    EXPECT_EQ(resumedOn, main);
    EXPECT_THROW(failing.Result(), std::runtime_error);
}

TEST(ThreadTest, PostToMainThreadFromAnotherThreadRunsAtTheNextUpdatePhase) {
    FrameLoop loop;
    std::thread::id ranOn;
    // The join makes sure the post has been made before the check, so the still empty id shows
    // that posting only queues the callback.
    std::thread([&] { EXPECT_TRUE(FrameLoop::PostToMainThread([&] { ranOn = std::this_thread::get_id(); })); }).join();
    EXPECT_EQ(ranOn, std::thread::id{});
    loop.RunFrame();
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// Game code on the main thread must never silently carry on on a worker because that is where the
// work it awaited happened to end.
TEST(ThreadTest, AMainThreadAwaiterOfATaskEndedElsewhereGoesOnOnTheMainThreadAtTheNextUpdatePhase) {
    FrameLoop loop;
    TaskCompletionSource<int> source;
    std::thread::id resumedOn;
    std::int64_t resumedFrame = -1;
    auto awaiter = [](Task<int> t, std::thread::id& on, std::int64_t& frame) -> Task<int> {
        const int value = co_await t;
        on = std::this_thread::get_id();
        frame = Time::Current().FrameCount();
        co_return value;
    }(source.GetTask(), resumedOn, resumedFrame);
    std::thread([&] { source.SetResult(7); }).join();
    EXPECT_FALSE(awaiter.IsCompleted());  // not on the thread that completed it
    loop.RunFrame();
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
    // The loop has run a single frame, and the awaiter went on within it.
    EXPECT_EQ(resumedFrame, 1);
    EXPECT_EQ(awaiter.Result(), 7);
}

TEST(ThreadTest, AMainThreadAwaiterOfWorkOnThePoolGoesOnOnTheMainThread) {
    FrameLoop loop;
    std::thread::id resumedOn;
    auto awaiter = [](std::thread::id& on) -> Task<int> {
        // Starts on the main thread, hops to the pool and ends there, while the outer coroutine
        // awaits it from the main thread.
        auto work = []() -> Task<int> {
            co_await SwitchToThreadPool();
            co_return 5;  // ends on the worker
        }();
        const int value = co_await work;
        on = std::this_thread::get_id();
        co_return value;
    }(resumedOn);
    ASSERT_TRUE(loop.RunUntil([&] { return awaiter.IsCompleted(); }, 100));
    EXPECT_EQ(awaiter.Result(), 5);
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

TEST(ThreadTest, AWorkerAwaiterOfATaskEndedOnTheMainThreadGoesOnOnAWorker) {
    FrameLoop loop;
    TaskCompletionSource<> source;
    std::atomic<bool> awaiting{false};
    std::atomic<bool> resumedOnWorker{false};
    auto awaiter = [](Task<> t, std::atomic<bool>& waiting, std::atomic<bool>& onWorker) -> Task<> {
        co_await SwitchToThreadPool();
        // Set just before the await, so seeing it does not yet prove that the coroutine is
        // suspended; the short sleep below covers that gap.
        waiting = true;
        co_await t;
        onWorker = ThreadPool::IsAnyWorkerThread();
        // Goes back so that the coroutine ends on the thread that polls IsCompleted and reads the
        // result.
        co_await SwitchToMainThread();
    }(source.GetTask(), awaiting, resumedOnWorker);
    while (!awaiting) std::this_thread::yield();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // let the worker suspend on the task
    source.SetResult();
    ASSERT_TRUE(loop.RunUntil([&] { return awaiter.IsCompleted(); }, 100));
    // Throws if the body failed, so an error there is not mistaken for a wrong thread.
    awaiter.Result();
    EXPECT_TRUE(resumedOnWorker);
}

TEST(ThreadTest, AnAwaiterOnAThreadOfItsOwnGoesOnWhereTheTaskEnds) {
    FrameLoop loop;
    TaskCompletionSource<> source;
    std::thread::id resumedOn;
    Task<> awaiter;
    // This thread is neither the main thread nor a worker, and it is gone before the task ends.
    // There is no place to return to, so the coroutine goes on inside SetResult on the test's
    // thread.
    std::thread([&] {
        awaiter = [](Task<> t, std::thread::id& on) -> Task<> {
            co_await t;
            on = std::this_thread::get_id();
        }(source.GetTask(), resumedOn);
    }).join();
    source.SetResult();
    EXPECT_EQ(resumedOn, std::this_thread::get_id());
    EXPECT_TRUE(awaiter.IsCompleted());
}

TEST(ThreadTest, ShutdownLetsRunningWorkFinishAndRefusesLaterWork) {
    ThreadPool pool(2);
    std::atomic<int> started{0};
    std::atomic<int> finished{0};
    std::atomic<bool> release{false};
    // One job for each of the two workers. Both spin until released, so once started reaches 2,
    // Shutdown is sure to meet running work.
    for (int i = 0; i < 2; ++i)
        pool.Submit([&] {
            ++started;
            while (!release) std::this_thread::yield();
            ++finished;
        });
    while (started < 2) std::this_thread::yield();
    std::thread stopper([&] { pool.Shutdown(); });
    // Has to come after the stopper is started and before it is joined: Shutdown waits for the
    // jobs, and they wait for this flag.
    release = true;
    stopper.join();
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(pool.ThreadCount(), 0u);
    // A job accepted after the shutdown would bring the count to 102.
    pool.Submit([&] { finished += 100; });
    EXPECT_EQ(finished, 2);
}

}  // namespace
