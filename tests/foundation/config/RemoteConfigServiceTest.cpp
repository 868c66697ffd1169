/*
 * Checks RemoteConfigService, the game's front to the cloud client's ConfigurationService: how
 * long start-up waits, what typed and enum reads return, and how debug overrides are kept and
 * applied. A test plants a shipped or a cached file, registers a started cloud store in the
 * service container, and calls Initialize, which takes the store from there and fails without it.
 * Updates delivered to the store come out of the front as notifications, whose names the fixture
 * gathers in posts. Time comes from a manual clock, so the 30 s limit is reached by running
 * frames. Overrides live in the key-value store and change reads only while DebugManager reports
 * debug mode.
 */
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ConfigTestSupport.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/DebugEngine.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/IClock.h"
#include "runtime/core/ManualClock.h"
#include "runtime/core/Time.h"
#include "services/cloud/IOrrenvaleSDKManager.h"
#include "support/ScopedServices.h"

namespace RemoteConfigTests {

// The explicit values matter as well as the names: the text "1" must come out as Normal.
enum class Difficulty { Easy = 0, Normal = 1, Hard = 2 };
// Has no registered names, unlike Difficulty, to show that a read can still return its default for
// such a type.
enum class Unnamed { Zero = 0, Five = 5 };

// A record read from a Json variable.
struct Board {
    int count = 0;
    std::string label;
    // Lets a test compare a whole record, above all with the fallback it passed in.
    friend bool operator==(const Board&, const Board&) = default;
};
RUNTIME_JSON_MEMBERS(Board, (count, "count"), (label, "label"))

}  // namespace RemoteConfigTests

// Supplies the names against which text such as "hArD" is matched. The macro takes the qualified
// type, and the namespace is closed around it for this line.
RUNTIME_ENUM_NAMES(RemoteConfigTests::Difficulty, "RemoteConfigTests.Difficulty", Easy, Normal, Hard)

