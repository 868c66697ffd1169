/*
 * Checks how unreadable values are put aside in a key-value store under a backup key. Keep looks
 * for a place from the given key onwards, numbering further ones from .2, and reports the key it
 * used and whether the copy was saved. One test runs on a SQLite file and reopens it, the other on
 * a memory store whose saves fail.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/io/TempFolder.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/store/SqliteKeyValueStore.h"
#include "runtime/store/UnreadableEntry.h"

namespace {

using Runtime::KeyValue;
using Runtime::MemoryKeyValueStore;
using Runtime::SqliteKeyValueStore;
using Runtime::UnreadableEntry;
using RuntimeTests::TempFolder;

TEST(UnreadableEntryTest, EveryUnreadableEntryIsKeptBesideTheEarlierOnesAndSurvivesARestart) {
    EXPECT_EQ(UnreadableEntry::BackupKeyOf("localInventory"), "localInventory.unreadable");

    TempFolder folder;
    const auto file = folder / "prefs.sqlite";
    {
        auto store = SqliteKeyValueStore::Open(file).store;
        ASSERT_NE(store, nullptr);
        const auto first = UnreadableEntry::Keep(*store, "k.unreadable", KeyValue(std::string("{broken")));
        EXPECT_EQ(first.key, "k.unreadable");
        EXPECT_TRUE(first.durable);
        // The same entry found again (the game was restarted before anything replaced it) is not
        // kept twice; another one never goes over it.
        EXPECT_EQ(UnreadableEntry::Keep(*store, "k.unreadable", KeyValue(std::string("{broken"))).key, "k.unreadable");
        // 7 differs from the entry already kept, so it gets .2, and "[x" then gets .3. The second
        // 7 matches what is under .2 and comes back with that key, so the search compares values
        // past the first slot.
        EXPECT_EQ(UnreadableEntry::Keep(*store, "k.unreadable", KeyValue(std::int32_t{7})).key, "k.unreadable.2");
        EXPECT_EQ(UnreadableEntry::Keep(*store, "k.unreadable", KeyValue(std::string("[x"))).key, "k.unreadable.3");
        EXPECT_EQ(UnreadableEntry::Keep(*store, "k.unreadable", KeyValue(std::int32_t{7})).key, "k.unreadable.2");
        // Destroyed without another save, as a crash would end it.
    }
    auto reopened = SqliteKeyValueStore::Open(file).store;
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetString("k.unreadable"), "{broken");
    EXPECT_EQ(reopened->GetInt("k.unreadable.2"), 7);
    EXPECT_EQ(reopened->GetString("k.unreadable.3"), "[x");
}

TEST(UnreadableEntryTest, ACopyTheStoreCannotSaveYetStaysPendingAndSaysSo) {
    MemoryKeyValueStore store;
    store.FailSaves(true);
    const auto kept = UnreadableEntry::Keep(store, "k.unreadable", KeyValue(std::string("{broken")));
    EXPECT_EQ(kept.key, "k.unreadable");
    EXPECT_FALSE(kept.durable);
    EXPECT_EQ(store.GetString("k.unreadable"), "{broken");
    // The failed attempt is counted too: Keep asked for a save once and didn't repeat it.
    EXPECT_EQ(store.SaveCount(), 1);
}

}  // namespace
