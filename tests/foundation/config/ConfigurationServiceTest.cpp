/*
 * Runs a ConfigurationService over its cached file and the copy shipped with the app, and checks
 * what it loads, merges, saves and logs. Tests usually write one of the two files, start a
 * service, pump the loop until it is ready, and then read typed values back. New variables and
 * enrolments go in through UpdateSavedConfiguration; the effects are looked for in the getters,
 * the cache file, the key-value store and the subscriptions. The log and the store outlive a
 * single service, so a restart can be played by building a second one, and a test that counts
 * lines exactly clears the log first.
 */
#include <future>
#include <set>

#include <fmt/format.h>

#include "ConfigTestSupport.h"
#include "foundation/config/ConfigurationService.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/JsonExtensions.h"
#include "services/cloud/FakeAPIClient.h"
#include "tests/runtime/json/CorruptJsonTexts.h"

namespace ConfigTests {

// A record read from a Json variable.
struct Board {
    // A default-constructed Board keeps 0, so a read with {} as its default that expects 3 can
    // tell a parsed record from the fallback.
    int count = 0;
    std::string label;
};
// Ties the JSON keys to the members, so that GetVariable<Board> can turn {"count":3,"label":"x"}
// into 3 and x. A text with only count reads as well; label then stays empty.
RUNTIME_JSON_MEMBERS(Board, (count, "count"), (label, "label"))

namespace {

using namespace OrrenvaleSDK::Services::Configuration;
using OrrenvaleSDK::APIClient::FakeAPIClient;
namespace fs = std::filesystem;

// Relative to two roots: Persistent(CachePath) is the cache the service rewrites,
// Streaming(CachePath) the copy shipped with the app. The same text also stands in front of a
// logged parse error.
constexpr const char* CachePath = "Orrenvale/clientConfiguration.json";

// Without a hash the field stays nullopt, and the saved file then has no resolvedHash key, as in
// the {"name":"x","value":2} expected after the back-to-back updates.
ClientConfigurationVariable Variable(std::string name, ConfigurationVariableType type, Runtime::OrderedJson value,
                                     std::optional<std::string> hash = std::nullopt) {
    return {std::move(name), std::move(hash), type, std::move(value)};
}

// Takes the experiment first although the struct starts with the cohort, so the two swap places
// here. The fields left at nullopt do not show up in the stored history, which holds just cohortId
// and experimentId.
ExperimentCohortReference Cohort(std::string experimentId, std::string cohortId) {
    return {std::move(cohortId), std::nullopt, std::move(experimentId), std::nullopt, std::nullopt};
}

// Adds to the shared environment the steps these tests repeat: start a service, plant a cache,
// deliver an update and wait for it.
class ConfigurationServiceTest : public ConfigEnvironment {
protected:
    // Pumps until loading has ended, whether or not the file could be read, since a broken or
    // absent cache also leads to a ready service. A wait that fails is reported but does not stop
    // the test. The caller owns the service and ends that run by resetting the pointer.
    std::unique_ptr<ConfigurationService> Start(std::shared_ptr<FakeAPIClient> client = nullptr,
                                                std::function<std::vector<std::string>()> identifiers = {}) {
        auto service = std::make_unique<ConfigurationService>(std::move(client), std::move(identifiers));
        EXPECT_TRUE(RunUntil([&] { return service->IsReady(); }));
        return service;
    }

    // Call it before the service is constructed; nothing later asks the service to load the file
    // again.
    void WriteCache(std::string_view text) { Write(Persistent(CachePath), text); }

    // Delivers a login's configuration and waits until the update has run to its end (it saves the
    // key-value store last).
    void Update(ConfigurationService& service, ClientConfigurationResponse response) {
        // Read before the update is handed over: a count taken afterwards might already include
        // the save, and the wait would then look for one more that never comes. For the same
        // reason an update that saves nothing, such as one without a variables list, cannot go
        // through this helper.
        const int saves = store->SaveCount();
        service.UpdateSavedConfiguration(std::move(response));
        EXPECT_TRUE(RunUntil([&] { return store->SaveCount() > saves; }));
    }

