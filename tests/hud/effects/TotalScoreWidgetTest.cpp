/*
 * Checks the total score widget, its drop-down info panel and the separate info popup against a
 * game model the tests fill by hand. CreateWidget takes the widget from the asset catalogue and
 * prepares it; InstallTexts supplies the strings the panel and popup format. From there, posted
 * notices refresh the totals, allow or withdraw the tap and close the panel, while the world's
 * clock carries the animations. The remote switch is set before the widget is created in each test
 * that opens the panel. The last test renders the open panel and samples its pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "foundation/core/GameSystems.h"
#include "hud/effects/TotalScoreInfoPopup.h"
#include "hud/effects/TotalScoreInfoWidgetController.h"
#include "hud/effects/TotalScoreWidgetController.h"
#include "runtime/platform/Screen.h"
#include "runtime/render/Texture.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "tests/hud/effects/HudEffectsWorld.h"
#include "ui/localization/LocalizationManager.h"

namespace HudEffectsTests {
namespace {

using Tarnwick::NotificationManager;
namespace GameAsset = Tarnwick::GameAsset;

// The table's way: the widget asset by id under a parent at the top of the screen, then prepared.
TotalScoreWidgetController* CreateWidget(HudEffectsWorld& world, const char* assetId) {
    auto& parent = Runtime::GameObject::Create("TopBar", world.canvasObject);
    parent.GetTransform().SetAnchoredPosition({0, 700});
    auto catalogue = Tarnwick::GameSystems::Get<GameAsset::IGameAssetData>();
    auto instantiator = Tarnwick::GameSystems::Get<GameAsset::IAssetInstantiator>();
    auto reference = catalogue->GetAssetReferenceByName(GameAsset::GameAssetType::WidgetAssets, assetId);
    // An unknown id gives null, as does a failed instantiation below, so callers assert on the
    // result before using it.
    if (!reference) return nullptr;
    auto* widget = instantiator->Instantiate<TotalScoreWidgetController>(reference, &parent);
    // Prepared before it is handed out: the totals are readable at once, with no frame run.
    if (widget) widget->InitializeWidget();
    return widget;
}

LocalizationManager& InstallTexts(HudEffectsWorld& world) {
    auto& texts = Runtime::GameObject::Create("Localization").AddComponent<LocalizationManager>();
    // Fixes the language, so the texts do not depend on the machine's own.
    texts.overrideLanguage = "en";
    // The table goes in only once the manager reports ready; the limit of 10 keeps a manager that
    // never does from hanging the test.
    world.loop.RunUntil([&texts] { return texts.IsReady(); }, 10);
    texts.SetTable("en", {{"TotalScoreInfo.Header", "Round {0}"},
                          {"TotalScoreInfo.ReachScore", "First team to {0} wins"},
                          {"TotalScoreInfoPopup.Footer", "Playing to {0} points"}});
    return texts;
}

TEST(TotalScoreWidget, BothStylesComeFromTheCatalogueAndGrowInWithTheTotals) {
    HudEffectsWorld world;
    world.model->player.totalScore = 120;
    world.model->opponent.totalScore = 85;
    auto* basic = CreateWidget(world, "Widget.TotalScore.Basic");
    auto* withArrow = CreateWidget(world, "Widget.TotalScore.WithArrow");
    ASSERT_NE(basic, nullptr);
    ASSERT_NE(withArrow, nullptr);
    // Only one style has an arrow, so the reference is legitimately empty in the basic one and
    // must be tested before use.
    EXPECT_FALSE(basic->widgetArrow);
    EXPECT_TRUE(withArrow->widgetArrow);
    EXPECT_EQ(basic->playerTotalScoreText->GetText(), "120");
    EXPECT_EQ(basic->opponentTotalScoreText->GetText(), "85");
    // The widget starts at scale zero and has reached full size after 0.45 s.
    EXPECT_FLOAT_EQ(basic->GetTransform().LocalScale().x, 0);
    world.Run(0.2);
    EXPECT_GT(basic->GetTransform().LocalScale().x, 0.5f);
    world.Run(0.25);
    EXPECT_FLOAT_EQ(basic->GetTransform().LocalScale().x, 1);
}

// The totals follow the four update notices and the debug console's; a game over zeroes them until the
// next update.
TEST(TotalScoreWidget, TheTotalsFollowTheUpdateNoticesAndAGameOverZeroesThem) {
    HudEffectsWorld world;
    auto* widget = CreateWidget(world, "Widget.TotalScore.Basic");
    ASSERT_NE(widget, nullptr);
    // Each notice gets fresh totals, 10/11, 20/21, 30/31 and 40/41, so an ignored one leaves the
    // previous text and fails. The opponent's extra point would expose swapped sides.
    int score = 10;
    for (const char* notice : {"PostRoundOverScoringAnimation", "PostPointDoublerAnimation", "PostPopupRoundOverClose",
                               "DebugChangeScore"}) {
        world.model->player.totalScore = score;
        world.model->opponent.totalScore = score + 1;
        NotificationManager::Post(nullptr, notice);
        EXPECT_EQ(widget->playerTotalScoreText->GetText(), std::to_string(score)) << notice;
        EXPECT_EQ(widget->opponentTotalScoreText->GetText(), std::to_string(score + 1)) << notice;
        score += 10;
    }
    // The model still holds 40 and 41 here, so the zeros come from the widget itself.
    NotificationManager::Post(nullptr, "PostGameOver");
    EXPECT_EQ(widget->playerTotalScoreText->GetText(), "0");
    EXPECT_EQ(widget->opponentTotalScoreText->GetText(), "0");
    // A refresh on this notice would bring 40 back, so the remaining "0" shows that it is not an
    // update notice.
    NotificationManager::Post(nullptr, "RoundOver");
    EXPECT_EQ(widget->playerTotalScoreText->GetText(), "0") << "nothing else updates the totals";
}

TEST(TotalScoreWidget, WithoutTheRemoteSwitchATapDoesNothing) {
    HudEffectsWorld world;
    auto* widget = CreateWidget(world, "Widget.TotalScore.WithArrow");
    ASSERT_NE(widget, nullptr);
    world.Run(0.5);
    // The notice that otherwise enables the tap; without the switch the button must stay off, and
    // a click must open nothing.
    NotificationManager::Post(nullptr, "BiddingOver");
    EXPECT_FALSE(widget->tappableButton->IsInteractable());
    widget->tappableButton->Click();
    world.Run(0.6);
    EXPECT_EQ(widget->OpenPanel(), nullptr);
}

// With the switch on: no tap until the bidding is over; a tap drops the panel down (a second tap within
// the animation is ignored), the arrow turns over, and "RoundOver" closes it and takes the tap away.
TEST(TotalScoreWidget, ATapDropsThePanelDownOnceAndTheRoundOverClosesIt) {
    HudEffectsWorld world;
    // The switch and the texts are in place before the widget exists, so nothing has to be picked
    // up later.
    world.remote["totalScoreWidget.showPopupOnTap"] = "true";
    world.model->player.totalScore = 120;
    world.model->opponent.totalScore = 60;
    world.model->rules.scoreTarget = 500;
    world.model->round = 4;
    InstallTexts(world);
    auto* widget = CreateWidget(world, "Widget.TotalScore.WithArrow");
    ASSERT_NE(widget, nullptr);
    // Lets the widget finish growing in, so only the panel's own animation is measured from here
    // on.
    world.Run(0.5);
    EXPECT_FALSE(widget->tappableButton->IsInteractable()) << "off until the bidding is over";
    NotificationManager::Post(nullptr, "BiddingOver");
    ASSERT_TRUE(widget->tappableButton->IsInteractable());

    widget->tappableButton->Click();
    EXPECT_TRUE(widget->IsAnimating());
    world.Run(0.2);
    widget->tappableButton->Click();  // within the 0.5 s drop: ignored
    auto* panel = widget->OpenPanel();
    ASSERT_NE(panel, nullptr);
    // The second tap must neither open another panel nor start closing this one.
    EXPECT_EQ(widget->GetGameObject().GetComponentsInChildren<TotalScoreInfoWidgetController>().size(), 1u);
    // 0.2 + 0.35 = 0.55 s since the first tap, just past the 0.5 s drop.
    world.Run(0.35);
    EXPECT_FALSE(widget->IsAnimating());
    EXPECT_NEAR(panel->GetTransform().LocalPosition().y, TotalScoreInfoWidgetController::OpenY, 0.5f);
    EXPECT_NEAR(widget->widgetArrow->GetTransform().LocalEulerAngles().z, 180, 0.5f);
    EXPECT_EQ(panel->playerScoreText->GetText(), "120/500");
    EXPECT_EQ(panel->opponentScoreText->GetText(), "60/500");
    EXPECT_EQ(panel->headerText->GetText(), "Round 4");
    // The table's text has a bare {0}; the colour tag is wrapped around the number when it is
    // filled in.
    EXPECT_EQ(panel->reachScoreText->GetText(), "First team to <color=#B26A00>500</color> wins");

    NotificationManager::Post(nullptr, "RoundOver");
    // The tap is withdrawn as the notice arrives, before the closing animation has run.
    EXPECT_FALSE(widget->tappableButton->IsInteractable());
    world.Run(0.6);
    EXPECT_EQ(widget->OpenPanel(), nullptr);
    // The panel must be gone from the hierarchy too, not just forgotten by the widget.
    EXPECT_TRUE(widget->GetGameObject().GetComponentsInChildren<TotalScoreInfoWidgetController>().empty());
    // The arrow may end at 0 or at a full 360, and the remainder treats both alike.
    EXPECT_NEAR(std::fmod(widget->widgetArrow->GetTransform().LocalEulerAngles().z, 360.0f), 0, 0.5f);
}

TEST(TotalScoreWidget, ThePanelSpeaksTheNewLanguageWhenItChanges) {
    HudEffectsWorld world;
    world.remote["totalScoreWidget.showPopupOnTap"] = "true";
    world.model->round = 2;
    auto& texts = InstallTexts(world);
    auto* widget = CreateWidget(world, "Widget.TotalScore.Basic");
    ASSERT_NE(widget, nullptr);
    NotificationManager::Post(nullptr, "BiddingOver");
    // Opens the panel directly, without a click on the button.
    widget->ToggleInfoWidget();
    world.Run(0.6);
    ASSERT_NE(widget->OpenPanel(), nullptr);
    EXPECT_EQ(widget->OpenPanel()->headerText->GetText(), "Round 2");
    // Installing the French table changes the current language. No frame is run before the check,
    // so the open panel must redo its text in response to the change and keep its round number.
    texts.SetTable("fr", {{"TotalScoreInfo.Header", "Manche {0}"}, {"TotalScoreInfo.ReachScore", "{0} points"}});
    EXPECT_EQ(widget->OpenPanel()->headerText->GetText(), "Manche 2");
}

TEST(TotalScoreInfoPopup, ShowsTheTotalsTheRoundAndTheTargetInTheCurrentLanguage) {
    HudEffectsWorld world;
    world.model->player.totalScore = 120;
    // A negative total keeps its sign in front of the target: "-40/500".
    world.model->opponent.totalScore = -40;
    world.model->rules.scoreTarget = 500;
    world.model->round = 6;
    auto& texts = InstallTexts(world);
    auto& object = Runtime::GameObject::Create("Popup", world.canvasObject);
    // Built straight from its template, so neither the widget, the remote switch nor a notice is
    // involved.
    auto& popup = HudEffectTemplates::BuildTotalScoreInfoPopup(object);
    world.Run(0.05);
    EXPECT_EQ(popup.playerScoreText->GetText(), "120/500");
    EXPECT_EQ(popup.opponentScoreText->GetText(), "-40/500");
    EXPECT_EQ(popup.headerText->GetText(), "Round 6");
    EXPECT_EQ(popup.footerText->GetText(), "Playing to 500 points");
    // The header shares its key with the panel, while the footer has one of its own; both must
    // change at once, with 6 and 500 filled in again.
    texts.SetTable("fr", {{"TotalScoreInfo.Header", "Manche {0}"}, {"TotalScoreInfoPopup.Footer", "Partie en {0} points"}});
    EXPECT_EQ(popup.headerText->GetText(), "Manche 6");
    EXPECT_EQ(popup.footerText->GetText(), "Partie en 500 points");
}

// The widget with its arrow and the panel dropped down, drawn as the player sees it at the top of the
// table: the blue and red totals side by side, the light panel below with both totals over the target.
TEST(TotalScoreWidgetScreenshot, TheWidgetWithItsPanelOpen) {
    HudEffectsWorld world;
    world.remote["totalScoreWidget.showPopupOnTap"] = "true";
    world.model->player.totalScore = 120;
    world.model->opponent.totalScore = 85;
    world.model->rules.scoreTarget = 500;
    world.model->round = 3;
    InstallTexts(world);
    auto& felt = Runtime::GameObject::Create("Felt", world.canvasObject);
    // A dark green backdrop over the whole canvas. Its channels add up to about 0.6 of 3, and blue
    // and red are nearly equal, so a sample that misses the widget or panel fails the colour
    // checks.
    felt.GetTransform().StretchToParent();
    felt.AddComponent<Runtime::Image>().SetColor(Runtime::Color::FromRgba8(0x1B, 0x5E, 0x20));
    auto* widget = CreateWidget(world, "Widget.TotalScore.WithArrow");
    ASSERT_NE(widget, nullptr);
    NotificationManager::Post(nullptr, "BiddingOver");
    world.Run(0.5);
    widget->ToggleInfoWidget();
    world.Run(0.7);
    ASSERT_NE(widget->OpenPanel(), nullptr);

    const auto& list = Runtime::UiSystem::Current().GetDrawList();
    HudEffectsWorld::Write(list, "total-score-widget-open.png");
    const auto image = Runtime::Screenshot::Render(list);
    ASSERT_TRUE(image);
    // World positions are used as pixel coordinates without conversion, so the offsets below are
    // in pixels of the rendered image.
    const auto at = [&image](Runtime::Vector3 point) {
        return Runtime::Screenshot::PixelAt(*image, static_cast<int>(point.x), static_cast<int>(point.y));
    };
    const Runtime::Vector3 centre = widget->GetTransform().Position();
    const Runtime::Color blue = at(centre + Runtime::Vector3(-120, 30, 0));
    const Runtime::Color red = at(centre + Runtime::Vector3(120, 30, 0));
    EXPECT_GT(blue.b, blue.r + 0.3f) << "the player's total on blue";
    EXPECT_GT(red.r, red.b + 0.3f) << "the opponents' total on red";
    const Runtime::Vector3 panel = widget->OpenPanel()->GetTransform().Position();
    // Pure white adds up to 3, so a sum above 2.7 means each channel is above 0.7.
    const Runtime::Color light = at(panel + Runtime::Vector3(-290, 150, 0));
    EXPECT_GT(light.r + light.g + light.b, 2.7f) << "the panel is light";
    // Corner 1 gives the top edge and corner 0 the bottom one, with y growing upwards: the panel's
    // top must lie below the widget's bottom.
    EXPECT_LT(widget->OpenPanel()->GetTransform().WorldCorners()[1].y,
              widget->GetTransform().WorldCorners()[0].y) << "the panel hangs below the widget";
    // The header must have reached the draw list, which the colour samples alone would not show.
    EXPECT_FALSE(list.CommandsOf("Header").empty());

    // The same at the window's default size: the canvas scales down and nothing leaves the screen.
    Runtime::Screen::SetSize(540, 960);
    // The new size needs a run before the layout follows, so the draw list and corners are read
    // again only after it.
    world.Run(0.05);
    const auto& small = Runtime::UiSystem::Current().GetDrawList();
    HudEffectsWorld::Write(small, "total-score-widget-open-540.png");
    const auto panelCorners = widget->OpenPanel()->GetTransform().WorldCorners();
    // Left and right edges of the panel against a width of 540, then the widget's top against a
    // height of 960.
    EXPECT_GE(panelCorners[0].x, 0);
    EXPECT_LE(panelCorners[2].x, 540);
    EXPECT_LE(widget->GetTransform().WorldCorners()[1].y, 960);
}

}  // namespace
}  // namespace HudEffectsTests
