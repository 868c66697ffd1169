#pragma once

#include <string>
#include <string_view>

#include "runtime/store/IKeyValueStore.h"

namespace Runtime {

// Keeps aside a stored entry that its reader could not read. Each stored record is written whole, so
// the first write after such a load would destroy the player's only copy of it; a copy under a
// backup key lets support (or a later version of the game) bring it back.
class UnreadableEntry {
public:
    struct Kept {
        std::string key;      // where the copy is
        bool durable = false; // false when the store could not save it yet
    };

    // "<key>.unreadable", the first backup key of an entry.
    static std::string BackupKeyOf(std::string_view key);

    // Copies `entry` under `backupKey`. A backup key that already holds another entry (kept at an
    // earlier start) is never overwritten: the copy goes to "<backupKey>.2", ".3" and so on; the same
    // entry found again reuses the key that holds it. The store is saved at once, so the copy is
    // durable before any later save can replace the original. When that save fails the copy stays
    // pending in the store and goes with its next successful save, which is also the earliest one
    // that could replace the original.
    static Kept Keep(IKeyValueStore& store, std::string_view backupKey, const KeyValue& entry);
};

}  // namespace Runtime
