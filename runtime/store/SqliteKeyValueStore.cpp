/*
 * Persists key-value pairs in an SQLite file and keeps a copy of them in memory. Open() prepares
 * the folder, lets TryOpen check the file and load its valid entries into a table, and moves an
 * unreadable file aside to start an empty one. After that, Set, DeleteKey and DeleteAll change the
 * table at once and note the change in _pending and _pendingDeleteAll. Save() replays these notes
 * in one transaction and clears them only after the commit, so a failed save can be repeated.
 */
#include "runtime/store/SqliteKeyValueStore.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <system_error>
#include <unistd.h>

#include "runtime/io/Files.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/time/WallClock.h"

namespace Runtime {

namespace fs = std::filesystem;

namespace {

// Marks the file as ours, so that some other SQLite database put in its place is recognised as
// such and moved aside rather than written into. "SpKv".
constexpr int ApplicationId = 0x53704B76;
// Compared for equality on opening, so a file with another number counts as unreadable and is
// moved aside. Raising it does the same to existing stores unless TryOpen learns to convert them.
constexpr int SchemaVersion = 1;

// These numbers are written to the kind column, so changing them would make existing files
// unreadable entry by entry. They follow the order of the alternatives in KeyValue.
enum Kind : int { KindInt = 0, KindFloat = 1, KindString = 2 };

// The low byte of an extended code is its primary code: 267 & 0xFF is 11, SQLITE_CORRUPT. Only bad
// content may lead Open to move the file aside; a lock or a full disk must not.
bool IsUnreadableCode(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

}  // namespace

// Owns the database handle and the three statements that Save() reuses. The statements are
// finalized before the close, because sqlite3_close_v2 keeps the database open while any is left,
// and Open needs the file closed before moving it.
struct SqliteKeyValueStore::Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        sqlite3_finalize(removeAll);
        sqlite3_close_v2(db);
    }

    // SQLite's message plus the system's, which says why a file could not be opened or written
    // ("unable to open database file" alone does not).
    std::string Error() const {
        if (db == nullptr) return "out of memory";
        std::string message = sqlite3_errmsg(db);
        if (const int systemError = sqlite3_system_errno(db); systemError != 0) {
            message += fmt::format(" ({})", std::generic_category().message(systemError));
        }
        return message;
    }
};

namespace {

using Connection = SqliteKeyValueStore::Connection;

// Finalizes its statement at the end of the scope, whichever return is taken. Prepare is for one
// call per object, as a second would overwrite the pointer.
class Statement {
public:
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(_stmt); }
    int Prepare(sqlite3* db, const char* sql) { return sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr); }
    sqlite3_stmt* Get() const { return _stmt; }

private:
    sqlite3_stmt* _stmt = nullptr;
};

// What TryOpen hands back: with Ok the connection and the loaded table, otherwise only the reason.
// Unreadable permits moving the file aside, Failure leaves it where it is.
struct Attempt {
    enum class Outcome { Ok, Unreadable, Failure };
    Outcome outcome = Outcome::Failure;
    std::string reason;
    std::unique_ptr<Connection> connection;
    KeyValueTable table;
    bool created = false;
};

Attempt Fail(Attempt::Outcome outcome, std::string reason) {
    Attempt attempt;
    attempt.outcome = outcome;
    attempt.reason = std::move(reason);
    return attempt;
}

// Has to run straight after the failing call, since the message comes from the connection's latest
// error.
Attempt FailFromCode(int rc, const Connection& connection, std::string_view step) {
    return Fail(IsUnreadableCode(rc) ? Attempt::Outcome::Unreadable : Attempt::Outcome::Failure,
                fmt::format("{}: {}", step, connection.Error()));
}

int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// One integer from a pragma or query; rc receives the failure, if any.
std::int64_t QueryInt(sqlite3* db, const char* sql, int& rc) {
    Statement statement;
    rc = statement.Prepare(db, sql);
    if (rc != SQLITE_OK) return 0;
    rc = sqlite3_step(statement.Get());
    if (rc == SQLITE_ROW) {
        rc = SQLITE_OK;
        return sqlite3_column_int64(statement.Get(), 0);
    }
    // A query without a row is no error: it gives 0 with SQLITE_OK, so callers check rc and not
    // the value.
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    return 0;
}

