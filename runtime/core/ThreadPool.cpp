/*
 * Runs callbacks and coroutines on a fixed set of threads. Both kinds become an Item that Push
 * queues under the mutex, and WorkerMain takes items from the front, so they start in the order
 * they were queued. Setting _stopping under that mutex both refuses new items and sends the
 * workers home, after which Shutdown can join them and empty the queue.
 */
#include "runtime/core/ThreadPool.h"

#include <algorithm>

#include "runtime/core/Diagnostics.h"
#include "runtime/platform/PlatformLog.h"

namespace Runtime {

namespace {
thread_local const ThreadPool* currentPool = nullptr;
}

ThreadPool::ThreadPool(std::size_t threadCount) {
    threadCount = std::max<std::size_t>(threadCount, 1);
    _threads.reserve(threadCount);
    for (std::size_t i = 0; i < threadCount; ++i) _threads.emplace_back([this] { WorkerMain(); });
}

ThreadPool::~ThreadPool() { Shutdown(); }

std::size_t ThreadPool::DefaultThreadCount() {
    // hardware_concurrency may return 0 when the count is unknown; the maximum then gives 2.
    return std::max<std::size_t>(2, std::thread::hardware_concurrency());
}

void ThreadPool::Submit(std::function<void()> work) { Push(Item{{}, std::move(work)}); }

void ThreadPool::Submit(Detail::OwnedCoroutine coroutine) { Push(Item{std::move(coroutine), {}}); }

void ThreadPool::Push(Item item) {
    {
        std::lock_guard lock(_mutex);
        if (!_stopping) {
            // Counted under the lock before a worker can take the item, so the matching decrement
            // cannot come first and wrap the unsigned counter.
            _inFlight.fetch_add(1, std::memory_order_acq_rel);
            _items.push_back(std::move(item));
            _wake.notify_one();
            return;
        }
    }
    // Refused: `item` (and a frame it owns) is destroyed here, outside the lock.
}

bool ThreadPool::IsWorkerThread() const { return currentPool == this; }

bool ThreadPool::IsAnyWorkerThread() { return currentPool != nullptr; }

void ThreadPool::WorkerMain() {
    currentPool = this;
    for (;;) {
        Item item;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [&] { return _stopping || !_items.empty(); });
            // Stopping wins over a non-empty queue: what is left stays there for Shutdown to drop.
            if (_stopping) return;
            item = std::move(_items.front());
            _items.pop_front();
        }
        item.Run("Work on the thread pool");
        _inFlight.fetch_sub(1, std::memory_order_acq_rel);
    }
}

void ThreadPool::Shutdown() {
    {
        std::lock_guard lock(_mutex);
        if (_stopping && _threads.empty()) return;
        _stopping = true;
    }
    _wake.notify_all();
    for (auto& t : _threads) {
        if (t.joinable()) t.join();
    }
    _threads.clear();
    // Declared outside the locked block so that the items die after the lock is released: a
    // destroyed frame may run destructors that submit again, which locks _mutex.
    std::deque<Item> dropped;
    {
        std::lock_guard lock(_mutex);
        dropped.swap(_items);
    }
}

}  // namespace Runtime
