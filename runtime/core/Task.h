#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/core/TaskOwner.h"
#include "runtime/core/TaskState.h"

namespace Runtime {

template <class T = void>
class Task;

namespace Detail {

template <class T>
class TaskPromise;

struct TaskFinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> handle) noexcept {
        // Publish first, then free the frame, then continue the waiters: memory of a finished
        // coroutine is gone before whatever awaited it goes on.
        auto state = handle.promise().State();
        std::exception_ptr error = std::move(handle.promise().Error());
        std::vector<Continuation> continuations;
        state->TryComplete(std::move(error), continuations);
        handle.destroy();
        return RunContinuations(continuations, true);
    }
    void await_resume() const noexcept {}
};

template <class T>
class TaskPromiseBase {
public:
    TaskPromiseBase() : _state(std::make_shared<TaskState<T>>()) {}
    // Sees the coroutine's parameters (the object first, for a member): a coroutine of a task owner is
    // bound to it.
    template <class First, class... Rest>
    explicit TaskPromiseBase(const First& first, const Rest&... rest) : TaskPromiseBase() {
        if (const TaskOwner* owner = OwnerOfCoroutine(first, rest...)) _binding = owner->TaskBindingForCoroutines();
    }
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
    // Destroyed before it ended: the frame was dropped by whatever it waited on.
    ~TaskPromiseBase() { _state->Abandon(); }

    // Eager: the body runs on the caller's stack up to its first real suspension.
    std::suspend_never initial_suspend() const noexcept { return {}; }
    TaskFinalAwaiter final_suspend() const noexcept { return {}; }
    void unhandled_exception() noexcept { _error = std::current_exception(); }

    // Every wait of a bound coroutine goes through its owner's binding.
    template <class A>
    auto await_transform(A&& awaitable) {
        return Bind(std::forward<A>(awaitable), _binding.get());
    }

    const std::shared_ptr<TaskState<T>>& State() const { return _state; }
    std::exception_ptr& Error() { return _error; }
    const std::shared_ptr<TaskBinding>& Binding() const { return _binding; }

protected:
    std::shared_ptr<TaskState<T>> _state;
    std::exception_ptr _error;
    std::shared_ptr<TaskBinding> _binding;
};

template <class T>
class TaskPromise : public TaskPromiseBase<T> {
public:
    using TaskPromiseBase<T>::TaskPromiseBase;
    Task<T> get_return_object();
    template <class U = T>
        requires std::is_convertible_v<U&&, T>
    void return_value(U&& value) {
        this->_state->StoreValue(std::forward<U>(value));
    }
};

template <>
class TaskPromise<void> : public TaskPromiseBase<void> {
public:
    using TaskPromiseBase<void>::TaskPromiseBase;
    Task<void> get_return_object();
    void return_void() const noexcept {}
};

template <class T, bool MoveOut>
struct TaskAwaiter {
    std::shared_ptr<TaskState<T>> state;

    bool await_ready() const noexcept { return state->IsDone(); }
    bool await_suspend(std::coroutine_handle<> handle) {
        // After this call the coroutine may already be running on another thread: touch nothing.
        return state->AddContinuation(handle, CurrentResumeOn());
    }
    decltype(auto) await_resume() {
        state->MarkObserved();
        state->RethrowIfFailed();
        if constexpr (std::is_void_v<T>) {
            return;
        } else if constexpr (MoveOut && !std::is_copy_constructible_v<T>) {
            // Other handles may share this state (a temporary task is not necessarily the only one), so
            // only a result that cannot be copied is moved out.
            return T(std::move(state->Value()));
        } else {
            return T(state->Value());
        }
    }
};

}  // namespace Detail

// An eagerly started asynchronous operation: a coroutine returning Task<T> runs synchronously until it
// first suspends. Copies share one state. Anyone holding a task may await it, query it or Forget it;
// the operation runs on whether or not anybody holds it.
//
// Where continuations run: an awaiter goes on on the thread it awaited from: a coroutine on the main
// thread on the main thread (at once when the task ends there, else at the next update phase), one on
// a worker on a worker; only SwitchToThreadPool and SwitchToMainThread move a coroutine. A coroutine of
// a scene object or component is bound to it (see TaskOwner) and never goes on after it is destroyed.
template <class T>
class [[nodiscard]] Task {
    static_assert(!std::is_reference_v<T>, "Task<T&> is not supported; use a pointer or Ref<T>");

public:
    using promise_type = Detail::TaskPromise<T>;
    using ValueType = T;

