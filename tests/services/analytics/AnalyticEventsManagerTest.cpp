#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "foundation/core/PrefsManager.h"
#include "rules/objectives/ObjectiveSystem.h"
#include "runtime/store/KeyValueStore.h"
#include "services/analytics/AnalyticEventsManager.h"
#include "services/analytics/MetricsManager.h"
#include "services/analytics/PrefsAnalyticEventsStorage.h"
#include "table/GameController.h"
#include "table/IUIHelper.h"
#include "tests/rules/objectives/ObjectiveTestSupport.h"
#include "tests/services/analytics/AnalyticsTestWorld.h"

namespace {

using namespace ObjectiveTestSupport;
using AnalyticsTest::AnalyticsEventQueue;
using Tarnwick::AnalyticEventData;
using Tarnwick::AnalyticEventHistory;
using Tarnwick::AnalyticEventsManager;
using Tarnwick::StandInMetricsSdk;

// Keeps what the test stored and writes down every save.
class RecordingStorage final : public Tarnwick::IAnalyticEventsStorage {
public:
    Runtime::Task<std::shared_ptr<AnalyticEventHistory>> Load() override {
        // Hands out a copy, so what the manager adds later shows up in `saves` and never in
        // `stored`.
        co_return std::make_shared<AnalyticEventHistory>(stored);
    }
    Runtime::Task<std::set<std::string>> LoadSentEventIds() override { co_return storedIds; }
    // A later save under the same name replaces the earlier one, so tests see the latest list.
    void Save(const std::string& name, const std::vector<std::int64_t>& list) override { saves[name] = list; }
    void SaveSentEventIds(const std::set<std::string>& ids) override { savedIds = ids; }

    AnalyticEventHistory stored;
    std::set<std::string> storedIds;
    std::map<std::string, std::vector<std::int64_t>> saves;
    std::set<std::string> savedIds;
};

// Builds a row as the data table would hold it. Each destination pairs a column key with an event
// name, in which {key} is filled from the payload. A parameter gives the reported name, the
// context key to read and the format to apply.
AnalyticEventData Row(std::string name, std::string trigger,
                      std::vector<std::pair<std::string, std::string>> destinations,
                      std::vector<AnalyticEventData::Parameter> parameters = {}) {
    AnalyticEventData row;
    row.name = std::move(name);
    row.trigger = std::move(trigger);
    // Filled in the order given, which the test of the column order relies on.
    for (auto& [key, eventName] : destinations) row.providerEventNameByKey[key] = eventName;
    row.parameters = std::move(parameters);
    return row;
}

class AnalyticEventsManagerTest : public ::testing::Test, public AnalyticsTest::AnalyticsWorld {
protected:
    // The external context is static and would carry values such as the round from one test into
    // the next, so it is emptied both before and after each test.
    AnalyticEventsManagerTest() {
        Tarnwick::MetricsManager::SetSdk(metrics);
        Tarnwick::Spades::GameController::externalContext()->Clear();
        // A row runs only when a trigger of its name fires, so the names used by the tests are
        // registered here.
        for (const char* name : {"Played", "Counted", "X", "Y", "Z"}) data->Add(Trigger(name, name, 1));
    }
    ~AnalyticEventsManagerTest() override {
        Tarnwick::Spades::GameController::externalContext()->Clear();
    }

    // Loads the manager before the objective system and expects readiness only after both. Every
    // test adds its rows before this call. It returns void because the ASSERT macros require it.
    void Start() {
        auto load = manager->LoadFromStorage();
        ASSERT_TRUE(RunUntil([&] { return load.IsCompleted(); }, 10));
        load.Result();
        auto objectives = system->LoadFromStorage();
        ASSERT_TRUE(RunUntil([&] { return objectives.IsCompleted(); }, 10));
        ASSERT_TRUE(AnalyticEventsManager::IsReady());
    }
    // Enters through the objective system, as the game would, not through the manager. By default
    // the context is empty, not null.
    void Fire(const std::string& eventName, Tarnwick::ContextPtr context = Tarnwick::MakeContext()) {
        system->DataEvent(eventName, context);
    }
    std::vector<std::string> MetricsNames() const {
        std::vector<std::string> names;
        for (const auto& event : metrics->events) names.push_back(event.name);
        return names;
    }
    // Indexes the parameters by name, so tests can look them up and check for absence whatever
    // their order.
    static std::map<std::string, std::variant<std::int64_t, double, std::string>> ParametersOf(
        const StandInMetricsSdk::LoggedEvent& event) {
        std::map<std::string, std::variant<std::int64_t, double, std::string>> out;
        for (const auto& parameter : event.parameters) out[parameter.name] = parameter.value;
        return out;
    }

