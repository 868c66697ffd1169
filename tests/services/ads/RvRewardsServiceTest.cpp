#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "services/ads/AdManager.h"
#include "services/ads/RvRewardsService.h"
#include "tests/runtime/core/LogCapture.h"
#include "tests/services/ads/AdsTestWorld.h"

namespace {

using Tarnwick::Ads::AdManager;
using Tarnwick::Ads::RvRewardsService;
using Sdk = Tarnwick::Ads::StandInMediationSdk;

class RvRewardsServiceTest : public ::testing::Test, public AdsTest::AdsWorld {
protected:
    // Builds provider, manager and service in that order, each on top of the one before. SDK
    // outcomes that matter from the start must be set before this call.
    void StartAds() {
        auto& p = MakeProvider();
        // The deleter does nothing because the manager only borrows the provider; an ordinary
        // shared pointer would delete an object it does not own.
        manager = std::make_shared<AdManager>(std::shared_ptr<Tarnwick::Ads::IAdProvider>(&p, [](auto*) {}), nullptr,
                                              nullptr, debug);
        manager->SetUi(ui);
        // Not awaited: each test runs the loop until the manager or the video is ready.
        manager->Initialize().Forget();
        service = std::make_unique<RvRewardsService>(manager);
    }
    // A complete request has both keys. An amount of 0 still counts as given.
    Tarnwick::ContextPtr Request() {
        return Tarnwick::MakeContext({{"itemType", std::string("hotHand")}, {"itemAmount", 0}});
    }

    std::shared_ptr<AdsTest::RecordingAdUi> ui = std::make_shared<AdsTest::RecordingAdUi>();
    std::shared_ptr<AdManager> manager;
    std::unique_ptr<RvRewardsService> service;
    // StartAds passes no settings, so the unit id is read from default ones.
    const std::string rewardedUnit = Tarnwick::Ads::MediationAdProvider::Settings{}.rewardedAdUnitId;
};

TEST_F(RvRewardsServiceTest, AnEarnedVideoSendsTheVeryRequestBack) {
    StartAds();
    ASSERT_TRUE(loop.RunUntil([&] { return manager->IsRewardedVideoReady(); }, 120));
    auto request = Request();
    Tarnwick::NotificationManager::Post(nullptr, "RvRewardRequest", request);
    ASSERT_TRUE(loop.RunUntil([&] { return Posts("RvRewardSuccessful") == 1; }, 120));
    EXPECT_EQ(LastPost("RvRewardSuccessful")->data, request) << "the same dictionary, not a copy";
    EXPECT_EQ(LastPost("RvRewardSuccessful")->sender, service.get());
}

TEST_F(RvRewardsServiceTest, AnUnearnedOrMissingVideoPaysNothingAndSaysSoAfterTheDialog) {
    int failures = 0;
    for (auto outcome : {Sdk::ShowOutcome::CloseEarly, Sdk::ShowOutcome::FailToShow}) {
        sdk = std::make_shared<Sdk>();
        sdk->SetShowOutcome(rewardedUnit, outcome);
        // The UI outlives both passes, so its count is reset. The recorded posts are not, hence
        // the running total of failures: 1, then 2.
        ui->dialogs = 0;
        StartAds();
        ASSERT_TRUE(loop.RunUntil([&] { return manager->IsRewardedVideoReady(); }, 120));
        Tarnwick::NotificationManager::Post(nullptr, "RvRewardRequest", Request());
        ASSERT_TRUE(loop.RunUntil([&] { return ui->dialogs == 1; }, 120));
        // The failure is posted after the dialog, so a few more frames must pass before counting;
        // a wrongly paid reward would show up too.
        loop.RunFrames(5);
        EXPECT_EQ(Posts("RvRewardSuccessful"), 0);
        EXPECT_EQ(Posts("RvRewardFailed"), ++failures);
    }
}

TEST_F(RvRewardsServiceTest, NoVideoInTimeShowsTheWidgetForTheLimitThenTheDialog) {
    sdk->SetLoadOutcome(rewardedUnit, Sdk::LoadOutcome::NeverAnswer);
    StartAds();
    // Waits for the manager, not for a video, as none will ever load here.
    ASSERT_TRUE(loop.RunUntil([&] { return manager->IsReady(); }, 120));
    Tarnwick::NotificationManager::Post(nullptr, "RvRewardRequest", Request());
    loop.RunFrames(2);
    EXPECT_EQ(ui->widgetShows, 1);
    // Together with the next step this brackets the limit: still visible 0.1 s before it, hidden
    // just after.
    RunSeconds(AdManager::DefaultRvTimeoutSeconds - 0.1);
    EXPECT_EQ(ui->widgetHides, 0) << "the widget stays for the whole limit";
    RunSeconds(0.2);
    EXPECT_EQ(ui->widgetHides, 1);
    EXPECT_EQ(ui->dialogs, 1);
    EXPECT_EQ(Posts("RvRewardSuccessful"), 0);
}

TEST_F(RvRewardsServiceTest, AnIncompleteRequestOnlyWarns) {
    StartAds();
    ASSERT_TRUE(loop.RunUntil([&] { return manager->IsRewardedVideoReady(); }, 120));
    // Captures from here on, after startup. One request lacks the amount and the other has no
    // context at all; each must give one warning and start neither a load nor the widget.
    RuntimeTest::LogCapture log;
    const int loadsBefore = sdk->LoadRequests(rewardedUnit);
    Tarnwick::NotificationManager::Post(nullptr, "RvRewardRequest",
                                        Tarnwick::MakeContext({{"itemType", std::string("hotHand")}}));
    Tarnwick::NotificationManager::Post(nullptr, "RvRewardRequest", nullptr);
    loop.RunFrames(3);
    int warnings = 0;
    for (const auto& line : log.lines)
        warnings += line.text.find("OnRvRewardRequest: Incomplete or no context provided!") != std::string::npos ? 1 : 0;
    EXPECT_EQ(warnings, 2);
    EXPECT_EQ(sdk->LoadRequests(rewardedUnit), loadsBefore);
    EXPECT_EQ(ui->widgetShows, 0);
}

}  // namespace
