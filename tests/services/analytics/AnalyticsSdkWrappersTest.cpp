#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "foundation/core/NotificationManager.h"
#include "foundation/platform/UserProperties.h"
#include "runtime/scene/GameObject.h"
#include "services/analytics/EngineAnalyticsManager.h"
#include "services/analytics/MetricsManager.h"
#include "services/analytics/SocialManager.h"
#include "tests/services/analytics/AnalyticsTestWorld.h"

namespace {

using Tarnwick::EngineAnalyticsManager;
using Tarnwick::MetricsManager;
using Tarnwick::StandInEngineAnalyticsSdk;

class EngineAnalyticsTest : public ::testing::Test, public AnalyticsTest::AnalyticsWorld {
protected:
    EngineAnalyticsManager& Make() {
        return Runtime::GameObject::Create("EngineAnalytics").AddComponent<EngineAnalyticsManager>(sdk);
    }
    // A failed ASSERT here leaves just this helper and the test goes on. It waits for completion
    // and does not look at whether the task faulted.
    void Initialize(EngineAnalyticsManager& manager) {
        auto init = manager.Initialize();
        ASSERT_TRUE(RunUntil([&] { return init.IsCompleted(); }, 10));
    }
    // An empty optional posts the notification without the key, which is a different case from an
    // explicit false.
    static void Consent(std::optional<bool> hasConsent) {
        auto data = Tarnwick::MakeContext();
        if (hasConsent) data->Set("hasConsent", *hasConsent);
        Tarnwick::NotificationManager::Post(nullptr, "PlayerConsentChanged", data);
    }