std::string QueryText(sqlite3* db, const char* sql, int& rc) {
    Statement statement;
    rc = statement.Prepare(db, sql);
    if (rc != SQLITE_OK) return {};
    rc = sqlite3_step(statement.Get());
    if (rc == SQLITE_ROW) {
        rc = SQLITE_OK;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.Get(), 0));
        return text != nullptr ? text : "";
    }
    if (rc == SQLITE_DONE) rc = SQLITE_OK;
    return {};
}

// Takes the length from SQLite, so strings with embedded NUL characters come back whole. The byte
// count is asked for after the text, because fetching the text may convert the value and change
// its size.
std::string ColumnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text != nullptr ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                           : std::string();
}

// Identifies the file, sets the journal, creates the table or loads the entries, and prepares the
// write statements last, as they need the table. Each early return destroys the local connection
// and so closes the file.
Attempt TryOpen(const fs::path& file) {
    auto connection = std::make_unique<Connection>();
    const int openRc = sqlite3_open_v2(file.c_str(), &connection->db,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (openRc != SQLITE_OK) return FailFromCode(openRc, *connection, "opening");
    sqlite3* db = connection->db;
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // Until the file is known to be ours, closing must not checkpoint a WAL into it: an unreadable
    // file is moved aside exactly as it was found.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    int rc = SQLITE_OK;
    const std::int64_t applicationId = QueryInt(db, "PRAGMA application_id", rc);
    if (rc != SQLITE_OK) return FailFromCode(rc, *connection, "reading the header");
    const std::int64_t schemaVersion = QueryInt(db, "PRAGMA user_version", rc);
    if (rc != SQLITE_OK) return FailFromCode(rc, *connection, "reading the header");
    const std::int64_t tables = QueryInt(db, "SELECT count(*) FROM sqlite_schema", rc);
    if (rc != SQLITE_OK) return FailFromCode(rc, *connection, "reading the schema");

    // A new file gives 0, 0 and no tables. A foreign database that never set the two numbers but
    // holds one table gives 0, 0, 1, so it is not empty, fails the comparison below and is
    // reported as unreadable instead of being filled.
    const bool empty = applicationId == 0 && schemaVersion == 0 && tables == 0;
    if (!empty && (applicationId != ApplicationId || schemaVersion != SchemaVersion)) {
        return Fail(Attempt::Outcome::Unreadable,
                    fmt::format("it is not a store of this game (application id {:#x}, schema version {})",
                                applicationId, schemaVersion));
    }
    // SQLite falls back to read-only access without failing the open. Asking here reports it at
    // start-up instead of at the first Save().
    if (sqlite3_db_readonly(db, "main") == 1) {
        return Fail(Attempt::Outcome::Failure, "the file can only be read, not written");
    }

    const std::string journal = QueryText(db, "PRAGMA journal_mode=WAL", rc);
    if (rc != SQLITE_OK) return FailFromCode(rc, *connection, "switching to the WAL journal");
    if (journal != "wal") {
        PlatformLog::Warning(fmt::format(
            "Key-value store \"{}\": the file system does not allow a WAL journal; using \"{}\"", file.string(),
            journal));
    }
    // FULL: a commit is on disk before Save() returns, so a power cut keeps every completed save.
    rc = Exec(db, "PRAGMA synchronous=FULL");
    if (rc != SQLITE_OK) return FailFromCode(rc, *connection, "setting the sync mode");

    Attempt attempt;
    if (empty) {
        // One transaction for the table and both numbers, so a crash leaves either an empty file,
        // which is set up at the next opening, or a complete store.
        rc = Exec(db, fmt::format("BEGIN IMMEDIATE;"
                                  "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value "
                                  "NOT NULL) WITHOUT ROWID;"
                                  "PRAGMA application_id={};"
                                  "PRAGMA user_version={};"
                                  "COMMIT;",
                                  ApplicationId, SchemaVersion)
                          .c_str());
        if (rc != SQLITE_OK) {
            Attempt failed = FailFromCode(rc, *connection, "creating the store");
            Exec(db, "ROLLBACK");
            return failed;
        }
        attempt.created = true;
    } else {
        const std::string check = QueryText(db, "PRAGMA quick_check", rc);
        if (rc != SQLITE_OK) return FailFromCode(rc, *connection, "checking the file");
        if (check != "ok") {
            // The report runs over several lines; its first finding is enough for the log.
            std::string finding;
            // Skips lines that begin with asterisks. If the first line is "*** in database main
            // ***", its newline is at 24, start moves to 25 and the second line becomes the
            // finding, cut to 200 characters.
            for (std::size_t start = 0; start < check.size() && finding.empty();) {
                const std::size_t end = std::min(check.find('\n', start), check.size());
                if (check.compare(start, 3, "***") != 0) finding = check.substr(start, std::min<std::size_t>(end - start, 200));
                start = end + 1;
            }
            return Fail(Attempt::Outcome::Unreadable, fmt::format("the file is damaged: {}", finding));
        }

        Statement select;
        rc = select.Prepare(db, "SELECT key, kind, value FROM entries");
        if (rc != SQLITE_OK) {
            // A missing table or column is a store of another shape; anything else is the disk's fault.
            const bool wrongShape = (rc & 0xFF) == SQLITE_ERROR || IsUnreadableCode(rc);
            return Fail(wrongShape ? Attempt::Outcome::Unreadable : Attempt::Outcome::Failure,
                        fmt::format("reading the entries: {}", connection->Error()));
        }
        while ((rc = sqlite3_step(select.Get())) == SQLITE_ROW) {
            sqlite3_stmt* row = select.Get();
            std::string key = ColumnText(row, 0);
            const std::int64_t kind = sqlite3_column_int64(row, 1);
            const int type = sqlite3_column_type(row, 2);
            const std::int64_t number = sqlite3_column_int64(row, 2);
            // Kind, stored type and range must all agree, otherwise the narrowing cast could
            // change the number: 2147483648 is one above INT32_MAX and is treated as malformed.
            if (kind == KindInt && type == SQLITE_INTEGER && number >= INT32_MIN && number <= INT32_MAX) {
                attempt.table.Set(key, KeyValue(std::in_place_index<0>, static_cast<std::int32_t>(number)));
            } else if (kind == KindFloat && type == SQLITE_INTEGER && number >= 0 && number <= UINT32_MAX) {
                // The column holds the float's 32 bits as an unsigned integer: 1065353216 becomes
                // 1.0f.
                attempt.table.Set(key, KeyValue(std::in_place_index<1>,
                                                std::bit_cast<float>(static_cast<std::uint32_t>(number))));
            } else if (kind == KindString && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
                attempt.table.Set(key, KeyValue(std::in_place_index<2>, ColumnText(row, 2)));
            } else {
                // Left in the file untouched; the next write of the key replaces it.
                PlatformLog::Warning(fmt::format("Key-value store \"{}\": ignoring the malformed entry \"{}\"",
                                                 file.string(), key));
            }
        }
        // The loop also ends on a read error, and a partly loaded table must not pass as the whole
        // store.
        if (rc != SQLITE_DONE) return FailFromCode(rc, *connection, "reading the entries");
    }

    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    rc = sqlite3_prepare_v3(db,
                            "INSERT INTO entries (key, kind, value) VALUES (?1, ?2, ?3) "
                            "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                            -1, SQLITE_PREPARE_PERSISTENT, &connection->upsert, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v3(db, "DELETE FROM entries WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                &connection->remove, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_prepare_v3(db, "DELETE FROM entries", -1, SQLITE_PREPARE_PERSISTENT, &connection->removeAll,
                                nullptr);
    }
    if (rc != SQLITE_OK) return FailFromCode(rc, *connection, "preparing the statements");

    attempt.outcome = Attempt::Outcome::Ok;
    attempt.connection = std::move(connection);
    return attempt;
}

// rename() that never replaces an existing file. False with errno EEXIST when the name is taken.
bool RenameNoReplace(const fs::path& from, const fs::path& to) {
    // The kernel checks and renames in one step. EINVAL and ENOSYS can mean that the flag is not
    // supported and lead to the fallback; other errors stay in errno for the caller.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // File systems without RENAME_NOREPLACE: check, then rename. Nothing else writes beside the store.
    std::error_code code;
    // symlink_status does not follow links, so even a dangling link counts as a taken name.
    if (fs::exists(fs::symlink_status(to, code))) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

fs::path WithSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += suffix;
    return result;
}

// Moves the file, and the journal files SQLite keeps beside it, to a free time-stamped name. The
// journals go too: left behind, they would be replayed into the fresh store.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
    const DateTime now = WallClock::Current()->UtcNow();
    const std::string stamp = fmt::format(".unreadable-{:04}{:02}{:02}T{:02}{:02}{:02}Z", now.Year(), now.Month(),
                                          now.Day(), now.Hour(), now.Minute(), now.Second());
    static constexpr std::string_view Sidecars[] = {"-wal", "-shm", "-journal"};
    // Tries the plain stamp first, then the stamp with -1, -2 and so on, which separates files set
    // aside within the same second.
    for (int attempt = 0;; ++attempt) {
        const fs::path aside = WithSuffix(file, attempt == 0 ? stamp : fmt::format("{}-{}", stamp, attempt));
        bool sidecarTaken = false;
        // Checked before anything is moved, so that a leftover journal under this name leads to
        // the next name rather than to a store split over two.
        for (std::string_view sidecar : Sidecars) sidecarTaken = sidecarTaken || Files::Exists(WithSuffix(aside, sidecar));
        if (sidecarTaken) continue;
        if (!RenameNoReplace(file, aside)) {
            if (errno == EEXIST) continue;
            error = fmt::format("moving it to \"{}\" failed: {}", aside.string(), std::generic_category().message(errno));
            return std::nullopt;
        }
        for (std::string_view sidecar : Sidecars) {
            const fs::path from = WithSuffix(file, sidecar);
            if (!Files::Exists(from)) continue;
            if (!RenameNoReplace(from, WithSuffix(aside, sidecar))) {
                error = fmt::format("it was moved to \"{}\", but moving \"{}\" beside it failed: {}", aside.string(),
                                    from.string(), std::generic_category().message(errno));
                return std::nullopt;
            }
        }
        return aside;
    }
}

}  // namespace

