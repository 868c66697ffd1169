#pragma once

#include "runtime/core/IClock.h"

namespace Runtime {

// Real time for the game itself.
class SteadyClock : public IClock {
public:
    std::chrono::nanoseconds Now() override {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch());
    }
};

}  // namespace Runtime
