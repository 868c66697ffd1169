#pragma once

#include <chrono>
#include <thread>

#include "runtime/core/FrameLoop.h"
#include "runtime/core/MainThreadQueue.h"

namespace RuntimeTest {

// Runs frames until the work handed to the worker pool has come back to the main thread and started
// nothing more: two frames in a row that begin and end with the pool idle and nothing posted to the
// main thread. Headless frames take no time, so a count of frames says nothing about how far a worker
// got; this waits for the work itself. The bound in real time only stops work that never ends; false
// when it was reached.
inline bool SettleWorkers(Runtime::FrameLoop& loop, std::chrono::seconds giveUpAfter = std::chrono::seconds(60)) {
    const auto giveUp = std::chrono::steady_clock::now() + giveUpAfter;
    auto quiet = [&loop] { return !loop.WorkersBusy() && loop.MainQueue()->IsEmpty(); };
    for (int quietFrames = 0; quietFrames < 2;) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        const bool quietBefore = quiet();
        loop.RunFrame();
        if (quietBefore && quiet()) {
            ++quietFrames;
        } else {
            quietFrames = 0;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    return true;
}

}  // namespace RuntimeTest
