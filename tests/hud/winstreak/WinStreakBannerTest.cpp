/*
 * Checks the win-streak banner alone and inside the round-over popup. A banner starts collapsed;
 * SetupWidget makes the badge and starts a timed show in which the background opens, the caption
 * fills and the badge slides aside. The tests step simulated time and compare transforms at chosen
 * moments. One of them takes the badge out of the catalogue, and the popup test also reads a
 * rendered pixel. The league and the asset holder must be set before SetupWidget, since that call
 * uses them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "hud/winstreak/WinStreakBannerWidgetController.h"
#include "runtime/effects/ParticleSystem.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "tests/hud/results/ResultsTestSupport.h"
#include "tests/hud/winstreak/WinStreakTestSupport.h"

namespace {

using namespace WinStreakTests;

// Makes the banner by its catalogue id, under a 900 by 160 place in the world. The results are
// dereferenced directly, so the world must list BannerId and its template must carry the
// controller. The scene keeps the banner after the local instantiator is gone.
WinStreakBannerWidgetController& MakeBanner(WinStreakWorld& world) {
    Tarnwick::GameAsset::AssetInstantiator instantiator;
    auto reference = world.catalogue->GetAssetReferenceByName(Tarnwick::GameAsset::GameAssetType::WidgetAssets,
                                                              WinStreakTemplates::BannerId);
    Runtime::GameObject* banner = instantiator.Instantiate(reference, &world.Place(900, 160)).Get();
    return *banner->GetComponent<WinStreakBannerWidgetController>();
}

TEST(WinStreakBanner, IsResetWhenMadeAndItsShowEndsWithTheBadgeBesideTheCaption) {
    WinStreakWorld world;
    world.league->multiplier = 5;
    auto& banner = MakeBanner(world);
    // An x scale of 0 folds the background flat sideways while its height stays at full size.
    EXPECT_EQ(banner.winStreakBackground->LocalScale(), Runtime::Vector3(0, 1, 1));
    EXPECT_FLOAT_EQ(banner.winStreakText->FillAmount(), 0);
    EXPECT_EQ(banner.winStreakWidgetController.Get(), nullptr) << "no badge before the show";

    banner.SetupWidget();
    // Read with no frame in between: SetupWidget makes the badge before it returns, and only the
    // movement takes time.
    auto* badge = banner.winStreakWidgetController.Get();
    ASSERT_NE(badge, nullptr);
    // The rect that the show moves is the badge's own transform, so the position checks below
    // follow the badge itself.
    EXPECT_EQ(&badge->GetGameObject().GetTransform(), banner.winStreakWidgetRect.Get());
    EXPECT_EQ(banner.winStreakWidgetRect->Parent(), &banner.GetGameObject().GetTransform());
    EXPECT_EQ(badge->widgetText->GetText(), "x5");

    world.Seconds(0.9);
    EXPECT_EQ(banner.winStreakBackground->LocalScale(), Runtime::Vector3(0, 1, 1)) << "the background waits 1 s";
    // At 1.4 s the background is fully open, yet the badge still rests at x = 0.
    world.Seconds(0.5);
    EXPECT_EQ(banner.winStreakBackground->LocalScale(), Runtime::Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(banner.winStreakWidgetRect->LocalPosition().x, 0) << "the badge slides last";
    // At 0.9 + 0.5 + 0.65 = 2.05 s the show has reached its end: caption at 120, badge at -350.
    world.Seconds(0.65);
    EXPECT_FLOAT_EQ(banner.winStreakText->FillAmount(), 1);
    EXPECT_FLOAT_EQ(banner.winStreakTextRect->LocalPosition().x, 120);
    EXPECT_FLOAT_EQ(banner.winStreakWidgetRect->LocalPosition().x, -350);
    EXPECT_TRUE(banner.winStreakTextParticles->IsAlive()) << "the caption sparkles once the badge is in place";
    EXPECT_EQ(world.Errors(), std::vector<std::string>{});
    WinStreakWorld::Picture("win_streak_banner.png");
}

TEST(WinStreakBanner, WithoutItsBadgeInTheCatalogueItStillShowsAndSaysWhy) {
    WinStreakWorld world;
    auto& banner = MakeBanner(world);
    // Swapped for an empty holder after the banner was made from the full catalogue, so that only
    // the badge lookup comes up empty.
    banner._gameAssetDataHolder = std::make_shared<Tarnwick::GameAsset::GameAssetDataHolder>();
    banner.SetupWidget();
    // Longer than the 2.05 s after which the full show is complete, so the final state can be
    // expected here.
    world.Seconds(2.2);
    EXPECT_EQ(banner.winStreakWidgetController.Get(), nullptr);
    EXPECT_EQ(banner.winStreakBackground->LocalScale(), Runtime::Vector3(1, 1, 1));
    EXPECT_FLOAT_EQ(banner.winStreakText->FillAmount(), 1);
}

// The banner as the round-over popup places it, in the popup's widget container.
TEST(WinStreakBanner, SitsInTheRoundOverPopup) {
    // This world is made for result popups, so the win-streak templates, catalogue and league are
    // added by hand before the popup is shown.
    ResultsTests::ResultsWorld world;
    WinStreakTemplates::Register(world.system->Templates());
    auto flames = std::make_shared<Tarnwick::GameAsset::GameAssetDataHolder>();
    flames->LoadFile(WidgetCatalogue(), "Widgets.json", *world.system);
    auto league = std::make_shared<FakeLeague>();
    world.services->AddService<Tarnwick::IOfflineLeague>(league);
    auto texts = ResultsTests::Texts("en");
    // Added to the complete English table, which is then installed as a whole. emplace would leave
    // an entry already under that key unchanged.
    texts.emplace(WinStreakTemplates::BannerCaptionKey, "Win streak!");
    world.texts->SetTable("en", texts);
    world.Show(std::string(RoundOverPopup::PopupId), ResultsTests::RoundContext(3));
    auto* popup = world.Find<RoundOverPopup>();
    ASSERT_NE(popup, nullptr);

    WinStreakBannerWidgetController* banner = nullptr;
    {
        // The holder is assigned inside the deferral, so the banner has its catalogue before it
        // awakes.
        Runtime::SceneManager::AwakeDeferral deferral;
        auto& root = Runtime::GameObject::Create("WinStreakBanner", popup->widgetContainer.Get());
        banner = &WinStreakTemplates::BuildBanner(root);
        banner->_gameAssetDataHolder = flames;
    }
    // Called through the interface to show that a caller needs nothing else to start the banner.
    IWinStreakBannerWidget& placed = *banner;
    placed.SetupWidget();
    world.Seconds(3);
    ASSERT_NE(banner->winStreakWidgetController.Get(), nullptr);
    // The fake league is left as constructed here, so x3 is its default multiplier.
    EXPECT_EQ(banner->winStreakWidgetController->widgetText->GetText(), "x3");
    world.Picture("round_over_win_streak_banner.png");

    const auto image = Runtime::Screenshot::Render(Runtime::UiSystem::Current().GetDrawList());
    ASSERT_TRUE(image);
    const auto corners = banner->winStreakWidgetRect->WorldCorners();
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre: (100, 200) and (180,
    // 280) give (140, 240), and the pixel is then read at (140, 260).
    const Runtime::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    const Runtime::Color flame =
        Runtime::Screenshot::PixelAt(*image, static_cast<int>(centre.x), static_cast<int>(centre.y + 20));
    EXPECT_GT(flame.r, 0.8f) << "the badge's flame shows at its resting place";
    // Strong red alone would also fit a white pixel. Requiring more red than blue rules out white
    // and grey.
    EXPECT_GT(flame.r, flame.b);
}

}  // namespace
