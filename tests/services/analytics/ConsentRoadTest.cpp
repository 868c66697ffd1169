#include <gtest/gtest.h>

#include <memory>

#include "foundation/core/ProcessState.h"
#include "foundation/platform/UserProperties.h"
#include "runtime/scene/GameObject.h"
#include "services/ads/AdManager.h"
#include "services/ads/InterstitialShowStrategy.h"
#include "services/analytics/EngineAnalyticsManager.h"
#include "tests/services/ads/AdsTestWorld.h"

namespace {

class NoStrategy final : public Tarnwick::Ads::IAdStrategy {
public:
    void Initialize() override {}
    bool IsActive() const override { return true; }
};

// The player's answer travels from the ad network's consent through the ad manager's post to the
// engine analytics, which collects only after a yes.
// The ads world starts and ends as a fresh process.
class ConsentRoadTest : public ::testing::Test, public AdsTest::AdsWorld {};

TEST_F(ConsentRoadTest, AFirstNoIsPostedAndCollectionStartsOnlyAfterAYes) {
    auto& provider = MakeProvider();
    Tarnwick::Ads::AdManager manager(std::shared_ptr<Tarnwick::Ads::IAdProvider>(&provider, [](auto*) {}),
                                     std::make_shared<NoStrategy>(),
                                     std::make_shared<Tarnwick::Ads::InterstitialShowStrategy>(), debug);
    auto engineSdk = std::make_shared<Tarnwick::StandInEngineAnalyticsSdk>();
    auto& analytics = Runtime::GameObject::Create("EngineAnalytics").AddComponent<Tarnwick::EngineAnalyticsManager>(engineSdk);
    auto init = analytics.Initialize();
    ASSERT_TRUE(loop.RunUntil([&] { return init.IsCompleted(); }, 10));
    EXPECT_FALSE(engineSdk->collecting) << "no answer yet";

    provider.ConsentChanged().Invoke(false);
    ASSERT_EQ(Posts("PlayerConsentChanged"), 1) << "the first answer is posted whatever it is";
    EXPECT_FALSE(engineSdk->collecting);
    provider.ConsentChanged().Invoke(true);
    EXPECT_EQ(Posts("PlayerConsentChanged"), 2);
    EXPECT_TRUE(engineSdk->collecting);
}

}  // namespace
