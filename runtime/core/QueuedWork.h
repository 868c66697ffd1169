#pragma once

#include <functional>
#include <string_view>

#include "runtime/core/TaskState.h"

namespace Runtime::Detail {

// One entry of a work queue (the main thread's or the worker pool's): a coroutine to resume or a
// plain function to call.
struct QueuedWork {
    OwnedCoroutine coroutine;
    std::function<void()> work;

    // Runs it; a throwing function is written to the platform log with `where` and does not escape.
    void Run(std::string_view where);
};

}  // namespace Runtime::Detail