    std::shared_ptr<StandInEngineAnalyticsSdk> sdk = std::make_shared<StandInEngineAnalyticsSdk>();
};

TEST_F(EngineAnalyticsTest, NothingIsCollectedBeforeThePlayerConsents) {
    auto& manager = Make();
    Initialize(manager);
    EXPECT_TRUE(manager.IsInitialized());
    EXPECT_FALSE(sdk->collecting) << "no answer yet";
    // The id is handed over during initialisation even while nothing may be collected.
    EXPECT_EQ(sdk->externalUserId, OrrenvaleSDK::Utilities::UserProperties::InstallationId());

    Consent(true);
    EXPECT_TRUE(sdk->collecting);
    // Posted after a yes, so it also shows that consent can be withdrawn.
    Consent(std::nullopt);
    EXPECT_FALSE(sdk->collecting) << "a missing answer is no consent";
    EXPECT_TRUE(log.Contains("User consent has changed to: False"));
}

TEST_F(EngineAnalyticsTest, AnAnswerGivenBeforeTheServiceIsReadyAppliesOnceItIs) {
    auto& manager = Make();
    // The manager is already listening but not initialised, so it has to remember the answer until
    // then.
    Consent(true);
    EXPECT_FALSE(sdk->collecting);
    Initialize(manager);
    EXPECT_TRUE(sdk->collecting);

    auto& refused = Runtime::GameObject::Create("Other").AddComponent<EngineAnalyticsManager>(
        std::make_shared<StandInEngineAnalyticsSdk>());
    Consent(false);
    // The cast holds because this manager was given a StandInEngineAnalyticsSdk just above.
    auto& refusedSdk = static_cast<StandInEngineAnalyticsSdk&>(refused.Sdk());
    Initialize(refused);
    EXPECT_FALSE(refusedSdk.collecting);
}

TEST_F(EngineAnalyticsTest, EventsWaitForInitialisationAndASecondInitialiseChangesNothing) {
    auto& manager = Make();
    // Given up front, so that missing initialisation is the one thing that can hold the events
    // back.
    Consent(true);
    EngineAnalyticsManager::RecordEvent("first", nullptr);
    EngineAnalyticsManager::RecordEvent("second", Tarnwick::MakeContext({{"n", 2}}));
    loop->RunFrames(3);
    EXPECT_TRUE(sdk->events.empty());
    Initialize(manager);
    ASSERT_EQ(sdk->events.size(), 2u);
    EXPECT_EQ(sdk->events[0].name, "first");
    EXPECT_EQ(sdk->events[1].name, "second");

    Initialize(manager);
    EXPECT_TRUE(log.Contains("This has already been initialized: True or is disabled: False"));
}

TEST_F(EngineAnalyticsTest, AFailedInitialisationIsRethrownAndRecordsNothing) {
    sdk->failInitialization = true;
    auto& manager = Make();
    EngineAnalyticsManager::RecordEvent("lost", nullptr);
    // Called directly and not through the helper, because the task itself is needed to see the
    // fault.
    auto init = manager.Initialize();
    ASSERT_TRUE(RunUntil([&] { return init.IsCompleted(); }, 10));
    EXPECT_TRUE(init.IsFaulted());
    EXPECT_TRUE(log.AnyErrorContains("Failed to initialize Engine Services: "));
    loop->RunFrames(3);
    EXPECT_TRUE(sdk->events.empty());
}

TEST_F(EngineAnalyticsTest, EachNewSessionIdIsPublishedOnce) {
    auto& manager = Make();
    Initialize(manager);
    // The session id is picked up while a frame runs, not by Initialize alone.
    loop->RunFrames(1);
    EXPECT_EQ(OrrenvaleSDK::Utilities::UserProperties::CustomProperties()->Get("sessionId").ToString(), sdk->sessionId);
    auto parameters = Tarnwick::MakeContext();
    // Shows the path to other events: the published id is added to their standard parameters.
    OrrenvaleSDK::Services::Analytics::StandardEventParameters::Apply(*parameters);
    EXPECT_EQ(parameters->Get("sessionId").ToString(), sdk->sessionId);

    sdk->sessionId = "next";
    loop->RunFrames(1);
    EXPECT_EQ(OrrenvaleSDK::Utilities::UserProperties::CustomProperties()->Get("sessionId").ToString(), "next");
}

class MetricsTest : public ::testing::Test, public AnalyticsTest::AnalyticsWorld {
protected:
    // Member initialisers run before this body, so sdk is set by now, and every test creates its
    // manager after the SDK is in place.
    MetricsTest() { MetricsManager::SetSdk(sdk); }
    std::shared_ptr<Tarnwick::StandInMetricsSdk> sdk = std::make_shared<Tarnwick::StandInMetricsSdk>();
};

TEST_F(MetricsTest, PendingEventsGoOutOnceAndTheIdIsFetchedOnce) {
    // No manager exists yet, so this event is discarded with an error and not held: later "early"
    // is the single event sent.
    Tarnwick::MetricsManager::LogEvent("dropped", {});
    EXPECT_TRUE(log.AnyErrorContains("MetricsManager shared instance is null"));
    auto& manager = Runtime::GameObject::Create("Metrics").AddComponent<MetricsManager>();
    MetricsManager::LogEvent("early", {{"n", std::int64_t{1}}});
    std::vector<std::optional<std::string>> ids;
    // Asked before initialisation is done, so the callback has to wait. It writes to ids by
    // reference, which must outlive it.
    MetricsManager::FetchIdentifier([&](std::optional<std::string> id) { ids.push_back(id); });
    ASSERT_TRUE(RunUntil([&] { return ids.size() == 1; }, 10));
    ASSERT_TRUE(manager.IsInitialized());
    ASSERT_EQ(sdk->events.size(), 1u);
    EXPECT_EQ(sdk->events[0].name, "early");
    MetricsManager::LogEvent("late", {});
    EXPECT_EQ(sdk->events.size(), 2u) << "sent at once after initialisation";

    MetricsManager::FetchIdentifier([&](std::optional<std::string> id) { ids.push_back(id); });
    ASSERT_TRUE(RunUntil([&] { return ids.size() == 2; }, 10));
    EXPECT_EQ(ids[0], sdk->instanceId);
    EXPECT_EQ(ids[1], sdk->instanceId);
    // The second answer comes from the stored id and not from another request.
    EXPECT_EQ(sdk->instanceIdRequests, 1);
}

TEST_F(MetricsTest, AFailedDependencyCheckLeavesTheSdkOffAndEventsPending) {
    sdk->status = Tarnwick::MetricsDependencyStatus::UnavailableMissing;
    auto& manager = Runtime::GameObject::Create("Metrics").AddComponent<MetricsManager>();
    MetricsManager::LogEvent("waits", {});
    // Frames pass, yet the failed check is not taken for readiness: the event stays unsent.
    loop->RunFrames(5);
    EXPECT_FALSE(manager.IsInitialized());
    EXPECT_TRUE(sdk->events.empty());
    EXPECT_TRUE(log.AnyErrorContains("Could not resolve all Metrics dependencies: UnavailableMissing"));
}

class SocialTest : public ::testing::Test, public AnalyticsTest::AnalyticsWorld {};

TEST_F(SocialTest, AppEventsWaitForTheSdkAndResumesReactivate) {
    using Tarnwick::Dovrekant::SocialManager;
    auto sdk = std::make_shared<Tarnwick::Dovrekant::StandInSocialSdk>();
    // Keeps the SDK in the initialising state until the test calls CompleteInitialization, so that
    // the steps between can be checked.
    sdk->initializeAtOnce = false;
    Runtime::GameObject::Create("Social").AddComponent<SocialManager>(sdk);
    EXPECT_EQ(SocialManager::State(), SocialManager::ManagerState::Initializing);
    SocialManager::LogAppEvent("opened", 1.5f, nullptr);
    loop->RequestApplicationPause(true);
    loop->RequestApplicationPause(false);
    EXPECT_EQ(sdk->initializeCalls, 1) << "a resume while initialising does nothing";
    loop->RunFrames(2);
    EXPECT_TRUE(sdk->events.empty());

    sdk->CompleteInitialization();
    EXPECT_EQ(SocialManager::State(), SocialManager::ManagerState::Ready);
    // Completion activates the app by itself; the resume during initialisation added nothing.
    EXPECT_EQ(sdk->activations, 1);
    EXPECT_TRUE(sdk->advertiserTracking);
    // The held event leaves on the next frame, not within the completion call.
    loop->RunFrames(1);
    ASSERT_EQ(sdk->events.size(), 1u);
    loop->RequestApplicationPause(true);
    loop->RequestApplicationPause(false);
    // Once the manager is ready a resume activates again, taking the count from 1 to 2.
    EXPECT_EQ(sdk->activations, 2);

    Runtime::GameObject::Create("Second").AddComponent<SocialManager>(sdk);
    EXPECT_TRUE(log.AnyErrorContains("Social manager is being initialized more than once"));
    // The second manager is reported as an error and does not replace the first as the shared one.
    EXPECT_EQ(SocialManager::SharedManager()->GetGameObject().Name(), "Social");
}

}  // namespace
