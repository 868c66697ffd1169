#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "runtime/core/QueuedWork.h"

namespace Runtime {

// A fixed set of worker threads. Only code that explicitly switched to the pool runs here.
class ThreadPool {
public:
    explicit ThreadPool(std::size_t threadCount = DefaultThreadCount());
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // The hardware's concurrency, at least 2.
    static std::size_t DefaultThreadCount();
    std::size_t ThreadCount() const { return _threads.size(); }

    // After Shutdown the work is dropped at once (a coroutine frame is destroyed).
    void Submit(std::function<void()> work);
    void Submit(Detail::OwnedCoroutine coroutine);

    // Lets running work finish, drops what is still queued, joins the workers. Idempotent.
    void Shutdown();
    // True on one of this pool's worker threads.
    bool IsWorkerThread() const;
    // True on a worker thread of any pool.
    static bool IsAnyWorkerThread();
    // True while work is queued or running.
    bool IsBusy() const { return _inFlight.load(std::memory_order_acquire) > 0; }

private:
    using Item = Detail::QueuedWork;
    void Push(Item item);
    void WorkerMain();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<Item> _items;
    bool _stopping = false;
    std::atomic<std::size_t> _inFlight{0};
    std::vector<std::thread> _threads;
};

}  // namespace Runtime
