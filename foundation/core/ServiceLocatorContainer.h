#pragma once

#include <memory>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "foundation/core/IGameSystemsContainer.h"

namespace Tarnwick {

// Raised by a lookup of a type that was never registered; the message names the type.
class KeyNotFoundError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// The game's service container: one instance per registration type, replaced on re-registration,
// never removed. Safe for concurrent use: start-up registers services from worker threads while the
// main thread reads.
class ServiceLocatorContainer final : public IGameSystemsContainer {
public:
    ServiceLocatorContainer() = default;

    // The installed container when it is a ServiceLocatorContainer, else null.
    static std::shared_ptr<ServiceLocatorContainer> GetActiveContainer();

    std::shared_ptr<void> GetService(std::type_index type) const override;
    bool TryGetService(std::type_index type, std::shared_ptr<void>& service) const override;

    // Registers `service` under TInterface, replacing any earlier entry.
    template <class TInterface>
    void AddService(std::shared_ptr<TInterface> service) {
        Put(typeid(TInterface), std::static_pointer_cast<void>(std::move(service)));
    }

    // Constructs a TService on the calling thread and registers it under TInterface (TService by
    // default). The constructor may fetch its own dependencies from the locator; when it throws,
    // nothing is registered.
    template <class TService, class TInterface = TService>
    void AddService() {
        static_assert(std::is_base_of_v<TInterface, TService> || std::is_same_v<TInterface, TService>,
                      "the service must be a TInterface");
        std::shared_ptr<TInterface> service = std::make_shared<TService>();
        AddService<TInterface>(std::move(service));
    }

private:
    void Put(std::type_index type, std::shared_ptr<void> service);

    mutable std::shared_mutex _mutex;
    std::unordered_map<std::type_index, std::shared_ptr<void>> _services;
};

}  // namespace Tarnwick
