/*
 * Checks that objective progress survives as text in a key-value store and comes back as new
 * objects. Some tests call the storage directly, others go through a whole ObjectiveSystem, where
 * an event queues a save, a frame writes the text and a second system loads it. The fixture puts
 * its in-memory store in place of the process-wide one, so the storage objects here all work on
 * the same text. A frame has to run between a save and a look at the store.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/core/PrefsManager.h"
#include "foundation/core/ProcessState.h"
#include "foundation/support/ScopedServices.h"
#include "objectives/ObjectiveTestSupport.h"
#include "rules/objectives/EngineObjectiveStorage.h"
#include "rules/objectives/ObjectiveSystem.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"

namespace {
using namespace ObjectiveTestSupport;
using Tarnwick::EngineObjectiveStorage;
using Tarnwick::ObjectiveSystem;
using Tarnwick::PrefsManager;
using Objectives = std::vector<std::shared_ptr<ObjectiveInstance>>;

class EngineObjectiveStorageTest : public ::testing::Test {
protected:
    // SetShared hands back the store it replaces; it is kept in previous so that the destructor
    // can restore it for later tests in the process.
    EngineObjectiveStorageTest() : store(std::make_shared<Runtime::MemoryKeyValueStore>()) {
        Tarnwick::ProcessState::ResetForTests();
        previous = Runtime::KeyValueStore::SetShared(store);
        services.container->AddService<IDebug>(debug);
    }
    ~EngineObjectiveStorageTest() override {
        Tarnwick::ProcessState::ResetForTests();
        Runtime::KeyValueStore::SetShared(previous);
    }

    template <class T>
    decltype(auto) RunToEnd(const Runtime::Task<T>& task) {
        // The bound of 500 turns a task that never ends into a failed test instead of a hang.
        if (!loop.RunUntil([&] { return task.IsCompleted(); }, 500)) throw std::runtime_error("the task did not end");
        return task.Result();
    }

    // A fresh objective system over the stored text, as after a restart.
    std::shared_ptr<ObjectiveSystem> Launch() {
        // Each launch shares the data, storage and providers but starts without objectives, so
        // restored progress can come only from the stored text. The providers' completion lists
        // run on across launches.
        auto system = std::make_shared<ObjectiveSystem>(data, conditions, debug, fetcher, storage);
        system->RegisterProvider(rewards, {});
        system->RegisterProvider(actions, {});
        return system;
    }

    Runtime::FrameLoop loop;
    TestSupport::ScopedServices services;
    std::shared_ptr<RecordingDebug> debug = std::make_shared<RecordingDebug>();
    std::shared_ptr<Runtime::MemoryKeyValueStore> store;
    std::shared_ptr<Runtime::IKeyValueStore> previous;
    EngineObjectiveStorage objectiveStorage;

    std::shared_ptr<FakeGameData> data = std::make_shared<FakeGameData>();
    std::shared_ptr<FakeConditions> conditions = std::make_shared<FakeConditions>();
    std::shared_ptr<FakeRemoteValueFetcher> fetcher = std::make_shared<FakeRemoteValueFetcher>();
    std::shared_ptr<EngineObjectiveStorage> storage = std::make_shared<EngineObjectiveStorage>();
    std::shared_ptr<RecordingProvider> rewards = std::make_shared<RecordingProvider>("RewardedEvents");
    std::shared_ptr<RecordingProvider> actions = std::make_shared<RecordingProvider>("EventActions");
};

TEST_F(EngineObjectiveStorageTest, SavesAtTheEndOfTheFrameAndReadsBack) {
    EXPECT_TRUE(RunToEnd(objectiveStorage.Load()).empty()) << "nothing stored yet";

    auto coins = std::make_shared<ObjectiveInstance>();
    coins->providerId = "RewardedEvents";
    coins->dataName = "coins";
    coins->trigger = "t";
    coins->timesTriggered = 1;
    auto later = std::make_shared<ObjectiveInstance>(*coins);
    later->dataName = "later";
    later->awaitable = true;
    // Two saves within one frame: the second list replaces the first, it is not appended to it.
    objectiveStorage.Save({later});
    objectiveStorage.Save({coins, later});
    coins->value = 3;  // shared: stored as it is when the queue is written
    EXPECT_FALSE(store->HasKey("ObjectiveStorage"));

    loop.RunFrame();
    // Fields at their default are left out: later has value 0 and coins is not awaitable. Load
    // fills the defaults in again.
    EXPECT_EQ(store->GetString("ObjectiveStorage"),
              R"([{"providerId":"RewardedEvents","value":3,"dataName":"coins","trigger":"t","timesTriggered":1},)"
              R"({"providerId":"RewardedEvents","dataName":"later","trigger":"t","timesTriggered":1,"awaitable":true}])");

    auto loaded = RunToEnd(objectiveStorage.Load());
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0]->value, 3);
    EXPECT_EQ(loaded[0]->dataName, "coins");
    EXPECT_EQ(loaded[1]->value, 0);
    EXPECT_TRUE(loaded[1]->awaitable);
    EXPECT_NE(loaded[0], coins) << "fresh objects";
}

TEST_F(EngineObjectiveStorageTest, UnreadableTextIsKeptAsideAndReadAsNothing) {
    // The texts fail in different ways: no JSON, empty, an object instead of an array, a word for
    // a number, a number above 2147483647, and extra text after a valid array. In the last case
    // even the readable row is dropped.
    for (const std::string text : {"not json", "", "{\"value\":1}", "[{\"value\":\"many\"}]", "[{\"value\":5000000000}]",
                                   "[{\"trigger\":\"t\"}] trailing"}) {
        SCOPED_TRACE(text);
        debug->lines.clear();
        store->SetString("ObjectiveStorage", text);
        // Frees the name for this round's copy; with the previous copy still there, the text would
        // go to a numbered name.
        store->DeleteKey("ObjectiveStorage.unreadable");

        EXPECT_TRUE(RunToEnd(objectiveStorage.Load()).empty());
        EXPECT_EQ(store->GetString("ObjectiveStorage.unreadable"), text);
        EXPECT_EQ(store->GetString("ObjectiveStorage"), text) << "nothing is lost before the next save";
        ASSERT_EQ(debug->Texts("error").size(), 1u);
        EXPECT_NE(debug->Texts("error")[0].find("Stored objectives under [ObjectiveStorage] could not be read"),
                  std::string::npos);
        EXPECT_EQ(debug->lines[0].category, "Objectives");
    }

    // A text kept at an earlier start stays: the next unreadable one goes beside it.
    const std::string earlier = store->GetString("ObjectiveStorage.unreadable");
    store->SetString("ObjectiveStorage", "again not json");
    EXPECT_TRUE(RunToEnd(objectiveStorage.Load()).empty());
    EXPECT_EQ(store->GetString("ObjectiveStorage.unreadable"), earlier);
    EXPECT_EQ(store->GetString("ObjectiveStorage.unreadable.2"), "again not json");
    EXPECT_NE(debug->Texts("error").back().find("[ObjectiveStorage.unreadable.2]"), std::string::npos);
}

TEST_F(EngineObjectiveStorageTest, RowsSharingATriggerKeepTheirProgressAcrossARestart) {
    data->Add(Trigger("roundWon", "RoundWon", 3, 2));
    auto first = Launch();
    RunToEnd(first->LoadFromStorage());
    first->RegisterObjective(*rewards, "roundWon", "coins");
    first->RegisterObjective(*rewards, "roundWon", "gems");
    first->RegisterObjective(*actions, "roundWon", "confetti");
    // With target 3, the third event completes each row and leaves value 0, and the fourth counts
    // to 1. Both numbers have to come back after the restart.
    for (int i = 0; i < 4; ++i) first->DataEvent("RoundWon", MakeContext());
    loop.RunFrame();

    auto second = Launch();
    RunToEnd(second->LoadFromStorage());
    auto restored = second->GetAllRegistered(nullptr);
    ASSERT_EQ(restored.size(), 3u);
    for (const auto& instance : restored) {
        SCOPED_TRACE(instance->dataName);
        EXPECT_EQ(instance->timesTriggered, 1);
        EXPECT_EQ(instance->value, 1);
    }
    EXPECT_EQ(second->GetAllRegistered(actions.get()).at(0)->dataName, "confetti");
    EXPECT_EQ(second->GetAllRegistered(rewards.get()).at(1)->dataName, "gems");

    // The limit holds across the restart for every row: one more completion each, then no more.
    for (int i = 0; i < 10; ++i) second->DataEvent("RoundWon", MakeContext());
    // Each row resumes at value 1 with one of its two completions used. Two more events reach the
    // target and the limit, and the other eight change nothing. The rewards provider has two rows,
    // hence 2 before and 2 after the restart.
    EXPECT_EQ(rewards->completions.size(), 2u + 2u);
    EXPECT_EQ(actions->completions.size(), 1u + 1u);
}

TEST_F(EngineObjectiveStorageTest, AfterUnreadableStorageTheGameRunsAndSavesAgain) {
    data->Add(Trigger("roundWon", "RoundWon", 1, 5));
    store->SetString("ObjectiveStorage", "[{\"providerId\":");
    auto system = Launch();
    bool providersCalled = false;
    // Takes the place of the entry Launch made for the same id with an empty callback, so the row
    // is registered from the callback once loading has ended.
    system->RegisterProvider(rewards, [&] {
        providersCalled = true;
        system->RegisterObjective(*rewards, "roundWon", "coins");
    });

    RunToEnd(system->LoadFromStorage());
    EXPECT_TRUE(system->HasLoaded());
    EXPECT_TRUE(providersCalled);

    system->DataEvent("RoundWon", MakeContext());
    loop.RunFrame();
    EXPECT_EQ(store->GetString("ObjectiveStorage"),
              R"([{"providerId":"RewardedEvents","dataName":"coins","trigger":"roundWon","timesTriggered":1}])");
    // The new save overwrites the main key only; the unreadable text stays under its own.
    EXPECT_EQ(store->GetString("ObjectiveStorage.unreadable"), "[{\"providerId\":");
}

}  // namespace
