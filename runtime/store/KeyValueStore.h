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

    // Writes that must survive a crash together or not at all. While a hold is open, Save() on the
    // shared store makes nothing durable: the writes stay pending (reads see them) and Save() reports
    // success, as the writes are not lost but kept for the commit. Commit() makes everything durable
    // in one transaction, held or not; the last release commits when a save was asked for meanwhile.
    // Holds nest.
    class SaveHold {
    public:
        SaveHold();
        ~SaveHold();
        SaveHold(const SaveHold&) = delete;
        SaveHold& operator=(const SaveHold&) = delete;
    };
    static bool SavesHeld();
    // False when the store could not make the writes durable (they stay pending, as with Save()).
    static bool Commit();
    // For the stores' Save(): true when this save is to wait for the hold's commit.
    static bool DeferSave(const IKeyValueStore& store);
};

}  // namespace Runtime
