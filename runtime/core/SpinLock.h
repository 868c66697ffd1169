#pragma once

#include <atomic>
#include <thread>

namespace Runtime {

// A lock for a handful of instructions under it, almost never contended: an uncontended lock is one
// atomic exchange, where a mutex costs a call into the threading library. A waiter spins on a plain
// load and yields its time slice between tries. Meets BasicLockable, so std::lock_guard takes it.
class SpinLock {
public:
    void lock() noexcept {
        while (_locked.exchange(true, std::memory_order_acquire))
            while (_locked.load(std::memory_order_relaxed)) std::this_thread::yield();
    }
    bool try_lock() noexcept { return !_locked.exchange(true, std::memory_order_acquire); }
    void unlock() noexcept { _locked.store(false, std::memory_order_release); }

private:
    std::atomic<bool> _locked{false};
};

}  // namespace Runtime
