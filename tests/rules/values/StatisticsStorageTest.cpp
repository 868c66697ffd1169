#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <string>
#include <vector>

#include "foundation/core/PrefsManager.h"
#include "rules/values/StatisticsStorageDummy.h"
#include "rules/values/StatisticsStoragePrefs.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"

namespace StatisticsStorageTests {

using Tarnwick::Statistic;
using Statistics = std::vector<Statistic>;

class StatisticsStorageTest : public ::testing::Test {
protected:
    StatisticsStorageTest() : _previousStore(Runtime::KeyValueStore::SetShared(store)) {
        Tarnwick::PrefsManager::ResetForTests();
    }
    ~StatisticsStorageTest() override {
        Tarnwick::PrefsManager::ResetForTests();
        Runtime::KeyValueStore::SetShared(_previousStore);
    }

    // Parsing runs on a worker: it gets real time between frames.
    template <class T>
    void RunUntilDone(const Runtime::Task<T>& task) {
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

TEST_F(StatisticsStorageTest, UnreadableTextFailsTheLoad) {
    store->SetString("Statistics", "[{");
    store->SetString("StatisticsProgressStart", "{not json");
    auto load = storage.Load();
    RunUntilDone(load);
    EXPECT_TRUE(load.IsFaulted());
    EXPECT_TRUE(load.Exception());
    auto starts = storage.LoadProgressStart();
    EXPECT_TRUE(starts.IsFaulted());
    EXPECT_TRUE(starts.Exception());
}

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
