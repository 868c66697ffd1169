/*
 * Exercises the SQLite store against real files: reopening, a process that dies, unreadable
 * content, paths that can't be opened and a locked database. The fixture installs a manual clock
 * before each test, which fixes the time stamp in the names of files moved aside. The recovery and
 * failure tests prepare the path first, call Open, and compare its status and message with what is
 * then on disk. Raw SQLite calls are used where a test has to act on the database as some other
 * program would.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

#include "runtime/core/LogCapture.h"
#include "runtime/io/TempFolder.h"
#include "runtime/store/SqliteKeyValueStore.h"
#include "runtime/time/WallClock.h"

namespace {

using Runtime::DateTime;
using Runtime::DateTimeKind;
using Runtime::KeyValueStoreOpenStatus;
using Runtime::SqliteKeyValueStore;
using RuntimeTest::LogCapture;
using RuntimeTests::TempFolder;
namespace fs = std::filesystem;

// Works on the file through its own SQLite connection, past the store, so it can make states the
// store wouldn't write. On success error stays null, which sqlite3_free accepts.
void RunSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

class SqliteKeyValueStoreTest : public testing::Test {
protected:
    void SetUp() override {
        // This time becomes the suffix 20260102T030405Z that the recovery test expects. It doesn't
        // move by itself, so two recoveries in one test fall in the same second.
        clock = std::make_shared<Runtime::ManualWallClock>(DateTime(2026, 1, 2, 3, 4, 5, DateTimeKind::Utc));
        previousClock = Runtime::WallClock::SetCurrent(clock);
    }
    void TearDown() override { Runtime::WallClock::SetCurrent(previousClock); }

    TempFolder folder;
    // Built from folder, which must therefore be declared first. The data folder doesn't exist
    // yet, so Open has to make it or the test has to.
    fs::path file = folder / "data" / "prefs.sqlite";
    std::shared_ptr<Runtime::ManualWallClock> clock;
    std::shared_ptr<Runtime::WallClock> previousClock;
};

TEST_F(SqliteKeyValueStoreTest, CreatesItsFolderAndReopensWhatWasSaved) {
    {
        auto result = SqliteKeyValueStore::Open(file);
        ASSERT_EQ(result.status, KeyValueStoreOpenStatus::Created) << result.message;
        result.store->SetString("localInventory", "{\"coins\":5}");
        EXPECT_TRUE(result.store->Save());
        EXPECT_TRUE(result.store->Save());  // nothing new: still fine
        result.store->SetInt("unsaved", 1);
        // Destroyed without Save(): the unsaved write goes, like in a crash.
    }
    auto result = SqliteKeyValueStore::Open(file);
    ASSERT_EQ(result.status, KeyValueStoreOpenStatus::Opened) << result.message;
    EXPECT_EQ(result.store->GetString("localInventory"), "{\"coins\":5}");
    EXPECT_FALSE(result.store->HasKey("unsaved"));
    EXPECT_EQ(result.store->FilePath(), file);
}

TEST_F(SqliteKeyValueStoreTest, ACrashKeepsEverySaveAndNothingAfterIt) {
    // The child is forked from this process ("fast" style), so it writes into this test's folder.
    const std::string previousStyle = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "fast");
    // The child saves once and then changes, adds and deletes without saving. The parent must find
    // the saved state whole: count 1, the session key still there, no "unsaved".
    EXPECT_EXIT(
        {
            auto store = SqliteKeyValueStore::Open(file).store;
            store->SetInt("sessionCount", 1);
            store->SetString("sessionManager.lastSession", "5251024565727387904");
            store->Save();
            store->SetInt("sessionCount", 2);
            store->SetInt("unsaved", 3);
            store->DeleteKey("sessionManager.lastSession");
            std::_Exit(0);  // no destructors, no checkpoint, no close
        },
        testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, previousStyle);
    EXPECT_TRUE(fs::exists(folder / "data" / "prefs.sqlite-wal"));  // the save lives in the journal only

    auto store = SqliteKeyValueStore::Open(file).store;
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetInt("sessionCount"), 1);
    EXPECT_EQ(store->GetString("sessionManager.lastSession"), "5251024565727387904");
    EXPECT_FALSE(store->HasKey("unsaved"));
}

// Each case makes a different kind of unusable file at the path, and the same checks follow: the
// original bytes are kept under a new name, one error is logged, and an empty working store takes
// the old path.
TEST_F(SqliteKeyValueStoreTest, UnreadableFilesAreMovedAsideUntouchedAndReplaced) {
    struct Case {
        const char* name;
        void (*make)(const fs::path& file);
    };
    const Case cases[] = {
        {"not SQLite",
         [](const fs::path& dbFile) {
             std::string junk;
             for (int i = 0; i < 5000; ++i) junk += static_cast<char>(i * 7 + 3);
             TempFolder::WriteFile(dbFile, junk);
             // += adds the suffix to the file name itself, where / would name an entry inside a
             // folder; it works on a temporary copy of the path.
             TempFolder::WriteFile(fs::path(dbFile) += "-wal", "junk journal");
         }},
        {"another program's database",
         [](const fs::path& dbFile) { RunSql(dbFile, "CREATE TABLE scores (name TEXT, points INT); INSERT INTO scores VALUES ('x', 1);"); }},
        {"a store of another schema version",
         [](const fs::path& dbFile) {
             auto store = SqliteKeyValueStore::Open(dbFile).store;
             store->SetInt("a", 1);
             store->Save();
             store.reset();
             RunSql(dbFile, "PRAGMA user_version = 7;");
         }},
        {"a damaged store",
         [](const fs::path& dbFile) {
             auto store = SqliteKeyValueStore::Open(dbFile).store;
             for (int i = 0; i < 200; ++i) store->SetString("key" + std::to_string(i), std::string(2000, 'v'));
             store->Save();
             // Closing the last connection moves the journal's content into the main file; read
             // earlier, the bytes might lack the rows just saved.
             store.reset();
             std::string bytes = TempFolder::Read(dbFile);
             // The file must be over 32,768 bytes, so the range overwritten below, 8,192 to
             // 24,575, lies well inside it.
             ASSERT_GT(bytes.size(), 8 * 4096u);
             // The first 8,192 bytes, SQLite's header among them, are left alone, so the file
             // still looks like a database and the damage has to be found further in.
             for (std::size_t i = 2 * 4096; i < 6 * 4096; ++i) bytes[i] = static_cast<char>(0xA5);
             TempFolder::WriteFile(dbFile, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder caseFolder;
        const fs::path path = caseFolder / "prefs.sqlite";
        c.make(path);
        const std::string original = TempFolder::Read(path);

        LogCapture log;
        auto result = SqliteKeyValueStore::Open(path);
        ASSERT_EQ(result.status, KeyValueStoreOpenStatus::Recovered) << result.message;
        ASSERT_NE(result.store, nullptr);
        EXPECT_EQ(result.movedAsideTo, caseFolder / "prefs.sqlite.unreadable-20260102T030405Z");
        EXPECT_EQ(TempFolder::Read(result.movedAsideTo), original);  // byte for byte
        EXPECT_NE(result.message.find(path.string()), std::string::npos);
        EXPECT_NE(result.message.find(result.movedAsideTo.string()), std::string::npos);
        EXPECT_EQ(log.Errors(), std::vector<std::string>{result.message});

        // The fresh store starts empty and works.
        EXPECT_FALSE(result.store->HasKey("a"));
        result.store->SetInt("fresh", 1);
        EXPECT_TRUE(result.store->Save());
        result.store.reset();
        auto reopened = SqliteKeyValueStore::Open(path);
        ASSERT_EQ(reopened.status, KeyValueStoreOpenStatus::Opened) << reopened.message;
        EXPECT_EQ(reopened.store->GetInt("fresh"), 1);
    }
}

TEST_F(SqliteKeyValueStoreTest, AJournalLeftByTheUnreadableFileGoesWithIt) {
    LogCapture log;
    fs::create_directories(file.parent_path());
    TempFolder::WriteFile(file, "not a database at all, but long enough to have a header of sorts........");
    // Left at the old name, this journal would lie beside the new store's database, to which it
    // doesn't belong.
    TempFolder::WriteFile(fs::path(file) += "-wal", "stale journal");
    auto result = SqliteKeyValueStore::Open(file);
    ASSERT_EQ(result.status, KeyValueStoreOpenStatus::Recovered) << result.message;
    EXPECT_EQ(TempFolder::Read(fs::path(result.movedAsideTo) += "-wal"), "stale journal");
}

TEST_F(SqliteKeyValueStoreTest, ASecondRecoveryInTheSameSecondDoesNotOverwriteTheFirst) {
    LogCapture log;
    fs::create_directories(file.parent_path());
    // The two files differ in their fill, A and then B, so the copies show which file each came
    // from and that neither was written over.
    TempFolder::WriteFile(file, std::string(4096, 'A'));
    auto first = SqliteKeyValueStore::Open(file);
    ASSERT_EQ(first.status, KeyValueStoreOpenStatus::Recovered);
    first.store.reset();
    TempFolder::WriteFile(file, std::string(4096, 'B'));
    const auto second = SqliteKeyValueStore::Open(file);
    ASSERT_EQ(second.status, KeyValueStoreOpenStatus::Recovered);
    // The clock hasn't moved, so a name made from the time alone would be the same for both.
    EXPECT_NE(second.movedAsideTo, first.movedAsideTo);
    EXPECT_EQ(TempFolder::Read(first.movedAsideTo), std::string(4096, 'A'));
    EXPECT_EQ(TempFolder::Read(second.movedAsideTo), std::string(4096, 'B'));
}

TEST_F(SqliteKeyValueStoreTest, AFolderThatCannotBeMadeIsAClearFailure) {
    // A regular file can't contain a folder, so this fails for root too, unlike a test with
    // permissions.
    TempFolder::WriteFile(folder / "blocker", "a file where a folder should be");
    const fs::path blocked = folder / "blocker" / "sub" / "prefs.sqlite";
    LogCapture log;
    const auto result = SqliteKeyValueStore::Open(blocked);
    EXPECT_EQ(result.status, KeyValueStoreOpenStatus::Failed);
    EXPECT_EQ(result.store, nullptr);
    EXPECT_NE(result.message.find(blocked.string()), std::string::npos) << result.message;
    EXPECT_NE(result.message.find((folder / "blocker" / "sub").string()), std::string::npos) << result.message;
    EXPECT_EQ(log.Errors(), std::vector<std::string>{result.message});
}

TEST_F(SqliteKeyValueStoreTest, AFolderThatCannotBeWrittenIsAClearFailure) {
    // The check runs in a child that has given up root, for which permissions hold as they do for a
    // player; it reports the message it got on its error output.
    fs::create_directories(file.parent_path());
    // The parent folder stays passable for other users, so the child gets as far as the data
    // folder and is refused there, where the write bits are off.
    fs::permissions(folder.Path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(file.parent_path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                            fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const std::string previousStyle = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "fast");
    // Exit code 10 means root couldn't be given up and 11 means the result or the log was wrong;
    // both fail the test. The pattern leaves out the first letter of "permission" so that either
    // case matches.
    EXPECT_EXIT(
        {
            if (!RuntimeTests::GiveUpRoot()) std::_Exit(10);
            LogCapture log;
            const auto result = SqliteKeyValueStore::Open(file);
            std::fprintf(stderr, "[%s]\n", result.message.c_str());
            const bool clear = result.status == KeyValueStoreOpenStatus::Failed && result.store == nullptr &&
                               log.Errors() == std::vector<std::string>{result.message};
            std::_Exit(clear ? 0 : 11);
        },
        testing::ExitedWithCode(0), "\\[Cannot open the key-value store .*prefs\\.sqlite.*ermission denied.*\\]");
    GTEST_FLAG_SET(death_test_style, previousStyle);
    fs::permissions(file.parent_path(), fs::perms::owner_all);
    EXPECT_EQ(TempFolder::Entries(file.parent_path()), std::vector<std::string>{}) << "nothing was made";
}

// Another process holding the store's write lock past the busy time-out fails the save: the caller
// hears of it, the changes stay readable and pending, and the next save after the lock is gone
// makes them durable.
TEST_F(SqliteKeyValueStoreTest, ASaveThatCannotGetTheLockFailsAndKeepsItsChanges) {
    auto store = SqliteKeyValueStore::Open(file).store;
    ASSERT_NE(store, nullptr);
    store->SetInt("coins", 1);
    ASSERT_TRUE(store->Save());

    sqlite3* other = nullptr;
    // A second connection is enough to play the other process, as SQLite locks between
    // connections. BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait
    // for the first write.
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    store->SetInt("coins", 2);
    store->SetString("localInventory", "{}");
    {
        // The capture is limited to this block, so it counts the failed save's error and nothing
        // from the later, successful one.
        LogCapture log;
        EXPECT_FALSE(store->Save());
        ASSERT_EQ(log.ErrorCount(), 1);
        EXPECT_NE(log.Errors()[0].find(file.string()), std::string::npos) << log.Errors()[0];
        EXPECT_NE(log.Errors()[0].find("stay pending"), std::string::npos) << log.Errors()[0];
    }
    EXPECT_EQ(store->GetInt("coins"), 2);

    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    EXPECT_TRUE(store->Save());
    store.reset();
    auto reopened = SqliteKeyValueStore::Open(file).store;
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("coins"), 2);
    EXPECT_EQ(reopened->GetString("localInventory"), "{}");
}

TEST_F(SqliteKeyValueStoreTest, SomethingThatCannotBeOpenedIsNeverMovedAside) {
    // A folder at the store's path is not a damaged store: nothing may be moved or made.
    TempFolder::WriteFile(file / "inside.txt", "keep");
    LogCapture log;
    const auto result = SqliteKeyValueStore::Open(file);
    EXPECT_EQ(result.status, KeyValueStoreOpenStatus::Failed);
    EXPECT_NE(result.message.find(file.string()), std::string::npos) << result.message;
    EXPECT_EQ(TempFolder::Read(file / "inside.txt"), "keep");
    // One entry in the list means no moved-aside copy and no journal were made next to it.
    EXPECT_EQ(TempFolder::Entries(file.parent_path()), std::vector<std::string>{"prefs.sqlite"});
}

}  // namespace