    // An empty task: no operation at all. Components' Start returns one when it has nothing to wait for.
    Task() = default;

    bool IsValid() const { return static_cast<bool>(_state); }
    TaskStatus Status() const { return _state ? _state->Status() : TaskStatus::Pending; }
    // Ended in any way: succeeded, faulted or cancelled.
    bool IsCompleted() const { return Status() != TaskStatus::Pending; }
    bool IsCompletedSuccessfully() const { return Status() == TaskStatus::Succeeded; }
    bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
    bool IsCanceled() const { return Status() == TaskStatus::Canceled; }

    // The result of a task that succeeded; rethrows the error of one that failed or was cancelled.
    // Asking a task that is still running is a programming error.
    decltype(auto) Result() const {
        RequireEnded("Result");
        _state->RethrowIfFailed();
        if constexpr (!std::is_void_v<T>) return static_cast<const T&>(_state->Value());
    }

    // The error of a failed or cancelled task (null otherwise); asking counts as observing it.
    std::exception_ptr Exception() const { return _state && IsCompleted() ? _state->TakeException() : nullptr; }

    // Nobody will await this task: its failure (not its cancellation) goes to the platform log.
    void Forget() const {
        if (_state) _state->Forget();
    }

    auto operator co_await() const& { return Detail::TaskAwaiter<T, false>{RequireState()}; }
    auto operator co_await() && { return Detail::TaskAwaiter<T, true>{RequireState()}; }

    // For combinators and the frame loop.
    const std::shared_ptr<Detail::TaskState<T>>& State() const { return _state; }
    explicit Task(std::shared_ptr<Detail::TaskState<T>> state) : _state(std::move(state)) {}

private:
    const std::shared_ptr<Detail::TaskState<T>>& RequireState() const {
        if (!_state) throw std::logic_error("Awaiting an empty task");
        return _state;
    }
    void RequireEnded(const char* what) const {
        if (!_state) throw std::logic_error(std::string(what) + " of an empty task");
        if (!IsCompleted()) throw std::logic_error(std::string(what) + " of a task that has not ended");
    }

    std::shared_ptr<Detail::TaskState<T>> _state;
};

namespace Detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() {
    return Task<T>(this->_state);
}
inline Task<void> TaskPromise<void>::get_return_object() { return Task<void>(this->_state); }
}  // namespace Detail

// Awaiting with cancellation as a result instead of an error: `co_await SuppressCancellationThrow(t)`
// gives true when t was cancelled (for Task<T>: a pair of that flag and the result, default-made when
// cancelled). A failure that is not a cancellation is still thrown.
template <class T>
class SuppressCancellationAwaiter {
public:
    explicit SuppressCancellationAwaiter(Task<T> task) : _inner{RequireValid(std::move(task))} {}
    bool await_ready() const noexcept { return _inner.await_ready(); }
    bool await_suspend(std::coroutine_handle<> handle) { return _inner.await_suspend(handle); }
    auto await_resume() {
        const bool canceled = _inner.state->Status() == TaskStatus::Canceled;
        if (canceled) _inner.state->MarkObserved();
        if constexpr (std::is_void_v<T>) {
            if (!canceled) _inner.await_resume();
            return canceled;
        } else {
            if (canceled) return std::pair<bool, T>(true, T{});
            return std::pair<bool, T>(false, _inner.await_resume());
        }
    }

private:
    static std::shared_ptr<Detail::TaskState<T>> RequireValid(Task<T> task) {
        if (!task.IsValid()) throw std::logic_error("Awaiting an empty task");
        return task.State();
    }
    Detail::TaskAwaiter<T, false> _inner;
};

template <class T>
SuppressCancellationAwaiter<T> SuppressCancellationThrow(Task<T> task) {
    return SuppressCancellationAwaiter<T>(std::move(task));
}

}  // namespace Runtime
