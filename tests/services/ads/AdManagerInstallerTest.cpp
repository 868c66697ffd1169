/*
 * Runs the advert services as the installer wires them, from the container down to the placeholder
 * screen. InstallServices registers the manager and the daily deal's advertiser, and the test
 * fetches both from GameSystems. Three adverts then play in turn on the same screen object: a
 * rewarded video that is skipped, one watched to its end, and an interstitial. A show needs its
 * advert loaded, so the test waits for readiness before it asks for one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "services/ads/AdManager.h"
#include "dailydeal/IInterstitialAdvertiser.h"
#include "services/ads/AdManagerInstaller.h"
#include "services/ads/IAdManager.h"
#include "services/ads/PlaceholderAdScreen.h"
#include "tests/services/ads/AdsTestWorld.h"

namespace {

using Tarnwick::Ads::AdManager;
using Tarnwick::Ads::AdManagerInstaller;
using Tarnwick::Ads::PlaceholderAdScreen;

class AdManagerInstallerTest : public ::testing::Test, public AdsTest::AdsWorld {};

// The launch's wiring, with every advert drawn on the placeholder screen and ended by the player.
TEST_F(AdManagerInstallerTest, InstallsTheServicesAndThePlaceholderScreenDecidesTheRewardedVideo) {
    AdManagerInstaller installer;
    auto install = installer.InstallServices(*services.container);
    EXPECT_TRUE(install.IsCompletedSuccessfully());
    auto manager = Tarnwick::GameSystems::Get<AdManager>();
    // Both lookups must give the same manager; a second instance would keep loading and show state
    // of its own.
    EXPECT_EQ(std::static_pointer_cast<Tarnwick::Ads::IAdManager>(manager), Tarnwick::GameSystems::Get<Tarnwick::Ads::IAdManager>());
    auto dailyDeal = Tarnwick::GameSystems::Get<Tarnwick::IInterstitialAdvertiser>();
    EXPECT_TRUE(dailyDeal->CanAttemptDailyDeal()) << "the daily deal's default list [1]";
    auto ui = std::make_shared<AdsTest::RecordingAdUi>();
    manager->SetUi(ui);
    ASSERT_TRUE(loop.RunUntil([&] { return manager->IsRewardedVideoReady(); }, 120));
    auto* screenObject = Runtime::GameObject::Find("PlaceholderAdScreen");
    ASSERT_NE(screenObject, nullptr);
    auto& screen = *screenObject->GetComponent<PlaceholderAdScreen>();

    auto skipped = manager->ShowRewardedVideo();
    ASSERT_TRUE(loop.RunUntil([&] { return screen.IsShowing(); }, 10));
    screen.Close();  // not yet: the duration has not run
    EXPECT_TRUE(screen.IsShowing());
    screen.Skip();
    ASSERT_TRUE(loop.RunUntil([&] { return skipped.IsCompleted(); }, 60));
    // Skipping ends the video before its reward, so the answer is false and the dialog comes up
    // once.
    EXPECT_FALSE(skipped.Result());
    EXPECT_EQ(ui->dialogs, 1);

    // The test asks for no load here: the manager must fetch the next video by itself after a show
    // ends.
    ASSERT_TRUE(loop.RunUntil([&] { return manager->IsRewardedVideoReady(); }, 10));
    auto watched = manager->ShowRewardedVideo();
    ASSERT_TRUE(loop.RunUntil([&] { return screen.IsShowing(); }, 10));
    // The extra 0.1 s carries the advert past its duration, after which the close button is
    // active.
    RunSeconds(Tarnwick::Ads::StandInMediationSdk::PlaceholderSeconds + 0.1);
    EXPECT_TRUE(screen.CloseButton()->GetGameObject().ActiveSelf());
    screen.CloseButton()->OnClick().Invoke();
    ASSERT_TRUE(loop.RunUntil([&] { return watched.IsCompleted(); }, 10));
    EXPECT_TRUE(watched.Result());
    EXPECT_FALSE(screen.IsShowing());

    ASSERT_TRUE(loop.RunUntil([&] { return manager->IsInterstitialReady(); }, 10));
    auto interstitial = dailyDeal->ShowInterstitial(32);
    ASSERT_TRUE(loop.RunUntil([&] { return screen.IsShowing(); }, 10));
    RunSeconds(Tarnwick::Ads::StandInMediationSdk::PlaceholderSeconds + 0.1);
    screen.Close();
    ASSERT_TRUE(loop.RunUntil([&] { return interstitial.IsCompleted(); }, 10));
    EXPECT_TRUE(interstitial.Result());
}

}  // namespace
