#pragma once

#include "runtime/core/Task.h"

namespace Tarnwick {

// The data-driven analytics events as start-up sees them.
class IAnalyticEventsManager {
public:
    virtual ~IAnalyticEventsManager() = default;

    // Once, after the game data has loaded: restores the history and registers the objectives.
    virtual Runtime::Task<> LoadFromStorage() = 0;
};

}  // namespace Tarnwick
