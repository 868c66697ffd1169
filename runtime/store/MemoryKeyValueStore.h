#pragma once

#include "runtime/store/IKeyValueStore.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/KeyValueTable.h"

namespace Runtime {

// A store that lives in memory only, for tests. It follows the same rules as the file store; Save()
// is counted (a save deferred by a KeyValueStore::SaveHold counts when the hold commits), so tests can see whether (and how often) something saved, and succeeds unless a test
// makes it fail (FailSaves), as a file store does when another process holds its file.
class MemoryKeyValueStore final : public IKeyValueStore {
public:
    std::optional<KeyValue> Find(std::string_view key) const override { return _table.Find(key); }
    bool HasKey(std::string_view key) const override { return _table.Has(key); }
    void Set(std::string_view key, KeyValue value) override { _table.Set(key, std::move(value)); }
    void DeleteKey(std::string_view key) override { _table.Erase(key); }
    void DeleteAll() override { _table.Clear(); }
    bool Save() override {
        if (KeyValueStore::DeferSave(*this)) return true;
        ++_saveCount;
        return !_failSaves;
    }

    int SaveCount() const { return _saveCount; }
    void FailSaves(bool fail) { _failSaves = fail; }
    std::size_t KeyCount() const { return _table.Size(); }

private:
    KeyValueTable _table;
    int _saveCount = 0;
    bool _failSaves = false;
};

}  // namespace Runtime
