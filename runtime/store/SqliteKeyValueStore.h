#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "runtime/store/IKeyValueStore.h"
#include "runtime/store/KeyValueTable.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Runtime {

class SqliteKeyValueStore;

enum class KeyValueStoreOpenStatus {
    Opened,     // an existing store was read
    Created,    // there was no store; a new one was made
    Recovered,  // the file was not a readable store: it was moved aside and a new store was made
    Failed,     // no store could be opened; `store` is null
};

struct KeyValueStoreOpenResult {
    std::unique_ptr<SqliteKeyValueStore> store;
    KeyValueStoreOpenStatus status = KeyValueStoreOpenStatus::Failed;
    // For Recovered and Failed: what happened, naming the file (also written to the platform log).
    std::string message;
    // For Recovered: where the unreadable file now is.
    std::filesystem::path movedAsideTo;
};

// The key-value store as an SQLite database (WAL journal, full sync). All values are read into memory
// when the store opens, so reads never touch the disk; writes are collected and each Save() applies
// them in one transaction. A crash therefore loses at most the writes since the last Save(), never
// what a Save() made durable. Destroying the store without Save() drops the unsaved writes, just as
// a crash would.
//
// A file that cannot be read as a store (not SQLite, damaged, another schema) is never deleted or
// overwritten: it is renamed beside itself with a time-stamped suffix
// ("<file>.unreadable-20260226T101530Z") and a fresh store takes its place.
class SqliteKeyValueStore final : public IKeyValueStore {
public:
    static constexpr const char* DefaultFileName = "prefs.sqlite";

    // Opens or creates the store at `file`, creating its folder when missing.
    static KeyValueStoreOpenResult Open(const std::filesystem::path& file);

    ~SqliteKeyValueStore() override;
    SqliteKeyValueStore(const SqliteKeyValueStore&) = delete;
    SqliteKeyValueStore& operator=(const SqliteKeyValueStore&) = delete;

    std::optional<KeyValue> Find(std::string_view key) const override { return _table.Find(key); }
    bool HasKey(std::string_view key) const override { return _table.Has(key); }
    void Set(std::string_view key, KeyValue value) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    bool Save() override;

    const std::filesystem::path& FilePath() const { return _file; }

    struct Connection;  // the database handle and its prepared statements, defined in the source

private:

    SqliteKeyValueStore(std::filesystem::path file, std::unique_ptr<Connection> connection, KeyValueTable table);

    std::filesystem::path _file;
    std::unique_ptr<Connection> _connection;
    KeyValueTable _table;
    // Changes since the last successful Save(): a value to write, or nullopt for a deleted key.
    std::map<std::string, std::optional<KeyValue>, std::less<>> _pending;
    bool _pendingDeleteAll = false;
};

}  // namespace Runtime
