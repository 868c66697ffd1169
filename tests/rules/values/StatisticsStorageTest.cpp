/*
 * Checks the statistics storage against an in-memory key-value store that the fixture installs as
 * the shared one. Amounts enter through save calls or as JSON text put straight into the store,
 * and come back through a load or as the text under their key. Loads run on the frame loop until
 * their task completes, and stored text is read after a flush. Saves made ahead of the load stay
 * out of the store until it is done, so the tests depend on the order of the two.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "foundation/core/PrefsManager.h"
#include "foundation/core/ProcessState.h"
#include "foundation/support/ScopedServices.h"
#include "rules/values/StatisticsStorageDummy.h"
#include "rules/values/StatisticsStoragePrefs.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"

namespace StatisticsStorageTests {

using Tarnwick::Statistic;
using Statistics = std::vector<Statistic>;
constexpr std::string_view StatisticsKey = Tarnwick::StatisticsStoragePrefs::StatisticsKey;
constexpr std::string_view ProgressStartKey = Tarnwick::StatisticsStoragePrefs::ProgressStartKey;

class StatisticsStorageTest : public ::testing::Test {
protected:
    // Members initialise in declaration order, so store exists when it is handed over here, and
    // _previousStore must stay below it. storage is built before the swap, so the tests rely on it
    // reaching the shared store later than its constructor.
    StatisticsStorageTest() : _previousStore(Runtime::KeyValueStore::SetShared(store)) {
        Tarnwick::ProcessState::ResetForTests();
    }
    ~StatisticsStorageTest() override {
        Tarnwick::ProcessState::ResetForTests();
        Runtime::KeyValueStore::SetShared(_previousStore);
    }

    // Parsing runs on a worker: it gets real time between frames.
    template <class T>
    void RunUntilDone(const Runtime::Task<T>& task) {
        // The bound of 10000 makes a task that never completes fail the expectation instead of
        // hanging the run.
        EXPECT_TRUE(loop.RunUntil(
            [&] {
                if (!task.IsCompleted()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                return task.IsCompleted();
            },
            10000));
    }
    template <class T>
    T Finish(const Runtime::Task<T>& task) {
        RunUntilDone(task);
        return task.Result();
    }
    // Flushes first, so that pending saves count. The default tells a missing key from one that
    // holds an empty list.
    std::string Stored(std::string_view key) {
        Tarnwick::PrefsManager::InternalSave();
        return store->GetString(key, "<none>");
    }

    Runtime::FrameLoop loop;
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    Tarnwick::StatisticsStoragePrefs storage;

private:
    std::shared_ptr<Runtime::IKeyValueStore> _previousStore;
};

// A repeated name replaces its entry in place: lifetimeRoundCount goes from 11 to 12 and stays
// first, and zero goes from 5 to 0 within one batch. An amount of 0 is still written, so three
// names give three entries.
TEST_F(StatisticsStorageTest, WritesOneEntryPerNameWithBothMembersAlways) {
    EXPECT_TRUE(Finish(storage.Load()).empty());
    storage.Save(Statistic{"lifetimeRoundCount", 11});
    storage.Save(Statistic{"level", 3});
    storage.Save(Statistic{"lifetimeRoundCount", 12});
    storage.Save(Statistics{{"zero", 5}, {"zero", 0}});

    EXPECT_EQ(Stored("Statistics"),
              R"([{"name":"lifetimeRoundCount","amount":12},{"name":"level","amount":3},{"name":"zero","amount":0}])");
    EXPECT_EQ(storage.StoredStatistics().size(), 3u);
}

TEST_F(StatisticsStorageTest, ProgressStartsGoUnderTheirOwnKey) {
    EXPECT_TRUE(Finish(storage.LoadProgressStart()).empty());
    storage.SaveProgressStart(Statistic{"xp", 100});
    storage.SaveProgressStart(Statistic{"xp", 200});
    EXPECT_EQ(Stored("StatisticsProgressStart"), R"([{"name":"xp","amount":200}])");
    EXPECT_EQ(Stored("Statistics"), "<none>");
}

TEST_F(StatisticsStorageTest, LoadsWhatWasWritten) {
    store->SetString("Statistics", R"([{"name":"games","amount":40},{"name":"level","amount":0}])");
    store->SetString("StatisticsProgressStart", R"([{"name":"xp","amount":100}])");

    EXPECT_EQ(Finish(storage.Load()), (Statistics{{"games", 40}, {"level", 0}}));
    auto starts = storage.LoadProgressStart();
    ASSERT_TRUE(starts.IsCompleted());  // parsed at once
    EXPECT_EQ(starts.Result(), (Statistics{{"xp", 100}}));
}

// An unreadable list must not cost the player everything it held: the first save of a session writes
// the whole list, so the unreadable entry is kept aside before the game starts without it.
TEST_F(StatisticsStorageTest, AnUnreadableListIsKeptAsideAndTheGameGoesOnWithoutIt) {
    // The damage includes cut-off JSON, an object in place of the list, a text amount, a number
    // beyond the range of a double (about 1.8e308), text after the list, and an integer stored
    // where text belongs.
    const Runtime::KeyValue damages[] = {
        std::string("[{"),
        std::string(""),
        std::string("{\"name\":\"games\",\"amount\":4}"),
        std::string(R"([{"name":"games","amount":"many"}])"),
        std::string(R"([{"name":"games","amount":1e400}])"),
        std::string(R"([{"name":"games","amount":4}] trailing)"),
        std::int32_t{17},
    };
    for (const std::string_view key : {StatisticsKey, ProgressStartKey}) {
        const std::string backup = std::string(key) + ".unreadable";
        for (const Runtime::KeyValue& damage : damages) {
            SCOPED_TRACE(std::string(key) + ": " +
                         (std::holds_alternative<std::string>(damage) ? std::get<std::string>(damage) : "a number"));
            // Each round starts from an empty store, so a backup left by the round before cannot
            // pass for this one's.
            store->DeleteAll();
            store->Set(key, damage);
            TestSupport::CapturedPlatformLog log;
            // Taken before the first storage object is used and compared before Stored is called,
            // since Stored flushes by itself and would raise the count.
            const int savesBefore = store->SaveCount();

            // A save made before the load; then the load itself.
            Tarnwick::StatisticsStoragePrefs first;
            if (key == StatisticsKey) {
                first.Save(Statistic{"early", 1});
                EXPECT_TRUE(Finish(first.Load()).empty());
            } else {
                first.SaveProgressStart(Statistic{"early", 1});
                EXPECT_TRUE(Finish(first.LoadProgressStart()).empty());
            }
            // Compares the whole variant, so the integer 17 has to come back as an integer and not
            // as text.
            EXPECT_EQ(store->Find(backup), damage) << "kept as it was";
            EXPECT_GT(store->SaveCount(), savesBefore) << "and made durable at once";
            ASSERT_EQ(log.ErrorCount(), 1) << log.Dump();
            EXPECT_NE(log.Errors()[0].find("[" + backup + "]"), std::string::npos) << log.Errors()[0];

            // The session's saves now write, and the kept copy stays.
            EXPECT_EQ(Stored(key), R"([{"name":"early","amount":1}])");
            EXPECT_EQ(store->Find(backup), damage);

            // The next start reads what this one wrote.
            Tarnwick::StatisticsStoragePrefs restarted;
            const auto loaded =
                key == StatisticsKey ? Finish(restarted.Load()) : Finish(restarted.LoadProgressStart());
            EXPECT_EQ(loaded, (Statistics{{"early", 1}}));
            EXPECT_EQ(log.ErrorCount(), 1);
        }

        // A second unreadable entry goes beside the first one, never over it; the same one found
        // again reuses its key.
        store->DeleteAll();
        TestSupport::CapturedPlatformLog log;
        // The first text takes the plain backup key. The second differs from it and goes to ".2".
        // The third equals the copy at ".2", so no ".3" appears.
        for (const char* text : {"[{", "{not json", "{not json"}) {
            store->SetString(key, text);
            Tarnwick::StatisticsStoragePrefs reader;
            Finish(key == StatisticsKey ? reader.Load() : reader.LoadProgressStart());
        }
        EXPECT_EQ(store->GetString(backup), "[{");
        EXPECT_EQ(store->GetString(backup + ".2"), "{not json");
        EXPECT_FALSE(store->HasKey(backup + ".3"));
    }
}

// Early saves are held back and merged by name once the load is done: level changes from 3 to 4 in
// its old place, while coins and rank are appended. The load itself still returns the stored
// amounts without them.
TEST_F(StatisticsStorageTest, SavesBeforeTheLoadNeverReplaceWhatIsStored) {
    const std::string stored = R"([{"name":"games","amount":40},{"name":"level","amount":3}])";
    store->SetString("Statistics", stored);
    store->SetString("StatisticsProgressStart", R"([{"name":"xp","amount":100}])");
    storage.Save(Statistic{"coins", 5});
    storage.Save(Statistic{"level", 4});
    storage.SaveProgressStart(Statistic{"rank", 10});
    EXPECT_EQ(Stored("Statistics"), stored);

    EXPECT_EQ(Finish(storage.Load()), (Statistics{{"games", 40}, {"level", 3}}));  // what the store held
    EXPECT_EQ(Finish(storage.LoadProgressStart()), (Statistics{{"xp", 100}}));

    EXPECT_EQ(Stored("Statistics"),
              R"([{"name":"games","amount":40},{"name":"level","amount":4},{"name":"coins","amount":5}])");
    EXPECT_EQ(Stored("StatisticsProgressStart"), R"([{"name":"xp","amount":100},{"name":"rank","amount":10}])");
}

// Both loads stay pending until one frame has run, so a caller cannot count on an immediate result
// even here. The saved games entry does not come back.
TEST(StatisticsStorageDummyTest, LoadsNothingAFrameLaterAndKeepsNothing) {
    Runtime::FrameLoop loop;
    Tarnwick::StatisticsStorageDummy storage;
    storage.Save(Statistic{"games", 1});
    auto load = storage.Load();
    auto starts = storage.LoadProgressStart();
    EXPECT_FALSE(load.IsCompleted());
    loop.RunFrame();
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    ASSERT_TRUE(starts.IsCompletedSuccessfully());
    EXPECT_TRUE(load.Result().empty());
    EXPECT_TRUE(starts.Result().empty());
}

}  // namespace StatisticsStorageTests
