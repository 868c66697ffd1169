/*
 * Exercises the attribution manager against an SDK object that records what it receives. Events go
 * in through static calls and are held until the component has started, ad revenue arrives through
 * the notification bus, and conversion data comes back through the manager's callbacks and leaves
 * as analytics events. The SDK has to be set before the component runs its first frame, so the
 * fixture's constructor does it and each test decides when to start the manager.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/core/DebugManager.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/core/ProcessState.h"
#include "foundation/platform/UserProperties.h"
#include "runtime/scene/GameObject.h"
#include "services/analytics/AttributionManager.h"
#include "services/analytics/MetricsManager.h"
#include "services/analytics/TarnwickAnalyticsManager.h"
#include "tests/services/analytics/AnalyticsTestWorld.h"

namespace {

using AnalyticsTest::AnalyticsEventQueue;
using Tarnwick::AttributionManager;
using Tarnwick::AttributionTrackerCallbacks;

class AttributionTest : public ::testing::Test, public AnalyticsTest::AnalyticsWorld {
protected:
    // The sdk member is already built when this body runs, so the static setter receives a live
    // object.
    AttributionTest() { AttributionManager::SetSdk(sdk); }
    ~AttributionTest() override {
        // The SDK was handed over through a static call and is not tied to the fixture. This body
        // runs before the members and the AnalyticsWorld base are destroyed.
        Tarnwick::ProcessState::ResetForTests();
    }
    AttributionManager& StartManager() {
        // Adding the component alone is not enough: the frame that follows lets it start, and only
        // then do the tests look at the SDK.
        auto& manager = Runtime::GameObject::Create("Attribution").AddComponent<AttributionManager>();
        loop->RunFrames(1);
        return manager;
    }

    std::shared_ptr<Tarnwick::StandInAttributionSdk> sdk = std::make_shared<Tarnwick::StandInAttributionSdk>();
};

TEST_F(AttributionTest, EventsSentBeforeTheStartWaitAndGoOutOnceInOrder) {
    AttributionManager::SendEvent("first", std::nullopt);
    AttributionManager::SendEvent("second", Tarnwick::TextParameters{{"k", "v"}});
    // No manager exists yet, so both static calls are held, the one without parameters too.
    EXPECT_EQ(log.Count("AttributionManager: Queuing"), 2);
    auto& manager = StartManager();
    EXPECT_TRUE(manager.IsInitialized());
    EXPECT_TRUE(sdk->started);
    EXPECT_EQ(sdk->customerUserId, OrrenvaleSDK::Utilities::UserProperties::InstallationId());
    EXPECT_EQ(sdk->conversionRequests, std::vector<std::string>{"AttributionTrackerCallbacks"});
    ASSERT_EQ(sdk->events.size(), 2u);
    EXPECT_EQ(sdk->events[0].first, "first");
    EXPECT_EQ(sdk->events[1].second->at("k"), "v");
    AttributionManager::SendEvent("third", std::nullopt);
    // With the manager running, no frame is needed. Going from two to three also shows that the
    // held events were not sent a second time.
    EXPECT_EQ(sdk->events.size(), 3u);
}

TEST_F(AttributionTest, AdRevenueIsForwardedAndAMissingEntryFailsInTheObserver) {
    StartManager();
    Tarnwick::NotificationManager::Post(
        nullptr, "AdRevenue",
        Tarnwick::MakeContext({{"ad_source", std::string("net")}, {"amount", 0.25}, {"currency", std::string("USD")},
                               {"ad_format", std::string("REWARDED")}, {"ad_unit_id", std::string("unit")},
                               {"placement", nullptr}}));
    ASSERT_EQ(sdk->revenues.size(), 1u);
    EXPECT_EQ(sdk->revenues[0].network, "net");
    EXPECT_DOUBLE_EQ(sdk->revenues[0].amount, 0.25);
    // The entry is present with a null value, which is forwarded as null. That differs from the
    // next post, where entries are absent.
    EXPECT_TRUE(sdk->revenues[0].parameters.Get("placement").IsNull());

    // Only the source is given. The failure does not come out of Post, and no half-filled revenue
    // reaches the SDK.
    Tarnwick::NotificationManager::Post(nullptr, "AdRevenue", Tarnwick::MakeContext({{"ad_source", std::string("n")}}));
    EXPECT_EQ(sdk->revenues.size(), 1u);
}

TEST_F(AttributionTest, ConversionDataBecomesInstallAttributionOnceAndIsLoggedOnlyInDebugMode) {
    MakeQueueWithoutLoop();
    Runtime::GameObject::Create("Metrics").AddComponent<Tarnwick::MetricsManager>();
    Runtime::GameObject::Create("Analytics").AddComponent<Tarnwick::TarnwickAnalyticsManager>();
    auto& manager = StartManager();
    loop->RunFrames(2);
    EXPECT_EQ(OrrenvaleSDK::Utilities::UserProperties::CustomProperties()->Get("attributionId").ToString(),
              sdk->attributionId);
    EXPECT_TRUE(OrrenvaleSDK::Utilities::UserProperties::CustomProperties()->Contains("metricsInstallationId"));

    const std::string paid = R"({"af_status":"Non-organic","media_source":"M","campaign":"c"})";
    Tarnwick::DebugManager::SetForceDebug(false);
    // Each delivery comes in a frame of its own, whose end writes what was stored.
    for (const std::string& delivery :
         {paid, paid, std::string(R"({"af_status":"Organic"})"), std::string(R"({"campaign":"none"})"),
          std::string("not json")}) {
        manager.Callbacks()->OnConversionDataSuccess(delivery);
        Tarnwick::PrefsManager::InternalSave();
    }
    EXPECT_FALSE(log.Contains("got conversion data")) << "the install's data stays out of a release log";
    // The fourth delivery was the last one that parses, so it is what remains stored after the
    // fifth.
    EXPECT_EQ(std::get<std::string>(*store->Find("conversionData")), R"({"campaign":"none"})")
        << "text that does not read is not stored";

    // Two installs are expected, so a count of three leaves room for another event; the loop below
    // picks the installs by name.
    ASSERT_TRUE(RunUntil([&] { return AnalyticsEventQueue::Count() >= 3; }, 10));
    std::vector<Runtime::OrderedJson> installs;
    const auto queued = AnalyticsEventQueue::Remove(100);
    for (const auto& text : *queued) {
        auto event = Event(text);
        if (event.at("eventName") == "InstallAttribution") installs.push_back(event);
    }
    ASSERT_EQ(installs.size(), 2u) << "the same data passes once; data without a status logs nothing";
    // Events reach the queue from the pool, in either order.
    const bool paidFirst = installs[0].at("eventData").at("AttributionSource") == "M";
    const auto& paidInstall = installs[paidFirst ? 0 : 1];
    const auto& organicInstall = installs[paidFirst ? 1 : 0];
    EXPECT_EQ(paidInstall.at("eventData").at("AttributionSource"), "M");
    EXPECT_EQ(paidInstall.at("eventData").at("AttributionData").at("campaign"), "c");
    EXPECT_EQ(organicInstall.at("eventData").at("AttributionSource"), "Organic");

    Tarnwick::DebugManager::SetForceDebug(true);
    // This is the same text as the stored one, so it counts as seen, and debug mode now lets the
    // line through.
    manager.Callbacks()->OnConversionDataSuccess(R"({"campaign":"none"})");
    EXPECT_TRUE(log.Contains("got conversion data (already seen? True)"));
}

TEST_F(AttributionTest, AnIdThatCannotBeHadIsNone) {
    sdk->failAttributionId = true;
    EXPECT_EQ(AttributionManager::GetIdentifier(), std::nullopt);
}

}  // namespace
