#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "runtime/core/FrameLoop.h"
#include "services/ads/AdManager.h"
#include "services/ads/IAdManager.h"

namespace {

using Tarnwick::Ads::AdManager;
using Tarnwick::Ads::IAdManager;

// The stand-in's rewarded-video path as the inventory drives it, through the interface: the load
// waits for readiness and for a video within the time-out, and only a video watched to its end earns.
struct RewardedVideoCase {
    const char* name;
    bool ready;
    bool videoAvailable;
    bool watchedToEnd;
    bool earned;
    friend void PrintTo(const RewardedVideoCase& c, std::ostream* os) { *os << c.name; }
};

class AdManagerRewardedVideoTest : public ::testing::TestWithParam<RewardedVideoCase> {
protected:
    Runtime::FrameLoop loop;
    std::shared_ptr<AdManager> manager = std::make_shared<AdManager>();
};

TEST_P(AdManagerRewardedVideoTest, LoadsWithinTheTimeOutAndEarnsOnlyForAVideoWatchedToItsEnd) {
    const auto& c = GetParam();
    if (c.ready) manager->SimulateReady();
    manager->SimulateRewardedVideoAvailable(c.videoAvailable);
    manager->SimulateRewardedVideoWatched(c.watchedToEnd);
    IAdManager& ads = *manager;
    EXPECT_EQ(ads.RvTimeout(), Runtime::TimeSpan::FromSeconds(AdManager::DefaultRvTimeoutSeconds))
        << "no remote configuration to ask";

    auto load = ads.LoadRewardedVideoAndWait(ads.RvTimeout(), true);
    ASSERT_TRUE(loop.RunUntil([&] { return load.IsCompleted(); }, 1000));
    if (!c.ready) {
        EXPECT_TRUE(load.IsCanceled()) << "still waiting for readiness when the time ran out";
        EXPECT_EQ(manager->RewardedVideoLoadRequests(), 0);
        return;
    }
    EXPECT_EQ(load.Result(), c.videoAvailable);
    EXPECT_EQ(manager->RewardedVideoLoadRequests(), 1);
    EXPECT_EQ(manager->LoadingWidgetShows(), c.videoAvailable ? 0 : 1) << "the widget shows only while waiting";

    auto show = ads.ShowRewardedVideo();
    ASSERT_TRUE(show.IsCompleted());
    EXPECT_EQ(show.Result(), c.earned);
    EXPECT_FALSE(manager->IsRewardedVideoReady()) << "a shown video is used up either way";
}

INSTANTIATE_TEST_SUITE_P(Outcomes, AdManagerRewardedVideoTest,
                         ::testing::Values(RewardedVideoCase{"Watched", true, true, true, true},
                                           RewardedVideoCase{"ClosedEarly", true, true, false, false},
                                           RewardedVideoCase{"NoVideoInTime", true, false, true, false},
                                           RewardedVideoCase{"NeverReady", false, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