    // Both lists are present in the result even when they are empty. A response that lacks a list
    // altogether has to be put together by hand, as AbsentListsInAnUpdate does.
    static ClientConfigurationResponse Response(std::vector<ClientConfigurationVariable> variables,
                                                std::vector<ExperimentCohortReference> joined = {}) {
        return {std::move(variables), std::move(joined)};
    }
};

TEST_F(ConfigurationServiceTest, LoadsTheCachedFileBeforeItIsReady) {
    WriteCache(R"({"variables":[{"name":"b","resolvedHash":"hb","value":2},{"name":"a","type":"String","value":"x"}]})");
    // Built directly because Start pumps until the service is ready, and the state before that is
    // checked first.
    ConfigurationService service(nullptr);
    EXPECT_FALSE(service.IsReady());
    auto waiting = service.WaitUntilReady();
    try {
        service.GetVariable<int>("b", 0);
        ADD_FAILURE() << "a read before ready must throw";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Configuration service is not ready yet");
    }
    // The exception leaves the call itself, not the awaitable it would return, so there is nothing
    // to wait for.
    EXPECT_THROW((void)service.GetSavedVariableHashes(), std::logic_error);

    // An ASSERT, because the reads below would throw if loading had not ended.
    ASSERT_TRUE(RunUntil([&] { return waiting.IsCompleted(); }));
    EXPECT_TRUE(service.IsReady());
    EXPECT_EQ(service.GetVariable<int>("b", 0), 2);
    const auto all = service.GetAllVariables();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].name, "b");  // file order, not name order
    EXPECT_EQ(service.GetAllVariablesSorted()[0].name, "a");

    auto hashes = Finish(service.GetSavedVariableHashes());
    // A variable without a resolvedHash is still listed: a has none in the file and appears with
    // nullopt, b with hb.
    EXPECT_EQ(hashes.Result(), (ConfigurationService::VariableHashes{{"a", std::nullopt}, {"b", "hb"}}));
    // Loading a cache does not count as fetching. The answer depends on VariablesEverLoadedKey in
    // the key-value store, which this test leaves unset.
    EXPECT_FALSE(service.RemoteVariablesFetchedAtLeastOnce());
}

TEST_F(ConfigurationServiceTest, FirstRunSeedsTheCacheFromTheShippedCopy) {
    // The entry names no type and is read as Int, the type that applies when the key is left out.
    const std::string shipped = R"({"variables":[{"name":"rounds.max","value":13}]})";
    Write(Streaming(CachePath), shipped);
    auto service = Start();
    EXPECT_EQ(Read(Persistent(CachePath)), shipped);
    EXPECT_EQ(service->GetVariable<int>("rounds.max", 0), 13);
    EXPECT_FALSE(service->RemoteVariablesFetchedAtLeastOnce());
    EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
}

// The shipped copy holds the few variables the offline game needs beyond the defaults in code; each
// is named once and typed.
TEST_F(ConfigurationServiceTest, TheShippedCopyIsAValidCache) {
    // Reads the real file under SPADES_RESOURCES_DIR instead of a text written by the test, so a
    // bad edit of the shipped configuration fails here.
    const std::string shipped = RuntimeTests::TempFolder::Read(fs::path(SPADES_RESOURCES_DIR) / CachePath);
    const auto file = JsonExtensions::FromJson<ClientConfigurationResponse>(shipped);
    // The loop below dereferences the optional list, so the test has to stop here if it is absent.
    ASSERT_TRUE(file.variables);
    std::set<std::string> names;
    // insert reports false for a name it already holds, which fails the check with that name. One
    // duplicate would make the whole file unreadable as a cache, as the "one name twice" case
    // shows.
    for (const auto& variable : *file.variables) EXPECT_TRUE(names.insert(variable.name).second) << variable.name;
    EXPECT_TRUE(names.contains("changeBid.mode"));
}

// Cache texts that are JSON of the wrong shape; the JSON faults come from the shared table.
std::vector<JsonTestTexts::CorruptText> UnreadableCaches() {
    auto cases = JsonTestTexts::CorruptVariantsOf(R"({"variables":[{"name":"rounds.max","type":$INT,"value":13}]})");
    // An update without this list is merely ignored, but a cache file without it counts as
    // unreadable.
    cases.push_back({"no variables list", R"({"joinedExperiments":[]})"});
    // The whole file is refused; neither the first nor the last value of a is picked.
    cases.push_back({"one name twice", R"({"variables":[{"name":"a","value":1},{"name":"a","value":2}]})"});
    cases.push_back({"a variable without a name", R"({"variables":[{"value":1}]})"});
    return cases;
}

