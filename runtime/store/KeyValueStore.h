#pragma once

#include <memory>

#include "runtime/store/IKeyValueStore.h"

namespace Runtime {

// The process-wide store the game reads and writes, installed at start-up (tests install a
// MemoryKeyValueStore). Main thread only.
class KeyValueStore {
public:
    // Throws std::logic_error when no store has been installed: reading settings before start-up
    // opened the store is a bug in the start-up order, not something to paper over with defaults.
    static IKeyValueStore& Shared();
    static bool HasShared();
    // Installs the store (null removes it) and returns the previous one.
    static std::shared_ptr<IKeyValueStore> SetShared(std::shared_ptr<IKeyValueStore> store);
};

}  // namespace Runtime
