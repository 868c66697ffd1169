#pragma once

#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "runtime/core/OperationCanceledError.h"
#include "runtime/core/Task.h"

namespace Runtime {

// A task completed by hand. Copies share one task. When the last copy is destroyed before the task
// ended, the task ends cancelled and the coroutines waiting on it are destroyed without resuming (their
// destructors run): nothing could ever resume them.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : _producer(std::make_shared<Producer>()) {}

    Task<T> GetTask() const { return Task<T>(_producer->state); }

    template <class U = T>
        requires(!std::is_void_v<T> && std::is_convertible_v<U &&, T>)
    bool TrySetResult(U&& value) const {
        std::vector<Detail::Continuation> continuations;
        if (!_producer->state->TrySetValue(std::forward<U>(value), continuations)) return false;
        Detail::RunContinuations(continuations, false);
        return true;
    }
    bool TrySetResult() const
        requires std::is_void_v<T>
    {
        std::vector<Detail::Continuation> continuations;
        if (!_producer->state->TrySetValue(continuations)) return false;
        Detail::RunContinuations(continuations, false);
        return true;
    }
    // An OperationCanceledError ends the task cancelled rather than faulted.
    bool TrySetException(std::exception_ptr error) const {
        if (!error) throw std::invalid_argument("TrySetException needs an exception");
        std::vector<Detail::Continuation> continuations;
        if (!_producer->state->TryComplete(std::move(error), continuations)) return false;
        Detail::RunContinuations(continuations, false);
        return true;
    }
    template <class E>
        requires(!std::is_same_v<std::decay_t<E>, std::exception_ptr>)
    bool TrySetException(E&& error) const {
        return TrySetException(std::make_exception_ptr(std::forward<E>(error)));
    }
    bool TrySetCanceled() const { return TrySetException(std::make_exception_ptr(OperationCanceledError())); }

    // The same, but setting a task that has already ended is a programming error.
    template <class U = T>
        requires(!std::is_void_v<T> && std::is_convertible_v<U &&, T>)
    void SetResult(U&& value) const {
        Check(TrySetResult(std::forward<U>(value)));
    }
    void SetResult() const
        requires std::is_void_v<T>
    {
        Check(TrySetResult());
    }
    template <class E>
    void SetException(E&& error) const {
        Check(TrySetException(std::forward<E>(error)));
    }
    void SetCanceled() const { Check(TrySetCanceled()); }

private:
    struct Producer {
        std::shared_ptr<Detail::TaskState<T>> state = std::make_shared<Detail::TaskState<T>>();
        Producer() = default;
        Producer(const Producer&) = delete;
        Producer& operator=(const Producer&) = delete;
        ~Producer() { state->Abandon(); }
    };
    static void Check(bool done) {
        if (!done) throw std::logic_error("The task of this completion source has already ended");
    }

    std::shared_ptr<Producer> _producer;
};

inline Task<> CompletedTask() {
    TaskCompletionSource<> source;
    source.SetResult();
    return source.GetTask();
}

template <class T>
Task<std::decay_t<T>> FromResult(T&& value) {
    TaskCompletionSource<std::decay_t<T>> source;
    source.SetResult(std::forward<T>(value));
    return source.GetTask();
}

// A failed task (cancelled when the error is an OperationCanceledError).
template <class T = void>
Task<T> FromException(std::exception_ptr error) {
    TaskCompletionSource<T> source;
    source.SetException(std::move(error));
    return source.GetTask();
}

template <class T = void>
Task<T> FromCanceled() {
    TaskCompletionSource<T> source;
    source.SetCanceled();
    return source.GetTask();
}

}  // namespace Runtime
