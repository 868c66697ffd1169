/*
 * Posting appends under the mutex, while draining and closing swap the whole list out and handle
 * it unlocked, so an item being run may post again without deadlock.
 */
#include "runtime/core/MainThreadQueue.h"

#include "runtime/core/Diagnostics.h"
#include "runtime/platform/PlatformLog.h"

namespace Runtime {

bool MainThreadQueue::Post(std::function<void()> work) { return Push(Item{{}, std::move(work)}); }

bool MainThreadQueue::Post(Detail::OwnedCoroutine coroutine) { return Push(Item{std::move(coroutine), {}}); }

bool MainThreadQueue::Push(Item item) {
    {
        std::lock_guard lock(_mutex);
        if (!_closed) {
            _items.push_back(std::move(item));
            return true;
        }
    }
    return false;  // `item` is destroyed here, outside the lock
}

void MainThreadQueue::RunPending() {
    std::vector<Item> batch;
    {
        std::lock_guard lock(_mutex);
        batch.swap(_items);
    }
    for (auto& item : batch) {
        item.Run("Work posted to the main thread");
    }
}

void MainThreadQueue::Close() {
    // Declared outside the lock's scope, so the dropped items are destroyed only after the mutex
    // is released.
    std::vector<Item> dropped;
    {
        std::lock_guard lock(_mutex);
        // Set under the same lock as the swap, so no item can slip in after the queue is emptied.
        _closed = true;
        dropped.swap(_items);
    }
}

bool MainThreadQueue::IsEmpty() const {
    std::lock_guard lock(_mutex);
    return _items.empty();
}

}  // namespace Runtime
