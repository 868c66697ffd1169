/*
 * Checks how ActionLibrary turns an action name, a number and a text into calls on the game's
 * services, through plain Execute and through ExecuteAwaitable. Each test runs an action on the
 * fixture's library, whose container holds recording fakes, and then reads what the fakes wrote
 * down. Awaitable actions hand back a task that ends at once, after scaled game time, or when a
 * test completes a release, so the tests drive the frame loop to move them on. The later tests
 * cover failures, the lifetime of the container and the replacement of map entries.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "foundation/support/ScopedServices.h"
#include "rules/data/ConditionData.h"
#include "rules/objectives/ActionLibrary.h"
#include "rules/values/ValueFetcher.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/ManualClock.h"
#include "runtime/core/Time.h"

namespace {

using namespace std::chrono_literals;
using ActionTests::FakeInventory;
using ActionTests::RecordingDebug;
using ActionTests::RecordingObjectiveSystem;
using ActionTests::RecordingStatistics;
using Tarnwick::ActionLibrary;
using Tarnwick::Context;
using Tarnwick::ContextPtr;
using Tarnwick::MakeContext;
using Tarnwick::NotificationManager;
using Tarnwick::NotificationPtr;

// The number under `key`, which must be stored as a 64-bit integer.
std::int64_t Int64(const ContextPtr& context, std::string_view key) {
    // A null context, an absent key and a value of another type all end in the same exception,
    // which gtest reports as a failure, so callers can compare the returned number directly.
    const Tarnwick::Value* value = context ? context->Find(key) : nullptr;
    if (value == nullptr || !value->Is<std::int64_t>()) throw std::runtime_error("no 64-bit " + std::string(key));
    std::int64_t number = 0;
    value->TryCast(number);
    return number;
}

// A library whose maps the test can read and write, the way the game's derived library does.
class OpenLibrary : public ActionLibrary {
public:
    using ActionLibrary::ActionLibrary;
    using ActionLibrary::_actionByType;
    using ActionLibrary::_awaitableActionByType;
};

// Counts its runs; stands in for an action of the game's own library.
class CountingAction final : public Tarnwick::IAction {
public:
    // Ignores its arguments: only the number of runs tells a test which map entry was used.
    void Execute(std::int64_t, std::string_view, const ContextPtr&) override { ++runs; }
    int runs = 0;
};

// An awaitable action that fails once it has waited a frame.
class FailingLaterAction final : public Tarnwick::IAwaitableAction {
public:
    // The throw comes after the suspension, so the error appears when the loop resumes the
    // coroutine and not inside the call that started it.
    Runtime::Task<> ExecuteAwaitable(std::int64_t, std::string, ContextPtr) override {
        auto frame = Runtime::NextFrame();
        co_await frame;
        throw std::runtime_error("the popup never opened");
    }
};

class ActionLibraryTest : public ::testing::Test {
protected:
    ActionLibraryTest() {
        // The body runs after the members are built, so the library already exists when these
        // services are added. That works only while actions look up their services when they run.
        services.container->AddService<IDebug>(debug);
        services.container->AddService<Tarnwick::IInventory>(inventory);
        services.container->AddService<Tarnwick::IStatistics>(statistics);
        services.container->AddService<Tarnwick::IObjectiveSystem>(objectives);
        // The reset comes first, so the static manager installed next belongs to this test and
        // uses the same debug and objective fakes as the library.
        Tarnwick::ProcessState::ResetForTests();
        NotificationManager::SetStatic(std::make_shared<NotificationManager>(debug, objectives));
    }
    // Uses TrySetResult because some tests have already completed a release with SetResult.
    ~ActionLibraryTest() override {
        // Nothing may stay suspended on the fakes once the test is over.
        objectives->release.TrySetResult();
        statistics->release.TrySetResult();
        Tarnwick::ProcessState::ResetForTests();
    }

    // Builds the whole expected line with the name unchanged between the brackets, so "log" and
    // "Log" give different texts.
    const std::string unknownText(std::string_view name) {
        return "action logic for [" + std::string(name) + "] is not declared, could not perform this action";
    }

    // Game seconds from now until the task ends, checked frame by frame.
    double GameSecondsUntilDone(const Runtime::Task<>& task) {
        // Measured on the scaled clock, so frames run at time scale 0 add nothing to the result.
        const auto start = loop.GetTime().ScaledElapsed();
        // The limit of 1000 turns a wait that does not end into a test failure instead of a hang.
        if (!loop.RunUntil([&] { return task.IsCompleted(); }, 1000)) throw std::runtime_error("never ended");
        return std::chrono::duration<double>(loop.GetTime().ScaledElapsed() - start).count();
    }

    // Members are built in this order and destroyed in reverse: the library needs the container
    // from services, and the loop outlives everything declared below it.
    Runtime::FrameLoop loop;
    TestSupport::ScopedServices services;
    std::shared_ptr<RecordingDebug> debug = std::make_shared<RecordingDebug>();
    std::shared_ptr<FakeInventory> inventory = std::make_shared<FakeInventory>();
    std::shared_ptr<RecordingStatistics> statistics = std::make_shared<RecordingStatistics>();
    std::shared_ptr<RecordingObjectiveSystem> objectives = std::make_shared<RecordingObjectiveSystem>();
    OpenLibrary library{services.container};
};

// Compares the two maps the library builds: the shared names must be in both, and Delay in the
// awaitable map alone.
TEST_F(ActionLibraryTest, GenericActionsServeBothPathsWithOneObjectAndDelayOnlyTheAwaitable) {
    const std::vector<std::string> shared = {"Log",           "InventoryAdd",       "InventoryRemove",    "GameEvent",
                                             "GameEventImmediate", "StatisticIncrement", "StatisticDecrement",
                                             "StatisticSet",  "StatisticReset",     "GameNotification",   "StatisticSetHighest"};
    // The list has 11 names, so the maps must hold 11 and 12 entries. The sizes catch an extra
    // entry, which the loop below would miss because it only looks up the listed names.
    EXPECT_EQ(library._actionByType.size(), shared.size());
    EXPECT_EQ(library._awaitableActionByType.size(), shared.size() + 1);
    for (const auto& name : shared) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(library._actionByType.contains(name));
        ASSERT_TRUE(library._awaitableActionByType.contains(name));
        // The maps hold pointers to different interfaces, whose addresses can differ within one
        // object. A dynamic_cast to void pointer gives the address of the complete object, so
        // equal results mean the same object.
        EXPECT_EQ(dynamic_cast<const void*>(library._actionByType.at(name).get()),
                  dynamic_cast<const void*>(library._awaitableActionByType.at(name).get()))
            << "one object serves both paths";
    }
    EXPECT_TRUE(library._awaitableActionByType.contains("Delay"));

    // Delay has no plain form: through Execute it is an unknown action like any misspelt name.
    library.Execute("Delay", 1, "", MakeContext());
    library.Execute("log", 1, "names are case-sensitive", MakeContext());
    EXPECT_TRUE(debug->Has("error", unknownText("Delay"), "Actions"));
    EXPECT_TRUE(debug->Has("error", unknownText("log"), "Actions"));
    EXPECT_TRUE(debug->Of("log").empty());

    // An unknown name on the awaitable path also gives a logged error, and the task returned is
    // already complete, so a caller awaiting it carries on.
    auto awaited = library.ExecuteAwaitable("Teleport", 1, "", MakeContext());
    EXPECT_TRUE(awaited.IsCompletedSuccessfully());
    EXPECT_TRUE(debug->Has("error", unknownText("Teleport"), "Actions"));
}

TEST_F(ActionLibraryTest, LogFillsPlaceholdersAfterWritingTheNumber) {
    auto context = MakeContext({{"player", "Ada"}});
    // The number 40 is stored as calculatedValue before the text is filled, so the placeholder can
    // find it. {line} becomes a line break, and {missing}, which has no entry in the context,
    // stays as written.
    library.Execute("Log", 40, "{player} earned {calculatedValue}{line}{missing}", context);

    ASSERT_EQ(debug->Of("log").size(), 1u);
    EXPECT_EQ(debug->Of("log")[0].text, "Ada earned 40\n{missing}");
    EXPECT_EQ(debug->Of("log")[0].category, "Actions");
    // The number stays in the caller's context after the action has run.
    EXPECT_EQ(Int64(context, "calculatedValue"), 40);

    // Without a context the action still logs.
    library.Execute("Log", 2, "alone {calculatedValue}", nullptr);
    EXPECT_EQ(debug->Of("log").back().text, "alone 2");
}

TEST_F(ActionLibraryTest, AwaitableWaitsAreGameTime) {
    // Each frame now advances the clock by 250 ms, so a wait can only end on a multiple of a
    // quarter second.
    loop.GetManualClock().SetStep(250ms);
    loop.RunFrame();
    struct Case {
        const char* action;
        std::int64_t value;
        double seconds;
    };
    // Delay reads its number as seconds and Log as milliseconds: 2 gives 2.0 seconds, 500 gives
    // 0.5. Zero and negative numbers must finish inside the call, without a frame.
    for (const Case& c : {Case{"Delay", 2, 2.0}, Case{"Log", 500, 0.5}, Case{"Delay", 0, 0.0}, Case{"Log", 0, 0.0},
                          Case{"Delay", -3, 0.0}}) {
        SCOPED_TRACE(std::string(c.action) + " " + std::to_string(c.value));
        auto task = library.ExecuteAwaitable(c.action, c.value, "waiting", MakeContext());
        if (c.seconds == 0.0) {
            EXPECT_TRUE(task.IsCompletedSuccessfully()) << "no game time passes";
            continue;
        }
        const double waited = GameSecondsUntilDone(task);
        EXPECT_GE(waited, c.seconds);
        // A wait may overshoot by at most one step, so Delay 2 has to end between 2.0 and 2.25
        // seconds; the 1e-9 only absorbs rounding.
        EXPECT_LT(waited, c.seconds + 0.25 + 1e-9) << "done at the first frame past the wait";
    }

    // Game time follows the time scale: stopped time never ends the wait.
    loop.GetTime().SetTimeScale(0.0f);
    auto stalled = library.ExecuteAwaitable("Delay", 1, "", MakeContext());
    // Twenty frames of 250 ms are 5 seconds of unscaled time, well past the 1 second delay, so a
    // wait on the wrong clock would have ended here.
    loop.RunFrames(20);
    EXPECT_FALSE(stalled.IsCompleted());
    loop.GetTime().SetTimeScale(1.0f);
    EXPECT_GT(GameSecondsUntilDone(stalled), 0.0);
}

// On the plain path both event actions make one non-awaitable data event, with the number stored
// under "value" in a copy of the context.
TEST_F(ActionLibraryTest, GameEventRaisesACopyWithTheValueAndLeavesTheCallersContext) {
    auto outer = MakeContext({{"event", "RoundEnd"}, {"eventOrigin", "GameEnd"}, {"score", 120}});
    library.Execute("GameEvent", 7, "BonusEarned", outer);
    library.Execute("GameEventImmediate", 8, "BonusShown", outer);

    for (const auto& [name, value] : {std::pair{"BonusEarned", 7}, std::pair{"BonusShown", 8}}) {
        SCOPED_TRACE(name);
        const auto raised = objectives->Named(name);
        ASSERT_EQ(raised.size(), 1u);
        EXPECT_FALSE(raised[0].awaitable);
        // Comparing the pointers shows that the event got another object; the checks below show
        // that the copy kept the caller's entries.
        ASSERT_NE(raised[0].context, outer) << "a copy, not the caller's context";
        EXPECT_EQ(Int64(raised[0].context, "value"), value);
        // An eventOrigin that is already present is carried over and not replaced by the name of
        // the event being raised.
        EXPECT_EQ(raised[0].context->Get("eventOrigin").ToString(), "GameEnd");
        EXPECT_EQ(raised[0].context->Get("score").ToString(), "120");
    }
    EXPECT_FALSE(outer->Contains("value"));
    EXPECT_EQ(outer->Get("event").ToString(), "RoundEnd");

    // Without a context the copy holds the value alone.
    library.Execute("GameEvent", 1, "Lonely", nullptr);
    ASSERT_EQ(objectives->Named("Lonely").size(), 1u);
    // A size of 1 also shows that no event or eventOrigin entry is added when there was no context
    // to copy.
    EXPECT_EQ(objectives->Named("Lonely")[0].context->Size(), 1u);
}

TEST_F(ActionLibraryTest, AwaitableGameEventWaitsForTheAwaitableDataEventButImmediateDoesNot) {
    auto outer = MakeContext({{"seat", 1}});
    // Both calls are made before any frame runs, so the events checked below were raised within
    // the calls themselves.
    auto awaited = library.ExecuteAwaitable("GameEvent", 3, "LevelUp", outer);
    auto immediate = library.ExecuteAwaitable("GameEventImmediate", 4, "LevelShown", outer);

    EXPECT_TRUE(immediate.IsCompletedSuccessfully());
    ASSERT_EQ(objectives->Named("LevelShown").size(), 1u);
    EXPECT_FALSE(objectives->Named("LevelShown")[0].awaitable);

    ASSERT_EQ(objectives->Named("LevelUp").size(), 1u);
    EXPECT_TRUE(objectives->Named("LevelUp")[0].awaitable);
    EXPECT_EQ(Int64(objectives->Named("LevelUp")[0].context, "value"), 3);
    EXPECT_FALSE(outer->Contains("value"));
    // Several frames without a change show that the task depends on the release and not merely on
    // the next frame.
    loop.RunFrames(3);
    EXPECT_FALSE(awaited.IsCompleted()) << "waits for the data event";
    objectives->release.SetResult();
    // The frame after the release gives the suspended coroutine a chance to resume before the task
    // is checked.
    loop.RunFrame();
    EXPECT_TRUE(awaited.IsCompletedSuccessfully());
}

// Unlike GameEvent, this action writes into the caller's own context, so the value is visible
// there afterwards.
TEST_F(ActionLibraryTest, GameNotificationWritesTheValueIntoTheCallersContextAndPostsIt) {
    std::vector<NotificationPtr> received;
    NotificationManager::AddObserver("ScoreShown", [&](const NotificationPtr& n) { received.push_back(n); });
    auto context = MakeContext({{"seat", 2}});
    library.Execute("GameNotification", 3, "ScoreShown", context);

    EXPECT_EQ(Int64(context, "value"), 3);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0]->data, context) << "the observers get that very context";
    // The sender is compared as the address of the complete action object, taken from the map the
    // same way as in the first test.
    EXPECT_EQ(received[0]->sender, dynamic_cast<const void*>(library._actionByType.at("GameNotification").get()));

    // Without a context the post still carries the value.
    library.Execute("GameNotification", 5, "ScoreShown", nullptr);
    // The list now holds both posts, so the one made without a context is at index 1.
    ASSERT_EQ(received.size(), 2u);
    ASSERT_TRUE(received[1]->data);
    EXPECT_EQ(Int64(received[1]->data, "value"), 5);
}

// Registers a synchronous observer and an awaitable listener for one name, to show that the
// awaitable action reaches only the second.
TEST_F(ActionLibraryTest, AwaitableGameNotificationMakesOnlyTheAwaitablePost) {
    int observed = 0;
    NotificationManager::AddObserver("ExperienceEarned", [&](const NotificationPtr&) { ++observed; });
    std::vector<NotificationPtr> awaitedBy;
    Runtime::TaskCompletionSource<> listenerDone;
    // Serves as the listener's owner and is held by the test until its end.
    auto owner = std::make_shared<int>(0);
    NotificationManager::AddAwaitableListener(owner, "ExperienceEarned", [&](NotificationPtr n) -> Runtime::Task<> {
        awaitedBy.push_back(n);
        return listenerDone.GetTask();
    });

    auto context = MakeContext();
    auto task = library.ExecuteAwaitable("GameNotification", 9, "ExperienceEarned", context);
    EXPECT_EQ(Int64(context, "value"), 9);
    ASSERT_EQ(awaitedBy.size(), 1u);
    EXPECT_EQ(awaitedBy[0]->data, context);
    EXPECT_FALSE(task.IsCompleted()) << "the listener is awaited";
    listenerDone.SetResult();
    // The post also reaches the objective system as an awaitable event, which stays pending until
    // its own release is set, so both sources are completed before the frame runs.
    objectives->release.SetResult();
    loop.RunFrame();
    EXPECT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(observed, 0) << "no synchronous post";
    EXPECT_EQ(objectives->Named("ExperienceEarned").size(), 1u);
    EXPECT_TRUE(objectives->Named("ExperienceEarned")[0].awaitable);
}

// Asks for 5 with only 2 held: the action has to lower the request to 2 before it calls the
// inventory.
TEST_F(ActionLibraryTest, InventoryRemoveNeverAsksForMoreThanThereIs) {
    for (bool awaitable : {false, true}) {
        SCOPED_TRACE(awaitable ? "awaitable" : "plain");
        // Refilled on each pass, because the plain pass has already taken the coins down to 0.
        inventory->amounts = {{"Coins", 2}};
        inventory->removals.clear();
        if (awaitable) {
            auto task = library.ExecuteAwaitable("InventoryRemove", 5, "Coins", MakeContext());
            EXPECT_TRUE(task.IsCompletedSuccessfully());
        } else {
            library.Execute("InventoryRemove", 5, "Coins", MakeContext());
        }
        EXPECT_EQ(inventory->amounts.at("Coins"), 0);
        // The fake records the amount requested before it checks the stock, so a request for 5
        // would show up here even though it would be refused.
        EXPECT_EQ(inventory->removals, (std::vector<std::pair<std::string, std::int64_t>>{{"Coins", 2}}));

        library.Execute("InventoryRemove", 3, "Gems", MakeContext());
        EXPECT_FALSE(inventory->amounts.contains("Gems")) << "a type never held stays absent";
    }
    // Awaitable failures are logged and not thrown, so the empty logs are needed to show that
    // neither path failed.
    EXPECT_TRUE(debug->Of("error").empty());
    EXPECT_TRUE(debug->Of("exception").empty());

    library.Execute("InventoryAdd", 4, "Coins", nullptr);
    auto added = library.ExecuteAwaitable("InventoryAdd", 6, "Coins", nullptr);
    EXPECT_TRUE(added.IsCompletedSuccessfully());
    // The loop leaves 0 coins, and the two additions of 4 and 6 make 10; both ran without a
    // context.
    EXPECT_EQ(inventory->amounts.at("Coins"), 10);
}

TEST_F(ActionLibraryTest, StatisticActionsPassTheCallersContext) {
    struct Case {
        const char* action;
        std::int64_t value;
        const char* operation;
        std::int64_t amount;
    };
    // Each row gives the action, its number, and the operation and amount the statistics should
    // receive. StatisticReset ignores its 99 and arrives as Set with 0.
    const std::vector<Case> cases = {{"StatisticIncrement", 3, "Increment", 3},
                                     {"StatisticDecrement", 4, "Decrement", 4},
                                     {"StatisticSet", 5, "Set", 5},
                                     {"StatisticReset", 99, "Set", 0},
                                     {"StatisticSetHighest", 6, "SetHighest", 6}};
    for (bool awaitable : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.action) + (awaitable ? " awaitable" : " plain"));
            // Cleared for every case, so the first call on record belongs to the action just run.
            statistics->calls.clear();
            auto context = MakeContext();
            if (awaitable) {
                auto task = library.ExecuteAwaitable(c.action, c.value, "HandsWon", context);
                if (std::string(c.action) == "StatisticIncrement") {
                    // The statistics fake holds awaitable increments open, so this task is still
                    // pending and the checks for finished actions are skipped. The fixture's
                    // destructor completes the release.
                    EXPECT_FALSE(task.IsCompleted()) << "the awaitable increment is awaited";
                    EXPECT_EQ(statistics->calls.at(0).operation, "AwaitableIncrement");
                    continue;
                }
                EXPECT_TRUE(task.IsCompletedSuccessfully());
            } else {
                library.Execute(c.action, c.value, "HandsWon", context);
            }
            ASSERT_EQ(statistics->calls.size(), 1u);
            EXPECT_EQ(statistics->calls[0].operation, c.operation);
            EXPECT_EQ(statistics->calls[0].statistic, "HandsWon");
            EXPECT_EQ(statistics->calls[0].amount, c.amount);
            // Compares pointers: the statistics must receive the caller's context itself and not a
            // copy, unlike the events above.
            EXPECT_EQ(statistics->calls[0].context, context);
        }
    }
}

TEST_F(ActionLibraryTest, PlainFailuresReachTheCallerAwaitableOnesAreLogged) {
    // No statistics service: the action fails when it runs, not when the library is built.
    auto bare = std::make_shared<Tarnwick::ServiceLocatorContainer>();
    bare->AddService<IDebug>(debug);
    // Building a library on a container with only the debug service must succeed.
    OpenLibrary early(bare);
    EXPECT_THROW(early.Execute("StatisticIncrement", 1, "HandsWon", MakeContext()), std::exception);

    auto logged = early.ExecuteAwaitable("StatisticSet", 1, "HandsWon", MakeContext());
    // The failure is caught and logged inside the awaitable path, so the task still counts as
    // successful and an awaiting caller sees no exception.
    EXPECT_TRUE(logged.IsCompletedSuccessfully());
    ASSERT_EQ(debug->Of("exception").size(), 1u);
    EXPECT_NE(debug->Of("exception")[0].category, "Actions") << "the logger's default category";

    // A failure after a wait is logged the same way.
    early._awaitableActionByType["FailLater"] = std::make_shared<FailingLaterAction>();
    auto later = early.ExecuteAwaitable("FailLater", 0, "", nullptr);
    // The action fails only once it resumes after its first frame, so the loop has to run before
    // there is anything to log.
    loop.RunFrames(2);
    EXPECT_TRUE(later.IsCompletedSuccessfully());
    ASSERT_EQ(debug->Of("exception").size(), 2u);
    EXPECT_EQ(debug->Of("exception")[1].text, "the popup never opened");
}

TEST_F(ActionLibraryTest, ActionsNeverKeepTheContainerAlive) {
    std::weak_ptr<Tarnwick::ServiceLocatorContainer> watched;
    // On return the library is the only object still held here. The container owns the library, so
    // a strong pointer back would keep both alive for good; watched expires only if the library
    // does not own its container.
    auto gone = [&] {
        auto container = std::make_shared<Tarnwick::ServiceLocatorContainer>();
        watched = container;
        auto own = std::make_shared<OpenLibrary>(container);
        container->AddService<Tarnwick::IActionLibrary>(own);
        return own;
    }();
    EXPECT_TRUE(watched.expired()) << "a library registered in its own container must not form a cycle";
    // The library has outlived its container, and running an action then throws instead of using a
    // destroyed object.
    EXPECT_THROW(gone->Execute("Log", 1, "", nullptr), std::logic_error);

    // A null container is refused at construction, not at the first action.
    EXPECT_THROW(OpenLibrary(nullptr), std::invalid_argument);
}

TEST_F(ActionLibraryTest, DerivedLibraryReplacesAnEntryInOneMapOnly) {
    auto replacement = std::make_shared<CountingAction>();
    // Replaces the plain entry alone; the awaitable map still holds the generic Log object.
    library._actionByType["Log"] = replacement;

    library.Execute("Log", 1, "plain", MakeContext());
    EXPECT_EQ(replacement->runs, 1);
    EXPECT_TRUE(debug->Of("log").empty());

    // The number 0 makes the awaitable Log finish without a frame, so the result can be checked
    // straight away.
    auto awaited = library.ExecuteAwaitable("Log", 0, "still generic", MakeContext());
    EXPECT_TRUE(awaited.IsCompletedSuccessfully());
    EXPECT_EQ(replacement->runs, 1);
    ASSERT_EQ(debug->Of("log").size(), 1u);
    EXPECT_EQ(debug->Of("log")[0].text, "still generic");
}

}  // namespace