// Created, Opened and Recovered come with a store, Failed with a message only. An unreadable file
// is moved aside and the path opened once more; that second attempt is final.
KeyValueStoreOpenResult SqliteKeyValueStore::Open(const fs::path& file) {
    KeyValueStoreOpenResult result;
    auto fail = [&](std::string message) {
        result.status = KeyValueStoreOpenStatus::Failed;
        result.message = std::move(message);
        PlatformLog::Error(result.message);
        return std::move(result);
    };

    const fs::path folderPath = file.has_parent_path() ? file.parent_path() : fs::path(".");
    if (const IoStatus folder = Files::CreateDirectories(folderPath); !folder) {
        return fail(fmt::format("Cannot open the key-value store \"{}\": {}", file.string(), folder.Error().message));
    }
    // The journal files are made beside the store, so the folder itself must be writable. Checked
    // here because SQLite's own report of this case is a bare "unable to open database file".
    if (::access(folderPath.c_str(), W_OK | X_OK) != 0) {
        return fail(fmt::format("Cannot open the key-value store \"{}\": the folder \"{}\" cannot be written ({})",
                                file.string(), folderPath.string(), std::generic_category().message(errno)));
    }

    Attempt attempt = TryOpen(file);
    if (attempt.outcome == Attempt::Outcome::Failure) {
        return fail(fmt::format("Cannot open the key-value store \"{}\": {}", file.string(), attempt.reason));
    }
    if (attempt.outcome == Attempt::Outcome::Unreadable) {
        // Copied because the second TryOpen overwrites attempt, while the messages below still
        // need the first reason.
        const std::string reason = attempt.reason;
        attempt.connection.reset();  // closed before the file is moved
        std::string moveError;
        const auto aside = MoveAside(file, moveError);
        if (!aside) {
            return fail(fmt::format("The key-value store \"{}\" cannot be read ({}), and {}", file.string(), reason,
                                    moveError));
        }
        attempt = TryOpen(file);
        if (attempt.outcome != Attempt::Outcome::Ok) {
            return fail(fmt::format("The key-value store \"{}\" could not be read ({}) and was moved to \"{}\", but a "
                                    "new store cannot be made there: {}",
                                    file.string(), reason, aside->string(), attempt.reason));
        }
        result.status = KeyValueStoreOpenStatus::Recovered;
        result.movedAsideTo = *aside;
        result.message = fmt::format(
            "The key-value store \"{}\" could not be read ({}); it was moved to \"{}\" and a new, empty store was made",
            file.string(), reason, aside->string());
        PlatformLog::Error(result.message);
    } else {
        result.status = attempt.created ? KeyValueStoreOpenStatus::Created : KeyValueStoreOpenStatus::Opened;
    }
    result.store = std::unique_ptr<SqliteKeyValueStore>(
        new SqliteKeyValueStore(file, std::move(attempt.connection), std::move(attempt.table)));
    return result;
}