    // The order of these fields matters: members are initialised as declared, and the system and
    // the manager take the ones above them in their initialisers.
    std::shared_ptr<StandInMetricsSdk> metrics = std::make_shared<StandInMetricsSdk>();
    std::shared_ptr<FakeGameData> data = std::make_shared<FakeGameData>();
    std::shared_ptr<FakeConditions> conditions = std::make_shared<FakeConditions>();
    std::shared_ptr<FakeRemoteValueFetcher> fetcher = std::make_shared<FakeRemoteValueFetcher>();
    std::shared_ptr<MemoryObjectiveStorage> objectiveStorage = std::make_shared<MemoryObjectiveStorage>();
    std::shared_ptr<Tarnwick::ObjectiveSystem> system =
        std::make_shared<Tarnwick::ObjectiveSystem>(data, conditions, debug, fetcher, objectiveStorage);
    std::shared_ptr<RecordingStorage> storage = std::make_shared<RecordingStorage>();
    std::shared_ptr<AnalyticEventsManager> manager =
        std::make_shared<AnalyticEventsManager>(data, system, fetcher, debug, storage);
};

TEST_F(AnalyticEventsManagerTest, ARecipeBuildsThePayloadFromTheContext) {
    // Seat 0 took 5 tricks on a bid of 4, seat 1 only 2 on a bid of 3, so a mix-up of seats or
    // fields would change the results below.
    auto seat0 = Tarnwick::MakeContext({{"bid", 4}, {"tricks", 5}, {"scoreAdded", 50}});
    auto seat1 = Tarnwick::MakeContext({{"bid", 3}, {"tricks", 2}, {"scoreAdded", 50}});
    auto seats = std::make_shared<Tarnwick::ContextArray>(Tarnwick::ContextArray{seat0, seat1});
    Tarnwick::Spades::GameController::externalContext()->Set("round", 3);
    // One parameter for each format. Missing keys differ by format: an absent string is left out,
    // while an absent bool is reported as "False". In the seat formats the first part is the seat;
    // one field reports its number, two fields are compared and give a bool.
    data->Add(Row("played", "Played", {{"metricsEventName", "game_{mode}"}},
                  {{"mode", "mode", "string"},
                   {"absentText", "missing", "string"},
                   {"flag", "missing", "bool"},
                   {"ratio", "ratio", "floatTenth"},
                   {"madeBid", "scoreContextBySeat", "0;tricks;bid"},
                   {"seat1Tricks", "scoreContextBySeat", "1;tricks"},
                   {"outcome", "winner", "localWinOrLoss"},
                   {"tie", "noWinner", "localWinOrLoss"},
                   {"seats", "players", "listCountPlusOne"},
                   {"round", "round", "externalContextNumber"},
                   {"config", "some.variable", "configString"},
                   {"raw", "count", ""}}));
    Start();
    Fire("Played", Tarnwick::MakeContext({{"mode", std::string("solo")},
                                          {"ratio", 2.25f},
                                          {"winner", 0},
                                          {"scoreContextBySeat", seats},
                                          {"players", seats},
                                          {"count", 12}}));

    ASSERT_EQ(MetricsNames(), std::vector<std::string>{"game_solo"});
    const auto parameters = ParametersOf(metrics->events[0]);
    using P = std::variant<std::int64_t, double, std::string>;
    EXPECT_EQ(parameters.at("mode"), P(std::string("solo")));
    EXPECT_FALSE(parameters.contains("absentText"));
    EXPECT_EQ(parameters.at("flag"), P(std::string("False")));
    EXPECT_NEAR(std::get<double>(parameters.at("ratio")), 2.2, 1e-6) << "halves go to the even tenth";
    EXPECT_EQ(parameters.at("madeBid"), P(std::string("True")));
    EXPECT_EQ(parameters.at("seat1Tricks"), P(std::int64_t{2}));
    EXPECT_EQ(parameters.at("outcome"), P(std::string("win")));
    EXPECT_EQ(parameters.at("tie"), P(std::string("loss"))) << "equal scores are a loss";
    // Two seats, plus one.
    EXPECT_EQ(parameters.at("seats"), P(std::int64_t{3}));
    EXPECT_EQ(parameters.at("round"), P(std::int64_t{3}));
    // The fake fetcher has no value for this variable, so the placeholder text is sent.
    EXPECT_EQ(parameters.at("config"), P(std::string("none defined")));
    EXPECT_EQ(parameters.at("raw"), P(std::int64_t{12}));
}

// A table whose teams stand at a game score other than the points of their last round.
class ScoredTable final : public Tarnwick::Spades::IUIHelper {
public:
    Tarnwick::Spades::TeamData playerTeamData() const override {
        Tarnwick::Spades::TeamData team;
        team.bids = 4;
        team.tricks = 5;
        // Round and total scores differ for both teams, so reporting the wrong one would fail the
        // test.
        team.roundScore = 41;
        team.totalScore = 230;
        return team;
    }
    Tarnwick::Spades::TeamData opponentTeamData() const override {
        Tarnwick::Spades::TeamData team;
        team.bids = 6;
        team.tricks = 3;
        team.roundScore = -60;
        team.totalScore = 150;
        return team;
    }
};

TEST_F(AnalyticEventsManagerTest, TheTableNumbersAreTheTeamsGameScoresBidsAndTricks) {
    Tarnwick::Spades::IUIHelper::SetInstance(std::make_shared<ScoredTable>());
    // The table is a global instance. The destructor resets it even when an ASSERT leaves the test
    // early, so later tests do not see this one.
    struct Restore {
        ~Restore() { Tarnwick::Spades::IUIHelper::SetInstance(nullptr); }
    } restore;
    // For the "uiHelper" key the third field names the number to fetch from the table rather than
    // a format.
    data->Add(Row("table", "Played", {{"metricsEventName", "table"}},
                  {{"scorePlayer", "uiHelper", "scorePlayer"},
                   {"scoreOpponent", "uiHelper", "scoreOpponent"},
                   {"bidPlayer", "uiHelper", "bidPlayer"},
                   {"tricksOpponent", "uiHelper", "tricksOpponent"}}));
    Start();
    Fire("Played");

    ASSERT_EQ(metrics->events.size(), 1u);
    const auto parameters = ParametersOf(metrics->events[0]);
    using P = std::variant<std::int64_t, double, std::string>;
    EXPECT_EQ(parameters.at("scorePlayer"), P(std::int64_t{230}));
    EXPECT_EQ(parameters.at("scoreOpponent"), P(std::int64_t{150}));
    EXPECT_EQ(parameters.at("bidPlayer"), P(std::int64_t{4}));
    EXPECT_EQ(parameters.at("tricksOpponent"), P(std::int64_t{3}));
}

TEST_F(AnalyticEventsManagerTest, DestinationsAreServedInColumnOrder) {
    MakeQueueWithoutLoop();
    // The two rows list the same destinations in opposite order. All destinations of a row share
    // one payload, so what an earlier one adds is seen by those after it.
    data->Add(Row("internalFirst", "Played", {{"tarnwickInternalEventName", "first"}, {"metricsEventName", "m1"}},
                  {{"count", "count", ""}}));
    data->Add(Row("metricsFirst", "Counted", {{"metricsEventName", "m2"}, {"tarnwickInternalEventName", "second"},
                                              {"testConsole", "console_{count}"}},
                  {{"count", "count", ""}}));
    Start();
    Fire("Played", Tarnwick::MakeContext({{"count", 1}}));
    Fire("Counted", Tarnwick::MakeContext({{"count", 2}}));

    ASSERT_EQ(metrics->events.size(), 2u);
    EXPECT_TRUE(ParametersOf(metrics->events[0]).contains("realtimeSinceStartup"))
        << "the internal destination added its universal parameters before the metrics one";
    EXPECT_FALSE(ParametersOf(metrics->events[1]).contains("realtimeSinceStartup"));
    EXPECT_TRUE(debug->Has(TestSupport::RecordingDebug::Level::Log, "console_2", "Test Analytic Report"));
    // One internal event from each row, whichever place the destination had in it.
    ASSERT_TRUE(RunUntil([&] { return AnalyticsEventQueue::Count() == 2; }, 10));
}

// Each target that the count has reached is reported once and then remembered. With targets 1, 5
// and 10, a count of 7 reports 1 and 5, a second 7 reports nothing, and 12 reports only 10.
TEST_F(AnalyticEventsManagerTest, MilestonesAreReportedOnceEachInAscendingOrder) {
    auto row = Row("gamesWon", "Counted", {{"metricsEventName", "won_{targetValue}"}});
    row.valueContextKey = "count";
    // Pads the target to three digits, in the event name as well as in the payload.
    row.valueFormat = "D3";
    row.valueTargets = {1, 5, 10};
    data->Add(row);
    Start();

    auto context = Tarnwick::MakeContext({{"count", 7}});
    Fire("Counted", context);
    EXPECT_EQ(MetricsNames(), (std::vector<std::string>{"won_001", "won_005"}));
    // The payload is written into the caller's own context, which therefore keeps the last target
    // reported.
    EXPECT_EQ(context->Get("targetValue").ToString(), "005") << "the context itself is the payload";
    EXPECT_EQ(storage->saves.at("gamesWon"), (std::vector<std::int64_t>{1, 5}));

    Fire("Counted", Tarnwick::MakeContext({{"count", 7}}));
    EXPECT_EQ(metrics->events.size(), 2u);
    Fire("Counted", Tarnwick::MakeContext({{"count", 12}}));
    EXPECT_EQ(MetricsNames().back(), "won_010");
    EXPECT_EQ(metrics->events.size(), 3u);

    // Without the value key no milestone can be judged, so the row logs an error naming the key.
    Fire("Counted", Tarnwick::MakeContext({{"other", 1}}));
    EXPECT_EQ(debug->Find(TestSupport::RecordingDebug::Level::Error, "was looking for a key [count]").size(), 1u);
}

// History holds 1 and 5, so the player has reached at least 5. The new target 3 lies below that
// and is reported during Start, with no event fired; 10 lies above and must wait.
TEST_F(AnalyticEventsManagerTest, ATargetAddedAfterThePlayerPassedItIsReportedAtRegistration) {
    auto row = Row("gamesWon", "Counted", {{"metricsEventName", "won_{targetValue}"}});
    row.valueContextKey = "count";
    row.valueTargets = {1, 3, 5, 10};
    data->Add(row);
    storage->stored["gamesWon"] = {1, 5};
    Start();

    ASSERT_EQ(MetricsNames(), std::vector<std::string>{"won_3"});
    const auto parameters = ParametersOf(metrics->events[0]);
    // No event took place, so there is no context to fill further parameters from.
    EXPECT_EQ(parameters.size(), 2u) << "only the value key and the target";
    // The late target is saved in its sorted place, not appended.
    EXPECT_EQ(storage->saves.at("gamesWon"), (std::vector<std::int64_t>{1, 3, 5}));
}

// The names fired in order, and the names that must reach the metrics SDK in order. `unique`
// limits the composite to a single report.
struct CompositeCase {
    bool unique;
    std::vector<std::string> sent;
    std::vector<std::string> expected;
};

class CompositeTest : public AnalyticEventsManagerTest, public ::testing::WithParamInterface<CompositeCase> {};

TEST_P(CompositeTest, ACompositeFiresOnTheMemberThatCompletesAGroup) {
    // Each member needs a parameter, since an event without a payload would not count towards a
    // group.
    for (const char* name : {"X", "Y", "Z"})
        data->Add(Row(name, name, {{"metricsEventName", name}}, {{"count", "count", ""}}));
    AnalyticEventData composite = Row("Both", "", {{"metricsEventName", "Both"}});
    // Two alternative groups: X with Y, or Z alone. Completing either one fires the composite,
    // whose own trigger is empty.
    composite.compositeData = Tarnwick::AnalyticEventCompositedata{GetParam().unique, {{"X", "Y"}, {"Z"}}};
    data->Add(composite);
    Start();
    for (const auto& name : GetParam().sent) Fire(name, Tarnwick::MakeContext({{"count", 1}}));
    EXPECT_EQ(MetricsNames(), GetParam().expected);
}

// With `unique` the second X and the Z find Both already sent. Without it the group X, Y stays
// complete once reached, so the second X fires Both again, and Z does so through its own group.
INSTANTIATE_TEST_SUITE_P(
    Groups, CompositeTest,
    ::testing::Values(
        // The composite is reported before the member that completes it reaches the SDK.
        CompositeCase{true, {"X", "Y", "X", "Z"}, {"X", "Both", "Y", "X", "Z"}},
        CompositeCase{false, {"X", "Y", "X", "Z"}, {"X", "Both", "Y", "Both", "X", "Both", "Z"}},
        CompositeCase{true, {"Y"}, {"Y"}}));

// X has no parameters and an empty context, so it is sent bare and its id is not recorded. Y then
// finds the group X, Y still incomplete, and only Y is saved as sent.
TEST_F(AnalyticEventsManagerTest, AnEventWithoutPayloadIsSentBareAndAdvancesNoComposite) {
    data->Add(Row("X", "X", {{"metricsEventName", "X"}}));
    data->Add(Row("Y", "Y", {{"metricsEventName", "Y"}}, {{"count", "count", ""}}));
    AnalyticEventData composite = Row("Both", "", {{"metricsEventName", "Both"}});
    composite.compositeData = Tarnwick::AnalyticEventCompositedata{true, {{"X", "Y"}}};
    data->Add(composite);
    Start();
    Fire("X");
    Fire("Y", Tarnwick::MakeContext({{"count", 1}}));
    EXPECT_EQ(MetricsNames(), (std::vector<std::string>{"X", "Y"}));
    EXPECT_TRUE(metrics->events[0].parameters.empty());
    EXPECT_EQ(storage->savedIds, std::set<std::string>{"Y"});
}

class PrefsStorageTest : public ::testing::Test, public AnalyticsTest::AnalyticsWorld {
protected:
    // Storage tasks finish only while the loop runs, so this runs it before taking the result.
    template <class T>
    T Await(Runtime::Task<T> task) {
        EXPECT_TRUE(RunUntil([&] { return task.IsCompleted(); }, 10));
        return task.Result();
    }
};

TEST_F(PrefsStorageTest, TheHistoryComesBackAfterARestart) {
    Tarnwick::PrefsAnalyticEventsStorage storage;
    Await(storage.Load());
    storage.Save("gamesWon", {1, 5});
    storage.SaveSentEventIds({"X", "Both"});
    // Writes the preferences out, so the second storage object has to read them back as it would
    // after a restart.
    Tarnwick::PrefsManager::InternalSave();

    Tarnwick::PrefsAnalyticEventsStorage next;
    const auto history = Await(next.Load());
    EXPECT_EQ(history->at("gamesWon"), (std::vector<std::int64_t>{1, 5}));
    EXPECT_EQ(Await(next.LoadSentEventIds()), (std::set<std::string>{"Both", "X"}));
}

// Covers two kinds of damage: JSON cut off in the middle, and a number where the ids should be.
// Both loads give an empty result instead of failing.
TEST_F(PrefsStorageTest, UnreadableHistoryIsKeptAsideAndTheAnalyticsGoOn) {
    store->Set("dynamicAnalytics", std::string("{\"gamesWon\":[1,"));
    store->Set("sentAnalyticEventIds", 7);
    Tarnwick::PrefsAnalyticEventsStorage storage;
    EXPECT_TRUE(Await(storage.Load())->empty());
    EXPECT_TRUE(Await(storage.LoadSentEventIds()).empty());
    // The damaged text is kept unchanged under a key of its own, so later saves to the normal key
    // do not destroy it.
    EXPECT_EQ(std::get<std::string>(*store->Find("dynamicAnalytics.unreadable")), "{\"gamesWon\":[1,");
    EXPECT_TRUE(store->Find("sentAnalyticEventIds.unreadable").has_value());
    // One log line for each of the two keys.
    EXPECT_EQ(log.Count("could not be read"), 2);
}

}  // namespace
