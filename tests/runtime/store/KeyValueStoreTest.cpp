/*
 * Checks one set of key-value rules on both the memory store and the SQLite store, then the
 * shared-store slot and save holds. The parameterised fixture builds the store for its StoreKind,
 * and NowAndAfterReopen repeats a set of checks on the saved file when there is one. Tests that
 * replace the process-wide shared store put the earlier one back when they end. The crash test
 * writes through a forked child that exits abruptly, and the parent then reads what reached the
 * file.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <limits>
#include <memory>
#include <stdexcept>

#include "runtime/io/TempFolder.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/store/SqliteKeyValueStore.h"

namespace {

using Runtime::IKeyValueStore;
using Runtime::MemoryKeyValueStore;
using Runtime::SqliteKeyValueStore;
using RuntimeTests::TempFolder;
namespace fs = std::filesystem;

// A failed open is recorded as a test failure but doesn't stop the caller, which gets a null
// pointer and has to check it before use. The store is moved out because the result owns it.
std::unique_ptr<SqliteKeyValueStore> OpenOrFail(const fs::path& file) {
    auto result = Runtime::SqliteKeyValueStore::Open(file);
    if (!result.store) ADD_FAILURE() << "cannot open " << file << ": " << result.message;
    return std::move(result.store);
}

// ---------------------------------------------------------------------------------------------
// The rules every store follows, checked on both stores. For the file store each check is made
// twice: on the live store and again after saving and reopening it.

enum class StoreKind { Memory, Sqlite };

// _folder is declared before _store, so the store is destroyed first and has let go of its file by
// the time the folder object goes.
class KeyValueSemanticsTest : public testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override { Reopen(); }

    IKeyValueStore& Store() { return *_store; }

    // Does two jobs: the first call, from SetUp, creates the store, and later calls replace a
    // SQLite store with a new one read from the same file. The memory store has no file to come
    // back from, so it is kept as it is.
    void Reopen() {
        if (GetParam() == StoreKind::Memory) {
            if (!_store) _store = std::make_unique<MemoryKeyValueStore>();
            return;
        }
        if (_store) {
            // Without this save the pending writes would be lost with the old object, and the
            // checks after reopening would fail.
            ASSERT_TRUE(_store->Save());
        }
        // The old store is closed before the file is opened again, so the new one can't lean on
        // anything the old one still held.
        _store.reset();
        _store = OpenOrFail(_folder / "prefs.sqlite");
        ASSERT_NE(_store, nullptr);
    }

    // Runs the checks now and, for the file store, again after a save and reopen.
    template <class Check>
    void NowAndAfterReopen(Check check) {
        {
            SCOPED_TRACE("live");
            check(Store());
        }
        if (GetParam() == StoreKind::Sqlite) {
            Reopen();
            SCOPED_TRACE("after reopening");
            check(Store());
        }
    }

private:
    TempFolder _folder;
    std::unique_ptr<IKeyValueStore> _store;
};

TEST_P(KeyValueSemanticsTest, MissingKeysReadAsTheDefaults) {
    EXPECT_FALSE(Store().HasKey("nothing"));
    EXPECT_EQ(Store().GetInt("nothing"), 0);
    EXPECT_EQ(Store().GetInt("nothing", 7), 7);
    EXPECT_EQ(Store().GetFloat("nothing"), 0.0f);
    EXPECT_EQ(Store().GetFloat("nothing", 1.5f), 1.5f);
    EXPECT_EQ(Store().GetString("nothing"), "");
    EXPECT_EQ(Store().GetString("nothing", "fallback"), "fallback");
    // Find tells a missing key apart from a stored value equal to the default, which the getters
    // can't.
    EXPECT_EQ(Store().Find("nothing"), std::nullopt);
}

TEST_P(KeyValueSemanticsTest, ValuesReadBackExactly) {
    // Both ends of the 32-bit range are in; the default of 5 used when reading is not, so a lost
    // key can't pass for a stored one.
    const std::int32_t ints[] = {0, -1, 42, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()};
    const float floats[] = {0.1f,
                            -0.0f,
                            std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::max(),
                            -std::numeric_limits<float>::infinity(),
                            std::bit_cast<float>(0x7FC0'1234u)};  // a NaN with a payload
    // The explicit length of 10 keeps the text after the embedded nul (3 + 1 + 6 characters);
    // without it the string would end at "nul". The long one has 1,048,576 characters, and the
    // last has a quote and a semicolon that would upset SQL built by pasting values in.
    const std::string strings[] = {"", "plain", std::string("nul\0inside", 10), "caf\xC3\xA9 \xE2\x99\xA0",
                                   std::string(1 << 20, 'x'), "{\"json\":[1,2,3]}", "'); DROP TABLE entries; --"};
    for (std::size_t i = 0; i < std::size(ints); ++i) Store().SetInt("int" + std::to_string(i), ints[i]);
    for (std::size_t i = 0; i < std::size(floats); ++i) Store().SetFloat("float" + std::to_string(i), floats[i]);
    for (std::size_t i = 0; i < std::size(strings); ++i) Store().SetString("string" + std::to_string(i), strings[i]);

    NowAndAfterReopen([&](IKeyValueStore& store) {
        for (std::size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(store.GetInt("int" + std::to_string(i), 5), ints[i]);
        for (std::size_t i = 0; i < std::size(floats); ++i) {
            // Compared as bits because == would fail for a NaN that came back intact and would
            // pass if -0.0f came back as 0.0f.
            EXPECT_EQ(std::bit_cast<std::uint32_t>(store.GetFloat("float" + std::to_string(i), 5.0f)),
                      std::bit_cast<std::uint32_t>(floats[i]));
        }
        for (std::size_t i = 0; i < std::size(strings); ++i) {
            EXPECT_EQ(store.GetString("string" + std::to_string(i), "?"), strings[i]);
        }
    });
}

TEST_P(KeyValueSemanticsTest, OneValuePerKeyOfWhicheverKindWasSetLast) {
    Store().SetInt("hasLaunched", 1);
    Store().SetInt("hasLaunched", 0);
    Store().SetInt("switched", 3);
    Store().SetString("switched", "three");
    // Goes through three kinds, ending as an int: a value left behind under an earlier kind would
    // show when "again" is read as a string below.
    Store().SetFloat("again", 1.0f);
    Store().SetString("again", "x");
    Store().SetInt("again", 9);
    Store().SetInt("Case", 1);
    Store().SetInt("case", 2);
    Store().SetString("", "empty key");

    NowAndAfterReopen([](IKeyValueStore& store) {
        EXPECT_EQ(store.GetInt("hasLaunched", 5), 0);
        EXPECT_TRUE(store.HasKey("switched"));
        EXPECT_EQ(store.GetString("switched"), "three");
        EXPECT_EQ(store.GetInt("switched", -1), -1);  // the wrong kind reads as the default
        EXPECT_EQ(store.GetFloat("switched", -1.0f), -1.0f);
        EXPECT_EQ(store.GetInt("again"), 9);
        EXPECT_EQ(store.GetString("again", "none"), "none");
        EXPECT_EQ(store.GetInt("Case"), 1);
        EXPECT_EQ(store.GetInt("case"), 2);
        // Keys are case-sensitive: "Case" and "case" are two entries and "CASE" is a third, unset
        // one.
        EXPECT_FALSE(store.HasKey("CASE"));
        EXPECT_EQ(store.GetString(""), "empty key");
    });
}

TEST_P(KeyValueSemanticsTest, DeleteKeyAndDeleteAll) {
    Store().SetInt("a", 1);
    Store().SetString("b", "two");
    Store().SetFloat("c", 3.0f);
    Reopen();  // so the deletes below remove saved rows, not just pending ones

    Store().DeleteKey("a");
    Store().DeleteKey("never there");
    NowAndAfterReopen([](IKeyValueStore& store) {
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("a", 5), 5);
        EXPECT_EQ(store.GetString("b"), "two");
    });

    Store().SetInt("a", 10);  // back after a delete
    // At this point b and c are saved rows in the SQLite store, while the new a is a write not yet
    // saved; the wipe has to clear both sorts.
    Store().DeleteAll();
    Store().SetInt("after", 4);  // written after the wipe: kept
    NowAndAfterReopen([](IKeyValueStore& store) {
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("b"));
        EXPECT_FALSE(store.HasKey("c"));
        EXPECT_EQ(store.GetInt("after"), 4);
    });
}

INSTANTIATE_TEST_SUITE_P(BothStores, KeyValueSemanticsTest, testing::Values(StoreKind::Memory, StoreKind::Sqlite),
                         [](const testing::TestParamInfo<StoreKind>& testInfo) {
                             return testInfo.param == StoreKind::Memory ? "Memory" : "Sqlite";
                         });

// ---------------------------------------------------------------------------------------------

TEST(MemoryKeyValueStoreTest, CountsSaves) {
    MemoryKeyValueStore store;
    EXPECT_EQ(store.SaveCount(), 0);
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Save());
    EXPECT_TRUE(store.Save());
    EXPECT_EQ(store.SaveCount(), 2);
    EXPECT_EQ(store.KeyCount(), 1u);
}

TEST(KeyValueStoreTest, SharedStoreMustBeInstalledFirst) {
    // Empties the slot and remembers what was in it, for the last line to put back.
    const auto previous = Runtime::KeyValueStore::SetShared(nullptr);
    EXPECT_FALSE(Runtime::KeyValueStore::HasShared());
    try {
        Runtime::KeyValueStore::Shared();
        ADD_FAILURE() << "no exception";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("SetShared"), std::string::npos);
    }
    auto store = std::make_shared<MemoryKeyValueStore>();
    EXPECT_EQ(Runtime::KeyValueStore::SetShared(store), nullptr);
    Runtime::KeyValueStore::Shared().SetInt("x", 3);
    EXPECT_EQ(store->GetInt("x"), 3);
    EXPECT_EQ(Runtime::KeyValueStore::SetShared(previous), store);
}



// ---------------------------------------------------------------------------------------------
// Save holds: the writes between two commits survive a crash together or not at all.

class SaveHoldTest : public testing::Test {
protected:
    void SetUp() override { _previous = Runtime::KeyValueStore::SetShared(store); }
    void TearDown() override { Runtime::KeyValueStore::SetShared(_previous); }

    std::shared_ptr<MemoryKeyValueStore> store = std::make_shared<MemoryKeyValueStore>();

private:
    std::shared_ptr<IKeyValueStore> _previous;
};

TEST_F(SaveHoldTest, SavesWaitForTheCommitAndTheLastReleaseMakesADueOne) {
    using Runtime::KeyValueStore;
    {
        // Saves counted through this test: 0 while held, 1 after Commit, still 1 after the inner
        // release, 2 after the outer one, and 2 again after a hold without a Save.
        KeyValueStore::SaveHold outer;
        store->SetInt("coins", 5);
        EXPECT_TRUE(store->Save());  // kept for the commit, not lost
        EXPECT_EQ(store->SaveCount(), 0);
        EXPECT_EQ(store->GetInt("coins"), 5);  // reads see the held writes
        EXPECT_TRUE(KeyValueStore::Commit());
        EXPECT_EQ(store->SaveCount(), 1);
        {
            KeyValueStore::SaveHold inner;
            store->Save();
        }
        EXPECT_EQ(store->SaveCount(), 1) << "an inner release leaves the save to the outer hold";
        EXPECT_TRUE(KeyValueStore::SavesHeld());
    }
    EXPECT_EQ(store->SaveCount(), 2) << "the last release makes the save asked for meanwhile";
    EXPECT_FALSE(KeyValueStore::SavesHeld());
    {
        KeyValueStore::SaveHold quiet;
    }
    EXPECT_EQ(store->SaveCount(), 2) << "nothing asked for, nothing saved";

    // Only the shared store is held: another store saves as it always does.
    MemoryKeyValueStore other;
    KeyValueStore::SaveHold hold;
    EXPECT_TRUE(other.Save());
    EXPECT_EQ(other.SaveCount(), 1);
}

TEST_F(SaveHoldTest, ACrashUnderAHoldKeepsTheLastCommitAndNothingAfterIt) {
    TempFolder folder;
    const fs::path file = folder / "prefs.sqlite";
    const std::string previousStyle = GTEST_FLAG_GET(death_test_style);
    // The fast style forks without running the test program again, so the child writes to the very
    // path the parent reads afterwards.
    GTEST_FLAG_SET(death_test_style, "fast");
    // _Exit skips the destructors, so the hold is never released and the second Save stays held.
    // The file must give 1 and "after round 1", the pair from the commit; a count of 2 beside that
    // text would be a half-written round.
    EXPECT_EXIT(
        {
            std::shared_ptr<IKeyValueStore> sqlite = OpenOrFail(file);
            Runtime::KeyValueStore::SetShared(sqlite);
            Runtime::KeyValueStore::SaveHold hold;
            sqlite->SetInt("lifetimeRoundCount", 1);
            sqlite->SetString("recoverySlot", "after round 1");
            sqlite->Save();
            Runtime::KeyValueStore::Commit();
            sqlite->SetInt("lifetimeRoundCount", 2);  // round 2 paid, its save not yet made
            sqlite->Save();
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, previousStyle);
    auto reopened = OpenOrFail(file);
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetInt("lifetimeRoundCount"), 1);
    EXPECT_EQ(reopened->GetString("recoverySlot"), "after round 1");
}

}  // namespace