// The first unreadable text goes to this name; a different one that follows goes to the same name
// with .2 appended. CachePath is a constant expression, so it is ready when this string is built
// at static initialization.
const std::string KeptPath = std::string(CachePath) + ".unreadable";

// Starting empty would leave the file unreadable until a login replaced it with only what that login
// brought: the text is kept beside the file and the shipped copy starts a new cache, as on a first run.
TEST_F(ConfigurationServiceTest, AnUnreadableCacheIsKeptAsideAndTheShippedCopyStartsANewOne) {
    const std::string shipped = R"({"variables":[{"name":"shipped.flag","type":"Bool","value":true}]})";
    Write(Streaming(CachePath), shipped);
    for (const auto& c : UnreadableCaches()) {
        SCOPED_TRACE(c.what);
        // Also removes the text kept by the previous case. If it stayed, the text of this case
        // would be kept under .2 and the check of KeptPath would fail.
        fs::remove_all(Persistent("Orrenvale"));
        WriteCache(c.text);
        // Pretends that an earlier run fetched variables, so the check of
        // RemoteVariablesFetchedAtLeastOnce below proves that the mark is taken back and not just
        // that it was never set.
        store->SetInt(ConfigurationService::VariablesEverLoadedKey, 1);
        // The counts below are exact, so lines written by the previous case must be gone.
        log.Clear();

        auto service = Start();
        ASSERT_EQ(service->GetAllVariables().size(), 1u);
        EXPECT_TRUE(service->GetVariable<bool>("shipped.flag", false));
        EXPECT_EQ(Read(Persistent(CachePath)), shipped);
        EXPECT_EQ(Read(Persistent(KeptPath)), c.text);
        EXPECT_EQ(log.Count("Encountered an exception while loading configuration from persistent storage"), 1);
        EXPECT_EQ(log.ErrorCount(), 2) << log.Dump();
        EXPECT_TRUE(log.AnyErrorContains("Runtime::JsonError: " + std::string(CachePath) + ": ")) << log.Dump();
        EXPECT_EQ(log.Count("The unreadable cached configuration is kept as \"" + KeptPath +
                            "\"; a new one starts from the shipped copy"),
                  1)
            << log.Dump();
        // The variables fetched before are gone with the file: the facade waits for a login again.
        EXPECT_FALSE(service->RemoteVariablesFetchedAtLeastOnce());
        // The first run has to end before the second one starts on the same files and the same
        // store.
        service.reset();

        // The shipped text now stands in the cache, so the second start reads it without an error.
        // Nothing new is kept aside: the earlier text stays as it was and no .2 file appears.
        log.Clear();
        auto restarted = Start();
        EXPECT_EQ(restarted->GetAllVariables().size(), 1u);
        EXPECT_EQ(log.ErrorCount(), 0) << log.Dump();
        EXPECT_EQ(Read(Persistent(KeptPath)), c.text);
        EXPECT_FALSE(fs::exists(Persistent(KeptPath + ".2")));
    }
}

TEST_F(ConfigurationServiceTest, AKeptCacheIsNeverOverwrittenAndTheSameTextIsKeptOnce) {
    // An empty list is a valid cache, so this copy can take the place of the garbage after each
    // round.
    Write(Streaming(CachePath), R"({"variables":[]})");
    // The second text differs from the one already kept and takes .2. The third equals the first,
    // which is on disk already, so no .3 is made.
    for (const char* text : {"first garbage", "second garbage", "first garbage"}) {
        WriteCache(text);
        // The returned pointer is a temporary that dies at the end of the statement, so each round
        // is a complete run with its own service.
        Start();
    }
    EXPECT_EQ(Read(Persistent(KeptPath)), "first garbage");
    EXPECT_EQ(Read(Persistent(KeptPath + ".2")), "second garbage");
    EXPECT_FALSE(fs::exists(Persistent(KeptPath + ".3")));
}

