/*
 * Without NDEBUG, throws when a loop exists and the caller is off its thread; with no loop, every
 * thread passes.
 */
#include "runtime/core/MainThreadCheck.h"

#ifndef NDEBUG
#include <stdexcept>
#include <string>

#include "runtime/core/FrameLoop.h"

namespace Runtime {

void RequireMainThread(const char* what) {
    if (FrameLoop::TryCurrent() && !FrameLoop::IsMainThread())
        throw std::logic_error(std::string(what) + " belongs to the main thread and was touched from another thread");
}

}  // namespace Runtime
#endif
