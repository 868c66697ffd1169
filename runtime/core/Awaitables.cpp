/*
 * Turns waiting into tasks and thread switches into awaiters. The wait functions look up the
 * current loop, settle at once what needs no waiting, and otherwise hand the loop's scheduler an
 * absolute frame number, a deadline or a predicate. The switch awaiters bypass the scheduler: they
 * wrap the suspended coroutine in an owning handle and queue it on the pool or the main-thread
 * queue.
 */
#include "runtime/core/Awaitables.h"

#include <stdexcept>

#include "runtime/core/FrameLoop.h"
#include "runtime/core/MainThreadQueue.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/core/TaskScheduler.h"
#include "runtime/core/ThreadPool.h"
#include "runtime/core/Time.h"

namespace Runtime {

Task<> NextFrame(CancellationToken token) { return DelayFrames(1, std::move(token)); }

// This is no coroutine, so a negative count or a missing loop throws from the call itself, not
// from the task. Called in frame 10 with a count of 3, it waits for frame 13.
Task<> DelayFrames(int frameCount, CancellationToken token) {
    if (frameCount < 0) throw std::invalid_argument("DelayFrames needs a frame count of 0 or more");
    auto& loop = FrameLoop::Current();
    if (token.IsCancellationRequested()) return FromCanceled();
    if (frameCount == 0) return CompletedTask();
    return loop.Scheduler().WaitForFrame(loop.GetTime().FrameCount() + frameCount, std::move(token));
}

Task<> EndOfFrame(CancellationToken token) {
    auto& loop = FrameLoop::Current();
    if (token.IsCancellationRequested()) return FromCanceled();
    return loop.Scheduler().WaitForEndOfFrame(std::move(token));
}

Task<> Delay(std::chrono::nanoseconds duration, DelayType type, CancellationToken token) {
    auto& loop = FrameLoop::Current();
    if (token.IsCancellationRequested()) return FromCanceled();
    if (duration.count() <= 0) return CompletedTask();
    const bool unscaled = type == DelayType::Unscaled;
    // The deadline is absolute on the chosen clock: at 2 s elapsed, a 500 ms delay waits for 2.5
    // s.
    const auto now = unscaled ? loop.GetTime().UnscaledElapsed() : loop.GetTime().ScaledElapsed();
    return loop.Scheduler().WaitForTime(now + duration, unscaled, std::move(token));
}

Task<> Delay(std::chrono::nanoseconds duration, CancellationToken token) {
    return Delay(duration, DelayType::Scaled, std::move(token));
}

Task<> WaitUntil(std::function<bool()> predicate, CancellationToken token) {
    if (!predicate) throw std::invalid_argument("WaitUntil needs a predicate");
    auto& loop = FrameLoop::Current();
    if (token.IsCancellationRequested()) return FromCanceled();
    try {
        // This first check runs on the calling thread; its exception becomes a failed task instead
        // of leaving the call.
        if (predicate()) return CompletedTask();
    } catch (...) {
        return FromException(std::current_exception());
    }
    return loop.Scheduler().WaitForPredicate(std::move(predicate), std::move(token));
}

bool SwitchToThreadPoolAwaiter::await_ready() const noexcept { return _pool->IsWorkerThread(); }

void SwitchToThreadPoolAwaiter::await_suspend(std::coroutine_handle<> handle) {
    // The coroutine may run on a worker before this returns, and the awaiter lives in its frame.
    ThreadPool* pool = _pool;
    pool->Submit(Detail::OwnedCoroutine(handle));
}

bool SwitchToMainThreadAwaiter::await_ready() const noexcept { return _queue->IsMainThread(); }

void SwitchToMainThreadAwaiter::await_suspend(std::coroutine_handle<> handle) {
    // The local copy keeps the queue alive through Post: the main thread may resume the coroutine,
    // and destroy this awaiter, before Post returns.
    auto queue = _queue;
    queue->Post(Detail::OwnedCoroutine(handle));
}

SwitchToThreadPoolAwaiter SwitchToThreadPool() { return SwitchToThreadPoolAwaiter(FrameLoop::Current().Pool()); }

SwitchToMainThreadAwaiter SwitchToMainThread() { return SwitchToMainThreadAwaiter(FrameLoop::Current().MainQueue()); }

}  // namespace Runtime