namespace RemoteConfigTests {
namespace {

using namespace std::chrono_literals;
using OrrenvaleSDK::Services::Configuration::ClientConfigurationResponse;
using OrrenvaleSDK::Services::Configuration::ClientConfigurationVariable;
using OrrenvaleSDK::Services::Configuration::ConfigurationService;
using OrrenvaleSDK::Services::Configuration::ConfigurationVariableType;
using Tarnwick::DebugManager;
using Tarnwick::NotificationManager;
using Tarnwick::Dovrekant::Application::Configuration::RemoteConfigService;
using Type = ConfigurationVariableType;

// The same relative path serves both roots: FirstInstallation writes it on the shipped side,
// ReturningInstallation on the persistent side.
constexpr const char* CachePath = "Orrenvale/clientConfiguration.json";
// Logged when the wait for a first login runs out. Tests also look for its absence, to show that a
// wait ended for another reason.
constexpr const char* Warning30s = "RemoteVariablesFetchedAtLeastOnce is still False. Config may be inconsistent";

ClientConfigurationVariable Var(std::string name, Type type, Runtime::OrderedJson value) {
    return {std::move(name), std::nullopt, type, std::move(value)};
}

// What the back end might have delivered on an earlier run.
std::vector<ClientConfigurationVariable> Catalogue() {
    // The order counts: the listing test compares by position and expects title at index 4 and
    // board at index 9. Some entries are there to fail a read: bigCount is beyond int32,
    // modeBroken names no Difficulty, boardNotARecord is an array and boardNotJson does not parse.
    return {
        Var("count", Type::Int, 3),
        Var("bigCount", Type::Int, 5'000'000'000LL),
        Var("ratio", Type::Float, 0.5),
        Var("enabled", Type::Bool, true),
        Var("title", Type::String, "Spades"),
        Var("mode", Type::String, "hArD"),
        Var("modeNumber", Type::String, "1"),
        Var("modeBroken", Type::String, "Impossible"),
        Var("tags", Type::Csv, "a,b"),
        Var("board", Type::Json, R"({"count":2,"label":"x"})"),
        Var("boardNotARecord", Type::Json, "[1,2]"),
        Var("boardNotJson", Type::Json, "{oops"),
        Var("scores", Type::Json, "[4,5]"),
    };
}

// Starts each test with a front that is built but not initialized, so a test can arrange files,
// overrides and the cloud client before it calls Initialize.
class RemoteConfigServiceTest : public ConfigTests::ConfigEnvironment {
protected:
    RemoteConfigServiceTest() {
        services.container->AddService<IDebug>(debug);
        NotificationManager::SetStatic(std::make_shared<NotificationManager>(debug, nullptr));
        // Keeps the names in the order in which they were posted, so that tests can check both the
        // sequence and the number.
        NotificationManager::AddObserver([this](const Tarnwick::NotificationPtr& n) { posts.push_back(n->name); });
    }
    ~RemoteConfigServiceTest() override {
        // Destroys the front while the container, the debug engine and posts still exist, since
        // members go only after this body. The process-wide state is reset after that.
        service.reset();
        Tarnwick::ProcessState::ResetForTests();
    }

    // Goes through the same response type that the cache is read as, so the text has the shape the
    // store expects. joinedExperiments stays absent, which a cache may do.
    static std::string CacheText(std::vector<ClientConfigurationVariable> variables) {
        ClientConfigurationResponse file;
        file.variables = std::move(variables);
        return JsonExtensions::ToJson(file);
    }
    // A first start: nothing in persistent data, only the copy shipped with the app.
    void FirstInstallation(std::vector<ClientConfigurationVariable> shipped = Catalogue()) {
        Write(Streaming(CachePath), CacheText(std::move(shipped)));
    }
    // A later start: the cache of an earlier run, which did receive variables.
    void ReturningInstallation(std::vector<ClientConfigurationVariable> cached = Catalogue()) {
        Write(Persistent(CachePath), CacheText(std::move(cached)));
        // This mark, and not the file, makes the installation count as one that has fetched.
        // Without it Initialize would wait for a login although the cache is full.
        store->SetInt(ConfigurationService::VariablesEverLoadedKey, 1);
    }

    // The cloud client's configuration store, registered as the launch registers the manager (a new
    // one replaces the last), run until it has read the cached file. No back end: nothing is delivered
    // but what a test delivers.
    std::shared_ptr<ConfigurationService> StartCloudClient() {
        auto cloud = std::make_shared<ConfigurationService>(nullptr);
        services.container->AddService<OrrenvaleSDK::IOrrenvaleSDKManager>(
            std::make_shared<OrrenvaleSDK::OfflineOrrenvaleSDKManager>(cloud));
        // With the store ready beforehand, Initialize on a returning installation can complete
        // without a frame passing.
        EXPECT_TRUE(RunUntil([&] { return cloud->IsReady(); }));
        return cloud;
    }

    // A returning installation whose service is ready.
    std::shared_ptr<ConfigurationService> StartReady() {
        ReturningInstallation();
        auto cloud = StartCloudClient();
        auto initialized = service->Initialize();
        EXPECT_TRUE(initialized.IsCompletedSuccessfully());
        // Drops the RemoteConfigServiceReady post, so tests count only what they cause afterwards.
        posts.clear();
        return cloud;
    }

    void Deliver(ConfigurationService& cloud, std::vector<ClientConfigurationVariable> variables) {
        ClientConfigurationResponse response;
        response.variables = std::move(variables);
        // Present but empty: an absent list would make the store log that joinedExperiments is
        // missing.
        response.joinedExperiments.emplace();
        // Taken before the update, so that the save it causes is certain to raise the count above
        // this value.
        const int saves = store->SaveCount();
        cloud.UpdateSavedConfiguration(std::move(response));
        // A failed ASSERT leaves this function only; the calling test goes on.
        ASSERT_TRUE(RunUntil([&] { return store->SaveCount() > saves; }));
    }

    int Posted(const std::string& name) const { return static_cast<int>(std::count(posts.begin(), posts.end(), name)); }

    // The time that passes is step times frames: 59 frames of 500 ms make 29.5 s.
    void RunFramesOf(std::chrono::nanoseconds step, int frames) {
        loop.GetManualClock().SetStep(step);
        loop.RunFrames(frames);
    }

    // Declared first and therefore destroyed last, after the debug engine and the front.
    TestSupport::ScopedServices services;
    std::shared_ptr<Tarnwick::DebugEngine> debug = std::make_shared<Tarnwick::DebugEngine>();
    std::vector<std::string> posts;
    // Built by its initializer, before the constructor body registers the debug engine and
    // replaces the notification manager.
    std::unique_ptr<RemoteConfigService> service = std::make_unique<RemoteConfigService>();
};

// --- start-up -------------------------------------------------------------------------------------

TEST_F(RemoteConfigServiceTest, FirstInstallationWithoutNetworkGoesOnAfterThirtySeconds) {
    FirstInstallation();
    auto cloud = StartCloudClient();
    ASSERT_FALSE(cloud->RemoteVariablesFetchedAtLeastOnce());

    auto initialized = service->Initialize();
    // One frame short of the limit; the single frame run further down makes it 60 times 500 ms,
    // exactly 30 s.
    RunFramesOf(500ms, 59);
    EXPECT_FALSE(initialized.IsCompleted()) << "29.5 s after the cached file was read";
    EXPECT_FALSE(service->IsReady());
    EXPECT_FALSE(log.Contains(Warning30s));
    EXPECT_EQ(Posted("RemoteConfigServiceReady"), 0);

    RunFramesOf(500ms, 1);
    ASSERT_TRUE(initialized.IsCompletedSuccessfully()) << "30 s";
    EXPECT_TRUE(service->IsReady());
    EXPECT_EQ(log.Count(Warning30s), 1);
    EXPECT_TRUE(log.Contains("[RemoteConfigService] " + std::string(Warning30s)));
    EXPECT_EQ(Posted("RemoteConfigServiceReady"), 1);
    // The shipped values, and the code's default for what the shipped file lacks.
    EXPECT_EQ(service->GetVariable<int>("count", 0), 3);
    EXPECT_EQ(service->GetVariable<int>("missing", 42), 42);
}

TEST_F(RemoteConfigServiceTest, FirstInstallationGoesOnAsSoonAsTheFirstLoginDelivers) {
    FirstInstallation();
    auto cloud = StartCloudClient();
    auto initialized = service->Initialize();
    RunFramesOf(100ms, 50);
    ASSERT_FALSE(initialized.IsCompleted()) << "5 s, no login yet";

    // 5 s of the 30 are already used, so the limit is still 25 s away. An end within 5 s of the
    // delivery can therefore only come from the login.
    const auto deliveredAt = loop.Clock().Now();
    Deliver(*cloud, {Var("count", Type::Int, 9)});
    ASSERT_TRUE(RunUntil([&] { return initialized.IsCompleted(); }));
    EXPECT_LT(loop.Clock().Now() - deliveredAt, 5s) << "the wait ends with the login, not at 30 s";
    EXPECT_TRUE(initialized.IsCompletedSuccessfully());
    EXPECT_FALSE(log.Contains(Warning30s));
    EXPECT_EQ(Posted("RemoteConfigUpdated"), 1);
    EXPECT_EQ(Posted("RemoteConfigServiceReady"), 1);
    EXPECT_EQ(service->GetVariable<int>("count", 0), 9);
}

TEST_F(RemoteConfigServiceTest, LaterStartGoesOnAtOnceAndAnnouncesTheBackgroundUpdate) {
    ReturningInstallation();
    auto cloud = StartCloudClient();

    auto initialized = service->Initialize();
    EXPECT_TRUE(initialized.IsCompletedSuccessfully()) << "no frame may pass";
    EXPECT_TRUE(service->IsReady());
    // Compares the whole list, so a RemoteConfigUpdated posted during start-up would fail here
    // too.
    EXPECT_EQ(posts, std::vector<std::string>{"RemoteConfigServiceReady"});
    EXPECT_FALSE(log.Contains(Warning30s));
    EXPECT_EQ(service->GetVariable<int>("count", 0), 3);

    Deliver(*cloud, {Var("count", Type::Int, 11)});
    EXPECT_EQ(Posted("RemoteConfigUpdated"), 1);
    EXPECT_EQ(service->GetVariable<int>("count", 0), 11);

    // An update without variables changes nothing and announces nothing.
    Deliver(*cloud, {});
    // Still the 1 from the delivery before. The empty update does save the key-value store, which
    // is why Deliver can wait for it as usual.
    EXPECT_EQ(Posted("RemoteConfigUpdated"), 1);
}

TEST_F(RemoteConfigServiceTest, TheWaitCountsRealTimeNotScaledTime) {
    FirstInstallation();
    StartCloudClient();
    loop.GetTime().SetTimeScale(0.0f);  // a paused game must not hold start-up for ever
    auto initialized = service->Initialize();
    // 30 frames of 1 s reach the limit exactly. A wait on scaled time would gain 0 per frame and
    // still be pending.
    RunFramesOf(1s, 30);
    EXPECT_TRUE(initialized.IsCompletedSuccessfully());
}

TEST_F(RemoteConfigServiceTest, ReadsBeforeReadyThrowUnlessAllowedOnceTheStoreIsReady) {
    FirstInstallation();
    try {
        (void)service->GetVariable<int>("count", 0);
        ADD_FAILURE() << "a read before Initialize must throw";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Fetching variable before initialization is completed. Variable: 'count'");
    }
    service->SetUninitializedFetchesAllowed(true);
    // The permission lifts the check for readiness but cannot replace the store, which Initialize
    // has yet to take from the container.
    EXPECT_THROW((void)service->GetVariable<int>("count", 0), std::logic_error) << "no store taken yet";

    StartCloudClient();
    auto initialized = service->Initialize();  // waits for a login that never comes
    EXPECT_FALSE(service->IsReady());
    // The wait is still on, but the store has been taken and has loaded the shipped file, so the
    // read gives 3.
    EXPECT_EQ(service->GetVariable<int>("count", 0), 3);
    service->SetUninitializedFetchesAllowed(false);
    EXPECT_THROW((void)service->GetVariable<int>("count", 0), std::logic_error);
}

TEST_F(RemoteConfigServiceTest, InitializeWithoutTheCloudClientFails) {
    auto initialized = service->Initialize();
    // The failure arrives in the awaitable; the call to Initialize itself does not throw.
    ASSERT_TRUE(initialized.IsFaulted());
    EXPECT_THROW(initialized.Result(), std::logic_error);
}

// --- typed reads ----------------------------------------------------------------------------------

TEST_F(RemoteConfigServiceTest, TypedReadsOfEveryKindWithDefaultsInCode) {
    StartReady();
    EXPECT_EQ(service->GetVariable<int>("count", 0), 3);
    EXPECT_EQ(service->GetVariable<long>("count", 0L), 3L);
    // Relies on a long of 64 bits; with 32 the value would not fit and the default 0 would come
    // back.
    EXPECT_EQ(service->GetVariable<long>("bigCount", 0L), 5'000'000'000L);
    EXPECT_FLOAT_EQ(service->GetVariable<float>("ratio", 0.0f), 0.5f);
    EXPECT_DOUBLE_EQ(service->GetVariable<double>("ratio", 0.0), 0.5);
    EXPECT_TRUE(service->GetVariable<bool>("enabled", false));
    // Without a template argument, a literal as the default has to select a string read.
    EXPECT_EQ(service->GetVariable("title", "none"), "Spades");
    EXPECT_EQ(service->GetVariable<std::string>("tags", ""), "a,b");
    EXPECT_EQ(service->GetVariable<std::string>("board", ""), R"({"count":2,"label":"x"})");
    EXPECT_EQ(service->GetVariable<Board>("board", {}), (Board{2, "x"}));
    EXPECT_EQ(service->GetVariable<std::vector<int>>("scores", {}), (std::vector<int>{4, 5}));

    // Missing, or of a type that cannot be read so: the default in code.
    log.Clear();
    EXPECT_EQ(service->GetVariable<int>("missing", 7), 7);
    EXPECT_TRUE(log.Contains("Variable missing not found. Returning the default fallback."));
    // The Int 3 is not turned into 3.0: the declared type decides, so the default 1.5 comes back.
    EXPECT_FLOAT_EQ(service->GetVariable<float>("count", 1.5f), 1.5f);
    EXPECT_EQ(service->GetVariable<int>("enabled", 4), 4);
    EXPECT_EQ(service->GetVariable<int>("title", 5), 5);
}

TEST_F(RemoteConfigServiceTest, RemoteValuesThatDoNotFitNeverThrowIntoTheGame) {
    StartReady();
    // No catalogue entry holds this record, so a result equal to it must be the default.
    const Board fallback{-1, "fallback"};
    struct Case {
        const char* what;
        // Reduces reads of different types to one yes or no, so that they fit into a single table.
        std::function<bool()> readsDefault;
    };
    const std::vector<Case> cases = {
        {"number beyond int", [&] { return service->GetVariable<int>("bigCount", -1) == -1; }},
        {"number beyond uint8", [&] { return service->GetVariable<std::uint8_t>("bigCount", 9) == 9; }},
        {"Json array as record", [&] { return service->GetVariable<Board>("boardNotARecord", fallback) == fallback; }},
        {"Json that is not JSON", [&] { return service->GetVariable<Board>("boardNotJson", fallback) == fallback; }},
        {"Json record as list", [&] { return service->GetVariable<std::vector<int>>("board", {8}) == std::vector<int>{8}; }},
    };
    for (const auto& c : cases) {
        log.Clear();
        // Starts false and is assigned only if the read returns, so a read that throws fails the
        // next check as well.
        bool gotDefault = false;
        EXPECT_NO_THROW(gotDefault = c.readsDefault()) << c.what;
        EXPECT_TRUE(gotDefault) << c.what;
        // At least one line; how many a failure writes is left open.
        EXPECT_GE(log.ErrorCount(), 1) << c.what << ": the failure must be logged";
    }
}

TEST_F(RemoteConfigServiceTest, EnumReadsParseNamesInAnyCaseAndNumbers) {
    StartReady();
    EXPECT_EQ(service->GetEnumVariable("mode", Difficulty::Easy), Difficulty::Hard);
    EXPECT_EQ(service->GetEnumVariable("modeNumber", Difficulty::Easy), Difficulty::Normal);
    // The default is Normal and not the zero value Easy, so a parse failure that ended in 0 would
    // be noticed.
    EXPECT_EQ(service->GetEnumVariable("modeBroken", Difficulty::Normal), Difficulty::Normal);
    EXPECT_EQ(service->GetEnumVariable("missing", Difficulty::Hard), Difficulty::Hard);
    EXPECT_EQ(service->GetEnumVariable("count", Difficulty::Normal), Difficulty::Normal) << "an Int is no text";
    EXPECT_EQ(service->GetEnumVariable("missing", Unnamed::Five), Unnamed::Five);
    // The call compiles for int, so the refusal comes at run time as an exception.
    try {
        (void)service->GetEnumVariable<int>("mode", 0);
        ADD_FAILURE() << "a non-enumeration must be refused";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "TEnum must be an enum");
    }
}

// --- debug overrides ------------------------------------------------------------------------------

TEST_F(RemoteConfigServiceTest, OverridesApplyOnlyInDebugMode) {
    StartReady();
    // Overrides can be added while debug mode is off; reads ignore them until it is on.
    service->AddDebugOverride("count", 7);
    service->AddDebugOverride("title", std::string("Override"));
    service->AddDebugOverride("board", std::string(R"({"count":5,"label":"o"})"));

    DebugManager::SetForceDebug(true);
    EXPECT_EQ(service->GetVariable<int>("count", 0), 7);
    EXPECT_FLOAT_EQ(service->GetVariable<float>("count", 0.0f), 7.0f) << "an override skips the type check";
    EXPECT_EQ(service->GetVariable<std::string>("title", ""), "Override");
    EXPECT_EQ(service->GetVariable<Board>("board", {}), (Board{5, "o"}));

    DebugManager::SetForceDebug(false);  // the next read sees the switch
    log.Clear();
    EXPECT_EQ(service->GetVariable<int>("count", 0), 3);
    // With the override out of play the type check is back: an Int read as float gives the default
    // -2.
    EXPECT_FLOAT_EQ(service->GetVariable<float>("count", -2.0f), -2.0f);
    EXPECT_TRUE(log.Contains("Unsupported or invalid resolution requested for variable count"));
    EXPECT_EQ(service->GetVariable<std::string>("title", ""), "Spades");
    EXPECT_EQ(service->GetVariable<Board>("board", {}), (Board{2, "x"}));
}

TEST_F(RemoteConfigServiceTest, ABrokenOverrideWinsForNumbersAndFallsThroughForOthers) {
    StartReady();
    // Accepted here although count is an Int, because the text is not checked against a number
    // type when it is added. The fault shows up at the read.
    service->AddDebugOverride("count", std::string("seven"));
    // Valid JSON, so it can be stored, but a bare 5 is no object from which a Board could be read.
    service->AddDebugOverride("board", Runtime::OrderedJson(5));
    DebugManager::SetForceDebug(true);
    log.Clear();

    // 0 is neither the default 1 nor the stored 3: an override that is no number still takes the
    // place of the variable.
    EXPECT_EQ(service->GetVariable<int>("count", 1), 0);
    EXPECT_TRUE(log.Contains(R"(Could not parse override for variable count [Int]: "seven")"));
    EXPECT_EQ(service->GetVariable<Board>("board", {}), (Board{2, "x"})) << "falls through to the store";
    EXPECT_TRUE(log.Contains("Could not parse override for variable board [Json]: 5"));
}

TEST_F(RemoteConfigServiceTest, OverridesAreStoredAsTheyAreAndSurviveARestart) {
    StartReady();
    service->AddDebugOverride("count", 7);
    service->AddDebugOverride("scores", std::string("[1, 2]"));
    service->AddDebugOverride("enabled", false);
    // The entries come out by name and not in the order of adding. count has no VariableType
    // because Int is left out, and the text "[1, 2]" for a Json variable is stored as the parsed
    // array [1,2].
    EXPECT_EQ(store->GetString(RemoteConfigService::OverridesPrefsKey),
              R"({"count":{"Name":"count","VariableValueRaw":7},)"
              R"("enabled":{"Name":"enabled","VariableType":"Bool","VariableValueRaw":false},)"
              R"("scores":{"Name":"scores","VariableType":"Json","VariableValueRaw":[1,2]}})");
    EXPECT_EQ(Posted("RemoteConfigUpdated"), 3);

    // A new run reads them back from the key-value store.
    service = std::make_unique<RemoteConfigService>();
    // The cached file, the fetched mark and the stored overrides are all still in place, so this
    // second start completes at once like any later one.
    StartCloudClient();
    ASSERT_TRUE(service->Initialize().IsCompletedSuccessfully());
    DebugManager::SetForceDebug(true);
    // The first read of the new run comes from a worker, as it does when services are built there.
    auto onWorker = Finish(Runtime::RunOnThreadPool([this] { return service->GetVariable<int>("count", 0); }));
    EXPECT_EQ(onWorker.Result(), 7);
    EXPECT_EQ(service->GetVariable<int>("count", 0), 7);
    EXPECT_FALSE(service->GetVariable<bool>("enabled", true));
    EXPECT_EQ(service->GetVariable<std::vector<int>>("scores", {}), (std::vector<int>{1, 2}));
    EXPECT_EQ(service->VariableOverrides()->size(), 3u);
}

TEST_F(RemoteConfigServiceTest, OverrideChangesThatAreRefusedOrEmpty) {
    StartReady();
    log.Clear();
    // An override needs a variable that the store knows; an unknown name is logged and refused.
    service->AddDebugOverride("nope", 1);
    EXPECT_TRUE(log.Contains("[RemoteConfigService] Could not find variable nope"));
    service->AddDebugOverride("scores", std::string("[1,"));      // not JSON text for a Json variable
    service->AddDebugOverride("count", Runtime::OrderedJson());  // null
    // None of the three refused changes may leave a trace: no entry, no stored key and no
    // announcement.
    EXPECT_TRUE(service->VariableOverrides()->empty());
    EXPECT_FALSE(store->HasKey(RemoteConfigService::OverridesPrefsKey));
    EXPECT_EQ(Posted("RemoteConfigUpdated"), 0);

    // Removing what is not there still writes and announces.
    service->RemoveDebugOverride("count");
    EXPECT_EQ(Posted("RemoteConfigUpdated"), 1);
    service->AddDebugOverride("count", 2);
    service->RemoveDebugOverride("count");
    DebugManager::SetForceDebug(true);
    EXPECT_EQ(service->GetVariable<int>("count", 0), 3);
    // One post for removing what was not there, one for adding and one for removing again.
    EXPECT_EQ(Posted("RemoteConfigUpdated"), 3);
}

TEST_F(RemoteConfigServiceTest, BrokenStoredOverridesAreReportedAndSkipped) {
    // The front was already built by the fixture, so the 7 read below shows that stored overrides
    // are loaded after construction. Of the two entries, count is complete, while title has an
    // unknown type and is dropped alone.
    store->SetString(RemoteConfigService::OverridesPrefsKey,
                     R"({"count":{"Name":"count","VariableValueRaw":7},"title":{"VariableType":"Nonsense"}})");
    StartReady();
    DebugManager::SetForceDebug(true);
    EXPECT_TRUE(log.Contains("The stored override of variable title is ignored"));
    EXPECT_EQ(service->GetVariable<int>("count", 0), 7) << "the readable entry is kept";
    EXPECT_EQ(service->GetVariable<std::string>("title", ""), "Spades");

    // Here the text as a whole does not parse, so no entry can be saved: count goes back to the 3
    // of the cached file although debug mode is still forced.
    store->SetString(RemoteConfigService::OverridesPrefsKey, "{not json");
    service = std::make_unique<RemoteConfigService>();
    StartCloudClient();
    ASSERT_TRUE(service->Initialize().IsCompletedSuccessfully());
    EXPECT_TRUE(log.Contains("The stored variable overrides are not JSON and are ignored"));
    EXPECT_EQ(service->GetVariable<int>("count", 0), 3);
}

TEST_F(RemoteConfigServiceTest, ListingShowsEveryCloudVariableOnceWithOverridesInPlace) {
    StartReady();
    service->AddDebugOverride("title", std::string("Override"));

    const auto overridesOnly = service->GetAllVariables(true);
    ASSERT_EQ(overridesOnly.size(), 1u);
    // An override takes its type from the variable it covers, here String.
    EXPECT_EQ(overridesOnly[0], RemoteConfigService::Variable("title", Type::String, "Override"));

    const auto all = service->GetAllVariables(false);  // debug mode is off: overrides are shown anyway
    const auto catalogue = Catalogue();
    ASSERT_EQ(all.size(), catalogue.size());
    // Number and order are those of the cached file: an overridden variable stays in its place and
    // is not added a second time at the end.
    for (std::size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].Name(), catalogue[i].name);
    EXPECT_EQ(all[4].VariableValueRaw(), "Override");
    EXPECT_EQ(all[0], RemoteConfigService::Variable("count", Type::Int, 3));
    EXPECT_EQ(all[9].VariableValueRaw(), Runtime::OrderedJson::parse(R"({"count":2,"label":"x"})"))
        << "a Json variable is shown as its JSON, not its text";
}

}  // namespace
}  // namespace RemoteConfigTests
