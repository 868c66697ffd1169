/*
 * Keeps services in a map keyed by registration type; lookups share the lock, so they don't hold
 * one another up, while Put takes it alone.
 */
#include "foundation/core/ServiceLocatorContainer.h"

#include <mutex>

#include "foundation/core/GameSystems.h"
#include "runtime/util/Demangle.h"

namespace Tarnwick {

std::shared_ptr<ServiceLocatorContainer> ServiceLocatorContainer::GetActiveContainer() {
    return std::dynamic_pointer_cast<ServiceLocatorContainer>(GameSystems::Container());
}

std::shared_ptr<void> ServiceLocatorContainer::GetService(std::type_index type) const {
    std::shared_lock lock(_mutex);
    auto it = _services.find(type);
    if (it == _services.end())
        throw KeyNotFoundError("The given key '" + Runtime::DemangledName(type) + "' was not present in the dictionary.");
    return it->second;
}

bool ServiceLocatorContainer::TryGetService(std::type_index type, std::shared_ptr<void>& service) const {
    std::shared_lock lock(_mutex);
    auto it = _services.find(type);
    if (it == _services.end()) {
        // Clears the caller's pointer, so a failed lookup can't leave an earlier service in it.
        service.reset();
        return false;
    }
    service = it->second;
    return true;
}

void ServiceLocatorContainer::Put(std::type_index type, std::shared_ptr<void> service) {
    std::unique_lock lock(_mutex);
    // Unlike emplace, this overwrites an existing entry; callers that already fetched the old
    // service keep it alive through their own pointer.
    _services.insert_or_assign(type, std::move(service));
}

}  // namespace Tarnwick
