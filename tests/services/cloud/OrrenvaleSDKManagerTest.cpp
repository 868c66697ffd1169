/*
 * Runs the SDK manager against a local HTTPS server and checks what it sends, stores and logs,
 * from initialisation through login to later calls. A typical test seeds the key-value store, the
 * streaming folder or the server's answers first, then starts a manager, because the manager picks
 * these up while it starts. LogIn pumps the game loop until the login task completes; the checks
 * then compare the manager's state with the requests the server recorded. Request counts per
 * endpoint are the main evidence for retries, sharing of calls and back-off.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CloudTestEnvironment.h"
#include "foundation/config/ConfigurationRecords.h"
#include "foundation/config/ConfigurationService.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/JsonExtensions.h"
#include "runtime/platform/SystemLocale.h"
#include "services/cloud/IOrrenvaleSDKManager.h"

namespace {

using CloudTests::LocalCloudServer;
using OrrenvaleSDK::APIErrorCode;
using OrrenvaleSDK::IOrrenvaleSDKManager;
using OrrenvaleSDK::OrrenvaleSDKManager;
using OrrenvaleSDK::Services::Configuration::ClientConfigurationResponse;
using OrrenvaleSDK::Services::Configuration::ClientConfigurationVariable;
using OrrenvaleSDK::Services::Configuration::ConfigurationService;
using OrrenvaleSDK::Utilities::UserProperties;
using Type = OrrenvaleSDK::Services::Configuration::ConfigurationVariableType;
using Tarnwick::DebugManager;
using Tarnwick::Dovrekant::Application::Configuration::RemoteConfigService;
using Json = Runtime::OrderedJson;

// Relative to the streaming folder; the tests pass it through Streaming() before writing to it.
constexpr const char* CachePath = "Orrenvale/clientConfiguration.json";

// Builds the file through the response type and its own serializer, so the seeded text follows the
// member names and enum spelling that the type defines. Members other than the variables keep
// their defaults.
std::string CacheText(std::vector<ClientConfigurationVariable> variables) {
    ClientConfigurationResponse file;
    file.variables = std::move(variables);
    return JsonExtensions::ToJson(file);
}

class OrrenvaleSDKManagerTest : public CloudTests::CloudEnvironment {
protected:
    // The locale override is static and would leak into the next test. Resetting it here also
    // covers a test body that an ASSERT left early.
    ~OrrenvaleSDKManagerTest() override { Runtime::SystemLocale::SetForTests(std::nullopt); }

    // A failed login comes back as a response holding an Error, not as an exception, so callers
    // check Error() first. If the loop gives up before completion, the expectation records it and
    // Result() is still called.
    OrrenvaleSDK::APIResponse<bool> LogIn(OrrenvaleSDKManager& manager) {
        auto login = manager.Login();
        EXPECT_TRUE(RunUntil([&] { return login.IsCompleted(); }));
        return login.Result();
    }
};

// The second Initialize reports its refusal through a faulted task: the call itself returns, and
// the logic_error is thrown by Result().
TEST_F(OrrenvaleSDKManagerTest, IsSharedAtOnceOnlyOnceAndGoesOnWithoutAnAdvertisingId) {
    // The platform never answers: the time limit passes and the manager goes on without an id.
    auto silent = std::make_shared<Runtime::LocalAdvertisingIdentifierQuery>();
    silent->SetAnswersAtOnce(false);
    Runtime::AdvertisingIdentifier::SetCurrent(silent);
    // Needs a state without a shared manager, so nothing from an earlier test may survive to this
    // point.
    EXPECT_FALSE(OrrenvaleSDKManager::SharedManager());

    // Deliberately not awaited yet: the checks up to the next RunUntil look at the manager in
    // mid-initialisation, when it is already shared but has no installation context.
    auto initializing = OrrenvaleSDKManager::Initialize("spades", true, false, Settings());
    auto manager = OrrenvaleSDKManager::SharedManager();
    ASSERT_NE(manager, nullptr) << "shared before anything is awaited";
    EXPECT_EQ(manager->InstallationContext(), nullptr);
    // Uses different arguments so that the application id check at the end would notice if this
    // refused call had replaced anything.
    auto again = OrrenvaleSDKManager::Initialize("other", false, false);
    ASSERT_TRUE(again.IsFaulted());
    try {
        again.Result();
        ADD_FAILURE() << "a second Initialize must fail";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "OrrenvaleSDKManager.Initialize is only supposed to be called once");
    }

    ASSERT_TRUE(RunUntil([&] { return initializing.IsCompleted(); }));
    ASSERT_TRUE(initializing.IsCompletedSuccessfully());
    EXPECT_EQ(initializing.Result(), manager);
    EXPECT_EQ(OrrenvaleSDKManager::SharedManager(), manager);
    ASSERT_NE(manager->InstallationContext(), nullptr);
    EXPECT_FALSE(manager->InstallationContext()->advertisingId.has_value());
    EXPECT_TRUE(manager->InstallationContext()->isDebug) << "the development back end makes a debug context";
    EXPECT_EQ(manager->ApplicationId(), "spades");

    // And the login works without it.
    ASSERT_FALSE(LogIn(*manager).Error().has_value());
    EXPECT_TRUE(manager->IsLoggedIn());
}

TEST_F(OrrenvaleSDKManagerTest, WithoutTheConfigurationAssetTheDefaultsStand) {
    auto manager = StartManager();
    const auto& settings = manager->Configuration()->apiClientConfiguration;
    EXPECT_EQ(settings.timeoutSeconds, 30);
    EXPECT_EQ(settings.maxRetries, 5);
    EXPECT_EQ(settings.maxDelayBetweenRetries, 10);
    EXPECT_TRUE(log.AnyErrorContains(
        "Could not load OrrenvaleSDKConfiguration instance. Will attempt to continue with empty config"));
}

TEST_F(OrrenvaleSDKManagerTest, TheConfigurationAssetSetsTheTransport) {
    // Names a single setting. The time-out must then keep its default of 30, which shows that the
    // file is laid over the defaults and does not replace them.
    Write(Streaming("OrrenvaleSDKConfig.json"), R"({"ApiClientConfiguration": {"MaxRetries": 2}})");
    auto manager = StartManager();
    EXPECT_EQ(manager->Configuration()->apiClientConfiguration.maxRetries, 2);
    EXPECT_EQ(manager->Configuration()->apiClientConfiguration.timeoutSeconds, 30);

    // Longer frames let the back-off between the two attempts pass in fewer loop turns.
    UseLongFrames();
    server.FailWithStatus("v2/login", 500);
    EXPECT_TRUE(LogIn(*manager).Error().has_value());
    // MaxRetries counts attempts, the first one included: a value of 2 gives two requests, not
    // three.
    EXPECT_EQ(server.CountOf("v2/login"), 2u);
}

TEST_F(OrrenvaleSDKManagerTest, ALoginStoresTokenPlayerIdAndConfigurationAndSendsTheContext) {
    store->SetString(UserProperties::InstallationIdKey, "install-1");
    // The cached variable's hash has to turn up in the login body as variableHashes.cached, so the
    // file must exist before the manager starts.
    Write(Streaming(CachePath), CacheText({{"cached", std::string("hash-c"), Type::Int, 1}}));
    Runtime::SystemLocale::SetForTests("en-US");
    // With false the context is not a debug one, and the body checked below leaves isDebug out.
    auto manager = StartManager(false);
    // The RemoteConfigService further down is made without arguments, so the manager has to be
    // reachable through the container.
    services.container->AddService<IOrrenvaleSDKManager>(manager);
    ASSERT_NE(manager->PlayerData, nullptr);
    ASSERT_NE(manager->Tournaments, nullptr);
    // The name before the login; by the time the login completes it has become "Ace".
    EXPECT_EQ(manager->PlayerData->GetPlayerProfile().playerName, "Player");

    auto response = LogIn(*manager);
    ASSERT_FALSE(response.Error().has_value());
    EXPECT_TRUE(response.Result());
    EXPECT_TRUE(manager->IsLoggedIn());
    EXPECT_EQ(manager->PlayerId(), "player-1");
    EXPECT_EQ(store->GetString(UserProperties::UserIdKey, ""), "player-1");
    EXPECT_EQ(manager->PlayerData->GetPlayerProfile().playerName, "Ace");

    auto requests = server.Requests("v2/login");
    ASSERT_EQ(requests.size(), 1u);
    // The login is the call that obtains the token, so it goes out without one.
    EXPECT_FALSE(requests[0].HasHeader("authorization"));
    const Json body = Json::parse(requests[0].body);
    EXPECT_EQ(body["applicationId"], "spades");
    EXPECT_EQ(body["installationId"], "install-1");
    EXPECT_EQ(body["variableHashes"]["cached"], "hash-c");
    const Json& context = body["installationContext"];
    EXPECT_EQ(context["locale"], "en-US");
    EXPECT_EQ(context["localCurrency"], "USD");
    EXPECT_FALSE(context.contains("isDebug")) << "false is left out";
    EXPECT_FALSE(context.contains("advertisingId"));
    EXPECT_TRUE(context.contains("platform"));

    // The delivered variable reaches the store and the remote configuration read through it.
    ASSERT_TRUE(RunUntil([&] { return manager->ConfigurationService->RemoteVariablesFetchedAtLeastOnce(); }));
    // The fallback is 0, so a 7 can come only from the delivered variable.
    EXPECT_EQ(manager->ConfigurationService->GetVariable<int>("count", 0), 7);
    RemoteConfigService remote;
    auto initialized = remote.Initialize();
    ASSERT_TRUE(RunUntil([&] { return initialized.IsCompleted(); }));
    EXPECT_EQ(remote.GetVariable<int>("count", 0), 7);

    // Every later call carries the token; a second login is not made.
    ASSERT_FALSE(LogIn(*manager).Error().has_value());
    // Login() on a logged-in manager completes without a request, hence the count stays at one.
    EXPECT_EQ(server.CountOf("v2/login"), 1u);
    // The answer itself does not matter here. The call is awaited so that the server has recorded
    // the request before its header is read.
    auto call = manager->ApiClient()->SendRequest<Json, std::nullptr_t>("v1/player-data/getName", nullptr, false);
    ASSERT_TRUE(RunUntil([&] { return call.IsCompleted(); }));
    EXPECT_EQ(server.Requests("v1/player-data/getName").at(0).Header("authorization"), "Bearer token-abc");
}

TEST_F(OrrenvaleSDKManagerTest, ARefusedLoginIsNotRepeatedAndLeavesCallsWithoutAToken) {
    Runtime::SystemLocale::SetForTests("en");
    auto manager = StartManager();
    // Unlike a 500, a 403 is not tried again by the transport: one request is expected although
    // the default allows five attempts.
    server.FailWithStatus("v2/login", 403);
    auto response = LogIn(*manager);
    ASSERT_TRUE(response.Error().has_value());
    EXPECT_EQ(response.Error()->errorCode, APIErrorCode::InvalidRequest);
    EXPECT_FALSE(manager->IsLoggedIn());
    EXPECT_FALSE(manager->PlayerId().has_value());
    EXPECT_EQ(server.CountOf("v2/login"), 1u);
    const Json context = Json::parse(server.Requests("v2/login")[0].body)["installationContext"];
    EXPECT_FALSE(context.contains("localCurrency")) << "a culture without a region has no currency";

    auto call = manager->ApiClient()->SendRequest<Json, std::nullptr_t>("v1/player-data/getName", nullptr, false);
    ASSERT_TRUE(RunUntil([&] { return call.IsCompleted(); }));
    EXPECT_FALSE(server.Requests("v1/player-data/getName").at(0).HasHeader("authorization"));
}

// A launch without network logs in once the app is back in the foreground or the network returns,
// never sooner than the back-off after the previous failure.
TEST_F(OrrenvaleSDKManagerTest, AFailedLoginIsTriedAgainOnForegroundOrNetworkAfterItsBackOff) {
    UseLongFrames(std::chrono::seconds(1));
    auto manager = StartManager();
    // The transport does not repeat a 400, so each login attempt is exactly one request and the
    // counts below are counts of attempts.
    server.FailWithStatus("v2/login", 400);
    ASSERT_TRUE(LogIn(*manager).Error().has_value());
    ASSERT_EQ(server.CountOf("v2/login"), 1u);

    // Without an occasion nothing is tried, however long the game runs.
    loop.RunFrames(40);
    EXPECT_EQ(server.CountOf("v2/login"), 1u);

    // Back to the foreground: tried again at once, the back-off having passed. It fails again, so the
    // next try waits 30 s.
    UseLongFrames(std::chrono::milliseconds(10));
    loop.RequestApplicationPause(true);
    loop.RequestApplicationPause(false);
    // The server counts a request before the client has read the answer. Waiting for IsLoggingIn()
    // to end as well makes sure the second failure is complete before the server is told to
    // succeed.
    ASSERT_TRUE(RunUntil([&] { return server.CountOf("v2/login") == 2 && !manager->IsLoggingIn(); }));
    EXPECT_FALSE(manager->IsLoggedIn());
    server.Succeed("v2/login");
    // Reporting the loss first makes the WiFi report a return of the network, which is the
    // occasion under test.
    reachability->Report(std::string(Runtime::IReachabilityMonitor::NotReachable));
    reachability->Report(std::string(Runtime::IReachabilityMonitor::ReachableViaWiFi));
    loop.RunFrames(10);
    EXPECT_EQ(server.CountOf("v2/login"), 2u) << "a retry waits out its back-off";
    // No new occasion is given from here on: the one that came during the back-off is remembered
    // and acted upon once the 30 s are over.
    UseLongFrames(std::chrono::seconds(1));
    ASSERT_TRUE(RunUntil([&] { return manager->IsLoggedIn(); }));
    EXPECT_EQ(server.CountOf("v2/login"), 3u);

    // Logged in: occasions no longer log in.
    loop.RequestApplicationFocus(false);
    loop.RequestApplicationFocus(true);
    // Sixty seconds of frames, twice the back-off, so a login wrongly triggered by the focus
    // change would have had time to go out.
    loop.RunFrames(60);
    Settle();
    EXPECT_EQ(server.CountOf("v2/login"), 3u);
}

TEST_F(OrrenvaleSDKManagerTest, OnceTheLoginHasGivenATokenNoLogLineShowsIt) {
    // A distinctive token, so that a search of the log for it cannot match by chance. SetResult
    // takes the inner "result"; the server adds the envelope.
    server.SetResult("v2/login", R"({"token":"remembered-token-42","playerId":"p","configuration":)"
                                 R"({"variables":[],"joinedExperiments":[]}})");
    auto manager = StartManager();
    ASSERT_FALSE(LogIn(*manager).Error().has_value());
    // The back end quotes the token where no member names it.
    server.Fail("v1/player-data/getName",
                {LocalCloudServer::FailureKind::Raw, 401,
                 R"({"error":{"errorCode":1,"name":"AccessDenied","errorMessage":"remembered-token-42 expired"}})", -1});
    auto call = manager->ApiClient()->SendRequest<Json, std::nullptr_t>("v1/player-data/getName", nullptr, false);
    ASSERT_TRUE(RunUntil([&] { return call.IsCompleted(); }));
    // Proves that the error answer was logged at all. Without this, the absence of the token below
    // would also hold for a log that stayed silent.
    EXPECT_TRUE(log.AnyErrorContains("Error response received [AccessDenied]"));
    EXPECT_FALSE(log.Contains("remembered-token-42"));
}

struct RefusedConfigurationCase {
    const char* name;
    // JSON text placed as it is into the login result; an empty text leaves the member out.
    const char* configuration;
    // The end of the expected log line, after "The login's configuration was refused: ".
    const char* reason;
};

class OrrenvaleSDKManagerConfigurationTest : public OrrenvaleSDKManagerTest,
                                             public ::testing::WithParamInterface<RefusedConfigurationCase> {};

// Refusal is all or nothing. In the NamelessVariable case the first entry, count = 7, is valid,
// yet it must not be merged because the second has no name. The login itself still counts as
// successful.
TEST_P(OrrenvaleSDKManagerConfigurationTest, AConfigurationOfTheWrongShapeIsRefusedWholeAndTheLoginStands) {
    const RefusedConfigurationCase& c = GetParam();
    std::string login = R"({"token":"token-xyz-123","playerId":"p")";
    if (*c.configuration) login += std::string(R"(,"configuration":)") + c.configuration;
    server.SetResult("v2/login", login + "}");
    auto manager = StartManager();
    // False until an attempt has ended, so the same check at the end shows a change made by this
    // login.
    EXPECT_FALSE(manager->LoginAttemptEndedWithoutConfiguration());
    auto response = LogIn(*manager);
    ASSERT_FALSE(response.Error().has_value());
    EXPECT_TRUE(manager->IsLoggedIn());
    // The checks after this include things that must not happen; settling first gives late work
    // the chance to show up.
    Settle();
    EXPECT_TRUE(log.AnyErrorContains(std::string("The login's configuration was refused: ") + c.reason))
        << "the refusal says why";
    EXPECT_FALSE(log.AnyErrorContains("A forgotten task failed"));
    EXPECT_FALSE(manager->ConfigurationService->RemoteVariablesFetchedAtLeastOnce());
    EXPECT_EQ(manager->ConfigurationService->GetVariable<int>("count", 0), 0) << "nothing of it was merged";
    EXPECT_TRUE(manager->ConfigurationService->ExperimentEnrollmentHistory().empty());
    EXPECT_TRUE(manager->LoginAttemptEndedWithoutConfiguration());
}

// Each case has one defect and is otherwise usable, so its reason is unambiguous. Indices in the
// messages start at zero: "variable 1" is the second entry. The names become part of the test
// names, which GoogleTest limits to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Configurations, OrrenvaleSDKManagerConfigurationTest,
    ::testing::Values(
        RefusedConfigurationCase{"NoVariables",
                                 R"({"joinedExperiments":[{"experimentId":"e1","cohortId":"c1"}]})",
                                 "it has no \"variables\" list"},
        RefusedConfigurationCase{"NoJoinedExperiments",
                                 R"({"variables":[{"name":"count","type":"Int","value":7}]})",
                                 "it has no \"joinedExperiments\" list"},
        RefusedConfigurationCase{"NamelessVariable",
                                 R"({"variables":[{"name":"count","type":"Int","value":7},{"type":"Int","value":1}],)"
                                 R"("joinedExperiments":[{"experimentId":"e1","cohortId":"c1"}]})",
                                 "its variable 1 has no name"},
        RefusedConfigurationCase{"NoConfiguration", "", "the answer holds no \"configuration\""}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(OrrenvaleSDKManagerTest, ConcurrentLoginsShareOneCall) {
    auto manager = StartManager();
    // Both calls are made before the loop runs again, so the second finds the first still under
    // way and has to join it.
    auto first = manager->Login();
    auto second = manager->Login();
    ASSERT_TRUE(RunUntil([&] { return first.IsCompleted() && second.IsCompleted(); }));
    EXPECT_FALSE(second.Result().Error().has_value());
    EXPECT_EQ(server.CountOf("v2/login"), 1u);
}

TEST_F(OrrenvaleSDKManagerTest, TestDevicesAreKnownByTheIdentifiersTheManagerHolds) {
    store->SetString(UserProperties::InstallationIdKey, "install-1");
    // The variable's value is itself JSON text, a list of ids. "install-1" matches the stored
    // installation id, while "x" matches nothing set up here.
    Write(Streaming(CachePath), CacheText({{"testDeviceIds", std::nullopt, Type::Json, R"(["x","install-1"])"}}));
    // No login follows: the cached list alone has to mark the device during start-up.
    StartManager();
    EXPECT_TRUE(DebugManager::IsDebug());
}

}  // namespace
