#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "foundation/core/ProcessState.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "runtime/util/Demangle.h"

namespace Tarnwick {

// Process-wide pools of reusable objects, one per element type, last in first out. Main thread only.
class ObjectPool {
public:
    template <class T>
    struct PoolDefinition {
        std::function<std::shared_ptr<T>()> Allocator;
        std::function<void(T&)> Cleanup;
        std::vector<std::shared_ptr<T>> pooledObjects;
        std::int32_t allocations = 0;
        std::int32_t releases = 0;
        std::int32_t reuses = 0;
    };

    // One registered pool's counters, by the element type's full name.
    struct PoolStatistics {
        std::string typeName;
        std::int32_t allocations = 0;
        std::int32_t reuses = 0;
        std::int32_t releases = 0;
    };

    template <class T>
    static void RegisterPool(std::function<std::shared_ptr<T>()> allocator, std::function<void(T&)> cleanup) {
        auto definition = std::make_shared<PoolDefinition<T>>();
        definition->Allocator = std::move(allocator);
        definition->Cleanup = std::move(cleanup);
        const PoolDefinition<T>* counters = definition.get();
        Pools()[typeid(T)] = Registration{std::move(definition), [counters] {
                                              return PoolStatistics{Runtime::DemangledName(typeid(T)),
                                                                    counters->allocations, counters->reuses,
                                                                    counters->releases};
                                          }};
    }

    // Every registered pool's counters, in the registry's order.
    static std::vector<PoolStatistics> Statistics() {
        std::vector<PoolStatistics> statistics;
        for (const auto& entry : Pools()) statistics.push_back(entry.second.statistics());
        return statistics;
    }

    template <class T>
    static bool IsRegistered() {
        return Pools().count(typeid(T)) != 0;
    }

    template <class T>
    static std::shared_ptr<T> GetPooledObject() {
        auto& pool = Definition<T>();
        if (!pool.pooledObjects.empty()) {
            auto object = std::move(pool.pooledObjects.back());
            pool.pooledObjects.pop_back();
            ++pool.reuses;
            return object;
        }
        ++pool.allocations;
        return pool.Allocator();
    }

    template <class T>
    static void ReleasePooledObject(std::shared_ptr<T> object) {
        auto& pool = Definition<T>();
        if (pool.Cleanup && object) pool.Cleanup(*object);
        ++pool.releases;
        pool.pooledObjects.push_back(std::move(object));
    }

    template <class T>
    static void RemoveObjectFromPool(const std::shared_ptr<T>& object) {
        auto& list = Definition<T>().pooledObjects;
        auto it = std::find(list.begin(), list.end(), object);
        if (it != list.end()) list.erase(it);
    }

    // The counters and free list of T's pool (tests and diagnostics).
    template <class T>
    static const PoolDefinition<T>& GetDefinition() {
        return Definition<T>();
    }

private:
    // The definition is a PoolDefinition of the key's type; `statistics` reads its counters without it.
    struct Registration {
        std::shared_ptr<void> definition;
        std::function<PoolStatistics()> statistics;
    };

    // A pool and its counters serve every scene; a pooled entry that refers to a scene object reads it
    // through a Runtime::Ref and is dropped once that object is gone.
    struct State {
        static constexpr std::string_view Name = "ObjectPool";
        static constexpr StateLifetime Lifetime = StateLifetime::Process;
        std::unordered_map<std::type_index, Registration> pools;
    };

    static std::unordered_map<std::type_index, Registration>& Pools() { return ProcessState::Of<State>().pools; }

    template <class T>
    static PoolDefinition<T>& Definition() {
        auto it = Pools().find(typeid(T));
        if (it == Pools().end())
            throw KeyNotFoundError("The given key '" + Runtime::DemangledName(typeid(T)) + "' was not present in the dictionary.");
        return *std::static_pointer_cast<PoolDefinition<T>>(it->second.definition);
    }
};

}  // namespace Tarnwick
