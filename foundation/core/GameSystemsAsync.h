#pragma once

#include <memory>

#include "foundation/core/GameSystems.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// Waiting for a service that may not be registered yet. Kept apart from GameSystems so that the
// plain lookups need no frame loop.
class GameSystemsAsync {
public:
    GameSystemsAsync() = delete;

    // Tries at once, then once per frame at the update phase, for as long as it takes: no time
    // limit and no cancellation. Runs on the main thread.
    template <class T>
    static Runtime::Task<std::shared_ptr<T>> GetAsync() {
        std::shared_ptr<T> system;
        while (!GameSystems::TryGet<T>(system)) co_await Runtime::NextFrame();
        co_return system;
    }
};

}  // namespace Tarnwick
