#include "runtime/store/UnreadableEntry.h"

namespace Runtime {

std::string UnreadableEntry::BackupKeyOf(std::string_view key) { return std::string(key) + ".unreadable"; }

UnreadableEntry::Kept UnreadableEntry::Keep(IKeyValueStore& store, std::string_view backupKey, const KeyValue& entry) {
    std::string key(backupKey);
    for (int n = 2;; ++n) {
        const auto existing = store.Find(key);
        if (!existing || *existing == entry) break;
        key = std::string(backupKey) + "." + std::to_string(n);
    }
    store.Set(key, entry);
    const bool durable = store.Save();
    return {std::move(key), durable};
}

}  // namespace Runtime
