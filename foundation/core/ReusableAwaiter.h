#pragma once

#include <coroutine>
#include <functional>
#include <memory>

#include "runtime/core/TaskState.h"

namespace Tarnwick::Spades {

// An awaitable that one party completes by hand (a skippable animation, for instance). Only one
// waiter is kept: a second waiter before completion replaces the first, whose coroutine can then never
// go on and is destroyed (as it is when the awaiter goes before completing), not leaked. Once completed
// it stays completed; the waiter resumes inside Complete(), on the caller's thread.
class ReusableAwaiter {
public:
    bool IsCompleted() const { return _isCompleted; }

    void OnCompleted(std::function<void()> continuation) { _continuation = std::move(continuation); }

    void Complete() {
        if (_isCompleted) return;
        _isCompleted = true;
        if (auto continuation = std::exchange(_continuation, nullptr)) continuation();
    }

    ReusableAwaiter& GetAwaiter() { return *this; }
    void GetResult() const {}

    // Coroutine awaiter protocol.
    bool await_ready() const noexcept { return _isCompleted; }
    void await_suspend(std::coroutine_handle<> handle) {
        auto waiter = std::make_shared<Runtime::Detail::OwnedCoroutine>(handle);
        OnCompleted([waiter] { waiter->Resume(); });
    }
    void await_resume() const noexcept {}

private:
    bool _isCompleted = false;
    std::function<void()> _continuation;
};

}  // namespace Tarnwick::Spades
