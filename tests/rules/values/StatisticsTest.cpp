/*
 * Drives the Statistics service through fakes for its storage, track data, conditions, values and
 * actions, all wired together by one fixture. An increment posts a StatisticChange, runs the
 * completion actions of a progress track for as long as its limit is reached, and then stores the
 * amount that is left. The fakes record what reaches them, so a test sets up rows and reactions,
 * makes a change, and compares posts, calls and saves. They finish at once unless a test asks for
 * a delay, so most tests run no frame.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "foundation/support/RecordingDebug.h"
#include "foundation/support/ScopedServices.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/data/IGameData.h"
#include "rules/data/ProgressTrackData.h"
#include "rules/objectives/DummyObjectiveSystem.h"
#include "rules/objectives/IActionLibrary.h"
#include "rules/values/IStatisticsStorage.h"
#include "rules/values/IValueFetcher.h"
#include "rules/values/Statistics.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/FrameLoop.h"

namespace StatisticsTests {

using Tarnwick::Context;
using Tarnwick::ContextPtr;
using Tarnwick::ProgressTrackData;
using Tarnwick::Statistic;

// Progress-track rows by name.
class Tracks final : public Tarnwick::IGameData {
public:
    // Hands back the live row, so a test can go on to fill in actions or replace limits after
    // adding it. The map owns the row: adding the same name again replaces it, and the earlier
    // reference must not be used any more.
    ProgressTrackData& Add(std::string name, std::string type, std::vector<std::int64_t> limits) {
        auto row = std::make_shared<ProgressTrackData>();
        // Copied here because name is moved into the map key further down.
        row->name = name;
        row->type = std::move(type);
        for (auto limit : limits) row->limits.push_back(Limit("", limit));
        _rows[std::move(name)] = row;
        return *row;
    }
    // A limitOverride names a remote variable that takes the place of limit when it is set; a
    // contextKey names a context number that limit is multiplied by.
    static ProgressTrackData::Limit Limit(std::string condition, std::int64_t limit, std::string limitOverride = {},
                                          std::string contextKey = {}) {
        ProgressTrackData::Limit entry;
        entry.condition = std::move(condition);
        entry.limit = limit;
        entry.limitOverride = std::move(limitOverride);
        entry.contextKey = std::move(contextKey);
        return entry;
    }
    static Tarnwick::ConditionalActionData Action(std::string action, std::string content, float value,
                                                  std::string condition = {}) {
        Tarnwick::ConditionalActionData data;
        data.action = std::move(action);
        data.content = std::move(content);
        data.value = value;
        data.condition = std::move(condition);
        return data;
    }

    Runtime::Task<Tarnwick::GameDataLoadResult> Load(std::vector<std::shared_ptr<ConfigurationProvider>>) override {
        co_return Tarnwick::GameDataLoadResult{};
    }
    std::vector<std::shared_ptr<const Tarnwick::DataDefinition>> GetAll() override { return {}; }
    bool HaveDataWithName(std::string_view name, std::span<const std::type_index>) override {
        return _rows.count(std::string(name)) != 0;
    }

protected:
    // Shares the plain lookup, so an unknown name gives a null pointer here as well.
    std::shared_ptr<const Tarnwick::DataDefinition> GetDataOfType(std::type_index type, std::string_view,
                                                                  std::string_view name) override {
        return FindDataOfType(type, name);
    }
    std::shared_ptr<const Tarnwick::DataDefinition> FindDataOfType(std::type_index type, std::string_view name) override {
        // A request for another data type gets null, never a track row under the wrong type.
        if (type != typeid(ProgressTrackData)) return nullptr;
        auto found = _rows.find(std::string(name));
        return found == _rows.end() ? nullptr : found->second;
    }
    std::vector<std::shared_ptr<const Tarnwick::DataDefinition>> AllOfType(std::type_index) override { return {}; }

private:
    std::map<std::string, std::shared_ptr<ProgressTrackData>> _rows;
};

// Named conditions that pass or fail as told; an empty name passes.
class Conditions final : public Tarnwick::IConditionSystem {
public:
    // The transparent comparator lets find take a string_view without building a string. A name
    // that is not listed counts as failed, so a condition such as "vip" blocks its limit until a
    // test sets it to true.
    std::map<std::string, bool, std::less<>> results;

    bool Evaluate(std::string_view name, const Context&) override {
        if (name.empty()) return true;
        auto found = results.find(name);
        return found != results.end() && found->second;
    }
    // The overloads for lists and condition data pass everything, so only the lookup by name can
    // hold a limit entry back.
    bool Evaluate(std::span<const std::string>, const Context&, bool) override { return true; }
    bool Evaluate(const Tarnwick::ConditionData&, const Context&) override { return true; }
    bool Evaluate(std::span<const Tarnwick::ConditionData>, const Context&, bool) override { return true; }
};

// The base number as it is, times the context's number when a key is named; remote variables from a map.
class Values final : public Tarnwick::IValueFetcher {
public:
    // Holds the overrides for limits; a key that is not in it falls back to the caller's default.
    std::map<std::string, std::int64_t, std::less<>> remote;

    std::int64_t FetchValue(std::string_view key, const Context& context, std::string_view) override {
        std::int64_t value = 0;
        if (!key.empty()) context.TryGetAs(key, value);
        return value;
    }
    // With a base of 3 and a key whose context number is 2 the result is 6; without a key the base
    // comes back alone. The cast drops any fraction.
    std::int64_t FetchValue(float number, std::string_view key, const Context& context, std::string_view measure,
                            std::string_view) override {
        const auto base = static_cast<std::int64_t>(number);
        return key.empty() ? base : base * FetchValue(key, context, measure);
    }
    std::int64_t FetchFromStaticKey(std::string_view key, std::int64_t defaultValue) override {
        auto found = remote.find(key);
        return found == remote.end() ? defaultValue : found->second;
    }
    double FetchFromStaticKey(std::string_view, double defaultValue) override { return defaultValue; }
    std::int64_t ModifiedValue(float, std::int64_t value, std::string_view) override { return value; }
    std::int64_t FetchOutsideContext(std::string_view, std::string_view) override { return 0; }
};

// Records every action with a copy of the context it saw, then runs the test's reaction.
class Actions final : public Tarnwick::IActionLibrary {
public:
    struct Call {
        std::string action;
        std::int64_t value;
        std::string content;
        // A copy, so changes made to the shared context after the action ran do not alter what the
        // test compares.
        Context context;
    };
    std::vector<Call> calls;
    // Gets the recorded call and also the live context, so a test can pass that context on to a
    // nested change.
    std::function<void(const Call&, const ContextPtr&)> reaction;
    // Read by ExecuteAwaitable alone; Execute runs its reaction at once whatever this is.
    int awaitableFrames = 0;

    void Execute(std::string_view action, std::int64_t value, std::string_view content, const ContextPtr& context) override {
        calls.push_back({std::string(action), value, std::string(content), *context});
        if (reaction) reaction(calls.back(), context);
    }
    // The arguments are taken by value because a coroutine may resume after the caller's own
    // strings are gone.
    Runtime::Task<> ExecuteAwaitable(std::string action, std::int64_t value, std::string content, ContextPtr context) override {
        // Recorded before the wait, so a test can see that an action has started while its task is
        // still pending.
        calls.push_back({action, value, content, *context});
        auto wait = Runtime::DelayFrames(awaitableFrames);
        co_await wait;
        if (reaction) reaction(calls.back(), context);
    }
};

// Saves are only recorded and never flow into stored or storedStarts, so a load returns just what
// the test put there.
class Storage final : public Tarnwick::IStatisticsStorage {
public:
    std::vector<Statistic> saved;
    std::vector<Statistic> savedStarts;
    std::vector<Statistic> stored;
    std::vector<Statistic> storedStarts;
    bool failLoad = false;

    // Appends to the same list as the single save, so the tests compare amounts in order whichever
    // overload was called.
    void Save(const std::vector<Statistic>& statistics) override { saved.insert(saved.end(), statistics.begin(), statistics.end()); }
    void Save(const Statistic& statistic) override { saved.push_back(statistic); }
    void SaveProgressStart(const Statistic& statistic) override { savedStarts.push_back(statistic); }
    Runtime::Task<std::vector<Statistic>> Load() override {
        // This body is a coroutine, so the exception goes to its promise and not straight to the
        // caller of Load; a test sees it as a faulted load task.
        if (failLoad) throw std::runtime_error("unreadable Statistics");
        co_return stored;
    }
    Runtime::Task<std::vector<Statistic>> LoadProgressStart() override { co_return storedStarts; }
};

// A missing key fails the test with its name but does not stop it; the caller goes on with 0
// unless the lookup wrote something else.
std::int64_t Long(const Context& context, std::string_view key) {
    std::int64_t value = 0;
    EXPECT_TRUE(context.TryGetAs(key, value)) << "no " << key;
    return value;
}

class StatisticsTest : public ::testing::Test {
protected:
    // The members, statistics among them, are built before this body installs the
    // NotificationManager, so the service has to look the manager up when it posts and not when it
    // is constructed.
    StatisticsTest() {
        Tarnwick::ProcessState::ResetForTests();
        services.container->AddService<IDebug>(debug);
        Tarnwick::NotificationManager::SetStatic(std::make_shared<Tarnwick::NotificationManager>(
            debug, std::make_shared<Tarnwick::Dummy::DummyObjectiveSystem>()));
        Tarnwick::NotificationManager::AddObserver("StatisticChange", owner, [this](const Tarnwick::NotificationPtr& n) {
            // The context is copied before onPost runs, so a nested change made there cannot
            // rewrite the recorded post.
            posts.push_back(*n->data);
            if (onPost) onPost(n);
        });
    }
    ~StatisticsTest() override { Tarnwick::ProcessState::ResetForTests(); }

    // Loads the given stored amounts and progress starts.
    void Load(std::vector<Statistic> amounts, std::vector<Statistic> starts = {}) {
        storage->stored = std::move(amounts);
        storage->storedStarts = std::move(starts);
        // The fake storage does not suspend, so the load is complete when the call returns and no
        // frame is needed.
        auto load = statistics->LoadFromStorage();
        ASSERT_TRUE(load.IsCompletedSuccessfully());
        // Drops whatever the load itself saved, so a test's expected saves start from an empty
        // list.
        storage->saved.clear();
    }
    bool ErrorMentions(std::string_view fragment) const {
        for (const auto& line : debug->Texts("error"))
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    Runtime::FrameLoop loop;
    TestSupport::ScopedServices services;
    std::shared_ptr<TestSupport::ExceptionsAsErrorsDebug> debug = std::make_shared<TestSupport::ExceptionsAsErrorsDebug>();
    std::shared_ptr<Tracks> tracks = std::make_shared<Tracks>();
    std::shared_ptr<Conditions> conditions = std::make_shared<Conditions>();
    std::shared_ptr<Values> values = std::make_shared<Values>();
    std::shared_ptr<Actions> actions = std::make_shared<Actions>();
    std::shared_ptr<Storage> storage = std::make_shared<Storage>();
    // Has to stay below the five fakes, because members initialise in declaration order and this
    // one takes all of them.
    std::shared_ptr<Tarnwick::Statistics> statistics =
        std::make_shared<Tarnwick::Statistics>(storage, tracks, conditions, values, actions);
    // Passed as the owner of the subscriptions; no test reads its value.
    std::shared_ptr<int> owner = std::make_shared<int>(0);
    std::vector<Context> posts;
    std::function<void(const Tarnwick::NotificationPtr&)> onPost;
};

// 4 + 3 gives 7, and the increment by 0 still posts and saves, so two posts and two saves are
// expected. A null context is accepted. The caller's context keeps its single entry because the
// change is written into another one, which also carries seat over.
TEST_F(StatisticsTest, IncrementPostsTheChangeBeforeStoringItAndLeavesTheCallersContextAlone) {
    Load({{"games", 4}});
    auto caller = Tarnwick::MakeContext({{"seat", 2}});

    statistics->Increment("games", 3, caller);
    statistics->Increment("games", 0, nullptr);

    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(Long(posts[0], "original"), 4);
    EXPECT_EQ(Long(posts[0], "amount"), 7);
    EXPECT_EQ(Long(posts[0], "delta"), 3);
    EXPECT_EQ(Long(posts[0], "limit"), 0);  // no progress track
    EXPECT_EQ(Long(posts[0], "seat"), 2);
    EXPECT_EQ(posts[0].Get("statName").AsStringView(), "games");
    // result is there for completion actions only and is not part of the post.
    EXPECT_FALSE(posts[0].Contains("result"));
    // Pins the stored type as well as the value, for listeners that read these keys as 64-bit
    // integers.
    for (const char* key : {"original", "amount", "delta", "limit"}) EXPECT_TRUE(posts[0].Get(key).Is<std::int64_t>()) << key;
    EXPECT_EQ(Long(posts[1], "delta"), 0);
    EXPECT_EQ(caller->Size(), 1u);
    EXPECT_EQ(statistics->Get("games"), 7);
    EXPECT_EQ(storage->saved, (std::vector<Statistic>{{"games", 7}, {"games", 7}}));
}

TEST_F(StatisticsTest, ListenersSeeTheOldAmountDuringThePost) {
    // Starts at -1 so that a listener that never ran cannot look like one that saw the old amount
    // 0.
    std::int64_t seen = -1;
    onPost = [&](const Tarnwick::NotificationPtr&) { seen = statistics->Get("xp"); };
    statistics->Increment("xp", 5, nullptr);
    EXPECT_EQ(seen, 0);
    EXPECT_EQ(statistics->Get("xp"), 5);
}

// amount, start and limit describe the state after the increment, while the two vectors hold what
// each action saw, in call order.
struct TrackCase {
    const char* type;
    std::int64_t amount;
    std::int64_t start;
    std::int64_t limit;
    std::vector<std::int64_t> resultsSeen;
    std::vector<std::int64_t> limitsSeen;
    // Makes a failed case show its type, where gtest would otherwise print the raw bytes of the
    // struct.
    friend void PrintTo(const TrackCase& c, std::ostream* os) { *os << c.type; }
};

// Adds only the parameter interface, because StatisticsTest already brings the ::testing::Test
// base and a second one would be ambiguous.
class StatisticsTrackTest : public StatisticsTest, public ::testing::WithParamInterface<TrackCase> {};

TEST_P(StatisticsTrackTest, ReachedLimitsRunTheActionsUntilTheAmountIsBelowTheLimit) {
    const auto& c = GetParam();
    tracks->Add("xp", c.type, {100}).onCompleteActions = {Tracks::Action("LevelUp", "level", 1)};

    statistics->Increment("xp", 250, Tarnwick::MakeContext());

    EXPECT_EQ(statistics->Get("xp"), c.amount);
    EXPECT_EQ(statistics->GetLimitStart("xp"), c.start);
    EXPECT_EQ(statistics->GetLimit("xp", Context{}), c.limit);
    std::vector<std::int64_t> results, limits;
    for (const auto& call : actions->calls) {
        EXPECT_EQ(call.action, "LevelUp");
        EXPECT_EQ(call.content, "level");
        results.push_back(Long(call.context, "result"));
        limits.push_back(Long(call.context, "limit"));
    }
    EXPECT_EQ(results, c.resultsSeen);
    EXPECT_EQ(limits, c.limitsSeen);  // each action still sees the limit it reached
    // The post comes before any completion, so it carries the first limit even when the track has
    // moved on since.
    EXPECT_EQ(Long(posts.at(0), "limit"), 100);
    EXPECT_EQ(storage->saved.back(), (Statistic{"xp", c.amount}));
}

// For reset, 250 drops by the limit to 150 and then 50, which is below 100, and the start stays 0.
// For aggregate the amount stays 250 while the start moves to each limit reached, 100 and then
// 200, until the next limit of 300 is out of reach. The capital letter in "Aggregate" shows that
// the type is matched without regard to case.
INSTANTIATE_TEST_SUITE_P(
    Types, StatisticsTrackTest,
    ::testing::Values(TrackCase{"reset", 50, 0, 100, {150, 50}, {100, 100}},
                      TrackCase{"Aggregate", 250, 200, 300, {250, 250}, {100, 200}}));

TEST_F(StatisticsTest, LimitSumsThePassingEntriesWithOverridesAndContextOnTopOfTheStart) {
    // A reference to the live row, so assigning limits later in the test changes what the next
    // GetLimit adds up.
    auto& track = tracks->Add("xp", "aggregate", {});
    track.limits = {Tracks::Limit("vip", 1000), Tracks::Limit("", 10, "xp.base"), Tracks::Limit("", 3, "", "tier")};
    values->remote["xp.base"] = 40;
    Load({}, {{"xp", 500}});
    const Context context{{"tier", 2}};

    // The start of 500, plus 40 from the remote variable in place of 10, plus 3 times the tier of
    // 2. The vip entry adds its 1000 only once its condition passes, which also shows that the sum
    // is worked out anew on each call.
    EXPECT_EQ(statistics->GetLimit("xp", context), 500 + 40 + 6);
    conditions->results["vip"] = true;
    EXPECT_EQ(statistics->GetLimit("xp", context), 500 + 1000 + 40 + 6);
    track.limits = {Tracks::Limit("never", 1000)};
    EXPECT_EQ(statistics->GetLimit("xp", context), 500);  // every entry fails: the start alone
}

struct EndlessCase {
    // Becomes part of the gtest test name, so it must be unique within the suite and made of
    // letters and digits.
    const char* name;
    const char* type;
    std::vector<std::int64_t> limits;
    std::int64_t start;
    friend void PrintTo(const EndlessCase& c, std::ostream* os) { *os << c.name; }
};

class StatisticsEndlessTrackTest : public StatisticsTest, public ::testing::WithParamInterface<EndlessCase> {};

// When a round leaves the amount at or above the limit with no way down, the loop ends after the
// first run of the actions. The increment itself still counts, so 1000 is stored, and the logged
// error names the track and its type.
TEST_P(StatisticsEndlessTrackTest, ATrackThatCannotGetBelowItsLimitIsEvaluatedOnceAndLogged) {
    const auto& c = GetParam();
    tracks->Add("xp", c.type, c.limits).onCompleteActions = {Tracks::Action("Reward", "", 1)};
    Load({}, {{"xp", c.start}});

    statistics->Increment("xp", 1000, nullptr);

    EXPECT_EQ(actions->calls.size(), 1u);
    EXPECT_EQ(statistics->Get("xp"), 1000);
    EXPECT_TRUE(ErrorMentions("Progress track [xp] of type [" + std::string(c.type) + "]")) << debug->Count("error");
    EXPECT_EQ(storage->saved.back(), (Statistic{"xp", 1000}));
}

// An unknown type moves neither amount nor start, so 1000 stays above 100. Limits of 50 and -50
// add nothing to the start of 200, so the next limit is 200 again. With -10 the limit is 190 and
// sinks further each round.
INSTANTIATE_TEST_SUITE_P(Tracks, StatisticsEndlessTrackTest,
                         ::testing::Values(EndlessCase{"UnknownType", "bogus", {100}, 0},
                                           EndlessCase{"AggregateSummingToZero", "aggregate", {50, -50}, 200},
                                           EndlessCase{"AggregateSummingBelowZero", "aggregate", {-10}, 200}),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Each action adds 20 to a track with a limit of 10, so every nested increment reaches the limit
// again. Only the cap on nested evaluations ends this; the extra 1 in the bound allows for the
// outermost one.
TEST_F(StatisticsTest, CompletionActionsThatKeepFeedingTheirOwnStatisticStillTerminate) {
    tracks->Add("xp", "reset", {10}).onCompleteActions = {Tracks::Action("StatisticIncrement", "xp", 20)};
    actions->reaction = [&](const Actions::Call& call, const ContextPtr& context) {
        statistics->Increment(call.content, call.value, context);
    };

    statistics->Increment("xp", 10, nullptr);

    EXPECT_LE(actions->calls.size(), static_cast<std::size_t>(Tarnwick::Statistics::MaxNestedLimitEvaluations + 1));
    EXPECT_TRUE(ErrorMentions("[xp]"));
    // The final amount depends on where the cap cuts in, so the test asks only that the store and
    // the service agree.
    EXPECT_EQ(storage->saved.back().amount, statistics->Get("xp"));
}

struct NestedCase {
    const char* name;
    bool fromListener;  // else from a completion action of a reset track with limit 100
    // Receives the live context of the running increment, so the nested change works on the same
    // object as the outer one.
    std::function<void(Tarnwick::Statistics&, const ContextPtr&)> change;
    std::int64_t increment;
    std::int64_t expected;
    friend void PrintTo(const NestedCase& c, std::ostream* os) { *os << c.name; }
};

class StatisticsNestedTest : public StatisticsTest, public ::testing::WithParamInterface<NestedCase> {};

TEST_P(StatisticsNestedTest, AChangeMadeWhileAnIncrementRunsStands) {
    const auto& c = GetParam();
    bool once = false;
    auto nested = [&](const ContextPtr& context) {
        // The flag is set before the change is made, because that change can post or run actions
        // itself and would otherwise call back in here without end.
        if (std::exchange(once, true)) return;
        c.change(*statistics, context);
    };
    if (c.fromListener) {
        onPost = [&](const Tarnwick::NotificationPtr& n) { nested(n->data); };
    } else {
        tracks->Add("xp", "reset", {100}).onCompleteActions = {Tracks::Action("Nested", "", 1)};
        actions->reaction = [&](const Actions::Call&, const ContextPtr& context) { nested(context); };
    }

    statistics->Increment("xp", c.increment, nullptr);

    EXPECT_EQ(statistics->Get("xp"), c.expected);
    EXPECT_EQ(storage->saved.back(), (Statistic{"xp", c.expected}));
}

// A listener runs before the 10 is stored, so its +5 or -4 is kept and the 10 is added on top,
// giving 15 and 6. On the reset track an action that sets 0 wins over the 50 that would be left of
// 150, while one that adds 7 ends at 50 + 7 = 57.
INSTANTIATE_TEST_SUITE_P(
    Changes, StatisticsNestedTest,
    ::testing::Values(
        NestedCase{"ListenerIncrements", true, [](auto& s, auto& ctx) { s.Increment("xp", 5, ctx); }, 10, 15},
        NestedCase{"ListenerDecrements", true, [](auto& s, auto& ctx) { s.Decrement("xp", 4, ctx); }, 10, 6},
        NestedCase{"ActionResets", false, [](auto& s, auto& ctx) { s.Set("xp", 0, ctx); }, 150, 0},
        NestedCase{"ActionIncrements", false, [](auto& s, auto& ctx) { s.Increment("xp", 7, ctx); }, 150, 57}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// 20 + 150 reaches the limit of 100, so the action runs before anything is stored for xp. Its
// exception leaves Increment and xp stays 20. The coins change was already complete by then, so it
// stands and is the one save.
TEST_F(StatisticsTest, AFailingCompletionActionLeavesTheAmountUnchangedButKeepsNestedChanges) {
    tracks->Add("xp", "reset", {100}).onCompleteActions = {Tracks::Action("Boom", "", 1)};
    Load({{"xp", 20}});
    actions->reaction = [&](const Actions::Call&, const ContextPtr& context) {
        statistics->Increment("coins", 3, context);
        throw std::runtime_error("action failed");
    };

    EXPECT_THROW(statistics->Increment("xp", 150, nullptr), std::runtime_error);

    EXPECT_EQ(statistics->Get("xp"), 20);
    EXPECT_EQ(statistics->Get("coins"), 3);
    EXPECT_EQ(storage->saved, (std::vector<Statistic>{{"coins", 3}}));
}

// Unlike Increment, these two write into the context they are given, and a reused context has its
// old values overwritten. delta is the new amount minus the original: 3 - 5 = -2, then 9 - 3 = 6.
TEST_F(StatisticsTest, DecrementAndSetWriteTheChangeIntoTheCallersContext) {
    Load({{"lives", 5}});
    auto context = Tarnwick::MakeContext();

    statistics->Decrement("lives", 2, context);
    EXPECT_EQ(Long(*context, "original"), 5);
    EXPECT_EQ(Long(*context, "amount"), 3);
    EXPECT_EQ(Long(*context, "delta"), -2);
    EXPECT_EQ(context->Get("statName").AsStringView(), "lives");

    statistics->Set("lives", 9, context);
    EXPECT_EQ(Long(*context, "original"), 3);
    EXPECT_EQ(Long(*context, "amount"), 9);
    EXPECT_EQ(Long(*context, "delta"), 6);
    // Neither call adds a limit; that key comes with increments.
    EXPECT_FALSE(context->Contains("limit"));

    ASSERT_EQ(posts.size(), 2u);
    EXPECT_EQ(Long(posts[1], "amount"), 9);
    EXPECT_EQ(storage->saved, (std::vector<Statistic>{{"lives", 3}, {"lives", 9}}));
}

// An equal amount counts as no change: 10 and 4 against a best of 10 neither post nor save, and 11
// does both the update and the post.
TEST_F(StatisticsTest, SetHighestChangesOnlyForAHigherAmount) {
    Load({{"best", 10}});
    statistics->SetHighest("best", 10, nullptr);
    statistics->SetHighest("best", 4, nullptr);
    EXPECT_TRUE(posts.empty());
    EXPECT_TRUE(storage->saved.empty());

    statistics->SetHighest("best", 11, nullptr);
    EXPECT_EQ(statistics->Get("best"), 11);
    EXPECT_EQ(posts.size(), 1u);
}

TEST_F(StatisticsTest, ReadsAndExtremes) {
    Load({{"big", (std::int64_t{1} << 32) + 5}, {"max", INT64_MAX}});
    // GetInt keeps the low 32 bits, so 4294967301 comes out as 5 and is not clamped.
    EXPECT_EQ(statistics->GetInt("big"), 5);
    EXPECT_EQ(statistics->Get("never"), 0);
    statistics->Increment("max", 1, nullptr);  // sticks at the top instead of overflowing
    EXPECT_EQ(statistics->Get("max"), INT64_MAX);
    // The earlier read of "never" returned 0 without creating an entry, so just the two loaded
    // names are listed.
    EXPECT_EQ(statistics->GetAll(), (std::vector<Statistic>{{"big", (std::int64_t{1} << 32) + 5}, {"max", INT64_MAX}}));
}

TEST_F(StatisticsTest, AwaitableIncrementAwaitsThePostAndEachActionBeforeStoring) {
    tracks->Add("xp", "reset", {100}).onCompleteActions = {Tracks::Action("A", "", 1), Tracks::Action("B", "", 2)};
    // The delay makes each action suspend, which is what lets the test see whether B starts before
    // A is done.
    actions->awaitableFrames = 2;
    std::vector<std::string> awaitablePosts;
    Tarnwick::NotificationManager::AddAwaitableListener(
        owner, "StatisticChange", [&](Tarnwick::NotificationPtr n) -> Runtime::Task<> {
            awaitablePosts.push_back(n->name);
            co_return;
        });

    auto task = statistics->AwaitableIncrement("xp", 120, nullptr);
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(actions->calls.size(), 1u);  // B waits for A
    // The outcome is not checked here; a task still pending at the bound is caught by the
    // assertion that follows.
    loop.RunUntil([&] { return task.IsCompleted(); }, 20);

    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(awaitablePosts.size(), 1u);
    EXPECT_TRUE(posts.empty());  // the awaitable channel only
    ASSERT_EQ(actions->calls.size(), 2u);
    EXPECT_EQ(actions->calls[1].action, "B");
    EXPECT_EQ(statistics->Get("xp"), 20);
    EXPECT_EQ(storage->saved, (std::vector<Statistic>{{"xp", 20}}));
}

// Changes made before the load are remembered by kind: games was raised by 2 and becomes 40 + 2 =
// 42, while level was set to 7 and replaces the stored 3. Only the names touched early are saved
// again, so other, which just came from the store, is not.
TEST_F(StatisticsTest, LoadKeepsChangesMadeBeforeItAndSavesThemAgain) {
    statistics->Increment("games", 2, nullptr);
    statistics->Set("level", 7, nullptr);
    statistics->Increment("fresh", 1, nullptr);
    EXPECT_FALSE(statistics->IsInitialized());
    // Forgets the saves of the three early changes, so that what is left afterwards was saved by
    // the load.
    storage->saved.clear();
    storage->stored = {{"games", 40}, {"level", 3}, {"other", 9}};
    storage->storedStarts = {{"xp", 100}};

    auto load = statistics->LoadFromStorage();

    ASSERT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_TRUE(statistics->IsInitialized());
    EXPECT_EQ(statistics->Get("games"), 42);  // increments add to what was stored
    EXPECT_EQ(statistics->Get("level"), 7);   // a set amount stands
    EXPECT_EQ(statistics->Get("fresh"), 1);
    EXPECT_EQ(statistics->Get("other"), 9);
    EXPECT_EQ(statistics->GetLimitStart("xp"), 100);
    EXPECT_EQ(storage->saved, (std::vector<Statistic>{{"fresh", 1}, {"games", 42}, {"level", 7}}));

    storage->saved.clear();
    // The early changes were used up by the first load, so games falls back to the stored 40 and
    // nothing is written.
    auto again = statistics->LoadFromStorage();
    EXPECT_EQ(statistics->Get("games"), 40);  // later loads take the stored amounts as they are
    EXPECT_TRUE(storage->saved.empty());
}

// The storage error ends up in the returned task and is not thrown by the call. IsInitialized
// stays false, so it can tell a failed load from one that found nothing.
TEST_F(StatisticsTest, AFailedLoadLeavesTheServiceUninitialised) {
    storage->failLoad = true;
    auto load = statistics->LoadFromStorage();
    EXPECT_TRUE(load.IsFaulted());
    EXPECT_TRUE(load.Exception());
    EXPECT_FALSE(statistics->IsInitialized());
}

}  // namespace StatisticsTests
