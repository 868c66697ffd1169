#pragma once

#include <atomic>
#include <memory>
#include <stdexcept>

#include "foundation/core/IGameSystemsContainer.h"
#include "foundation/core/ProcessState.h"

namespace Tarnwick {

// The static front over the active service container. Start-up installs the container once; every
// other piece of the game only reads through here. The container outlives a scene load and is
// only ever replaced by whoever installed it (start-up, or a test world).
class GameSystems {
public:
    static std::shared_ptr<IGameSystemsContainer> Container() {
        return ProcessState::Of<State>().container.load(std::memory_order_acquire);
    }
    static void SetContainer(std::shared_ptr<IGameSystemsContainer> container) {
        ProcessState::Of<State>().container.store(std::move(container), std::memory_order_release);
    }

    // The service registered for T. Fails with a descriptive error when no container is installed or
    // T was never registered.
    template <class T>
    static std::shared_ptr<T> Get() {
        auto container = Container();
        if (!container) throw std::logic_error("GameSystems::Get called before a service container was installed");
        return container->template Get<T>();
    }

    // False and null when there is no container or no such service.
    template <class T>
    static bool TryGet(std::shared_ptr<T>& system) {
        auto container = Container();
        if (!container) {
            system.reset();
            return false;
        }
        return container->template TryGet<T>(system);
    }

    template <class T>
    static std::shared_ptr<T> TryGet() {
        std::shared_ptr<T> system;
        TryGet(system);
        return system;
    }

private:
    struct State {
        static constexpr std::string_view Name = "GameSystems";
        static constexpr StateLifetime Lifetime = StateLifetime::Program;
        std::atomic<std::shared_ptr<IGameSystemsContainer>> container;
    };
};

}  // namespace Tarnwick