TEST_F(ConfigurationServiceTest, WithoutAShippedCopyABrokenCacheLeavesAReadyStoreWithoutVariables) {
    for (const bool broken : {true, false}) {
        SCOPED_TRACE(broken ? "broken file" : "no file");
        // Also clears what the broken round kept aside, so the second round starts with no file at
        // all.
        fs::remove_all(Persistent("Orrenvale"));
        if (broken) WriteCache("{\"variables\":[");
        // Set in both rounds. With no variables left the mark must read false again, otherwise a
        // caller that waits for the first login would go on with an empty store.
        store->SetInt(ConfigurationService::VariablesEverLoadedKey, 1);
        log.Clear();

        auto service = Start();
        EXPECT_TRUE(service->GetAllVariables().empty());
        EXPECT_EQ(log.Count("Encountered an exception while loading configuration from persistent storage"), 1);
        EXPECT_FALSE(service->RemoteVariablesFetchedAtLeastOnce());
        if (broken) {
            EXPECT_EQ(Read(Persistent(KeptPath)), "{\"variables\":[");
            // The broken text is copied to KeptPath, not moved there, so with no shipped copy to
            // replace it the cache still holds it.
            EXPECT_EQ(Read(Persistent(CachePath)), "{\"variables\":[") << "nothing took its place";
            EXPECT_EQ(log.Count("; the shipped copy could not start a new one: "), 1) << log.Dump();
            EXPECT_EQ(log.ErrorCount(), 3) << log.Dump();
        } else {
            EXPECT_EQ(log.ErrorCount(), 2) << log.Dump();
        }
    }
}

// The store's answer to a typed read, as text: "default" when the sentinel default came back.
std::string ReadAs(const ConfigurationService& service, const std::string& name, const std::string& wanted) {
    // A stored value equal to its sentinel would be reported as this text as well, so the
    // variables in the table must avoid -1 for the signed and floating types, 7 for uint8 and
    // false for bool.
    const std::string fallback = "default";
    if (wanted == "int") {
        const int value = service.GetVariable<int>(name, -1);
        return value == -1 ? fallback : std::to_string(value);
    }
    if (wanted == "long") {
        const std::int64_t value = service.GetVariable<std::int64_t>(name, -1);
        return value == -1 ? fallback : std::to_string(value);
    }
    // An unsigned byte cannot hold -1, hence 7 as the sentinel. std::to_string promotes the byte
    // to int, so 42 prints as 42 and not as a character.
    if (wanted == "uint8") {
        const std::uint8_t value = service.GetVariable<std::uint8_t>(name, 7);
        return value == 7 ? fallback : std::to_string(value);
    }
    // -1 and 2.5 are exact in binary, so comparing with == is sound here, and fmt prints the
    // shortest form: 2.5, not 2.500000.
    if (wanted == "float") {
        const float value = service.GetVariable<float>(name, -1.0f);
        return value == -1.0f ? fallback : fmt::format("{}", value);
    }
    if (wanted == "double") {
        const double value = service.GetVariable<double>(name, -1.0);
        return value == -1.0 ? fallback : fmt::format("{}", value);
    }
    if (wanted == "bool") return service.GetVariable<bool>(name, false) ? "true" : fallback;
    if (wanted == "string") {
        const std::string value = service.GetVariable<std::string>(name, "<none>");
        return value == "<none>" ? fallback : value;
    }
    // count alone tells the fallback from a parsed record; a record with 3 and x becomes "3/x".
    if (wanted == "board") {
        const Board value = service.GetVariable<Board>(name, Board{-1, "?"});
        return value.count == -1 ? fallback : fmt::format("{}/{}", value.count, value.label);
    }
    // Reached by a mistyped entry in the table. The exception fails the test, where returning the
    // default might have matched the expected text.
    throw std::invalid_argument("unknown wanted type " + wanted);
}

