#pragma once

#include <memory>
#include <typeindex>

namespace Tarnwick {

// A source of services by the type they were registered under. Lookups are type-erased so that
// different containers (the game's and the sample scenes') can stand behind one static front.
class IGameSystemsContainer {
public:
    virtual ~IGameSystemsContainer() = default;

    // The entry registered under `type`; throws KeyNotFoundError when there is none. An entry
    // registered as null yields null.
    virtual std::shared_ptr<void> GetService(std::type_index type) const = 0;
    // False (and `service` reset) when nothing is registered under `type`.
    virtual bool TryGetService(std::type_index type, std::shared_ptr<void>& service) const = 0;

    template <class T>
    std::shared_ptr<T> Get() const {
        return std::static_pointer_cast<T>(GetService(typeid(T)));
    }
    template <class T>
    bool TryGet(std::shared_ptr<T>& system) const {
        std::shared_ptr<void> raw;
        const bool found = TryGetService(typeid(T), raw);
        system = std::static_pointer_cast<T>(raw);
        return found;
    }
};

}  // namespace Tarnwick
