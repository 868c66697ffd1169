/*
 * Runs data-defined action rows through a real ObjectiveSystem and checks what they log, change or
 * refuse. Start registers the manager as a provider and loads stored progress, after which the
 * rows are registered as objectives; raising an event then completes them and the manager performs
 * their actions in order. Plain rows answer DataEvent and awaitable rows answer
 * DataEventAwaitable. Game data, stored progress and session conditions therefore have to be set
 * up before Start, while events come after it. Most results are read from the recorded log, which
 * the manager, the system and the action library's services share.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "ObjectiveTestSupport.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "foundation/support/ScopedServices.h"
#include "rules/data/EventActionData.h"
#include "rules/objectives/ActionLibrary.h"
#include "rules/objectives/EventActionManager.h"
#include "rules/objectives/ObjectiveSystem.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/ManualClock.h"
#include "runtime/core/Time.h"

namespace {

using namespace std::chrono_literals;
using ObjectiveTestSupport::Trigger;
using Tarnwick::ActionData;
using Tarnwick::EventActionData;
using Tarnwick::EventActionManager;
using Tarnwick::EventAwaitableActionData;
using Tarnwick::MakeContext;
using Tarnwick::ObjectiveInstance;

ActionData Act(std::string action, std::string content, float value = 1.0f) {
    ActionData row;
    row.action = std::move(action);
    row.content = std::move(content);
    row.value = value;
    return row;
}

// Row picks the path: the default EventActionData makes a plain row, EventAwaitableActionData one
// that is completed through the awaitable path. An empty sessionCondition leaves the row open to
// every session.
template <class Row = EventActionData>
Row Actions(std::string name, std::string trigger, std::vector<ActionData> actions, std::string sessionCondition = {}) {
    Row row;
    row.name = std::move(name);
    row.trigger = std::move(trigger);
    row.actions = std::move(actions);
    row.sessionCondition = std::move(sessionCondition);
    return row;
}

ObjectiveInstance Stored(std::string dataName, std::string trigger, std::int32_t value, std::int32_t timesTriggered,
                         bool awaitable = false) {
    ObjectiveInstance instance;
    // Has to be the id the manager registers under, since restored progress is matched to its
    // provider by this text.
    instance.providerId = "EventActions";
    instance.dataName = std::move(dataName);
    instance.trigger = std::move(trigger);
    instance.value = value;
    instance.timesTriggered = timesTriggered;
    instance.awaitable = awaitable;
    return instance;
}

class EventActionManagerTest : public ::testing::Test {
protected:
    EventActionManagerTest() {
        services.container->AddService<IDebug>(debug);
        services.container->AddService<Tarnwick::IObjectiveSystem>(objectives);
        Tarnwick::ProcessState::ResetForTests();
        // The static notification manager gets the same objective system as the action manager, so
        // notifications posted by actions and events raised by the tests meet in one place.
        Tarnwick::NotificationManager::SetStatic(std::make_shared<Tarnwick::NotificationManager>(debug, objectives));
    }
    ~EventActionManagerTest() override { Tarnwick::ProcessState::ResetForTests(); }

    // Start-up: the provider registers, then stored progress is loaded and its objectives follow.
    void Start() {
        manager->Initialize();
        auto load = objectives->LoadFromStorage();
        // ASSERT leaves only this function when it fails, not the calling test, which goes on with
        // its own checks.
        ASSERT_TRUE(loop.RunUntil([&] { return load.IsCompleted(); }, 10));
        load.Result();
    }

    std::vector<std::string> Logged() const {
        std::vector<std::string> texts;
        // The recorder is shared with other services, so the category filter keeps their log lines
        // out of the comparison.
        for (const auto& line : debug->Of("log"))
            if (line.category == "Actions") texts.push_back(line.text);
        return texts;
    }

    std::vector<std::string> RegisteredNames() {
        std::vector<std::string> names;
        // The order is the system's own: plain objectives before awaitable ones, whatever the
        // order of the rows in the data.
        for (const auto& instance : objectives->GetAllRegistered(manager.get())) names.push_back(instance->dataName);
        return names;
    }

    Runtime::FrameLoop loop;
    TestSupport::ScopedServices services;
    std::shared_ptr<ActionTests::RecordingDebug> debug = std::make_shared<ActionTests::RecordingDebug>();
    std::shared_ptr<ObjectiveTestSupport::FakeGameData> gameData = std::make_shared<ObjectiveTestSupport::FakeGameData>();
    std::shared_ptr<ObjectiveTestSupport::FakeConditions> conditions =
        std::make_shared<ObjectiveTestSupport::FakeConditions>();
    std::shared_ptr<ObjectiveTestSupport::FakeRemoteValueFetcher> fetcher =
        std::make_shared<ObjectiveTestSupport::FakeRemoteValueFetcher>();
    std::shared_ptr<ObjectiveTestSupport::MemoryObjectiveStorage> storage =
        std::make_shared<ObjectiveTestSupport::MemoryObjectiveStorage>();
    // Members are initialised in the order they are declared. The fakes and services have to stand
    // above the system, library and manager, whose initialisers copy those pointers.
    std::shared_ptr<Tarnwick::ObjectiveSystem> objectives =
        std::make_shared<Tarnwick::ObjectiveSystem>(gameData, conditions, debug, fetcher, storage);
    std::shared_ptr<Tarnwick::ActionLibrary> library = std::make_shared<Tarnwick::ActionLibrary>(services.container);
    std::shared_ptr<EventActionManager> manager =
        std::make_shared<EventActionManager>(gameData, objectives, conditions, debug, fetcher, library);
};

// HandWon completes OnHandWon, whose second action raises BonusEarned with the number 5, and that
// completes OnBonus before the first DataEvent returns. The inner row sees player from the outer
// context, event as BonusEarned and eventOrigin still as HandWon.
TEST_F(EventActionManagerTest, ActionsRunInOrderAndARaisedEventSeesTheOuterOrigin) {
    gameData->Add(Trigger("HandWonTrigger", "HandWon", 1));
    gameData->Add(Trigger("BonusTrigger", "BonusEarned", 1));
    gameData->Add(Actions("OnHandWon", "HandWonTrigger",
                          {Act("Log", "{player} won {event}"), Act("GameEvent", "BonusEarned", 5)}));
    gameData->Add(Actions("OnBonus", "BonusTrigger", {Act("Log", "{value} for {player} from {eventOrigin} as {event}")}));
    Start();

    auto context = MakeContext({{"player", "Ada"}});
    objectives->DataEvent("HandWon", context);

    EXPECT_EQ(Logged(), (std::vector<std::string>{"Ada won HandWon", "5 for Ada from HandWon as BonusEarned"}));
    EXPECT_EQ(context->Get("event").ToString(), "HandWon") << "the raised event worked on a copy";
    EXPECT_FALSE(context->Contains("value"));
    EXPECT_EQ(context->Get("calculatedValue").ToString(), "1") << "written by the Log action";
}

// The number is worked out anew for each action and written as calculatedValue: 2.9 is cut to 2,
// the remote variable gives 7 in place of 2, an unknown variable falls back to the row's 2, and
// score 10 with "add" 3 gives 13. The notification leaves its 4 under value in the row's context,
// where the last action reads it.
TEST_F(EventActionManagerTest, EachActionGetsItsOwnNumberAndSeesWhatEarlierOnesWrote) {
    fetcher->remote = {{"bonusOverride", 7}};
    auto withOverride = Act("Log", "override {calculatedValue}", 2.0f);
    withOverride.valueOverride = "bonusOverride";
    auto missingOverride = Act("Log", "missing override {calculatedValue}", 2.0f);
    missingOverride.valueOverride = "noSuchVariable";
    auto fromContext = Act("Log", "score plus three {calculatedValue}", 3.0f);
    fromContext.valueContextKey = "score";
    fromContext.valueContextModifier = "add";

    gameData->Add(Trigger("ScoreTrigger", "ScoreShown", 1));
    gameData->Add(Actions("OnScore", "ScoreTrigger",
                          {Act("Log", "plain {calculatedValue}", 2.9f), withOverride, missingOverride, fromContext,
                           Act("GameNotification", "ScorePosted", 4), Act("Log", "posted {value}", 0)}));
    Start();
    objectives->DataEvent("ScoreShown", MakeContext({{"score", 10}}));

    EXPECT_EQ(Logged(), (std::vector<std::string>{"plain 2", "override 7", "missing override 2", "score plus three 13",
                                                  "posted 4"}));
}

// Two kinds of failure are kept apart. An action name without logic is logged as an error and the
// next action runs; an action that throws ends the row, and the exception passes out of DataEvent
// to the caller. So "second" is logged and "never" is not.
TEST_F(EventActionManagerTest, UnknownActionsAreSkippedFailingOnesEndTheRow) {
    gameData->Add(Trigger("BrokenTrigger", "Broken", 1));
    gameData->Add(Actions("Broken", "BrokenTrigger",
                          {Act("Log", "first"), Act("Teleport", "moon"), Act("Log", "second"),
                           Act("StatisticIncrement", "HandsWon"), Act("Log", "never")}));
    Start();

    // No statistics service is registered, so the statistic action fails when it runs.
    EXPECT_THROW(objectives->DataEvent("Broken", MakeContext()), std::exception);
    EXPECT_EQ(Logged(), (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(debug->Has("error", "action logic for [Teleport] is not declared, could not perform this action",
                           "Actions"));

    // Calls the manager directly with an objective whose row name is not in the game data. Both
    // the plain and the awaitable call report it and return normally, which gives the same error
    // text twice.
    auto orphan = std::make_shared<ObjectiveInstance>(Stored("Gone", "BrokenTrigger", 0, 0));
    manager->ObjectiveComplete(orphan, MakeContext());
    auto awaitedOrphan = manager->AwaitableObjectiveComplete(orphan, MakeContext());
    EXPECT_TRUE(awaitedOrphan.IsCompletedSuccessfully());
    const std::string missing = "Objective complete for trigger [BrokenTrigger] but no EventActionData of [Gone] existed?!";
    const auto errors = debug->Of("error");
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(), [&](const auto& line) { return line.text == missing; }), 2);

    // A manager on the stack has no shared_ptr owner, and Initialize refuses to register one with
    // the system. A null objective system is refused earlier, in the constructor.
    EventActionManager unowned(gameData, objectives, conditions, debug, fetcher, library);
    EXPECT_THROW(unowned.Initialize(), std::logic_error);
    EXPECT_THROW(EventActionManager(gameData, nullptr, conditions, debug, fetcher, library), std::invalid_argument);
}

// "subtract" takes the number below 0 when the context value is the smaller one: the inventory
// actions refuse it, say so, and the row goes on.
TEST_F(EventActionManagerTest, ANegativeInventoryAmountIsRefusedAndTheRowGoesOn) {
    auto inventory = std::make_shared<ActionTests::FakeInventory>();
    inventory->amounts = {{"coins", 10}};
    services.container->AddService<Tarnwick::IInventory>(inventory);
    auto bonus = Act("InventoryAdd", "coins", 5.0f);
    // The context value comes first in the subtraction: tricksWon 2 less the row's 5 gives -3.
    bonus.valueContextKey = "tricksWon";
    bonus.valueContextModifier = "subtract";
    gameData->Add(Trigger("HandTrigger", "HandWon", 1));
    gameData->Add(Actions("OnHand", "HandTrigger",
                          {bonus, Act("InventoryRemove", "coins", -4.0f), Act("Log", "after {calculatedValue}", 1.0f)}));
    gameData->Add(Actions<EventAwaitableActionData>("OnHandAwaited", "HandTrigger",
                                                    {bonus, Act("Log", "awaited after", 0.0f)}));
    Start();

    objectives->DataEvent("HandWon", MakeContext({{"tricksWon", 2}}));
    // The same event is raised a second time for the awaitable row; the plain row is not run again
    // by this call.
    auto awaited = objectives->DataEventAwaitable("HandWon", MakeContext({{"tricksWon", 2}}));
    ASSERT_TRUE(loop.RunUntil([&] { return awaited.IsCompleted(); }, 10));

    EXPECT_EQ(inventory->amounts.at("coins"), 10);
    EXPECT_EQ(Logged(), (std::vector<std::string>{"after 1", "awaited after"}));
    EXPECT_TRUE(debug->Has("error", "InventoryAdd refused the amount [-3] of [coins]: an amount of items cannot be negative",
                           "Actions"));
    EXPECT_TRUE(debug->Has("error", "InventoryRemove refused the amount [-4] of [coins]: an amount of items cannot be negative",
                           "Actions"));
    // The plain row is refused twice, with -3 and -4, and the awaitable row once, with -3. A
    // refusal is an error line and not an exception, so both rows reach their Log action.
    EXPECT_EQ(debug->Of("error").size(), 3u);
    EXPECT_TRUE(debug->Of("exception").empty());
}

// The system keeps its providers; a provider that kept the system too would never be freed.
TEST_F(EventActionManagerTest, TheManagerAndTheObjectiveSystemDoNotKeepEachOtherAlive) {
    std::weak_ptr<Tarnwick::ObjectiveSystem> system;
    std::weak_ptr<EventActionManager> provider;
    {
        // At the end of the block own is released first and the system still holds the manager;
        // releasing ownSystem then frees the system and with it the manager. If the manager held
        // the system strongly, neither weak pointer would expire.
        auto ownSystem = std::make_shared<Tarnwick::ObjectiveSystem>(gameData, conditions, debug, fetcher, storage);
        auto own = std::make_shared<EventActionManager>(gameData, ownSystem, conditions, debug, fetcher, library);
        own->Initialize();
        system = ownSystem;
        provider = own;
    }
    EXPECT_TRUE(system.expired());
    EXPECT_TRUE(provider.expired());
}

// A row is registered at loading only if its session condition holds and its trigger exists.
// Welcome and Paced fail the condition and NoTrigger names an absent trigger, which leaves three
// of the six rows.
TEST_F(EventActionManagerTest, SessionConditionsAreDecidedOnceAtLoading) {
    conditions->results = {{"FirstSession", false}, {"Veteran", true}};
    gameData->Add(Trigger("DealTrigger", "DealStarted", 1));
    gameData->Add(Actions("Welcome", "DealTrigger", {Act("Log", "welcome")}, "FirstSession"));
    gameData->Add(Actions("Regular", "DealTrigger", {Act("Log", "regular")}, "Veteran"));
    gameData->Add(Actions("Everyone", "DealTrigger", {Act("Log", "everyone")}));
    gameData->Add(Actions<EventAwaitableActionData>("Paced", "DealTrigger", {Act("Log", "paced", 0)}, "FirstSession"));
    gameData->Add(Actions<EventAwaitableActionData>("Awaited", "DealTrigger", {Act("Log", "awaited", 0)}));
    gameData->Add(Actions("NoTrigger", "MissingTrigger", {Act("Log", "never")}));
    Start();

    EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"Regular", "Everyone", "Awaited"}));
    for (const auto& instance : objectives->GetAllRegistered(manager.get()))
        EXPECT_EQ(instance->awaitable, instance->dataName == "Awaited") << instance->dataName;

    // Turning the condition true after loading does not bring Welcome in. Awaited stays silent
    // too, because DataEvent does not complete awaitable objectives.
    conditions->results["FirstSession"] = true;
    objectives->DataEvent("DealStarted", MakeContext());
    EXPECT_EQ(Logged(), (std::vector<std::string>{"regular", "everyone"}));
}

// Stored progress is kept only where row name, trigger and path still agree with the data.
// DailyBonus and Streak keep theirs, Moved and SwitchedPath start again from zero, and Retired is
// dropped because no row of that name is left.
TEST_F(EventActionManagerTest, RestoredProgressStaysWithItsRow) {
    gameData->Add(Trigger("DailyTrigger", "DayStarted", 1, 1));
    gameData->Add(Trigger("StreakTrigger", "HandWon", 3, 2));
    gameData->Add(Trigger("OldTrigger", "RoundEnd", 1, 1));
    gameData->Add(Trigger("NewTrigger", "GameEnd", 1, 1));
    gameData->Add(Actions("DailyBonus", "DailyTrigger", {Act("Log", "daily")}));
    gameData->Add(Actions("Streak", "StreakTrigger", {Act("Log", "streak")}));
    gameData->Add(Actions("Moved", "NewTrigger", {Act("Log", "moved")}));
    gameData->Add(Actions<EventAwaitableActionData>("SwitchedPath", "DailyTrigger", {Act("Log", "switched", 0)}));
    // The last two numbers are value and timesTriggered. DailyBonus has used its limit of 1,
    // Streak stands at 2 of 3, and Moved and SwitchedPath would both be used up if their stored
    // counts were taken over.
    storage->stored = {Stored("DailyBonus", "DailyTrigger", 0, 1), Stored("Streak", "StreakTrigger", 2, 0),
                       Stored("Moved", "OldTrigger", 0, 1), Stored("SwitchedPath", "DailyTrigger", 0, 1, false),
                       Stored("Retired", "DailyTrigger", 0, 0)};
    Start();

    EXPECT_EQ(RegisteredNames(), (std::vector<std::string>{"DailyBonus", "Streak", "Moved", "SwitchedPath"}));

    objectives->DataEvent("DayStarted", MakeContext());
    EXPECT_TRUE(Logged().empty()) << "the limit reached before the restart still holds";

    objectives->DataEvent("HandWon", MakeContext());
    EXPECT_EQ(Logged(), (std::vector<std::string>{"streak"})) << "restored value 2 plus one reaches the target";

    // A row moved to another trigger starts afresh there instead of listening for its old event.
    objectives->DataEvent("RoundEnd", MakeContext());
    // Moved completes here although its stored count was 1 of 1: that count belonged to
    // OldTrigger, and RoundEnd just before logged nothing.
    objectives->DataEvent("GameEnd", MakeContext());
    EXPECT_EQ(Logged(), (std::vector<std::string>{"streak", "moved"}));

    // A row that became awaitable gets a fresh awaitable objective, not the stored plain one.
    auto paced = objectives->DataEventAwaitable("DayStarted", MakeContext());
    EXPECT_TRUE(paced.IsCompletedSuccessfully());
    EXPECT_EQ(Logged().back(), "switched");
}

TEST_F(EventActionManagerTest, AwaitableRowsAwaitEachActionAndGoOnAfterAFailure) {
    // With 250 ms a frame, the Delay of 1 second needs about four frames, well inside the bound of
    // 100 used below.
    loop.GetManualClock().SetStep(250ms);
    loop.RunFrame();
    gameData->Add(Trigger("RoundTrigger", "RoundOver", 1));
    gameData->Add(Actions<EventAwaitableActionData>(
        "Paced", "RoundTrigger", {Act("Log", "before", 0), Act("Delay", "", 1), Act("Teleport", ""), Act("Log", "after", 0)}));
    Start();

    objectives->DataEvent("RoundOver", MakeContext());
    EXPECT_TRUE(Logged().empty()) << "awaitable rows complete through the awaitable path only";

    const auto start = loop.GetTime().ScaledElapsed();
    auto task = objectives->DataEventAwaitable("RoundOver", MakeContext());
    // The actions before the first wait run inside the call itself, so "before" is logged without
    // a frame and "after" has to wait for the delay.
    EXPECT_EQ(Logged(), (std::vector<std::string>{"before"}));
    ASSERT_TRUE(loop.RunUntil([&] { return task.IsCompleted(); }, 100));
    task.Result();
    // Elapsed time shows that the row really waited for Delay before going on; the log order alone
    // would not.
    EXPECT_GE(loop.GetTime().ScaledElapsed() - start, 1s);
    EXPECT_EQ(Logged(), (std::vector<std::string>{"before", "after"}));
    EXPECT_TRUE(debug->Has("error", "action logic for [Teleport] is not declared, could not perform this action",
                           "Actions"));
}

}  // namespace