TEST_F(ConfigurationServiceTest, TypedReadsFollowTheVariableTypeAndFallBackOnAnyMismatch) {
    // Entries without a type are Int. 5000000000 exceeds the int32 maximum of 2147483647 but fits
    // int64. jobj holds an object where a Json variable must hold text, and weird has a type the
    // service does not know; neither stops the file from loading, they fail when they are read.
    WriteCache(R"({"variables":[
        {"name":"i","value":42},
        {"name":"big","value":5000000000},
        {"name":"neg","value":-3},
        {"name":"f","type":"Float","value":2.5},
        {"name":"b","type":"Bool","value":true},
        {"name":"s","type":"String","value":"hello"},
        {"name":"c","type":"Csv","value":"gold,silver"},
        {"name":"j","type":"Json","value":"{\"count\":3,\"label\":\"x\"}"},
        {"name":"jnum","type":"Json","value":"5"},
        {"name":"jbad","type":"Json","value":"not json"},
        {"name":"jobj","type":"Json","value":{"count":3}},
        {"name":"weird","type":9,"value":1}
    ]})");
    auto service = Start();

    // Start of the line logged for a type mismatch; the cases append the name, the declared type
    // and the type asked for. Some stop after "requested", which is enough because the log is
    // searched for a fragment.
    const std::string invalid = "Unsupported or invalid resolution requested for variable ";
    struct Case {
        const char* variable;
        const char* wanted;
        const char* expected;
        std::string logged;  // a fragment of a line the read must write; empty: the read writes none
    };
    // The declared type decides before the value does. 42 is refused as float although it would
    // convert, while the integer widths count as one kind in which only the range matters: as
    // uint8, 42 fits into 0 to 255 and -3 does not.
    const Case cases[] = {
        {"i", "int", "42", ""},
        {"i", "uint8", "42", ""},
        {"i", "float", "default", invalid + "i. Variable type: Int requested to resolve as float"},
        {"i", "bool", "default", invalid + "i. Variable type: Int requested to resolve as bool"},
        {"i", "string", "default", invalid + "i. Variable type: Int requested to resolve as string"},
        {"big", "long", "5000000000", ""},
        {"big", "int", "default", "Could not resolve variable big"},  // out of range: no wrap-around
        {"neg", "uint8", "default", "Could not resolve variable neg"},
        {"f", "float", "2.5", ""},
        {"f", "double", "2.5", ""},
        {"f", "int", "default", invalid + "f. Variable type: Float requested to resolve as int32"},
        {"b", "bool", "true", ""},
        {"b", "int", "default", invalid + "b. Variable type: Bool requested to resolve as int32"},
        {"b", "string", "default", invalid + "b. Variable type: Bool requested"},
        {"s", "string", "hello", ""},
        {"s", "int", "default", invalid + "s. Variable type: String requested"},
        {"c", "string", "gold,silver", ""},
        {"c", "long", "default", invalid + "c. Variable type: Csv requested"},
        {"j", "string", R"({"count":3,"label":"x"})", ""},
        {"j", "board", "3/x", ""},
        {"j", "int", "default", "Could not resolve variable j"},
        {"jnum", "int", "5", ""},
        {"jbad", "string", "not json", ""},
        {"jbad", "board", "default", "Could not resolve variable jbad"},
        {"jobj", "string", "default", "must be a string holding JSON text"},
        {"jobj", "board", "default", "must be a string holding JSON text"},
        {"weird", "int", "default", "Unexpected variable type: 9"},
        {"weird", "string", "default", "Unexpected variable type: 9"},
        {"missing", "int", "default", "Variable missing not found. Returning the default fallback."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + " as " + c.wanted);
        // Rows may expect the same line, as the two reads of weird do, so a line left by one row
        // must not satisfy the next.
        log.Clear();
        EXPECT_EQ(ReadAs(*service, c.variable, c.wanted), c.expected);
        if (c.logged.empty()) {
            // Looks only for the wordings of a failed read. The notice about a changed type may
            // appear, because i is read as int and then, on the next row, as uint8.
            EXPECT_EQ(log.Count("Could not") + log.Count("invalid") + log.Count("not found"), 0) << log.Dump();
        } else {
            EXPECT_TRUE(log.Contains(c.logged)) << log.Dump();
        }
    }
}