SqliteKeyValueStore::SqliteKeyValueStore(fs::path file, std::unique_ptr<Connection> connection, KeyValueTable table)
    : _file(std::move(file)), _connection(std::move(connection)), _table(std::move(table)) {}

SqliteKeyValueStore::~SqliteKeyValueStore() = default;

// Updates the table and notes the write for Save(). _pending keeps the latest state of each key,
// so setting a key to 1 and then to 2 writes only 2. The table gets its copy first, as the value
// is moved from afterwards.
void SqliteKeyValueStore::Set(std::string_view key, KeyValue value) {
    _table.Set(key, value);
    if (const auto it = _pending.find(key); it != _pending.end()) {
        it->second = std::move(value);
    } else {
        _pending.emplace(std::string(key), std::move(value));
    }
}

// A pending entry without a value means delete. It is noted even when the table lacks the key,
// because the file may still hold a malformed entry under it that loading skipped.
void SqliteKeyValueStore::DeleteKey(std::string_view key) {
    _table.Erase(key);
    if (const auto it = _pending.find(key); it != _pending.end()) {
        it->second.reset();
    } else {
        _pending.emplace(std::string(key), std::nullopt);
    }
}

// Earlier notes are dropped, since the wipe covers them. Set a, DeleteAll, Set b leaves the flag
// and b, and Save() empties the file's table before it writes b.
void SqliteKeyValueStore::DeleteAll() {
    _table.Clear();
    _pending.clear();
    _pendingDeleteAll = true;
}

