#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/core/QueuedWork.h"

namespace Runtime {

// Work handed to the main thread from anywhere; the frame loop drains it at the update phase. Shared
// by pointer so that a thread still holding it after the loop is gone posts into a closed queue
// instead of a destroyed one.
class MainThreadQueue {
public:
    // False when the queue is closed: the work is dropped (a coroutine frame is destroyed).
    bool Post(std::function<void()> work);
    bool Post(Detail::OwnedCoroutine coroutine);

    // Runs what was queued before the call; work queued meanwhile waits for the next call. A throwing
    // function is logged and the rest still run.
    void RunPending();
    // Drops everything queued and refuses later posts.
    void Close();
    bool IsEmpty() const;

    void SetMainThread(std::thread::id id) { _mainThread.store(id, std::memory_order_release); }
    bool IsMainThread() const { return _mainThread.load(std::memory_order_acquire) == std::this_thread::get_id(); }

private:
    using Item = Detail::QueuedWork;
    bool Push(Item item);

    mutable std::mutex _mutex;
    std::vector<Item> _items;
    bool _closed = false;
    std::atomic<std::thread::id> _mainThread{};
};

}  // namespace Runtime