TEST_F(ConfigurationServiceTest, EachNameKeepsItsLastTypedValue) {
    WriteCache(R"({"variables":[{"name":"i","value":42},{"name":"j","type":"Json","value":"{\"count\":3}"}]})");
    auto service = Start();
    const std::string switched = "Unexpected variable type requested. Variable: i previously resolved as int32, requested as int64";

    EXPECT_EQ(service->GetVariable<int>("i", 0), 42);
    // The first read cached an int32, so this one reports the switch and caches an int64. The same
    // read repeated finds its own type, and the count stays at 1.
    EXPECT_EQ(service->GetVariable<std::int64_t>("i", 0), 42);
    EXPECT_EQ(log.Count(switched), 1);
    EXPECT_EQ(service->GetVariable<std::int64_t>("i", 0), 42);
    EXPECT_EQ(log.Count(switched), 1);

    // Json text is handed out as delivered and never cached, so it does not displace a typed value.
    log.Clear();
    EXPECT_EQ(service->GetVariable<Board>("j", {}).count, 3);
    EXPECT_EQ(service->GetVariable<std::string>("j", ""), R"({"count":3})");
    // The one notice comes from the string read. Had the string taken the place of the cached
    // Board, the next Board read would report a second switch.
    EXPECT_EQ(log.Count("Unexpected variable type requested"), 1);
    EXPECT_EQ(service->GetVariable<Board>("j", {}).count, 3);
    EXPECT_EQ(log.Count("Unexpected variable type requested"), 1);

    // A missing variable warns on every read.
    service->GetVariable<int>("gone", 0);
    service->GetVariable<int>("gone", 0);
    EXPECT_EQ(log.Count("Variable gone not found. Returning the default fallback."), 2);
}

TEST_F(ConfigurationServiceTest, AnUpdateMergesVariablesAndRewritesTheWholeFile) {
    WriteCache(R"({"variables":[{"name":"a","resolvedHash":"ha","value":1},{"name":"b","resolvedHash":"hb","value":2}]})");
    auto service = Start();
    int updates = 0;
    auto subscription = service->OnVariablesUpdated().Subscribe([&] { ++updates; });
    // Caches b as an int32 on purpose, so the reads after the update also show that the merge
    // drops the old typed value.
    EXPECT_EQ(service->GetVariable<int>("b", 0), 2);

    // b changes from Int to Float; c is new; a is left out and stays.
    Update(*service, Response({Variable("b", ConfigurationVariableType::Float, 2.5, "hb2"),
                               Variable("c", ConfigurationVariableType::String, "new", "hc")}));
    // One announcement covers the whole batch, here two variables.
    EXPECT_EQ(updates, 1);
    EXPECT_TRUE(service->RemoteVariablesFetchedAtLeastOnce());
    EXPECT_EQ(service->GetVariable<float>("b", 0.0f), 2.5f);
    // b is a Float now, so an int read gives the default -1; a 2 would mean that the old cached
    // value had survived.
    EXPECT_EQ(service->GetVariable<int>("b", -1), -1);
    EXPECT_EQ(service->GetVariable<int>("a", 0), 1);

    // Known variables keep their place and new ones go to the end: b is replaced where it stood
    // and c follows. a has no type key because Int is left out when writing.
    const std::string expected = R"({"variables":[{"name":"a","resolvedHash":"ha","value":1},)"
                                 R"({"name":"b","resolvedHash":"hb2","type":"Float","value":2.5},)"
                                 R"({"name":"c","resolvedHash":"hc","type":"String","value":"new"}]})";
    // Update waits for the key-value store and not for this file, so the text is awaited
    // separately.
    EXPECT_TRUE(RunUntil([&] { return Read(Persistent(CachePath)) == expected; })) << Read(Persistent(CachePath));

    // The next start reads it back, and knows it has fetched before.
    service.reset();
    auto next = Start();
    EXPECT_EQ(next->GetVariable<std::string>("c", ""), "new");
    EXPECT_TRUE(next->RemoteVariablesFetchedAtLeastOnce());
}

TEST_F(ConfigurationServiceTest, AnEmptyUpdateStillMarksTheInstallationAsFetched) {
    WriteCache(R"({"variables":[{"name":"a","value":1}]})");
    auto service = Start();
    int saves = 0;
    // Counts writes of the configuration file, not saves of the key-value store, which Update
    // needs to finish. Set after Start, so nothing written during start-up is counted.
    OrrenvaleSDK::Utilities::StorageUtils::SetBeforeSaveHookForTests([&](const fs::path&, std::string_view) { ++saves; });
    int updates = 0;
    std::vector<ExperimentCohortReference> joined;
    auto s1 = service->OnVariablesUpdated().Subscribe([&] { ++updates; });
    auto s2 = service->OnJoinedExperiment().Subscribe([&](const ExperimentCohortReference& r) { joined.push_back(r); });

    EXPECT_FALSE(service->RemoteVariablesFetchedAtLeastOnce());
    Update(*service, Response({}, {Cohort("e1", "c1")}));
    // Gives work that is still pending a chance to run, so that a late file write or announcement
    // would show in the zero counts below.
    Settle();
    EXPECT_TRUE(service->RemoteVariablesFetchedAtLeastOnce());
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(joined, std::vector<ExperimentCohortReference>{Cohort("e1", "c1")});
}