namespace {

// Resets and unbinds the statement whether or not the step worked, so that it is ready for the
// next entry.
int RunOnce(sqlite3_stmt* statement) {
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive the call.
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// Binds key, kind and value, then runs the upsert. The case numbers are the variant's indexes, so
// a new order in KeyValue has to be followed here and in TryOpen.
int WriteValue(sqlite3_stmt* upsert, std::string_view key, const KeyValue& value) {
    int rc = BindText(upsert, 1, key);
    if (rc != SQLITE_OK) return rc;
    switch (value.index()) {
        case 0:
            rc = sqlite3_bind_int(upsert, 2, KindInt);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert, 3, std::get<0>(value));
            break;
        case 1:
            // The bit pattern, not a REAL: SQLite turns NaN into NULL and may fold -0.0 into 0.
            rc = sqlite3_bind_int(upsert, 2, KindFloat);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(upsert, 3, std::bit_cast<std::uint32_t>(std::get<1>(value)));
            break;
        default:
            rc = sqlite3_bind_int(upsert, 2, KindString);
            if (rc == SQLITE_OK) rc = BindText(upsert, 3, std::get<2>(value));
            break;
    }
    // RunOnce, which otherwise clears the bindings, is not reached on this path.
    if (rc != SQLITE_OK) {
        sqlite3_clear_bindings(upsert);
        return rc;
    }
    return RunOnce(upsert);
}

}  // namespace

bool SqliteKeyValueStore::Save() {
    // Comes before DeferSave, so a save with nothing to write does not make the release of a hold
    // save.
    if (!_pendingDeleteAll && _pending.empty()) return true;
    if (KeyValueStore::DeferSave(*this)) return true;
    sqlite3* db = _connection->db;
    // Takes the write lock at once, so a competing writer shows up here, before any entry is
    // written.
    int rc = Exec(db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK && _pendingDeleteAll) rc = RunOnce(_connection->removeAll);
    // Stops at the first failure. The notes are only read here, so they are still complete for the
    // next Save().
    for (auto it = _pending.begin(); rc == SQLITE_OK && it != _pending.end(); ++it) {
        if (it->second) {
            rc = WriteValue(_connection->upsert, it->first, *it->second);
        } else {
            rc = BindText(_connection->remove, 1, it->first);
            if (rc == SQLITE_OK) rc = RunOnce(_connection->remove);
        }
    }
    if (rc == SQLITE_OK) rc = Exec(db, "COMMIT");
    if (rc != SQLITE_OK) {
        const std::string error = _connection->Error();
        // Some errors make SQLite end the transaction itself. Autocommit is 0 only while one is
        // still open, and only then is there something to roll back. The message is read before
        // this, as the rollback would replace it.
        if (sqlite3_get_autocommit(db) == 0) Exec(db, "ROLLBACK");
        PlatformLog::Error(fmt::format("Saving the key-value store \"{}\" failed: {}; the changes stay pending",
                                       _file.string(), error));
        return false;
    }
    _pending.clear();
    _pendingDeleteAll = false;
    return true;
}

}  // namespace Runtime
