/*
 * Exercises the objective system's counting, completing, storing and restoring against fakes. An
 * event finds the objectives filed under its name, checks limit and condition, adds to their
 * value, and on reaching the target tells the provider; if something counted, the rows with their
 * own limit are saved. Plain and awaitable objectives are filed apart and reached by different
 * calls. Providers are looked up by id at the moment of completion, so they can come, go or be
 * replaced while objectives stay. The fakes finish their work at once, so most tests need no frame
 * loop.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "objectives/ObjectiveTestSupport.h"
#include "rules/objectives/ObjectiveSystem.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"

namespace {
using namespace ObjectiveTestSupport;
using Tarnwick::ObjectiveSystem;

// The ends of the 32-bit range that values, counts, limits and targets are held to.
constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

class ObjectiveSystemTest : public ::testing::Test {
protected:
    // Registers the "EventActions" provider with an empty loaded callback. Without it a completion
    // would only give a warning and would not be counted.
    void SetUp() override { system->RegisterProvider(provider, {}); }

    // The default argument is evaluated at each call, so every call without a context gets a new
    // one. It is returned so that a test can look at the keys the event wrote.
    ContextPtr Raise(std::string_view name, ContextPtr context = MakeContext()) {
        system->DataEvent(name, context);
        return context;
    }
    // Gives the dataName of each objective in one save, in saved order. An index past the last
    // save throws from at().
    std::vector<std::string> StoredTriggers(std::size_t save) const {
        std::vector<std::string> out;
        for (const auto& instance : storage->saves.at(save)) out.push_back(instance->dataName);
        return out;
    }

    std::shared_ptr<FakeGameData> data = std::make_shared<FakeGameData>();
    std::shared_ptr<FakeConditions> conditions = std::make_shared<FakeConditions>();
    std::shared_ptr<FakeRemoteValueFetcher> fetcher = std::make_shared<FakeRemoteValueFetcher>();
    std::shared_ptr<RecordingDebug> debug = std::make_shared<RecordingDebug>();
    std::shared_ptr<MemoryObjectiveStorage> storage = std::make_shared<MemoryObjectiveStorage>();
    // Built from the members declared above it, which therefore have to stay above it.
    std::shared_ptr<ObjectiveSystem> system =
        std::make_shared<ObjectiveSystem>(data, conditions, debug, fetcher, storage);
    std::shared_ptr<RecordingProvider> provider = std::make_shared<RecordingProvider>("EventActions");
};

// --- counting and completing -------------------------------------------------------------------------

struct ProgressCase {
    // Also becomes the last part of the generated test's name, so it may hold only letters and
    // digits and must differ from case to case.
    const char* name;
    // The row has to listen for "Tick", the event the test raises.
    TriggerData row;
    std::map<std::string, std::int64_t> remote;
    // The "score" of each event; none leaves the key out.
    std::vector<std::optional<std::int32_t>> scores;
    // Entry i of this list and the two below is the state after event i + 1, so all of them need
    // as many entries as scores.
    std::vector<std::int32_t> values;
    std::vector<std::int32_t> timesTriggered;
    // Whether the event counted, and so wrote "event" into its context.
    std::vector<bool> counted;
};

// Takes the row by value and returns the changed copy, so it can wrap a Trigger call inside a
// table.
TriggerData WithLimitOverride(TriggerData row, std::string variable) {
    row.limitOverride = std::move(variable);
    return row;
}

class ObjectiveProgressTest : public ObjectiveSystemTest, public ::testing::WithParamInterface<ProgressCase> {};

// Raises one event per score and compares the objective after each. The expected number of
// completions is not written in the table; it is taken from the steps in timesTriggered and
// compared with what the provider heard.
TEST_P(ObjectiveProgressTest, CountsCompletesAndStopsAtTheLimit) {
    const auto& c = GetParam();
    data->Add(c.row);
    fetcher->remote.insert(c.remote.begin(), c.remote.end());
    auto objective = system->RegisterObjective(*provider, c.row.name, "row");
    ASSERT_NE(objective, nullptr);

    std::size_t completions = 0;
    for (std::size_t i = 0; i < c.scores.size(); ++i) {
        auto context = MakeContext();
        // Leaving the key out is a case of its own: an absent key adds 1, while a stored 0 adds
        // nothing.
        if (c.scores[i]) context->Set("score", *c.scores[i]);
        Raise("Tick", context);
        EXPECT_EQ(objective->value, c.values[i]) << "event " << i + 1;
        EXPECT_EQ(objective->timesTriggered, c.timesTriggered[i]) << "event " << i + 1;
        EXPECT_EQ(context->Contains("event"), c.counted[i]) << "event " << i + 1;
        // The first event is compared with 0, the count a new objective starts from. Any change
        // counts as one completion, since an event completes an objective at most once.
        if (objective->timesTriggered != (i == 0 ? 0 : c.timesTriggered[i - 1])) ++completions;
    }
    EXPECT_EQ(provider->completions.size(), completions) << "the provider hears every completion, and only those";
}

// A limited row takes the target off its value on completion: 25 against target 10 leaves 15 and
// completes once, although 15 would reach the target again. With limit 0 nothing is taken off, so
// the value runs 1, 2, 3 and each event completes. In the score case the value goes 0, then 1 for
// the absent key, 3, and -1 after -4. A limit of -1 blocks the first event already. The remote
// limit 3 replaces the row's 0, so the target is taken off there too.
INSTANTIATE_TEST_SUITE_P(
    TriggerRows, ObjectiveProgressTest,
    ::testing::Values(
        ProgressCase{"Target3Limit2",
                     Trigger("t", "Tick", 3, 2),
                     {},
                     {{}, {}, {}, {}, {}, {}, {}, {}},
                     {1, 2, 0, 1, 2, 0, 0, 0},
                     {0, 0, 1, 1, 1, 2, 2, 2},
                     {true, true, true, true, true, true, false, false}},
        ProgressCase{"ExcessCarriesOverOnce",
                     Trigger("t", "Tick", 10, 1, "score"),
                     {},
                     {25, 5},
                     {15, 15},
                     {1, 1},
                     {true, false}},
        ProgressCase{"UnlimitedCompletesEveryTime", Trigger("t", "Tick", 1, 0), {}, {{}, {}, {}}, {1, 2, 3}, {1, 2, 3},
                     {true, true, true}},
        ProgressCase{"ZeroAddsNothingMissingKeyAddsOneNegativeSubtracts",
                     Trigger("t", "Tick", 50, 0, "score"),
                     {},
                     {0, {}, 2, -4},
                     {0, 1, 3, -1},
                     {0, 0, 0, 0},
                     {true, true, true, true}},
        ProgressCase{"NegativeLimitBlocksFromTheStart", Trigger("t", "Tick", 1, -1), {}, {{}, {}}, {0, 0}, {0, 0},
                     {false, false}},
        ProgressCase{"RemoteLimitOverride",
                     WithLimitOverride(Trigger("t", "Tick", 1, 0), "tick.limit"),
                     {{"tick.limit", 3}},
                     {{}, {}, {}, {}, {}},
                     {0, 0, 0, 0, 0},
                     {1, 2, 3, 3, 3},
                     {true, true, true, false, false}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// A row is stored for the limit written in its own data. The remote limit on "remoteOnly" holds
// while counting but does not make the row stored, and "unlimited" has nothing to keep.
TEST_F(ObjectiveSystemTest, OnlyRowsWithTheirOwnLimitAreStored) {
    data->Add(Trigger("limited", "Tick", 5, 2));
    data->Add(Trigger("unlimited", "Tick", 5, 0));
    data->Add(WithLimitOverride(Trigger("remoteOnly", "Tick", 5, 0), "remote.limit"));
    fetcher->remote["remote.limit"] = 3;
    system->RegisterObjective(*provider, "limited", "a");
    system->RegisterObjective(*provider, "unlimited", "b");
    system->RegisterObjective(*provider, "remoteOnly", "c");
    system->RegisterAwaitableObjective(*provider, "limited", "d");

    Raise("Tick");
    ASSERT_EQ(storage->saves.size(), 1u);
    // The save holds all storable objectives, not just those the event touched: "d" is awaitable
    // and this event never reached it.
    EXPECT_EQ(StoredTriggers(0), (std::vector<std::string>{"a", "d"}));
}

// A context is written to, and a save is made, only when at least one objective counted the event.
// A null context is accepted as well when nobody listens.
TEST_F(ObjectiveSystemTest, AnEventNobodyListensForTouchesNothing) {
    data->Add(Trigger("t", "Tick", 1, 1));
    system->RegisterObjective(*provider, "t", "row");

    auto context = Raise("Tock");
    system->DataEvent("Tock", nullptr);
    EXPECT_TRUE(context->Empty());
    EXPECT_TRUE(storage->saves.empty());

    // Nothing past its limit or condition counts as processed either: no keys, no save.
    data->Add([] {
        auto row = Trigger("gated", "Gated", 1, 1);
        row.condition = "never";
        return row;
    }());
    system->RegisterObjective(*provider, "gated", "row");
    context = Raise("Gated");
    EXPECT_TRUE(context->Empty());
    EXPECT_TRUE(storage->saves.empty());
    // The condition was asked once and failed, which is what kept the event from counting.
    EXPECT_EQ(conditions->evaluated, (std::vector<std::string>{"never"}));
}

// eventOrigin is written only if it is absent, while event is overwritten each time. A chain of
// events therefore keeps the name of the one that began it.
TEST_F(ObjectiveSystemTest, EventKeysKeepTheOriginAndNameTheCurrentEvent) {
    data->Add(Trigger("t", "Tick", 5));
    system->RegisterObjective(*provider, "t", "row");

    auto fresh = Raise("Tick");
    EXPECT_EQ(fresh->Get("eventOrigin").AsStringView(), "Tick");
    EXPECT_EQ(fresh->Get("event").AsStringView(), "Tick");

    auto nested = MakeContext({{"eventOrigin", "RoundEnd"}, {"event", "RoundEnd"}});
    Raise("Tick", nested);
    EXPECT_EQ(nested->Get("eventOrigin").AsStringView(), "RoundEnd");
    EXPECT_EQ(nested->Get("event").AsStringView(), "Tick");
}

TEST_F(ObjectiveSystemTest, ObjectivesOnOneRowCountAndCompleteIndependently) {
    data->Add(Trigger("t", "Tick", 2, 0, "score"));
    auto first = system->RegisterObjective(*provider, "t", "row");
    auto second = system->RegisterObjective(*provider, "t", "row");
    // Puts second one step ahead of first, so that the two reach the target 2 on different events.
    second->value = 1;

    Raise("Tick", MakeContext({{"score", 1}}));
    ASSERT_EQ(provider->completions.size(), 1u);
    EXPECT_EQ(provider->completions[0].instance, second);
    EXPECT_EQ(first->value, 1);

    Raise("Tick", MakeContext({{"score", 1}}));
    // The second event brings first to 2 and second to 3. The row has no limit, so second's value
    // was not reduced and completes again: one completion before, two now.
    ASSERT_EQ(provider->completions.size(), 3u);
    EXPECT_EQ(provider->completions[1].instance, first) << "visited in registration order";
    EXPECT_EQ(provider->completions[2].instance, second);
}

// Values and counts stop at the ends of the 32-bit range. Each case starts an objective at a set
// value and count, raises one event and compares both.
TEST_F(ObjectiveSystemTest, ValuesAndCountsSaturateInsteadOfWrapping) {
    struct Case {
        const char* name;
        TriggerData row;
        std::int64_t remoteTarget;  // through "target.override" when not 0
        // The state the objective is put into before the event, and the amount the event adds.
        std::int32_t value, timesTriggered, score;
        std::int32_t expectedValue, expectedTimes;
    };
    auto overridden = [](TriggerData row) {
        row.targetValueOverride = "target.override";
        return row;
    };
    // Max - 1 plus 5 stops at Max, and Min + 1 less 5 stops at Min. A count at Max stays there
    // while the value still goes from 3 to 4. With target -10 the carry over would be Max plus 10
    // and is held at Max. The remote target 5000000000 is itself held to Max; the value stops at
    // Max before the target is taken off, so 0 is left and not 4.
    const std::vector<Case> cases = {
        {"unlimited value at the top", Trigger("t", "Tick", Max, 0, "score"), 0, Max - 1, 0, 5, Max, 1},
        {"unlimited value at the bottom", Trigger("t", "Tick", 1, 0, "score"), 0, Min + 1, 0, -5, Min, 0},
        {"completions at the top", Trigger("t", "Tick", 1, 0, "score"), 0, 3, Max, 1, 4, Max},
        {"carry over below a negative target", overridden(Trigger("t", "Tick", 0, 5, "score")), -10, Max - 1, 0, 5, Max,
         1},
        {"remote target beyond 32 bits", overridden(Trigger("t", "Tick", 0, 1, "score")), 5'000'000'000, Max - 1, 0, 5,
         0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto gameData = std::make_shared<FakeGameData>();
        gameData->Add(c.row);
        // Set in every round so that no number is left over from the previous case. Only rows
        // passed through overridden read it.
        fetcher->remote["target.override"] = c.remoteTarget;
        // Each case needs its own data and system, because all the rows are named "t" and listen
        // for the same event.
        ObjectiveSystem objectives(gameData, conditions, debug, fetcher, storage);
        objectives.RegisterProvider(provider, {});
        auto objective = objectives.RegisterObjective(*provider, "t", "row");
        objective->value = c.value;
        objective->timesTriggered = c.timesTriggered;
        objectives.DataEvent("Tick", MakeContext({{"score", c.score}}));
        EXPECT_EQ(objective->value, c.expectedValue);
        EXPECT_EQ(objective->timesTriggered, c.expectedTimes);
    }
}

// An override name counts only when the remote variable exists; until then the row's own 2 and 4
// apply. A remote number is 64 bits wide and is held to the 32-bit range, not cut down to its low
// bits.
TEST_F(ObjectiveSystemTest, RemoteLimitsAndTargetsAreHeldToThirtyTwoBits) {
    auto row = Trigger("t", "Tick", 4, 2);
    row.limitOverride = "limit";
    row.targetValueOverride = "target";
    EXPECT_EQ(system->GetLimit(row), 2) << "the row's own numbers without remote variables";
    EXPECT_EQ(system->GetTargetValue(row), 4);
    for (const auto& [remote, expected] : std::vector<std::pair<std::int64_t, std::int32_t>>{
             {7, 7}, {5'000'000'000, Max}, {-5'000'000'000, Min}}) {
        fetcher->remote["limit"] = remote;
        fetcher->remote["target"] = remote;
        EXPECT_EQ(system->GetLimit(row), expected) << remote;
        EXPECT_EQ(system->GetTargetValue(row), expected) << remote;
    }
}

// --- providers ---------------------------------------------------------------------------------------

TEST_F(ObjectiveSystemTest, ACompletionWithoutItsProviderIsNotCounted) {
    data->Add(Trigger("t", "Tick", 1, 3));
    // The provider is a temporary used only for its id. It is never registered, so the objective
    // is filed under "Gone" with nobody to complete it.
    auto orphan = system->RegisterObjective(RecordingProvider("Gone"), "t", "row");
    // Nothing but the system holds this one: it is kept all the same.
    std::weak_ptr<RecordingProvider> kept;
    // The lambda drops its own pointer on return, which leaves the system as the one owner of the
    // provider.
    auto held = [&] {
        auto temporary = std::make_shared<RecordingProvider>("Held");
        kept = temporary;
        system->RegisterProvider(temporary, {});
        return system->RegisterObjective(*temporary, "t", "row");
    }();

    Raise("Tick");
    Raise("Tick");
    EXPECT_EQ(orphan->timesTriggered, 0);
    // Each event reaches the target 1, finds no provider and leaves the value in place, so it goes
    // 1, 2. The limit of 3 is not used up by this.
    EXPECT_EQ(orphan->value, 2) << "the value keeps growing";
    ASSERT_FALSE(kept.expired());
    EXPECT_EQ(kept.lock()->completions.size(), 2u);
    EXPECT_EQ(held->timesTriggered, 2);
    const std::string warning =
        "An Objective Trigger [t] completed but the provider isn't there, onus will be on the provider to check when "
        "it gets back";
    // One warning for each of the two events, both from orphan; held found its provider.
    EXPECT_EQ(debug->Texts("warning"), (std::vector<std::string>(2, warning)));
    EXPECT_EQ(debug->lines.front().category, "Objectives");

    system->UnregisterProvider("Held");
    EXPECT_TRUE(kept.expired()) << "unregistering lets it go";
    Raise("Tick");
    EXPECT_EQ(held->timesTriggered, 2);
    // Its earlier completions took the value back to 0. Now the event still adds 1, but without a
    // provider the count stays at 2.
    EXPECT_EQ(held->value, 1);
}

// A provider that its scene object owns; it hands itself over without ownership.
class ComponentProvider final : public Runtime::Component, public IObjectiveProvider {
public:
    std::string_view id() const override { return "DebugTab"; }
    void ObjectiveComplete(const std::shared_ptr<ObjectiveInstance>&, const ContextPtr&) override { ++completions; }
    Runtime::Task<> AwaitableObjectiveComplete(std::shared_ptr<ObjectiveInstance>, ContextPtr) override {
        ++completions;
        return Runtime::CompletedTask();
    }
    void ObjectiveProgress(const std::shared_ptr<ObjectiveInstance>&, std::int32_t, const ContextPtr&) override {}
    // An aliasing shared_ptr built on an empty one: it points to this object but owns nothing. The
    // scene object stays the owner, and the system has to notice the destruction by itself.
    std::shared_ptr<IObjectiveProvider> Unowned() { return {std::shared_ptr<IObjectiveProvider>(), this}; }
    int completions = 0;
};

// A provider that is a scene component has to be dropped when it is destroyed, because the pointer
// the system got does not keep it alive. The test goes through destruction after being replaced,
// while registered, and before registering.
TEST_F(ObjectiveSystemTest, AProviderComponentLeavesWhenItIsDestroyed) {
    Runtime::FrameLoop loop;
    loop.Scenes().CreateScene("Test");
    data->Add(Trigger("t", "Tick", 1));

    auto& object = Runtime::GameObject::Create("debug tab");
    auto& tab = object.AddComponent<ComponentProvider>();
    int loadedCalls = 0;
    system->RegisterProvider(tab.Unowned(), [&] { ++loadedCalls; });
    // The objective keeps the provider's id, not the object, so second can complete it later after
    // registering as "DebugTab" as well.
    auto objective = system->RegisterObjective(tab, "t", "row");
    Raise("Tick");
    EXPECT_EQ(tab.completions, 1);

    // A replacement under the same id is not taken away by the old one's destruction.
    auto& second = Runtime::GameObject::Create("second tab").AddComponent<ComponentProvider>();
    system->RegisterProvider(second.Unowned(), {});
    // The old tab goes after second took over its id. The removal has to compare the object and
    // not only the id, or second would lose its entry here.
    Runtime::Destroy(object);
    Raise("Tick");
    EXPECT_EQ(second.completions, 1);

    Runtime::Destroy(second);
    loop.RunFrame();  // both are freed at the end of the frame
    Raise("Tick");
    // One completion went to tab and one to second. The third event found no provider and gave the
    // single warning.
    EXPECT_EQ(objective->timesTriggered, 2) << "no provider: not counted";
    EXPECT_EQ(debug->Texts("warning").size(), 1u);

    auto load = system->LoadFromStorage();
    // Loading is what runs the waiting callbacks, so the one given with tab would have run here if
    // it were still held.
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_EQ(loadedCalls, 0) << "a destroyed provider's storage-loaded callback does not run";

    // One destroyed before it registers is never filed.
    auto& late = Runtime::GameObject::Create("late tab").AddComponent<ComponentProvider>();
    Runtime::Destroy(late);
    system->RegisterProvider(late.Unowned(), [&] { ++loadedCalls; });
    Raise("Tick");
    EXPECT_EQ(late.completions, 0);
    EXPECT_EQ(loadedCalls, 0);
}

// Callbacks given before loading are held and then run in the order of registration; later ones
// run at once. Registering a second provider under an id replaces the first.
TEST_F(ObjectiveSystemTest, ProvidersAreFiledByIdAndCallbacksWaitForLoading) {
    std::vector<std::string> calls;
    auto replacement = std::make_shared<RecordingProvider>("EventActions");
    system->RegisterProvider(std::make_shared<RecordingProvider>("RewardedEvents"), [&] { calls.push_back("first"); });
    system->RegisterProvider(replacement, [&] { calls.push_back("second"); });
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(system->HasLoaded());

    auto load = system->LoadFromStorage();
    // The in-memory storage answers at once, so the load is finished when the call returns and no
    // frame is needed.
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_TRUE(system->HasLoaded());
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));

    system->RegisterProvider(std::make_shared<RecordingProvider>("AnalyticsEvent"), [&] { calls.push_back("late"); });
    EXPECT_EQ(calls.back(), "late") << "after loading the callback runs inside RegisterProvider";

    // The replacement took over the id; unregistering the id leaves its objectives in place.
    data->Add(Trigger("t", "Tick", 1));
    auto objective = system->RegisterObjective(*replacement, "t", "row");
    Raise("Tick");
    EXPECT_EQ(replacement->completions.size(), 1u);
    // The fixture's provider shares the id "EventActions" and was registered first, so it hears
    // nothing after the replacement.
    EXPECT_TRUE(provider->completions.empty());
    system->UnregisterProvider("EventActions");
    Raise("Tick");
    EXPECT_EQ(replacement->completions.size(), 1u);
    EXPECT_EQ(system->GetAllRegistered(nullptr), (std::vector{objective}));
}

TEST_F(ObjectiveSystemTest, RegistrationQueries) {
    data->Add(Trigger("a", "First", 1, 1));
    data->Add(Trigger("b", "Second", 1, 1));
    auto other = std::make_shared<RecordingProvider>("RewardedEvents");
    auto awaitable = system->RegisterAwaitableObjective(*provider, "a", "x");
    auto second = system->RegisterObjective(*provider, "b", "y");
    auto first = system->RegisterObjective(*other, "a", "z");
    auto firstAgain = system->RegisterObjective(*provider, "a", "w");
    firstAgain->timesTriggered = 4;
    first->timesTriggered = 2;

    EXPECT_TRUE(awaitable->awaitable);
    // awaitable was registered first but comes last. Second stands before First because its plain
    // list was made earlier; the awaitable objective on First did not count for that order.
    EXPECT_EQ(system->GetAllRegistered(nullptr), (std::vector{second, first, firstAgain, awaitable}))
        << "plain before awaitable, event names in the order they first got a list";
    EXPECT_EQ(system->GetAllRegistered(provider.get()), (std::vector{second, firstAgain, awaitable}));
    // Two plain objectives use this trigger, with counts 2 and 4; the one registered first
    // answers. The awaitable one, registered before both, is passed over.
    EXPECT_EQ(system->GetLimitedTimesTriggered(*data->GetData<TriggerData>("a")), 2) << "the first plain objective";
    // The lookup goes by the trigger's name. Objectives on the same event under another trigger do
    // not count, so the answer is 0.
    EXPECT_EQ(system->GetLimitedTimesTriggered(Trigger("none", "First", 1)), 0);

    system->UnregisterObjective(first);
    system->UnregisterObjective(first);  // no longer there: nothing changes
    // Objectives are removed by identity. A copy with equal fields finds nothing to remove, and
    // second stays.
    system->UnregisterObjective(std::make_shared<ObjectiveInstance>(*second));  // equal, not the same object
    EXPECT_EQ(system->GetAllRegistered(nullptr), (std::vector{second, firstAgain, awaitable}));
    EXPECT_EQ(system->GetLimitedTimesTriggered(*data->GetData<TriggerData>("a")), 4);

    // Re-filing keeps the instance as it is.
    system->UnregisterObjective(awaitable);
    awaitable->value = 9;
    // This overload files the given object itself instead of making a new one, so callers keep
    // their pointer. The awaitable flag decides which list it goes to.
    system->RegisterObjective(awaitable);
    EXPECT_EQ(system->GetAllRegistered(nullptr).back(), awaitable);
    EXPECT_EQ(awaitable->value, 9);
}

// An absent trigger named by text gives null and an error line, so a caller has to check the
// pointer. Handing over a ready instance with an absent trigger, or a null pointer, throws
// instead.
TEST_F(ObjectiveSystemTest, RegistrationErrors) {
    EXPECT_EQ(system->RegisterObjective(*provider, "missing", "row"), nullptr);
    EXPECT_EQ(system->RegisterAwaitableObjective(*provider, "missing", "row"), nullptr);
    EXPECT_EQ(debug->Texts("error"), (std::vector<std::string>{
                                         "Asked to register an objective: [row] with absent Trigger Data [missing]",
                                         "Asked to register an awaitable objective with absent Trigger Data [missing]"}));
    EXPECT_TRUE(system->GetAllRegistered(nullptr).empty());

    auto stray = std::make_shared<ObjectiveInstance>();
    stray->trigger = "missing";
    EXPECT_THROW(system->RegisterObjective(stray), std::logic_error);
    EXPECT_THROW(system->RegisterObjective(std::shared_ptr<ObjectiveInstance>()), std::invalid_argument);
    EXPECT_THROW(system->RegisterProvider(nullptr, {}), std::invalid_argument);
}

// --- failures and re-entrancy ------------------------------------------------------------------------

TEST_F(ObjectiveSystemTest, AnErrorEndsTheEventWithoutASave) {
    data->Add(Trigger("t", "Tick", 1, 5, "score"));
    data->Add(Trigger("plain", "Tick", 1, 5));
    auto reading = system->RegisterObjective(*provider, "t", "reads score");
    auto later = system->RegisterObjective(*provider, "plain", "later");

    EXPECT_THROW(Raise("Tick", MakeContext({{"score", "lots"}})), Tarnwick::ConversionError);
    EXPECT_EQ(later->value, 0) << "no later objective is visited";
    EXPECT_TRUE(storage->saves.empty());

    provider->onComplete = [](const auto&, const auto&) { throw std::runtime_error("provider failed"); };
    // The new context has no score, so reading adds 1 and reaches the target. The count goes up
    // before the provider is called, which is why it stays at 1 after the throw.
    EXPECT_THROW(Raise("Tick"), std::runtime_error);
    EXPECT_EQ(reading->timesTriggered, 1) << "the completion already counted stays counted";
    EXPECT_EQ(later->value, 0);
    EXPECT_TRUE(storage->saves.empty());

    // The copies handed out went back to the pool: the next event still works.
    provider->onComplete = nullptr;
    Raise("Tick");
    EXPECT_EQ(later->timesTriggered, 1);
}

// Posts by name alone ("LoadingCompleted", "RemoteConfigUpdated") carry no context.
TEST_F(ObjectiveSystemTest, AnEventWithoutAContextCountsWithAnEmptyOne) {
    data->Add(Trigger("t", "LoadingCompleted", 1, 1));
    data->Add(Trigger("scored", "LoadingCompleted", 1, 1, "score"));
    auto plain = system->RegisterObjective(*provider, "t", "plain");
    auto scored = system->RegisterObjective(*provider, "scored", "reads a key that is not there");
    auto awaitable = system->RegisterAwaitableObjective(*provider, "t", "awaitable");

    system->DataEvent("LoadingCompleted", nullptr);
    auto awaited = system->DataEventAwaitable("LoadingCompleted", nullptr);
    ASSERT_TRUE(awaited.IsCompletedSuccessfully());

    EXPECT_EQ(plain->timesTriggered, 1);
    EXPECT_EQ(scored->timesTriggered, 1) << "an absent value key adds 1";
    EXPECT_EQ(awaitable->timesTriggered, 1);
    ASSERT_EQ(provider->completions.size(), 3u);
    for (const auto& completion : provider->completions) {
        ASSERT_NE(completion.context, nullptr);
        EXPECT_EQ(completion.context->Get("event").AsStringView(), "LoadingCompleted");
        EXPECT_EQ(completion.context->Get("eventOrigin").AsStringView(), "LoadingCompleted");
    }
    // Both plain objectives were completed by the same event and share the context made for it.
    // The awaited event was a separate call.
    EXPECT_EQ(provider->completions[0].context, provider->completions[1].context) << "one context per event";
    // One save for the plain event and one for the awaited event, not one for each objective.
    EXPECT_EQ(storage->saves.size(), 2u);
}

// An event works on a copy of the list taken when it starts, so a provider may register,
// unregister and raise further events while it runs. Changes to the lists take effect from the
// next event.
TEST_F(ObjectiveSystemTest, CompletionsMayChangeTheListsAndRaiseNestedEvents) {
    data->Add(Trigger("outer", "Tick", 1));
    data->Add(Trigger("inner", "Tock", 1));
    auto first = system->RegisterObjective(*provider, "outer", "first");
    auto second = system->RegisterObjective(*provider, "outer", "second");
    auto inner = system->RegisterObjective(*provider, "inner", "inner");
    std::shared_ptr<ObjectiveInstance> added;

    provider->onComplete = [&](const std::shared_ptr<ObjectiveInstance>& instance, const ContextPtr& context) {
        // The callback also runs for inner and second, and for first again on the second Tick. The
        // check on added keeps the changes to the very first completion.
        if (instance != first || added) return;
        added = system->RegisterObjective(*provider, "outer", "added");
        system->UnregisterObjective(second);
        system->DataEvent("Tock", context);  // shares the outer context, as the game-event actions do
    };
    auto context = Raise("Tick");

    std::vector<std::string> order;
    for (const auto& completion : provider->completions) order.push_back(completion.instance->dataName);
    // The nested Tock runs to its end inside first's completion, so inner comes before second.
    EXPECT_EQ(order, (std::vector<std::string>{"first", "inner", "second"}))
        << "the removed objective is still visited by this event; the added one is not";
    EXPECT_EQ(added->value, 0);
    EXPECT_EQ(context->Get("eventOrigin").AsStringView(), "Tick");
    EXPECT_EQ(context->Get("event").AsStringView(), "Tock") << "the nested event wrote last";

    Raise("Tick");
    EXPECT_EQ(added->timesTriggered, 1);
    EXPECT_EQ(second->timesTriggered, 1) << "no longer registered";
    // The guard returned early this time, so no second Tock was raised and inner keeps its one
    // completion.
    EXPECT_EQ(inner->timesTriggered, 1);
}

// --- the awaitable path ------------------------------------------------------------------------------

TEST_F(ObjectiveSystemTest, AwaitableEventsWaitForEachProviderInTurn) {
    data->Add(Trigger("t", "Tick", 1, 2));
    auto first = system->RegisterAwaitableObjective(*provider, "t", "first");
    auto second = system->RegisterAwaitableObjective(*provider, "t", "second");
    system->RegisterObjective(*provider, "t", "plain");
    // Keeps the first provider call open until the test sets the result, which makes the state in
    // between visible.
    Runtime::TaskCompletionSource<> gate;
    provider->onAwaitableComplete = [&](const auto& instance, const auto&) {
        return instance == first ? gate.GetTask() : Runtime::CompletedTask();
    };

    auto context = MakeContext();
    // The call runs up to the first unfinished provider task and returns there: first has
    // completed, second is untouched and the save has not been made.
    auto event = system->DataEventAwaitable("Tick", context);
    EXPECT_FALSE(event.IsCompleted());
    EXPECT_EQ(provider->completions.size(), 1u);
    EXPECT_EQ(second->value, 0) << "the next objective waits for the first provider";
    EXPECT_TRUE(storage->saves.empty());

    // Setting the result carries the event on inside this call, so it is finished at the next line
    // without a frame loop.
    gate.SetResult();
    ASSERT_TRUE(event.IsCompletedSuccessfully());
    EXPECT_EQ(provider->completions.size(), 2u) << "plain objectives are not on this path";
    EXPECT_EQ(second->timesTriggered, 1);
    EXPECT_EQ(storage->saves.size(), 1u);
    EXPECT_EQ(context->Get("event").AsStringView(), "Tick");

    EXPECT_TRUE(system->DataEventAwaitable("Nobody", nullptr).IsCompletedSuccessfully());
    provider->onAwaitableComplete = [](const auto&, const auto&) -> Runtime::Task<> {
        return Runtime::FromException(std::make_exception_ptr(std::runtime_error("provider failed")));
    };
    // The limit of 2 leaves first one more completion, so the provider is called and its failed
    // task becomes the event's own. As on the plain path, a failure means no save, and the number
    // of saves stays at 1.
    auto failing = system->DataEventAwaitable("Tick", MakeContext());
    EXPECT_TRUE(failing.IsFaulted());
    EXPECT_EQ(storage->saves.size(), 1u);
    (void)failing.Exception();
}

// --- restoring ---------------------------------------------------------------------------------------

ObjectiveInstance Stored(std::string provider, std::string dataName, std::string trigger, std::int32_t value,
                         std::int32_t times, bool awaitable = false) {
    ObjectiveInstance instance;
    instance.providerId = std::move(provider);
    instance.dataName = std::move(dataName);
    instance.trigger = std::move(trigger);
    instance.value = value;
    instance.timesTriggered = times;
    instance.awaitable = awaitable;
    return instance;
}

// Progress is matched by provider, row name and trigger together, so rows that share only some of
// them stay apart. Of an exact repeat the first entry wins, with 4 and 1 kept over 9 and 3. Rows
// whose trigger is unknown or empty are dropped with a warning, and the rest are still restored.
TEST_F(ObjectiveSystemTest, EveryStoredObjectiveIsRestoredByProviderRowAndTrigger) {
    data->Add(Trigger("shared", "Tick", 10, 3));
    data->Add(Trigger("other", "Tock", 10, 3));
    storage->stored = {
        Stored("RewardedEvents", "coins", "shared", 4, 1),
        Stored("RewardedEvents", "gems", "shared", 5, 2),     // a second row on the same trigger
        Stored("EventActions", "coins", "shared", 6, 1),      // another provider's row of that name
        Stored("RewardedEvents", "coins", "shared", 9, 3),    // the very same objective again
        Stored("EventActions", "late", "other", 1, 0, true),  // awaitable
        Stored("EventActions", "lost", "deleted", 1, 1),
        Stored("EventActions", "unnamed", "", 1, 1),
    };
    auto load = system->LoadFromStorage();
    ASSERT_TRUE(load.IsCompletedSuccessfully());

    std::vector<std::tuple<std::string, std::string, std::int32_t, std::int32_t, bool>> restored;
    // No objective was registered by hand in this test, so the list shows exactly what loading
    // created.
    for (const auto& instance : system->GetAllRegistered(nullptr))
        restored.emplace_back(instance->providerId, instance->dataName, instance->value, instance->timesTriggered,
                              instance->awaitable);
    using R = decltype(restored)::value_type;
    EXPECT_EQ(restored, (std::vector<R>{{"RewardedEvents", "coins", 4, 1, false},
                                        {"RewardedEvents", "gems", 5, 2, false},
                                        {"EventActions", "coins", 6, 1, false},
                                        {"EventActions", "late", 1, 0, true}}));

    auto warnings = debug->Texts("warning");
    ASSERT_EQ(warnings.size(), 3u);
    EXPECT_NE(warnings[0].find("[coins] of provider [RewardedEvents] on trigger [shared] appears twice"),
              std::string::npos)
        << warnings[0];
    EXPECT_EQ(warnings[1],
              "Attempted to load progress for a trigger [deleted] that doesn't have a Data Definition, progress lost "
              "(this may be desirable, thus a warning for whoever's reading this can double-check :)");
    EXPECT_NE(warnings[2].find("for a trigger [] that"), std::string::npos);

    // Restored objectives count on and are stored again, each with its own progress.
    Raise("Tick", MakeContext());
    system->DataEventAwaitable("Tock", MakeContext()).Result();
    // The Tock event made the last save, and it holds all four restored objectives. gems went from
    // 5 to 6 through Tick and late from 1 to 2 through Tock, both still below the target 10.
    const auto& saved = storage->saves.back();
    ASSERT_EQ(saved.size(), 4u);
    EXPECT_EQ(saved[1]->dataName, "gems");
    EXPECT_EQ(saved[1]->value, 6);
    EXPECT_EQ(saved[3]->value, 2);
}

// Clearing sets the counts of plain objectives to 0, with or without a limit, and leaves awaitable
// ones alone. It makes one save under the usual rule, so the unlimited row is cleared but not
// stored.
TEST_F(ObjectiveSystemTest, ClearingCompletionsResetsThePlainObjectivesAndStoresAsUsual) {
    data->Add(Trigger("limited", "Tick", 1, 5));
    data->Add(Trigger("unlimited", "Tick", 1, 0));
    auto plain = system->RegisterObjective(*provider, "limited", "plain");
    auto unlimited = system->RegisterObjective(*provider, "unlimited", "unlimited");
    auto awaitable = system->RegisterAwaitableObjective(*provider, "limited", "awaitable");
    plain->timesTriggered = unlimited->timesTriggered = awaitable->timesTriggered = 3;

    system->ClearTimesTriggered();
    EXPECT_EQ(plain->timesTriggered, 0);
    EXPECT_EQ(unlimited->timesTriggered, 0);
    EXPECT_EQ(awaitable->timesTriggered, 3);
    ASSERT_EQ(storage->saves.size(), 1u);
    EXPECT_EQ(StoredTriggers(0), (std::vector<std::string>{"plain", "awaitable"}));
}

}  // namespace