TEST_F(ConfigurationServiceTest, EnrolmentsAreRecordedOncePerExperiment) {
    auto service = Start();
    std::vector<ExperimentCohortReference> announced;
    auto subscription =
        service->OnJoinedExperiment().Subscribe([&](const ExperimentCohortReference& r) { announced.push_back(r); });

    // e1 occurs twice within one response: c1 comes first and is recorded, c2 is dropped.
    Update(*service, Response({}, {Cohort("e1", "c1"), Cohort("e1", "c2"), Cohort("e2", "c3")}));
    EXPECT_EQ(announced, (std::vector<ExperimentCohortReference>{Cohort("e1", "c1"), Cohort("e2", "c3")}));
    EXPECT_EQ(store->GetString(ConfigurationService::ExperimentEnrollmentHistoryKey),
              R"([{"cohortId":"c1","experimentId":"e1"},{"cohortId":"c3","experimentId":"e2"}])");

    // Another cohort of a known experiment is neither recorded nor announced; history is never rewritten.
    announced.clear();
    Update(*service, Response({}, {Cohort("e1", "c9"), Cohort("e3", "c4")}));
    EXPECT_EQ(announced, std::vector<ExperimentCohortReference>{Cohort("e3", "c4")});
    // e1 still belongs to c1, and the entries stand in the order in which the experiments were
    // joined.
    EXPECT_EQ(service->ExperimentEnrollmentHistory(),
              (std::vector<ExperimentCohortReference>{Cohort("e1", "c1"), Cohort("e2", "c3"), Cohort("e3", "c4")}));
}

TEST_F(ConfigurationServiceTest, AbsentListsInAnUpdate) {
    auto service = Start();
    int updates = 0;
    auto subscription = service->OnVariablesUpdated().Subscribe([&] { ++updates; });

    // Without a variables list nothing at all changes.
    ClientConfigurationResponse noVariables;
    noVariables.joinedExperiments = std::vector<ExperimentCohortReference>{Cohort("e1", "c1")};
    // Called directly, since Update would wait for a save of the key-value store that this
    // response never causes.
    service->UpdateSavedConfiguration(noVariables);
    Settle();
    EXPECT_TRUE(log.Contains("has no variables list"));
    EXPECT_FALSE(service->RemoteVariablesFetchedAtLeastOnce());
    EXPECT_TRUE(service->ExperimentEnrollmentHistory().empty());
    EXPECT_EQ(updates, 0);

    // Without an experiments list the variables still merge; the history stays as it was.
    const std::string history = R"([{"cohortId":"c0","experimentId":"e0"}])";
    // Written past the service while it runs, so an update that cleared or reset the history would
    // be noticed below.
    store->SetString(ConfigurationService::ExperimentEnrollmentHistoryKey, history);
    ClientConfigurationResponse noExperiments;
    noExperiments.variables = std::vector<ClientConfigurationVariable>{Variable("x", ConfigurationVariableType::Int, 5)};
    Update(*service, noExperiments);
    EXPECT_EQ(service->GetVariable<int>("x", 0), 5);
    EXPECT_TRUE(service->RemoteVariablesFetchedAtLeastOnce());
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(store->GetString(ConfigurationService::ExperimentEnrollmentHistoryKey), history);
    EXPECT_TRUE(log.Contains("has no joinedExperiments list"));
}

