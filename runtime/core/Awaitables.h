#pragma once

#include <chrono>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "runtime/core/CancellationToken.h"
#include "runtime/core/Task.h"

namespace Runtime {

class MainThreadQueue;
class ThreadPool;

// The waits of the current frame loop. Each starts at the call (not at the co_await) and ends on the
// main thread: frame counts, delays and predicates at the update phase, EndOfFrame at the end of the
// frame. A token that is already cancelled gives a cancelled task at once; one cancelled later ends
// the wait, cancelled, when the loop next checks it. Callable from any thread.

enum class DelayType { Scaled, Unscaled };

// The update phase of the next frame.
Task<> NextFrame(CancellationToken token = {});
// The update phase `frameCount` frames from now; 0 ends at once, a negative count is refused.
Task<> DelayFrames(int frameCount, CancellationToken token = {});
// The end of the frame in progress (of the next frame when called between frames or at the end).
Task<> EndOfFrame(CancellationToken token = {});

// The first update phase at which the given scaled (or unscaled) time has passed since the start of
// the frame of the call. A duration of zero or less ends at once.
Task<> Delay(std::chrono::nanoseconds duration, DelayType type = DelayType::Scaled, CancellationToken token = {});
Task<> Delay(std::chrono::nanoseconds duration, CancellationToken token);
inline Task<> Delay(int milliseconds, DelayType type = DelayType::Scaled, CancellationToken token = {}) {
    return Delay(std::chrono::nanoseconds(std::chrono::milliseconds(milliseconds)), type, std::move(token));
}
inline Task<> Delay(int milliseconds, CancellationToken token) {
    return Delay(milliseconds, DelayType::Scaled, std::move(token));
}
template <class Rep, class Period>
    requires(!std::is_same_v<std::chrono::duration<Rep, Period>, std::chrono::nanoseconds>)
Task<> Delay(std::chrono::duration<Rep, Period> duration, DelayType type = DelayType::Scaled, CancellationToken token = {}) {
    return Delay(std::chrono::round<std::chrono::nanoseconds>(duration), type, std::move(token));
}
template <class Rep, class Period>
    requires(!std::is_same_v<std::chrono::duration<Rep, Period>, std::chrono::nanoseconds>)
Task<> Delay(std::chrono::duration<Rep, Period> duration, CancellationToken token) {
    return Delay(std::chrono::round<std::chrono::nanoseconds>(duration), DelayType::Scaled, std::move(token));
}

// Ends once the predicate holds: checked at the call, then once per update phase on the main thread.
// A predicate that throws fails the task.
Task<> WaitUntil(std::function<bool()> predicate, CancellationToken token = {});

// Moves the awaiting coroutine to a worker of the pool (it stays where it is when already on one).
class SwitchToThreadPoolAwaiter {
public:
    explicit SwitchToThreadPoolAwaiter(ThreadPool& pool) : _pool(&pool) {}
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const noexcept {}

private:
    ThreadPool* _pool;
};

// Moves the awaiting coroutine to the main thread: at once when it is already there, otherwise at the
// next update phase. If the loop is gone by then, the coroutine is destroyed instead.
class SwitchToMainThreadAwaiter {
public:
    explicit SwitchToMainThreadAwaiter(std::shared_ptr<MainThreadQueue> queue) : _queue(std::move(queue)) {}
    bool await_ready() const noexcept;
    void await_suspend(std::coroutine_handle<> handle);
    void await_resume() const noexcept {}

private:
    std::shared_ptr<MainThreadQueue> _queue;
};

SwitchToThreadPoolAwaiter SwitchToThreadPool();
SwitchToMainThreadAwaiter SwitchToMainThread();

// Runs `work` on a worker and completes on the main thread (at the update phase after it finished)
// with its result or its error, so the awaiting game code goes on on the main thread.
template <class F>
auto RunOnThreadPool(F work) -> Task<std::invoke_result_t<F&>> {
    using R = std::invoke_result_t<F&>;
    co_await SwitchToThreadPool();
    std::exception_ptr error;
    if constexpr (std::is_void_v<R>) {
        try {
            work();
        } catch (...) {
            error = std::current_exception();
        }
        co_await SwitchToMainThread();
        if (error) std::rethrow_exception(error);
    } else {
        std::optional<R> result;
        try {
            result.emplace(work());
        } catch (...) {
            error = std::current_exception();
        }
        co_await SwitchToMainThread();
        if (error) std::rethrow_exception(error);
        co_return std::move(*result);
    }
}

}  // namespace Runtime
