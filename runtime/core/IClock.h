#pragma once

#include <chrono>

namespace Runtime {

// Where the frame loop's time comes from. Now() is a monotonic reading; only differences matter.
class IClock {
public:
    virtual ~IClock() = default;
    virtual std::chrono::nanoseconds Now() = 0;
    // Called at the start of every frame, before the loop reads Now() for the frame's delta.
    virtual void BeginFrame() {}
};

}  // namespace Runtime
