/*
 * Checks the queue that collects preference writes and applies them to the shared key-value store
 * at the end of a frame, followed by one save. The fixture puts an in-memory store in the shared
 * slot and drives frames, pauses, quits and time by hand, so a test can look at the store before
 * and after each flush. Failed saves are exercised twice, with the memory store told to fail and
 * with a real SQLite file locked by a second connection. The final test reads the backend
 * environment, whose stored value travels through the same queue.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <sqlite3.h>
#include <string>
#include <vector>

#include "foundation/core/DebugEngine.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/core/ProcessState.h"
#include "rules/values/Statistic.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/ManualClock.h"
#include "runtime/io/TempFolder.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "runtime/store/SqliteKeyValueStore.h"
#include "support/ScopedServices.h"

namespace PrefsTestRecords {
struct Progress {
    int value = 0;
    std::string name;
};
RUNTIME_JSON_MEMBERS(Progress, (value, "value"), (name, "name"))

// Writing this record always fails, like an object the JSON layer cannot represent.
struct Unwritable {};
}  // namespace PrefsTestRecords

// This specialisation has to be visible before the first Save of an `Unwritable`, since that call
// instantiates the JSON code for the type.
template <>
struct Runtime::JsonAdapter<PrefsTestRecords::Unwritable> {
    static nlohmann::ordered_json Write(const PrefsTestRecords::Unwritable&, Runtime::JsonProfile) {
        throw std::runtime_error("cannot write this");
    }
    static void Read(const nlohmann::ordered_json&, PrefsTestRecords::Unwritable&, Runtime::JsonProfile) {}
};

namespace {
using PrefsTestRecords::Progress;
using Tarnwick::PrefsManager;

class PrefsManagerTest : public ::testing::Test {
protected:
    PrefsManagerTest() : store(std::make_shared<Runtime::MemoryKeyValueStore>()) {
        Tarnwick::ProcessState::ResetForTests();
        // The shared store is process-wide, so the one it replaces is kept here and put back by
        // the destructor; otherwise later tests would go on using this fixture's store.
        previous = Runtime::KeyValueStore::SetShared(store);
        services.container->AddService<IDebug>(debug);
    }
    ~PrefsManagerTest() override {
        Tarnwick::ProcessState::ResetForTests();
        Runtime::KeyValueStore::SetShared(previous);
    }

    // Stands in for the running application: queued writes land when a test runs a frame, or
    // requests a pause or quit, on this loop.
    Runtime::FrameLoop loop;
    TestSupport::ScopedServices services;
    std::shared_ptr<Tarnwick::DebugEngine> debug = std::make_shared<Tarnwick::DebugEngine>();
    std::shared_ptr<Runtime::MemoryKeyValueStore> store;
    std::shared_ptr<Runtime::IKeyValueStore> previous;
};

TEST_F(PrefsManagerTest, WritesBecomeVisibleAtTheEndOfTheFrameWithOneSave) {
    // Written straight to the store, bypassing the queue, so the check before the frame can tell
    // an unapplied write from a missing one.
    store->SetString("Statistics", "old");
    PrefsManager::Save("hasLaunched", 1);
    PrefsManager::Save("hasLaunched", 0);
    PrefsManager::Save("volume", 0.5f);
    PrefsManager::Save("name", "Ann");
    PrefsManager::Save("Statistics", std::make_shared<std::vector<Tarnwick::Statistic>>(
                                         std::vector<Tarnwick::Statistic>{{"games", 0}, {"wins", 3}}));
    EXPECT_EQ(store->GetString("Statistics"), "old") << "nothing is applied before the frame ends";
    EXPECT_FALSE(store->HasKey("hasLaunched"));

    loop.RunFrame();
    // The fallback of -1 separates a stored 0 from an absent key.
    EXPECT_EQ(store->GetInt("hasLaunched", -1), 0) << "the last write of a key wins";
    EXPECT_EQ(store->GetFloat("volume"), 0.5f);
    EXPECT_EQ(store->GetString("name"), "Ann");
    // The zero amount of "games" is written out here, while a plain record such as `Progress`
    // leaves zeros out. Statistics have their own format under this key.
    EXPECT_EQ(store->GetString("Statistics"), R"([{"name":"games","amount":0},{"name":"wins","amount":3}])");
    // Five Save calls on four keys end in a single save of the store.
    EXPECT_EQ(store->SaveCount(), 1);

    loop.RunFrames(3);
    EXPECT_EQ(store->SaveCount(), 1) << "a flush with nothing queued does not save";
}

// The queue outlives the scene it was filled in: a write queued just before a scene load still lands.
TEST_F(PrefsManagerTest, AWriteQueuedBeforeASceneLoadIsSavedAfterIt) {
    PrefsManager::Save("hasLaunched", 1);
    Tarnwick::ProcessState::ResetForScene();
    // The pending write must survive the scene reset, and this flag shows that it is still queued
    // before any frame has run.
    EXPECT_TRUE(PrefsManager::NeedSave());
    loop.RunFrame();
    EXPECT_EQ(store->GetInt("hasLaunched", -1), 1);
}

TEST_F(PrefsManagerTest, ObjectsAreMergedByKeyAndSerialisedAtTheFlush) {
    auto first = std::make_shared<Progress>(Progress{1, "a"});
    auto last = std::make_shared<Progress>(Progress{2, "b"});
    // The queue shares ownership of the object and does not take a snapshot, which is why the
    // change to `last` further down reaches the store.
    PrefsManager::Save("ObjectiveStorage", first);
    PrefsManager::Save("other", std::make_shared<Progress>());
    // Replaced by the next Save of the same key before the flush, so its empty content is not what
    // ends up stored.
    PrefsManager::Save("ObjectiveStorage", std::make_shared<Progress>());
    PrefsManager::Save("ObjectiveStorage", last);
    last->value = 7;  // changed after queueing: stored as it is at the flush
    loop.RunFrame();
    EXPECT_EQ(store->GetString("ObjectiveStorage"), R"({"value":7,"name":"b"})");
    EXPECT_EQ(store->GetString("other"), R"({"name":""})") << "zeros are left out, empty texts are not";
}

TEST_F(PrefsManagerTest, LaterKindsWinWithinOneFlush) {
    // The calls are made as float, string, object, integer, while the flush applies objects,
    // integers, strings, then floats. The float is queued first but written last, so 5.0 remains;
    // if call order decided, the result would be 3.
    PrefsManager::Save("k", 5.0f);
    PrefsManager::Save("k", "text");
    PrefsManager::Save("k", std::make_shared<Progress>());
    PrefsManager::Save("k", 3);
    loop.RunFrame();
    EXPECT_EQ(store->GetFloat("k"), 5.0f) << "objects, then integers, then strings, then floats";
}

TEST_F(PrefsManagerTest, PauseAndQuitFlushAtOnce) {
    PrefsManager::Save("a", 1);
    // No frame runs in this test, so each value can only have arrived through the pause, resume or
    // quit request before its check.
    loop.RequestApplicationPause(true);
    EXPECT_EQ(store->GetInt("a"), 1);
    PrefsManager::Save("b", 2);
    // Coming back from a pause flushes as well, not just going into one.
    loop.RequestApplicationPause(false);
    EXPECT_EQ(store->GetInt("b"), 2);
    PrefsManager::Save("c", 3);
    loop.RequestQuit();
    EXPECT_EQ(store->GetInt("c"), 3);
    // Each of the three requests had one new write queued and caused one save.
    EXPECT_EQ(store->SaveCount(), 3);
}

TEST_F(PrefsManagerTest, StatisticsOfTheWrongShapeAreLoggedAndWrittenAsJson) {
    // This key expects a list of statistics. Any other object is still stored, in its ordinary
    // JSON form, and one error is logged about it.
    PrefsManager::Save("Statistics", std::make_shared<Progress>(Progress{4, "x"}));
    loop.RunFrame();
    EXPECT_EQ(store->GetString("Statistics"), R"({"value":4,"name":"x"})");
    auto errors = debug->GetLastKnownLogs("All");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("Prefs key Statistics asked for custom serialization but something strange was "
                                     "passed in for content: "),
              std::string::npos);
}

TEST_F(PrefsManagerTest, AnObjectThatCannotBeWrittenDoesNotStopTheFlush) {
    store->SetString("broken", "kept");
    PrefsManager::Save("broken", std::make_shared<PrefsTestRecords::Unwritable>());
    PrefsManager::Save("fine", std::make_shared<Progress>(Progress{1, "f"}));
    PrefsManager::Save("n", 9);
    loop.RunFrame();
    // A failed serialisation leaves the earlier value untouched instead of blanking it.
    EXPECT_EQ(store->GetString("broken"), "kept");
    EXPECT_EQ(store->GetString("fine"), R"({"value":1,"name":"f"})");
    // Integers are applied after objects, so this shows that the exception did not end the flush
    // at the object stage.
    EXPECT_EQ(store->GetInt("n"), 9);
    auto errors = debug->GetLastKnownLogs("Save/Load");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].message.find("broken"), std::string::npos) << errors[0].message;
}

// A save the store cannot make (another process holding its file, a full disk) loses nothing: the
// writes stay in the store, every failure is logged, and the save is tried again, after a growing
// interval so that a store that keeps failing does not stall each frame, and at once on a pause or
// quit, after which the process may get no other chance.
TEST_F(PrefsManagerTest, AFailedSaveIsLoggedKeptAndTriedAgain) {
    using namespace std::chrono_literals;
    // Reads the log afresh on each call, so `messages().back()` is the newest entry at that point.
    auto messages = [&] {
        std::vector<std::string> texts;
        for (const auto& entry : debug->GetLastKnownLogs("Save/Load")) texts.push_back(entry.message);
        return texts;
    };
    store->FailSaves(true);
    PrefsManager::Save("coins", 5);
    loop.RunFrame();
    // The counter includes attempts that fail, which lets the rest of the test count retries with
    // it.
    EXPECT_EQ(store->SaveCount(), 1);
    EXPECT_EQ(store->GetInt("coins"), 5) << "the write is in the store, waiting for a save";
    EXPECT_EQ(PrefsManager::FailedSaves(), 1);
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_NE(messages()[0].find("attempt 1"), std::string::npos) << messages()[0];
    EXPECT_NE(messages()[0].find("in 1 s"), std::string::npos) << messages()[0];

    // Within the interval, frames apply new writes but do not save.
    PrefsManager::Save("gems", 1);
    loop.RunFrames(10);
    EXPECT_EQ(store->SaveCount(), 1);
    EXPECT_EQ(store->GetInt("gems"), 1);

    // Once it has passed, the next frame tries again, with nothing new queued; the intervals double.
    loop.GetManualClock().Advance(1s);
    loop.RunFrame();
    EXPECT_EQ(store->SaveCount(), 2);
    EXPECT_NE(messages().back().find("in 2 s"), std::string::npos) << messages().back();
    // The second failure set a 2 s wait. One second is not enough, so the count stays at 2; the
    // next second completes the wait and brings attempt 3.
    loop.GetManualClock().Advance(1s);
    loop.RunFrame();
    EXPECT_EQ(store->SaveCount(), 2);
    loop.GetManualClock().Advance(1s);
    loop.RunFrame();
    EXPECT_EQ(store->SaveCount(), 3);
    // Waits double from 1 s through 2, 4, 8 and 16; the next would be 32 and is held at 30.
    // Advancing by the cap covers whichever wait is current, so each of the five rounds makes
    // exactly one attempt, from 4 to 8.
    for (int attempt = 4; attempt <= 8; ++attempt) {
        loop.GetManualClock().Advance(PrefsManager::RetryIntervalCap);
        loop.RunFrame();
    }
    EXPECT_EQ(store->SaveCount(), 8);
    EXPECT_NE(messages().back().find("attempt 8"), std::string::npos) << messages().back();
    EXPECT_NE(messages().back().find("in 30 s"), std::string::npos) << "the interval has a cap";

    // A pause tries at once; once the store works again, everything goes and the retries stop.
    loop.RequestApplicationPause(true);
    EXPECT_EQ(store->SaveCount(), 9);
    store->FailSaves(false);
    loop.RequestApplicationPause(false);
    EXPECT_EQ(store->SaveCount(), 10);
    EXPECT_EQ(PrefsManager::FailedSaves(), 0);
    // Attempts 1 to 9 failed and the tenth succeeded. The message gives the number of failures,
    // and the counter is back at zero.
    EXPECT_NE(messages().back().find("saved after 9 failed"), std::string::npos) << messages().back();
    // Goes past the longest possible wait, so a retry still scheduled would show up as an eleventh
    // save.
    loop.GetManualClock().Advance(PrefsManager::RetryIntervalCap);
    loop.RunFrames(3);
    EXPECT_EQ(store->SaveCount(), 10);
}

// The same through the real store, whose file another process holds past its busy time-out.
TEST_F(PrefsManagerTest, WritesOfASaveThatFoundTheStoreLockedReachTheFileLater) {
    using namespace std::chrono_literals;
    RuntimeTests::TempFolder folder;
    const auto file = folder / "prefs.sqlite";
    std::shared_ptr<Runtime::IKeyValueStore> sqlite = Runtime::SqliteKeyValueStore::Open(file).store;
    ASSERT_NE(sqlite, nullptr);
    // Replaces the fixture's memory store for this test, so the queue now writes to the real file.
    Runtime::KeyValueStore::SetShared(sqlite);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without waiting for a first write, so the
    // store's own save finds the database busy.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    TestSupport::CapturedPlatformLog console;
    PrefsManager::Save("localInventory", "{\"coins\":[{\"type\":\"coins\",\"amount\":5}]}");
    loop.RunFrame();
    EXPECT_EQ(PrefsManager::FailedSaves(), 1);
    EXPECT_TRUE(console.AnyErrorContains(file.string()));

    // Ending the transaction releases the write lock; without this the retry below would fail like
    // the first attempt.
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // The first failure sets a wait of 1 s. Nothing new is queued, so the save in the next frame
    // is the retry.
    loop.GetManualClock().Advance(1s);
    loop.RunFrame();
    EXPECT_EQ(PrefsManager::FailedSaves(), 0);

    // The shared slot and the local pointer each hold the store, so both are released before
    // reopening. The value read afterwards then has to come from the file and not from the old
    // store's memory.
    Runtime::KeyValueStore::SetShared(store);
    sqlite.reset();
    const auto reopened = Runtime::SqliteKeyValueStore::Open(file).store;
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->GetString("localInventory"), "{\"coins\":[{\"type\":\"coins\",\"amount\":5}]}");
}

TEST_F(PrefsManagerTest, TheQueueOwnsOneSurvivingObject) {
    // Two writes in one frame would expose a queue that creates a fresh scene object for each
    // Save.
    PrefsManager::Save("a", 1);
    PrefsManager::Save("b", 1);
    loop.RunFrame();
    // The component lives on one scene object that survives scene changes.
    auto& persistent = loop.Scenes().DontDestroyOnLoadScene();
    int found = 0;
    for (auto* root : persistent.RootGameObjects()) found += root->Name() == "PrefsManager" ? 1 : 0;
    EXPECT_EQ(found, 1);
}
}  // namespace

#include "foundation/core/DebugManager.h"
#include "foundation/core/EnvironmentManager.h"

namespace {
TEST_F(PrefsManagerTest, BackendEnvironmentFollowsDebugModeUnlessStored) {
    using Tarnwick::BackendEnvironment;
    using Tarnwick::EnvironmentManager;
    Tarnwick::ProcessState::ResetForTests();
    EXPECT_EQ(EnvironmentManager::GetBackendEnvironment(), BackendEnvironment::Live);
    Tarnwick::DebugManager::SetForceDebug(true);
    // With nothing stored, the answer is worked out on each call, so turning debug mode on
    // switches it from Live to Dev at once.
    EXPECT_EQ(EnvironmentManager::GetBackendEnvironment(), BackendEnvironment::Dev);
    EXPECT_FALSE(store->HasKey("BackendEnvironment")) << "the default is not stored";

    // Live is the opposite of what forced debug mode yields, so reading it back can only mean that
    // the stored value took precedence.
    EnvironmentManager::SetBackendEnvironment(BackendEnvironment::Live);
    loop.RunFrame();
    EXPECT_EQ(EnvironmentManager::GetBackendEnvironment(), BackendEnvironment::Live) << "a stored value wins";
    Tarnwick::ProcessState::ResetForTests();
}
}  // namespace
