/*
 * Feeds damaged objective data to EngineObjectiveStorage through a shared in-memory key-value
 * store and checks how a load recovers: no objectives, the damaged entry under a backup key and
 * one error in the log. The fixture installs the store and the log, and a frame loop drives the
 * load task to its end. One test goes on to save new progress and load again.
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
#include "runtime/core/FrameLoop.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"
#include "tests/runtime/json/CorruptJsonTexts.h"

namespace {
using namespace ObjectiveTestSupport;
using Tarnwick::EngineObjectiveStorage;
using Tarnwick::PrefsManager;

class UnreadableObjectives : public ::testing::Test {
protected:
    UnreadableObjectives() {
        Tarnwick::ProcessState::ResetForTests();
        // Members are built before this body runs, so store already exists here; the store it
        // replaces is kept for the destructor to put back.
        previous = Runtime::KeyValueStore::SetShared(store);
        services.container->AddService<IDebug>(debug);
    }
    ~UnreadableObjectives() override {
        Tarnwick::ProcessState::ResetForTests();
        Runtime::KeyValueStore::SetShared(previous);
    }

    std::vector<std::shared_ptr<ObjectiveInstance>> Load() {
        auto task = storage.Load();
        // An unfinished task has no result to read, so running out of the 500 frames throws;
        // ASSERT macros can't be used in a function that returns a value.
        if (!loop.RunUntil([&] { return task.IsCompleted(); }, 500)) throw std::runtime_error("the load did not end");
        return task.Result();
    }

    Runtime::FrameLoop loop;
    TestSupport::ScopedServices services;
    std::shared_ptr<RecordingDebug> debug = std::make_shared<RecordingDebug>();
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<Runtime::IKeyValueStore> previous;
    EngineObjectiveStorage storage;
};

// Every fault of the stored text, whatever the JSON library makes of it, reads as no objectives with
// the text kept aside; the progress of the session is stored again and read back at the next start.
TEST_F(UnreadableObjectives, EveryFaultOfTheStoredTextIsKeptAsideAndProgressIsStoredAgain) {
    const std::string key(EngineObjectiveStorage::key);
    const std::string backup(EngineObjectiveStorage::backupKey);
    const auto cases = JsonTestTexts::CorruptVariantsOf(
        R"([{"providerId":"RewardedEvents","dataName":"coins","trigger":"t","value":$INT}])");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // One storage object serves all cases, so a backup or error left by the case before would
        // upset the exact checks below.
        store->DeleteAll();
        debug->lines.clear();
        store->SetString(key, c.text);

        EXPECT_TRUE(Load().empty());
        EXPECT_EQ(store->GetString(backup), c.text);
        const auto errors = debug->Texts("error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("[" + key + "] could not be read ("), std::string::npos) << errors[0];

        auto coins = std::make_shared<ObjectiveInstance>();
        coins->providerId = "RewardedEvents";
        coins->dataName = "coins";
        coins->trigger = "t";
        coins->value = 4;
        storage.Save({coins});
        loop.RunFrame();

        const auto restarted = Load();
        ASSERT_EQ(restarted.size(), 1u);
        EXPECT_EQ(restarted[0]->value, 4);
        EXPECT_EQ(store->GetString(backup), c.text);
        // A copy under this second name would mean that the reload had judged the newly saved text
        // unreadable too.
        EXPECT_FALSE(store->HasKey(backup + ".2"));
    }
}

TEST_F(UnreadableObjectives, AnEntryThatIsNotTextIsKeptAsideToo) {
    const std::string key(EngineObjectiveStorage::key);
    store->SetInt(key, 5);
    EXPECT_TRUE(Load().empty());
    // The copy keeps the entry's type: the number 5 reads back as a number.
    EXPECT_EQ(store->GetInt(std::string(EngineObjectiveStorage::backupKey)), 5);
    ASSERT_EQ(debug->Texts("error").size(), 1u);
}

}  // namespace
