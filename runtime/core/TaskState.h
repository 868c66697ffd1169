#pragma once

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/core/SpinLock.h"

namespace Runtime {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

namespace Detail {

// A suspended coroutine frame with exactly one owner: whatever the coroutine waits on. Whoever drops
// it without resuming destroys the frame, so a wait that can never end cannot leak its frame.
class OwnedCoroutine {
public:
    OwnedCoroutine() = default;
    explicit OwnedCoroutine(std::coroutine_handle<> handle) : _handle(handle) {}
    OwnedCoroutine(OwnedCoroutine&& other) noexcept : _handle(std::exchange(other._handle, nullptr)) {}
    OwnedCoroutine& operator=(OwnedCoroutine&& other) noexcept {
        if (this != &other) {
            Reset();
            _handle = std::exchange(other._handle, nullptr);
        }
        return *this;
    }
    OwnedCoroutine(const OwnedCoroutine&) = delete;
    OwnedCoroutine& operator=(const OwnedCoroutine&) = delete;
    ~OwnedCoroutine() { Reset(); }

    explicit operator bool() const { return static_cast<bool>(_handle); }
    std::coroutine_handle<> Release() { return std::exchange(_handle, nullptr); }
    void Resume() { Release().resume(); }
    void Reset() {
        if (auto h = Release()) h.destroy();
    }

private:
    std::coroutine_handle<> _handle;
};

// Where a waiting coroutine goes on: where it awaited from. A coroutine that awaited on the main thread
// goes on on the main thread (at once when the task ends there, else at the next update phase); one that
// awaited on a worker goes on on a worker; one that awaited anywhere else goes on where the task ends.
enum class ResumeOn : unsigned char { AnyThread, MainThread, WorkerThread };

// The home of a coroutine that suspends on the calling thread now.
ResumeOn CurrentResumeOn();

// What runs when a task ends: a waiting coroutine or a plain callback (combinators).
struct Continuation {
    OwnedCoroutine coroutine;
    std::function<void()> callback;
    ResumeOn home = ResumeOn::AnyThread;
};

// Runs continuations; hands back the coroutine to transfer to when there is exactly one and it may go
// on right here (so chains of awaits do not grow the stack), else the no-op coroutine. A coroutine whose
// home is another thread is handed to that thread instead.
std::coroutine_handle<> RunContinuations(std::vector<Continuation>& continuations, bool allowTransfer);

// The shared state of a task. The producer (a coroutine, a completion source, the frame loop) writes it
// once; any number of awaiters and handles read it. Thread-safe.
class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    virtual ~TaskStateBase();

    TaskStatus Status() const { return _status.load(std::memory_order_acquire); }
    bool IsDone() const { return Status() != TaskStatus::Pending; }

    // False (and the handle untouched) when the task has already ended: the caller goes on at once.
    bool AddContinuation(std::coroutine_handle<> handle, ResumeOn home = ResumeOn::AnyThread);
    bool AddCallback(std::function<void()>& callback);

    // Ends a pending task as cancelled without resuming the coroutines waiting on it: their frames are
    // destroyed. Callbacks (combinators) are still told, so a group that holds the task ends. Used when
    // nothing can ever complete the task any more.
    void Abandon();
    // Ended by Abandon rather than by its producer.
    bool WasAbandoned() const { return _abandoned.load(std::memory_order_acquire); }

    void MarkObserved();
    void Forget();
    // The stored error, marked as observed.
    std::exception_ptr TakeException();
    // Rethrows the stored error (marking it observed) unless the task succeeded.
    void RethrowIfFailed();

    // Publishes the end of the task; false when it had already ended. The continuations are handed
    // out, not run, so the caller decides when and where they run.
    bool TryComplete(std::exception_ptr error, std::vector<Continuation>& continuations);

protected:
    // For typed states: the value is written before TryComplete(nullptr, ...) publishes it.
    bool BeginSucceed();

private:
    void ReportForgottenFailure();

    // Held only for the short bookkeeping of the fields below; no continuation runs under it.
    mutable SpinLock _mutex;
    std::atomic<TaskStatus> _status{TaskStatus::Pending};
    std::atomic<bool> _abandoned{false};
    std::exception_ptr _error;
    std::vector<Continuation> _continuations;
    bool _observed = false;
    bool _forgotten = false;
    bool _writing = false;
};

template <class T>
class TaskState : public TaskStateBase {
public:
    template <class U>
    bool TrySetValue(U&& value, std::vector<Continuation>& continuations) {
        if (!BeginSucceed()) return false;
        _value.emplace(std::forward<U>(value));
        return TryComplete(nullptr, continuations);
    }
    // Only for the coroutine promise, which is the sole writer of its state.
    template <class U>
    void StoreValue(U&& value) {
        _value.emplace(std::forward<U>(value));
    }
    T& Value() { return *_value; }

private:
    std::optional<T> _value;
};

template <>
class TaskState<void> : public TaskStateBase {
public:
    bool TrySetValue(std::vector<Continuation>& continuations) {
        if (!BeginSucceed()) return false;
        return TryComplete(nullptr, continuations);
    }
};

}  // namespace Detail
}  // namespace Runtime
