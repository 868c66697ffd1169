#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/platform/Screen.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/LayoutElement.h"
#include "services/ads/AdManager.h"
#include "services/ads/BannerAdController.h"
#include "services/ads/BannerShowStrategy.h"
#include "services/ads/BannerStartCondition.h"
#include "tests/services/ads/AdsTestWorld.h"

namespace {

using Tarnwick::Ads::AdManager;
using Tarnwick::Ads::BannerAdController;
using Tarnwick::Ads::BannerShowStrategy;
using Tarnwick::Ads::BannerStartCondition;
using Tarnwick::Ads::FixedAdVariables;
using Tarnwick::Ads::MediationAdProvider;

// The banner path as the launch wires it: the strategy creates the banner, the controller shows it.
class BannerTest : public ::testing::Test, public AdsTest::AdsWorld {
protected:
    // Registered before any strategy exists. With an empty map the start condition answers false,
    // which lets the banner through.
    BannerTest() { services.container->AddService<Tarnwick::IConditionSystem>(conditions); }

    // The strategy gets its variables before the manager begins to initialize the provider. The
    // manager's task is not awaited here, so on return the adverts are started but not yet ready;
    // callers wait for IsReady or run some frames.
    void StartAds(bool bannerDisabled) {
        auto& p = MakeProvider();
        // The deleter does nothing because the game object owns the component, and deleting it
        // here as well would free it twice. The pointer therefore keeps nothing alive and must not
        // be used after that object is destroyed.
        provider = std::shared_ptr<Tarnwick::Ads::IAdProvider>(&p, [](auto*) {});
        mediation = &p;
        strategy = std::make_shared<BannerShowStrategy>(provider, sdk);
        FixedAdVariables variables;
        variables.Set(std::string(BannerShowStrategy::DisabledVariable), bannerDisabled);
        strategy->Initialize(variables);
        manager = std::make_shared<AdManager>(provider, nullptr, nullptr, debug);
        manager->SetUi(std::make_shared<AdsTest::RecordingAdUi>());
        manager->Initialize().Forget();
    }

