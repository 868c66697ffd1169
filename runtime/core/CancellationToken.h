#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace Runtime {

namespace Detail {
class CancellationState;
}

// Owns one callback registered on a token. Disposing it (or destroying it) removes the callback; once
// Dispose returns, the callback is not running on another thread and never will run.
class [[nodiscard]] CancellationTokenRegistration {
public:
    CancellationTokenRegistration() = default;
    ~CancellationTokenRegistration();
    CancellationTokenRegistration(CancellationTokenRegistration&& other) noexcept;
    CancellationTokenRegistration& operator=(CancellationTokenRegistration&& other) noexcept;
    CancellationTokenRegistration(const CancellationTokenRegistration&) = delete;
    CancellationTokenRegistration& operator=(const CancellationTokenRegistration&) = delete;

    void Dispose();
    // True while the callback is registered and has not run.
    bool IsRegistered() const;

private:
    friend class CancellationToken;
    CancellationTokenRegistration(std::weak_ptr<Detail::CancellationState> state, std::uint64_t id)
        : _state(std::move(state)), _id(id) {}

    std::weak_ptr<Detail::CancellationState> _state;
    std::uint64_t _id = 0;
};

// A view of a cancellation source. A default token is "none": it can never be cancelled. Tokens are
// cheap to copy and safe to use from any thread.
class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const;
    bool CanBeCanceled() const { return static_cast<bool>(_state); }
    // Throws OperationCanceledError when cancellation has been requested.
    void ThrowIfCancellationRequested() const;

    // Runs the callback when cancellation is requested, on the thread that cancels; at once, on this
    // thread, when it already has been (the registration is then empty).
    CancellationTokenRegistration Register(std::function<void()> callback) const;

    friend bool operator==(const CancellationToken& a, const CancellationToken& b) { return a._state == b._state; }

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<Detail::CancellationState> state) : _state(std::move(state)) {}

    std::shared_ptr<Detail::CancellationState> _state;
};

}  // namespace Runtime
