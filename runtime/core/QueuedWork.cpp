/*
 * Runs one queue entry: a coroutine takes precedence over a function, an entry with neither does
 * nothing, and only the function's exceptions are caught here.
 */
#include "runtime/core/QueuedWork.h"

#include <string>

#include "runtime/core/Diagnostics.h"
#include "runtime/platform/PlatformLog.h"

namespace Runtime::Detail {

void QueuedWork::Run(std::string_view where) {
    if (coroutine) {
        coroutine.Resume();
        return;
    }
    if (!work) return;
    try {
        work();
    } catch (...) {
        PlatformLog::Error(std::string(where) + " threw: " + Diagnostics::DescribeException(std::current_exception()));
    }
}

}  // namespace Runtime::Detail
