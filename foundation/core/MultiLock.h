/*
 * Lock and Unlock raise and lower a count per key in one map, and an entry exists only while its
 * count is above zero, so an empty map means nothing is locked. Log lines go to whichever IDebug
 * is found at that moment and are skipped when there is none.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "runtime/util/EnumNames.h"

namespace Tarnwick {

// Counts holds per reason: something stays locked while any reason holds it. A counter, not a
// thread lock; main thread only.
template <class T>
class MultiLock {
public:
    static constexpr std::string_view DebugCategory = "MultiLock";

    bool IsLocked() const { return !_locks.empty(); }

    // Uses find because the map's own operator[] would insert a zero entry, and IsLocked would
    // then report true.
    std::uint32_t operator[](const T& key) const {
        auto it = _locks.find(key);
        return it == _locks.end() ? 0u : it->second;
    }

    void Lock(const T& key) {
        // A new key starts at 0, so the first Lock gives 1.
        const std::uint32_t count = ++_locks[key];
        if (auto debug = GameSystems::TryGet<IDebug>())
            debug->Log("Locking " + KeyText(key) + ". Currently locked " + std::to_string(count) + " times", DebugCategory);
    }

    void Unlock(const T& key) {
        auto debug = GameSystems::TryGet<IDebug>();
        auto it = _locks.find(key);
        if (it == _locks.end()) {
            if (debug) debug->LogWarning("Unlocking an already unlocked lock: " + KeyText(key), DebugCategory);
            return;
        }
        const std::uint32_t count = --it->second;
        // After two Locks the first Unlock leaves 1 and keeps the entry; the second reaches 0 and
        // removes it.
        if (count == 0) _locks.erase(it);
        if (debug)
            debug->Log("Unlocking " + KeyText(key) + ". Currently locked " + std::to_string(count) + " times", DebugCategory);
    }

    void Reset() { _locks.clear(); }

private:
    static std::string KeyText(const T& key) {
        if constexpr (Runtime::NamedEnum<T>) {
            return Runtime::EnumToString(key);
        } else if constexpr (std::is_enum_v<T>) {
            return std::to_string(static_cast<long long>(key));
        } else {
            std::ostringstream out;
            out << key;
            return out.str();
        }
    }

    std::map<T, std::uint32_t> _locks;
};

}  // namespace Tarnwick