    std::shared_ptr<AdsTest::MapConditions> conditions = std::make_shared<AdsTest::MapConditions>();
    std::shared_ptr<Tarnwick::Ads::IAdProvider> provider;
    // The same object as provider, under its concrete type, for the banner state the tests read.
    MediationAdProvider* mediation = nullptr;
    std::shared_ptr<BannerShowStrategy> strategy;
    std::shared_ptr<AdManager> manager;
};

TEST_F(BannerTest, TheStrategyCreatesTheBannerOnlyOnceTheStatisticsAreLoaded) {
    statistics->initialized = false;
    StartAds(false);
    EXPECT_TRUE(strategy->IsActive());
    // Five frames are enough for the SDK to initialize, so the missing banner below can only be
    // put down to the statistics.
    loop.RunFrames(5);
    EXPECT_TRUE(sdk->IsInitialized());
    EXPECT_FALSE(mediation->IsBannerCreated());
    statistics->initialized = true;
    loop.RunFrames(2);
    EXPECT_TRUE(mediation->IsBannerCreated());
    EXPECT_FALSE(mediation->IsShowingBanner()) << "showing is the controller's work";
}

TEST_F(BannerTest, SwitchedOffOrHeldBackAtStartNoBannerIsCreatedButAnExplicitShowCreatesOne) {
    for (bool disabled : {true, false}) {
        // One obstacle per round: first the switch is off and the condition answers false, then
        // the switch is on and the condition answers true, which holds the banner back.
        conditions->answers[std::string(BannerStartCondition::ConditionName)] = !disabled;
        sdk = std::make_shared<Tarnwick::Ads::StandInMediationSdk>();
        StartAds(disabled);
        EXPECT_EQ(strategy->IsActive(), !disabled);
        ASSERT_TRUE(loop.RunUntil([&] { return manager->IsReady(); }, 120));
        EXPECT_FALSE(mediation->IsBannerCreated()) << disabled;
        manager->ShowBanner(true);
        loop.RunFrames(1);
        EXPECT_TRUE(mediation->IsShowingBanner()) << disabled;
        // The next round creates its own provider, so this one is removed and given a frame to go.
        Runtime::Destroy(mediation->GetGameObject());
        loop.RunFrames(1);
    }
}

class BannerAdControllerTest : public BannerTest {
protected:
    // Needs StartAds first, since the controller is configured with the manager made there. The
    // slot sits under an inner canvas within the outer one, so a controller that took the nearest
    // canvas instead of the root would be found out. The layout element shares the slot with the
    // controller, and layout points at the one made last.
    BannerAdController& MakeController() {
        auto& canvasObject = Runtime::GameObject::Create("Canvas");
        canvasObject.AddComponent<Runtime::Canvas>();
        auto& scaler = canvasObject.AddComponent<Runtime::CanvasScaler>();
        scaler.SetScaleMode(Runtime::CanvasScaler::ScaleMode::ScaleWithScreenSize);
        scaler.SetReferenceResolution({1080.0f, 1920.0f});
        // Matching by height alone fixes the root canvas at 1920 units high whatever the screen's
        // height. Matching by width would make it 2400 units on a 1080 by 2400 screen.
        scaler.SetMatchWidthOrHeight(1.0f);
        auto& inner = Runtime::GameObject::Create("Inner");
        inner.GetTransform().SetParent(&canvasObject.GetTransform());
        inner.AddComponent<Runtime::Canvas>();
        auto& slot = Runtime::GameObject::Create("BannerSlot");
        slot.GetTransform().SetParent(&inner.GetTransform());
        layout = &slot.AddComponent<Runtime::LayoutElement>();
        auto& controller = slot.AddComponent<BannerAdController>();
        controller.Configure(manager, sdk);
        return controller;
    }
    Runtime::LayoutElement* layout = nullptr;
};

// Density 2, 50 points, a 2400-pixel screen and a 1920-unit root canvas: 80 units.
TEST_F(BannerAdControllerTest, ReservesTheBannersHeightInRootCanvasUnits) {
    Runtime::Screen::SetSize(1080, 2400);
    StartAds(false);
    sdk->SetScreenDensity(2.0f);
    sdk->SetAdaptiveBannerHeight(50.0f);
    auto& controller = MakeController();
    loop.RunFrames(1);  // the root canvas takes the screen's size over the scaler
    EXPECT_EQ(controller.RootCanvas()->GetGameObject().Name(), "Canvas");
    // 50 points at density 2 are 100 pixels, and 1920 units over 2400 pixels make 0.8 units a
    // pixel, hence 80.
    controller.AdjustUiHeight();
    EXPECT_FLOAT_EQ(layout->MinHeight(), 80.0f);
    EXPECT_FLOAT_EQ(layout->PreferredHeight(), 80.0f);
    // The override takes the place of the SDK's density: 50 points times 3 are 150 pixels, and
    // times 0.8 that is 120 units.
    controller.SetScreenDensityOverride(3.0f);
    EXPECT_FLOAT_EQ(controller.HeightPointsToCanvas(50.0f), 120.0f);
}

TEST_F(BannerAdControllerTest, AtStartItShowsTheCreatedBannerAndSetsTheHeightEitherWay) {
    for (bool heldBack : {false, true}) {
        conditions->answers[std::string(BannerStartCondition::ConditionName)] = heldBack;
        sdk = std::make_shared<Tarnwick::Ads::StandInMediationSdk>();
        // Posts counts over the whole record, so without this the first round's bannerShown would
        // be counted again in the second.
        posted.clear();
        StartAds(false);
        statistics->initialized = true;
        ASSERT_TRUE(loop.RunUntil([&] { return manager->IsReady(); }, 120));
        MakeController();
        loop.RunFrames(3);
        EXPECT_EQ(mediation->IsShowingBanner(), !heldBack) << heldBack;
        EXPECT_EQ(Posts("bannerShown"), heldBack ? 0 : 1) << heldBack;
        // The height is reserved even when the banner is held back.
        EXPECT_GT(layout->MinHeight(), 0.0f) << heldBack;
        Runtime::Destroy(mediation->GetGameObject());
        loop.RunFrames(1);
    }
}

// Banners switched off remotely: the start-up show finds no banner, posts nothing, and still reserves
// the space.
TEST_F(BannerAdControllerTest, WithBannersSwitchedOffNothingIsShownOrPostedButTheSpaceIsKept) {
    // No condition is answered here, so the switch alone keeps the banner away.
    StartAds(true);
    ASSERT_TRUE(loop.RunUntil([&] { return manager->IsReady(); }, 120));
    MakeController();
    loop.RunFrames(3);
    EXPECT_FALSE(mediation->IsShowingBanner());
    EXPECT_EQ(Posts("bannerShown"), 0);
    EXPECT_GT(layout->MinHeight(), 0.0f);
}

}  // namespace
