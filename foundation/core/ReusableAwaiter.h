#pragma once

#include <coroutine>
#include <functional>

namespace Tarnwick::Spades {

// An awaitable that one party completes by hand (a skippable animation, for instance). Only one
// waiter is kept: a second waiter before completion replaces the first. Once completed it stays
// completed; the waiter resumes inside Complete(), on the caller's thread.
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
        OnCompleted([handle] { handle.resume(); });
    }
    void await_resume() const noexcept {}

private:
    bool _isCompleted = false;
    std::function<void()> _continuation;
};

}  // namespace Tarnwick::Spades
