/*
 * Runs the loading steps that initialise the SDK, start the login and wait for it, against the
 * local server or a scripted transport. A step's run completes successfully even when the step
 * throws, so the tests recognise failure by the log and by what is registered in GameSystems. The
 * initialise step has to come first, since the other two need the manager it registers. The
 * parameterised tests at the end follow a first start, where the remote configuration waits for
 * the login's variables but is released by the first failed attempt.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "CloudTestEnvironment.h"
#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/Context.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/core/Time.h"
#include "services/cloud/IHttpTransport.h"
#include "services/cloud/IOrrenvaleSDKManager.h"
#include "services/cloud/OrrenvaleInitialize.h"
#include "services/cloud/OrrenvaleLogin.h"
#include "services/cloud/WaitUntilOrrenvaleLoggedIn.h"

namespace {

using OrrenvaleSDK::IOrrenvaleSDKManager;
using OrrenvaleSDK::OrrenvaleSDKManager;
using Tarnwick::GameSystems;
using Tarnwick::NotificationManager;
using Tarnwick::SceneManagement::Loading::Steps::OrrenvaleInitialize;
using Tarnwick::SceneManagement::Loading::Steps::OrrenvaleLogin;
using Tarnwick::SceneManagement::Loading::Steps::WaitUntilOrrenvaleLoggedIn;
using RemoteConfigService = Tarnwick::Dovrekant::Application::Configuration::RemoteConfigService;

class OrrenvaleStartupStepsTest : public CloudTests::CloudEnvironment {
protected:
    // A fatal failure in here ends this helper, not the calling test. Success of the run says
    // nothing about the step's own outcome, so callers check the log or the registered manager
    // afterwards.
    void RunStep(Tarnwick::LoadingSequence::LoadingStepBase& step) {
        auto run = step.Run({});
        ASSERT_TRUE(RunUntil([&] { return run.IsCompleted(); })) << step.Name() << " did not finish";
        EXPECT_TRUE(run.IsCompletedSuccessfully()) << "the runner counts every step as finished";
    }

    // Also waits until the configuration service is ready, so tests start from a settled state.
    // The result is null when the step registered nothing; the && keeps the wait from
    // dereferencing it.
    std::shared_ptr<OrrenvaleSDKManager> Initialize() {
        OrrenvaleInitialize step(Settings());
        RunStep(step);
        auto manager = GameSystems::TryGet<OrrenvaleSDKManager>();
        EXPECT_TRUE(manager && RunUntil([&] { return manager->ConfigurationService->IsReady(); }));
        return manager;
    }
};

TEST_F(OrrenvaleStartupStepsTest, InitializeRegistersTheManagerAndLoginStartsWithoutWaiting) {
    auto manager = Initialize();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager, OrrenvaleSDKManager::SharedManager());
    EXPECT_EQ(GameSystems::TryGet<IOrrenvaleSDKManager>(), manager);

    // The hold is real time, so it is kept short. One request times out and the next is answered
    // normally, which lets the same login succeed later without another call from the test.
    server.SetTimeOutHold(std::chrono::milliseconds(300));
    server.Fail("v2/login", {CloudTests::LocalCloudServer::FailureKind::TimeOut, 0, "", 1});
    OrrenvaleLogin login;
    auto run = login.Run({});
    ASSERT_TRUE(RunUntil([&] { return run.IsCompleted(); }));
    EXPECT_FALSE(manager->IsLoggedIn()) << "the step must not wait for the login";
    ASSERT_TRUE(RunUntil([&] { return manager->IsLoggedIn(); }));
}

TEST_F(OrrenvaleStartupStepsTest, OfflineTheLaunchGoesOnAndTheLoginFailureIsLogged) {
    UseLongFrames();
    std::string deadUrl;
    {
        // Exists just long enough to supply a well-formed URL. Its destructor runs at the end of
        // the block, so the connection fails instead of meeting a server.
        CloudTests::LocalCloudServer gone(root.Path() / "gone");
        deadUrl = gone.BaseUrl();
    }
    auto settings = Settings();
    // Both addresses are replaced, so the choice between development and production back end
    // cannot matter.
    settings.baseUrlDev = settings.baseUrlProd = deadUrl;
    OrrenvaleInitialize initialize(settings);
    RunStep(initialize);
    auto manager = GameSystems::TryGet<OrrenvaleSDKManager>();
    ASSERT_NE(manager, nullptr);

    OrrenvaleLogin login;
    auto run = login.Run({});
    // Two frames are enough for the step, while the login behind it still has its attempts and
    // back-off ahead.
    loop.RunFrames(2);
    EXPECT_TRUE(run.IsCompleted());
    ASSERT_TRUE(RunUntil([&] { return log.AnyErrorContains("Orrenvale login failed. Error: "); }));
    EXPECT_TRUE(log.AnyErrorContains("NetworkError"));
    EXPECT_FALSE(manager->IsLoggedIn());
    // The offline login is reported as a login failure and must not surface as an exception of the
    // step.
    EXPECT_FALSE(log.AnyErrorContains("Encountered exception while executing loading step"));
}

// Covers steps that throw: the runner logs the exception with the step's name and still completes.
TEST_F(OrrenvaleStartupStepsTest, StepsWithoutTheirManagerFailAndAreLoggedByTheRunner) {
    OrrenvaleLogin login;
    RunStep(login);
    EXPECT_TRUE(log.AnyErrorContains("Encountered exception while executing loading step OrrenvaleLogin"));
    WaitUntilOrrenvaleLoggedIn wait;
    RunStep(wait);
    EXPECT_TRUE(log.AnyErrorContains("Encountered exception while executing loading step WaitUntilOrrenvaleLoggedIn"));

    // An initialisation that fails registers nothing.
    auto first = OrrenvaleSDKManager::Initialize("spades", true, false, Settings());
    ASSERT_TRUE(RunUntil([&] { return first.IsCompleted(); }));
    OrrenvaleInitialize again(Settings());
    RunStep(again);
    EXPECT_TRUE(log.AnyErrorContains("Encountered exception while executing loading step OrrenvaleInitialize"));
    EXPECT_EQ(GameSystems::TryGet<OrrenvaleSDKManager>(), nullptr);
}

TEST_F(OrrenvaleStartupStepsTest, EveryNewlyJoinedCohortIsPosted) {
    // Seeded before the manager starts. The login below delivers c0 again together with c1 and c2,
    // so exactly two cohorts are new.
    store->SetString(
        "orrenvale.experimentEnrollmentHistory",
        R"([{"cohortId":"c0","cohortName":"old","experimentId":"e0","experimentName":"Old","joinDate":"d0"}])");
    server.SetResult(
        "v2/login",
        R"({"token":"t","playerId":"p","configuration":{"variables":[],"joinedExperiments":[)"
        R"({"cohortId":"c0","cohortName":"old","experimentId":"e0","experimentName":"Old","joinDate":"d0"},)"
        R"({"cohortId":"c1","cohortName":"blue","experimentId":"e1","experimentName":"Colour",)"
        R"("joinDate":"2026-01-02"},)"
        R"({"cohortId":"c2","cohortName":"fast","experimentId":"e2","experimentName":"Speed",)"
        R"("joinDate":"2026-01-03"}]}})");
    std::vector<Tarnwick::ContextPtr> posted;
    // The lambda keeps each notification's data in order of arrival, which the checks below rely
    // on: c1 first, then c2.
    NotificationManager::AddObserver("TestCohortJoined",
                                     [&](const Tarnwick::NotificationPtr& n) { posted.push_back(n->data); });
    auto manager = Initialize();
    OrrenvaleLogin login;
    RunStep(login);
    // Waits for at least two and then settles, so that a third notification for c0 would be caught
    // by the exact count.
    ASSERT_TRUE(RunUntil([&] { return posted.size() >= 2; }));
    Settle();
    ASSERT_EQ(posted.size(), 2u) << "a cohort already in the history posts nothing";
    std::string text;
    ASSERT_TRUE(posted[0]->TryGetAs("cohortId", text));
    EXPECT_EQ(text, "c1");
    ASSERT_TRUE(posted[0]->TryGetAs("joinDate", text));
    EXPECT_EQ(text, "2026-01-02");
    ASSERT_TRUE(posted[1]->TryGetAs("experimentName", text));
    EXPECT_EQ(text, "Speed");
    ASSERT_TRUE(posted[1]->TryGetAs("cohortName", text));
    EXPECT_EQ(text, "fast");
}

TEST_F(OrrenvaleStartupStepsTest, WaitingForTheLoginEndsAfterTenSecondsOrWhenLoggedIn) {
    // The frame length sets the precision of the measurement: the upper limit of 10.5 s leaves
    // room for five frames of 100 ms.
    UseLongFrames(std::chrono::milliseconds(100));
    auto manager = Initialize();
    // A 400 is not repeated by the transport, so the login is over before the wait begins and
    // cannot end it early.
    server.FailWithStatus("v2/login", 400);
    auto failed = manager->Login();
    ASSERT_TRUE(RunUntil([&] { return failed.IsCompleted(); }));

    WaitUntilOrrenvaleLoggedIn timeout;
    // Measured in the game's scaled time, which advances with the frames, not in real time.
    const double start = Runtime::Time::Current().ScaledTime();
    auto run = timeout.Run({});
    ASSERT_TRUE(RunUntil([&] { return run.IsCompleted(); }));
    const double waited = Runtime::Time::Current().ScaledTime() - start;
    // The small tolerance absorbs the rounding of adding up many frame times.
    EXPECT_GE(waited, 10.0 - 1e-6);
    EXPECT_LE(waited, 10.5);
    // Running out of time is a normal end of the step, not an exception.
    EXPECT_FALSE(log.AnyErrorContains("Encountered exception"));

    server.Succeed("v2/login");
    WaitUntilOrrenvaleLoggedIn untilLoggedIn;
    // Started before the login, so the step is really waiting when the state changes; the two
    // frames below let it notice.
    auto waiting = untilLoggedIn.Run({});
    auto login = manager->Login();
    ASSERT_TRUE(RunUntil([&] { return manager->IsLoggedIn(); }));
    loop.RunFrames(2);
    EXPECT_TRUE(waiting.IsCompleted());
}

// A first start waits for the first login's variables, but not past a login attempt that has ended
// without them. The transport answers at once, so that only frame time passes: each outcome in turn,
// the last one for every later transfer.
class InstantTransport final : public OrrenvaleSDK::APIClient::IHttpTransport {
public:
    // Needs at least one outcome, because PostBlocking indexes up to the last one.
    explicit InstantTransport(std::vector<OrrenvaleSDK::APIClient::HttpOutcome> outcomes)
        : _outcomes(std::move(outcomes)) {}
    Runtime::Task<OrrenvaleSDK::APIClient::HttpOutcome> Post(OrrenvaleSDK::APIClient::HttpRequest request) override {
        // Returns an already completed task, so a transfer takes no frame and the measured time is
        // back-off and waiting alone.
        return Runtime::FromResult(PostBlocking(request));
    }
    OrrenvaleSDK::APIClient::HttpOutcome PostBlocking(const OrrenvaleSDK::APIClient::HttpRequest&) override {
        // The old count is the index, held at the last entry: with two outcomes, transfers 0, 1
        // and 2 get entries 0, 1 and 1.
        const std::size_t index = std::min(_posts++, _outcomes.size() - 1);
        return _outcomes[index];
    }
    // Counts transfers through both methods, since Post goes through PostBlocking.
    std::size_t Posts() const { return _posts; }

private:
    std::vector<OrrenvaleSDK::APIClient::HttpOutcome> _outcomes;
    std::size_t _posts = 0;
};

struct FirstStartCase {
    const char* name;
    OrrenvaleSDK::APIClient::HttpOutcomeKind kind;
    // Zero stands for no HTTP answer; the test then gives the outcome "Connection refused" as its
    // error text.
    long status;
    const char* body;
    // The transport tries again after its back-off, and the second attempt succeeds.
    bool retried;
};

class OrrenvaleFirstStartTest : public OrrenvaleStartupStepsTest, public ::testing::WithParamInterface<FirstStartCase> {};

TEST_P(OrrenvaleFirstStartTest, TheWaitForRemoteVariablesEndsWithTheFirstFailedAttempt) {
    const FirstStartCase& c = GetParam();
    // Frames of 10 ms make the 0.05 s limit below a matter of about five frames.
    UseLongFrames(std::chrono::milliseconds(10));
    using OrrenvaleSDK::APIClient::HttpOutcome;
    using OrrenvaleSDK::APIClient::HttpOutcomeKind;
    // The default five attempts: waiting for all of them would hold the start for 25 s of back-off.
    const HttpOutcome first{c.kind, c.status, c.status ? "" : "Connection refused", "u", c.body};
    // The whole envelope with "result", because this transport bypasses the server that would
    // otherwise add it.
    const HttpOutcome delivered{HttpOutcomeKind::Success, 200, "", "u",
                                R"({"result":{"token":"t-0123456789","playerId":"p","configuration":)"
                                R"({"variables":[{"name":"count","type":"Int","value":7,"resolvedHash":"h7"}],)"
                                R"("joinedExperiments":[]}}})"};
    auto transport = std::make_shared<InstantTransport>(std::vector<HttpOutcome>{first, delivered});
    OrrenvaleInitialize initialize(Settings(), transport);
    RunStep(initialize);
    auto manager = GameSystems::TryGet<OrrenvaleSDKManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(RunUntil([&] { return manager->ConfigurationService->IsReady(); }));
    ASSERT_FALSE(manager->ConfigurationService->RemoteVariablesFetchedAtLeastOnce()) << "a first start";
    std::vector<std::string> posted;
    // Registered without a name, so it receives notifications of all names; the order of arrival
    // is compared later.
    NotificationManager::AddObserver([&](const Tarnwick::NotificationPtr& n) { posted.push_back(n->name); });

    // Reads the loop's clock, so the durations below are game time and do not depend on the
    // machine's speed.
    const auto seconds = [&] { return std::chrono::duration<double>(loop.Clock().Now()).count(); };
    OrrenvaleLogin login;
    RunStep(login);
    RemoteConfigService remote;
    auto initialized = remote.Initialize();
    // Stops at whichever comes first, so a start-up that finishes before the attempt is marked as
    // ended does not stall the test.
    ASSERT_TRUE(
        RunUntil([&] { return manager->LoginAttemptEndedWithoutConfiguration() || initialized.IsCompleted(); }));
    const double attemptEnded = seconds();
    ASSERT_TRUE(RunUntil([&] { return initialized.IsCompleted(); }));
    const double ready = seconds();
    EXPECT_TRUE(remote.IsReady());
    EXPECT_LE(ready - attemptEnded, 0.05) << "the start-up went on waiting after a failed attempt";
    EXPECT_EQ(transport->Posts(), 1u) << "the start-up waited for a second attempt";
    // Shows the difference between the cases: after a failed transfer the login is still under way
    // in its back-off, while a refusal has ended it.
    EXPECT_EQ(manager->IsLoggingIn(), c.retried) << "only a failed transfer is tried again";
    if (!c.retried) return;

    // The login goes on in the background; its variables come the way a returning installation's do.
    EXPECT_EQ(remote.GetVariable<int>("count", 0), 0);
    ASSERT_TRUE(RunUntil([&] { return manager->IsLoggedIn(); }));
    // The second transfer has to come at least a second after the first, which tells a real
    // back-off from an immediate repeat.
    EXPECT_GE(seconds() - attemptEnded, 1.0 - 1e-6) << "the second attempt waited out the transport's back-off";
    EXPECT_EQ(transport->Posts(), 2u);
    // A name that has not arrived gives posted.size(). The wait below therefore compares with the
    // size, and a missing RemoteConfigServiceReady would fail the order check.
    const auto indexOf = [&](const char* name) {
        return std::find(posted.begin(), posted.end(), name) - posted.begin();
    };
    ASSERT_TRUE(RunUntil([&] { return indexOf("RemoteConfigUpdated") < std::ssize(posted); }));
    EXPECT_LT(indexOf("RemoteConfigServiceReady"), indexOf("RemoteConfigUpdated")) << "the update follows the start-up";
    EXPECT_EQ(remote.GetVariable<int>("count", 0), 7);
    EXPECT_TRUE(manager->ConfigurationService->RemoteVariablesFetchedAtLeastOnce());
    // The flag set after the first attempt is cleared again once the configuration has arrived.
    EXPECT_FALSE(manager->LoginAttemptEndedWithoutConfiguration());
    EXPECT_FALSE(log.AnyErrorContains("Orrenvale login failed"));
}

using Kind = OrrenvaleSDK::APIClient::HttpOutcomeKind;
// The first two cases are failed transfers that are repeated; the last two are final.
// ConfigurationRefused is a successful 200 whose configuration lacks "joinedExperiments": the
// login gets its token, but no variables will follow, so the wait must end there too.
INSTANTIATE_TEST_SUITE_P(
    Logins, OrrenvaleFirstStartTest,
    ::testing::Values(FirstStartCase{"ConnectionRefused", Kind::ConnectionError, 0, "", true},
                      FirstStartCase{"ServerError", Kind::ProtocolError, 503,
                                     R"({"error":{"errorCode":9,"name":"InternalServerError"}})", true},
                      FirstStartCase{"Refused", Kind::ProtocolError, 403,
                                     R"({"error":{"errorCode":1,"name":"AccessDenied"}})", false},
                      FirstStartCase{"ConfigurationRefused", Kind::Success, 200,
                                     R"({"result":{"token":"t-0123456789","playerId":"p","configuration":)"
                                     R"({"variables":[]}}})",
                                     false}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

}  // namespace
