/*
 * Runs a RewardedEventsManager against an ObjectiveSystem, with fakes for the remaining services.
 * A test files reward rows, calls Start to register them as objectives and load stored progress,
 * then raises events by name. A completed objective leads back to the manager, which adds the
 * rewards to the inventory and tells its subscribers. Rows are filed before Start so that they get
 * an objective, but their content is looked up again at completion, so replacing or removing a row
 * later still has an effect.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "objectives/ObjectiveTestSupport.h"
#include "rules/objectives/ObjectiveSystem.h"
#include "rules/objectives/RewardedEventsManager.h"

namespace {
using namespace ObjectiveTestSupport;
using Tarnwick::ObjectiveSystem;
using Tarnwick::RewardedEventData;
using Tarnwick::RewardedEventsManager;

InventoryItemData Reward(std::string type, float value, std::string contextKey = {}) {
    InventoryItemData item;
    item.type = std::move(type);
    item.value = value;
    item.valueContextKey = std::move(contextKey);
    return item;
}

// `rewards` may be std::nullopt, a row without a list, which differs from an empty list.
RewardedEventData Row(std::string name, std::string trigger, std::optional<std::vector<InventoryItemData>> rewards,
                      std::string sessionCondition = {}) {
    RewardedEventData row;
    row.name = std::move(name);
    row.trigger = std::move(trigger);
    row.rewards = std::move(rewards);
    row.sessionCondition = std::move(sessionCondition);
    return row;
}

// Each test gets a new fixture, so no totals, rows or progress pass from one test to another.
class RewardedEventsManagerTest : public ::testing::Test {
protected:
    RewardedEventsManagerTest() {
        // Reward rows refer to the trigger's row name, "roundWon", while DataEvent takes its event
        // name, "RoundWon". With a target of 1, a single event completes the objective.
        data->Add(Trigger("roundWon", "RoundWon", 1));
        // Needs 5, counted from the "score" value in the event's context.
        data->Add(Trigger("scored", "Scored", 5, 3, "score"));
    }

    // Start-up order: the provider registers, then stored progress is loaded.
    void Start() {
        manager->Initialize();
        auto load = system->LoadFromStorage();
        // A failed ASSERT leaves only this function, which must return void for that; the calling
        // test goes on.
        ASSERT_TRUE(load.IsCompletedSuccessfully());
    }
    // Keeps the order the system returns, which the tests compare exactly.
    std::vector<std::string> Registered() {
        std::vector<std::string> names;
        for (const auto& instance : system->GetAllRegistered(manager.get())) names.push_back(instance->dataName);
        return names;
    }

    std::shared_ptr<FakeGameData> data = std::make_shared<FakeGameData>();
    std::shared_ptr<FakeConditions> conditions = std::make_shared<FakeConditions>();
    std::shared_ptr<FakeRemoteValueFetcher> fetcher = std::make_shared<FakeRemoteValueFetcher>();
    std::shared_ptr<RecordingDebug> debug = std::make_shared<RecordingDebug>();
    std::shared_ptr<MemoryObjectiveStorage> storage = std::make_shared<MemoryObjectiveStorage>();
    std::shared_ptr<FakeInventory> inventory = std::make_shared<FakeInventory>();
    // Members are built in declaration order, so the fakes must stay above the system, and the
    // system above the manager that receives it.
    std::shared_ptr<ObjectiveSystem> system =
        std::make_shared<ObjectiveSystem>(data, conditions, debug, fetcher, storage);
    std::shared_ptr<RewardedEventsManager> manager =
        std::make_shared<RewardedEventsManager>(data, system, conditions, inventory, fetcher, debug);
};

TEST_F(RewardedEventsManagerTest, GrantsEveryRewardAndReportsTheTotalsHeld) {
    data->Add(Row("double", "roundWon", std::vector{Reward("coins", 2), Reward("coins", 3)}));
    inventory->amounts["coins"] = 1;
    // The name and items are copied, as the callback gets only references.
    std::vector<std::pair<std::string, std::vector<InventoryItem>>> received;
    auto subscription = manager->SubscribeRewardsReceived(
        [&](const RewardedEventData& row, const std::vector<InventoryItem>& items) { received.emplace_back(row.name, items); });
    Start();

    system->DataEvent("RoundWon", MakeContext());
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].first, "double");
    // Totals after each grant, not the amounts granted: 1 + 2 = 3, then 3 + 3 = 6.
    EXPECT_EQ(received[0].second, (std::vector<InventoryItem>{{"coins", 3}, {"coins", 6}}));

    // Unsubscribing stops the report but not the grant: the second event adds another 5 to the 6
    // held, which makes 11.
    manager->UnsubscribeRewardsReceived(subscription);
    system->DataEvent("RoundWon", MakeContext());
    EXPECT_EQ(received.size(), 1u);
    EXPECT_EQ(inventory->amounts["coins"], 11);
}

TEST_F(RewardedEventsManagerTest, AmountsComeFromTheRowOrTheEventContext) {
    struct Case {
        const char* name;
        InventoryItemData reward;
        ContextPtr context;
        std::int64_t expected;
    };
    const std::vector<Case> cases = {
        {"base amount truncated", Reward("coins", 2.9f), MakeContext(), 2},
        {"context value replaces the base", Reward("coins", 7, "bid"), MakeContext({{"bid", 4}}), 4},
        {"a context value of 0 leaves the base", Reward("coins", 5, "bid"), MakeContext({{"bid", 0}}), 5},
    };
    // An empty row gives the manager something to register at Start; each case then swaps its
    // content under the same name.
    data->Add(Row("grant", "roundWon", std::vector<InventoryItemData>{}));
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Replaces the row while its objective stays registered, so the case passes only if the
        // completion reads the current row.
        data->Add(Row("grant", "roundWon", std::vector{c.reward}));
        system->DataEvent("RoundWon", c.context);
        // back() on an empty vector is undefined, so a missing grant has to end the test here.
        ASSERT_FALSE(inventory->added.empty());
        EXPECT_EQ(inventory->added.back().amount, c.expected);
        // Without this, a case that granted nothing could pass the emptiness check on the previous
        // case's entry.
        inventory->added.clear();
    }
}

TEST_F(RewardedEventsManagerTest, EveryGrantNeedsTheFullTargetAgain) {
    data->Add(Row("scorer", "scored", std::vector{Reward("gems", 1)}));
    Start();
    auto objective = system->GetAllRegistered(manager.get()).at(0);

    system->DataEvent("Scored", MakeContext({{"score", 7}}));
    EXPECT_EQ(objective->timesTriggered, 1);
    // 7 meets the target of 5 and the surplus is discarded. If 2 were carried over, the next score
    // of 4 would reach 6 and complete the objective again.
    EXPECT_EQ(objective->value, 0) << "no carry-over of 2";
    system->DataEvent("Scored", MakeContext({{"score", 4}}));
    EXPECT_EQ(objective->timesTriggered, 1);
}

TEST_F(RewardedEventsManagerTest, RegistersTheRowsOfTheSessionAndTakesBackItsStoredProgress) {
    // "holiday" is not listed and so fails, while the rows without a condition pass.
    conditions->results["weekend"] = true;
    data->Add(Row("coins", "roundWon", std::nullopt));
    data->Add(Row("gems", "scored", std::nullopt));
    data->Add(Row("weekendOnly", "roundWon", std::nullopt, "weekend"));
    data->Add(Row("holidayOnly", "roundWon", std::nullopt, "holiday"));
    auto stored = [](std::string provider, std::string name, std::string trigger) {
        ObjectiveInstance instance;
        instance.providerId = std::move(provider);
        instance.dataName = std::move(name);
        instance.trigger = std::move(trigger);
        // Values a fresh objective would not show, so the checks below can tell restored progress
        // from a new start.
        instance.value = 2;
        instance.timesTriggered = 1;
        return instance;
    };
    // Four cases: a match to restore, a changed trigger, a row whose condition fails, and an
    // objective of another provider.
    storage->stored = {stored("RewardedEvents", "coins", "roundWon"),
                       stored("RewardedEvents", "gems", "roundWon"),  // the row has moved to another trigger since
                       stored("RewardedEvents", "holidayOnly", "roundWon"),
                       stored("EventActions", "coins", "roundWon")};
    Start();

    // This is not the filing order, in which "gems" came second. The indexes below rely on it: 0
    // is "coins" and 2 is "gems".
    EXPECT_EQ(Registered(), (std::vector<std::string>{"coins", "weekendOnly", "gems"}))
        << "the session condition is asked once, at loading";
    auto mine = system->GetAllRegistered(manager.get());
    EXPECT_EQ(mine[0]->value, 2) << "restored progress is kept";
    EXPECT_EQ(mine[0]->timesTriggered, 1);
    EXPECT_EQ(mine[2]->trigger, "scored");
    EXPECT_EQ(mine[2]->timesTriggered, 0) << "progress on the old trigger does not count toward the new one";
    // Passing null lists the objectives of all providers: the three above plus the one stored for
    // "EventActions".
    EXPECT_EQ(system->GetAllRegistered(nullptr).size(), 4u) << "another provider's objective is left alone";

    // Initialised after loading: registers at once, taking over the objectives filed under its id.
    auto late = std::make_shared<RewardedEventsManager>(data, system, conditions, inventory, fetcher, debug);
    late->Initialize();
    EXPECT_EQ(system->GetAllRegistered(late.get()).size(), 3u);

    // Lives on the stack with no shared_ptr owning it, and Initialize must refuse such a manager.
    RewardedEventsManager unshared(data, system, conditions, inventory, fetcher, debug);
    EXPECT_THROW(unshared.Initialize(), std::logic_error);

    // The system keeps the manager, so the manager must not keep the system.
    std::weak_ptr<Tarnwick::ObjectiveSystem> watchedSystem;
    std::weak_ptr<RewardedEventsManager> watchedManager;
    {
        // A separate pair is needed because the fixture holds its own system and manager until the
        // test ends.
        auto ownSystem = std::make_shared<Tarnwick::ObjectiveSystem>(data, conditions, debug, fetcher, storage);
        auto own = std::make_shared<RewardedEventsManager>(data, ownSystem, conditions, inventory, fetcher, debug);
        own->Initialize();
        watchedSystem = ownSystem;
        watchedManager = own;
    }
    // Both local owners are gone by now, so an object still alive would mean the two hold each
    // other.
    EXPECT_TRUE(watchedSystem.expired());
    EXPECT_TRUE(watchedManager.expired());
}

TEST_F(RewardedEventsManagerTest, ACompletedObjectiveWithoutItsRowIsDropped) {
    data->Add(Row("gone", "roundWon", std::vector{Reward("coins", 1)}));
    data->Add(Row("empty", "roundWon", std::nullopt));
    std::vector<std::size_t> received;
    auto subscription = manager->SubscribeRewardsReceived(
        [&](const RewardedEventData&, const std::vector<InventoryItem>& items) { received.push_back(items.size()); });
    Start();
    // Removed after Start, so the objective is already registered and completes without a row to
    // read.
    data->Remove<RewardedEventData>("gone");

    system->DataEvent("RoundWon", MakeContext());
    EXPECT_EQ(debug->Texts("error"),
              (std::vector<std::string>{"Rewarded Event objective completed but no data? Removing [gone] from objective "
                                        "tracking"}));
    EXPECT_EQ(debug->lines.back().category, "RewardedEvents");
    EXPECT_EQ(Registered(), (std::vector<std::string>{"empty"}));
    EXPECT_TRUE(inventory->added.empty());
    // A single entry: "empty" reports zero items and "gone" does not report at all.
    EXPECT_EQ(received, (std::vector<std::size_t>{0})) << "a row without rewards still reports, with nothing";
}

// Rewards are granted in row order, so "coins" goes through, "broken" throws and "gems" is not
// tried. What was already granted stays in the inventory, and subscribers hear nothing.
TEST_F(RewardedEventsManagerTest, AFailingRewardEndsTheCompletionAndReachesTheCaller) {
    data->Add(Row("mixed", "roundWon", std::vector{Reward("coins", 1), Reward("broken", 1), Reward("gems", 1)}));
    inventory->failingType = "broken";
    bool reported = false;
    auto subscription = manager->SubscribeRewardsReceived([&](const auto&, const auto&) { reported = true; });
    Start();

    EXPECT_THROW(system->DataEvent("RoundWon", MakeContext()), std::runtime_error);
    EXPECT_EQ(inventory->added, (std::vector<InventoryItem>{{"coins", 1}}));
    EXPECT_FALSE(reported);

    // The awaitable completion does the same work and reports its failure through the task.
    inventory->failingType.clear();
    // The objective is still registered after the failed completion, and at(0) would throw if it
    // were not.
    auto objective = system->GetAllRegistered(manager.get()).at(0);
    // Calls the manager directly instead of raising an event. `reported` was still false above, so
    // it can turn true only through this completion.
    auto completion = manager->AwaitableObjectiveComplete(objective, MakeContext());
    EXPECT_TRUE(completion.IsCompletedSuccessfully());
    EXPECT_TRUE(reported);
}

}  // namespace