TEST_F(ConfigurationServiceTest, BackToBackUpdatesLeaveTheNewestVariablesInTheFile) {
    auto service = Start();
    // Hold back every save of the first value until the second one is on disk.
    std::promise<void> release;
    // A shared_future can be copied and waited on more than once, so the hook holds its own copy.
    // If the test ends early, destroying the promise also makes the future ready, and a held save
    // does not stay blocked.
    std::shared_future<void> released = release.get_future().share();
    OrrenvaleSDK::Utilities::StorageUtils::SetBeforeSaveHookForTests([released](const fs::path&, std::string_view text) {
        // Blocks the thread that saves the first update; the text of the second holds "value":2
        // and passes. Were the save to run on the test's own thread, it would wait for ever,
        // because that thread is the one that calls set_value.
        if (text.find(R"("value":1)") != std::string_view::npos) released.wait();
    });

    // Two calls with no pumping between them. Update would let the first run to its end before the
    // second began.
    service->UpdateSavedConfiguration(Response({Variable("x", ConfigurationVariableType::Int, 1)}));
    service->UpdateSavedConfiguration(Response({Variable("x", ConfigurationVariableType::Int, 2)}));
    const std::string newest = R"({"variables":[{"name":"x","value":2}]})";
    // No cache file exists until the first save, so its existence is checked before it is read.
    ASSERT_TRUE(RunUntil([&] { return fs::exists(Persistent(CachePath)) && Read(Persistent(CachePath)) == newest; }));
    EXPECT_EQ(service->GetVariable<int>("x", 0), 2);

    // Lets the older save go on after the newer text is on disk. If it still wrote its text, the
    // file would go back to value 1.
    release.set_value();
    Settle();
    EXPECT_EQ(Read(Persistent(CachePath)), newest);
    EXPECT_EQ(service->GetVariable<int>("x", 0), 2);
}

TEST_F(ConfigurationServiceTest, FeedsTheTestDeviceCheckOfDebugMode) {
    // The value is JSON text inside a JSON string, hence the escaped quotes.
    WriteCache(R"({"variables":[{"name":"testDeviceIds","type":"Json","value":"[\"device-7\"]"}]})");
    // The second argument supplies the identifiers of this device; one that is listed in
    // testDeviceIds turns debug mode on. Start is not used, because the answer before loading is
    // checked too.
    auto service = std::make_unique<ConfigurationService>(nullptr, [] { return std::vector<std::string>{"device-7"}; });
    EXPECT_FALSE(Tarnwick::DebugManager::IsDebug());  // not ready yet: nobody is a test device
    ASSERT_TRUE(RunUntil([&] { return service->IsReady(); }));
    EXPECT_TRUE(Tarnwick::DebugManager::IsDebug());

    // An empty list takes the device out again, and the change counts without a restart.
    Update(*service, Response({Variable("testDeviceIds", ConfigurationVariableType::Json, "[]")}));
    EXPECT_FALSE(Tarnwick::DebugManager::IsDebug());
}

TEST_F(ConfigurationServiceTest, DebugCallsGoToTheBackEndAndTurnErrorsIntoExceptions) {
    auto client = std::make_shared<FakeAPIClient>();
    // The fake answers by path. This reply carries a result, which the service unwraps; the next
    // carries an error, which becomes a faulted awaitable.
    client->Respond("v1/client/debug/getPreparedExperiments",
                    R"({"result":{"experiments":[{"experimentId":"e1","name":"Colours","priority":0.5,)"
                    R"("status":"Running","cohorts":[{"id":"c1","name":"Blue","enrolledUsers":4,"weight":50}]}]}})");
    client->Respond("v1/client/debug/getResolvedVariablesForCohort",
                    R"({"error":{"errorCode":"NotFound","name":"NotFound","errorMessage":"no such cohort"}})");
    auto service = Start(client);

    auto prepared = Finish(service->GetPreparedExperiments());
    const auto& experiments = prepared.Result().experiments;
    ASSERT_EQ(experiments.size(), 1u);
    EXPECT_EQ(experiments[0].status, ExperimentStatus::Running);
    EXPECT_EQ(experiments[0].cohorts[0].weight, 50);

    auto resolved = Finish(service->GetResolvedVariablesForCohort("e1", "c9"));
    // Result rethrows the stored exception. As this ASSERT has established the fault, the try
    // block needs no failure line of its own.
    ASSERT_TRUE(resolved.IsFaulted());
    try {
        resolved.Result();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "NotFound: no such cohort");
    }

    ASSERT_EQ(client->Calls().size(), 2u);
    // A call without parameters still sends an empty JSON object, not an empty body.
    EXPECT_EQ(client->Calls()[0].body, "{}");
    EXPECT_FALSE(client->Calls()[0].safeToRetry);
    EXPECT_EQ(client->Calls()[1].body, R"({"experimentId":"e1","cohortId":"c9"})");
    EXPECT_TRUE(service->GetAllVariables().empty());  // previews never touch the stored variables
}

}  // namespace
}  // namespace ConfigTests
