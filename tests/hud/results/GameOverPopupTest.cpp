/*
 * Drives the game-over popup through whole openings in a simulated UI world and checks what it
 * displays, which events it fires and how it closes. Each scenario builds a results context, lets
 * Open show the popup and hand it back, then reads its public fields or runs more frames. Whatever
 * has to be in place while the popup is being built, such as settings, event subscriptions or a
 * starting language, is set on the world before Open. The last two tests also save pictures, and
 * one of them samples rendered pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/backend/Screenshot.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "tests/hud/results/ResultsTestSupport.h"
#include "ui/toasts/GenericToastPopup.h"

namespace ResultsTests {
namespace {

// Show already runs the opening frames, so the popup has filled itself in by the time it is
// returned. A missing popup throws, because gtest's ASSERT macros need a function returning void;
// gtest reports the exception as a failure of the calling test. The reference is good only until
// the popup is destroyed.
GameOverPopup& Open(ResultsWorld& world, ContextPtr context, PopupCloseCallback onClose = {}) {
    world.Show(std::string(GameOverPopup::PopupId), std::move(context), std::move(onClose));
    auto* popup = world.Find<GameOverPopup>();
    if (!popup) throw std::runtime_error("the game-over popup did not open");
    return *popup;
}

// The name of the one widget placed under a parent, or "" when none is.
std::string PlacedUnder(const Runtime::Ref<Runtime::GameObject>& parent) {
    const auto children = parent->Children();
    // More than one child gives "several" instead of the first name, so a widget placed twice does
    // not pass for a single one.
    if (children.size() != 1) return children.empty() ? "" : "several";
    return children.front()->Name();
}

struct ResultCase {
    const char* name;
    std::int32_t winningTeam;
    std::int32_t playerTotal;
    std::int32_t opponentTotal;
    const char* header;
    bool playerWon;
};

// The cases play to the default target of 500, so the close-loss limit of four fifths is 400
// points: 400 earns "So close!" and 399 does not. In the 400 case the winners have 510, and four
// fifths of that would be 408, so the case also shows that the limit follows the target and not
// the winners' total.
TEST(GameOverPopupTest, AWinALossAndACloseLossEachGetTheirSidesAndHeader) {
    const std::vector<ResultCase> cases{
        {"a win", 0, 520, 310, "You win!", true},
        {"a close loss at exactly four fifths", 1, 400, 510, "So close!", false},
        {"a plain loss one point short of close", 1, 399, 505, "You lose", false},
        {"a loss below zero", 1, -120, 500, "You lose", false},
    };
    for (const ResultCase& c : cases) {
        ResultsWorld world;
        int wins = 0;
        int losses = 0;
        // The events fire while Open is still running, so the counters are hooked up from the
        // build callback; subscribing to the returned popup would be too late.
        world.onGameOverBuilt = [&wins, &losses](GameOverPopup& popup) {
            popup.onWin.Subscribe(popup, [&wins] { ++wins; });
            popup.onLose.Subscribe(popup, [&losses] { ++losses; });
        };
        auto& popup = Open(world, ResultsContext(c.winningTeam, c.playerTotal, c.opponentTotal));
        EXPECT_EQ(popup.headerText->GetText(), c.header) << c.name;
        EXPECT_EQ(popup.leftScoreText->GetText(), std::to_string(c.playerTotal) + " / 500") << c.name;
        EXPECT_EQ(popup.rightScoreText->GetText(), std::to_string(c.opponentTotal) + " / 500") << c.name;
        EXPECT_EQ(popup.finalScoreText->GetText(), "Final score");
        EXPECT_EQ(popup.callbackButtonText->GetText(), "Next game");
        EXPECT_EQ(wins, c.playerWon ? 1 : 0) << c.name;
        EXPECT_EQ(losses, c.playerWon ? 0 : 1) << c.name;
        const std::string winners = std::string(GameOverPopup::WinnersBannerAssetId);
        const std::string checkmark = std::string(GameOverPopup::WinnersCheckmarkAssetId);
        // Team 0 is the player's side, on the left in blue, and team 1 is the red side on the
        // right. The losing side gets the losers' banner of its own colour and an empty checkmark
        // slot.
        if (c.playerWon) {
            EXPECT_EQ(PlacedUnder(popup.leftWinnersParent), winners) << c.name;
            EXPECT_EQ(PlacedUnder(popup.rightWinnersParent), std::string(GameOverPopup::RedLosersBannerAssetId));
            EXPECT_EQ(PlacedUnder(popup.leftCheckmarkParent), checkmark);
            EXPECT_EQ(PlacedUnder(popup.rightCheckmarkParent), "");
            EXPECT_EQ(popup.teamPlacingImage->GetSprite(), popup.firstPlaceText);
            EXPECT_EQ(popup.leftScoreBackground->GetSprite(), popup.blueWinScoreSprite);
            EXPECT_EQ(popup.rightScoreBackground->GetSprite(), popup.redLoseScoreSprite);
        } else {
            EXPECT_EQ(PlacedUnder(popup.rightWinnersParent), winners) << c.name;
            EXPECT_EQ(PlacedUnder(popup.leftWinnersParent), std::string(GameOverPopup::BlueLosersBannerAssetId));
            EXPECT_EQ(PlacedUnder(popup.rightCheckmarkParent), checkmark);
            EXPECT_EQ(PlacedUnder(popup.leftCheckmarkParent), "");
            EXPECT_EQ(popup.teamPlacingImage->GetSprite(), popup.secondPlaceText);
            EXPECT_EQ(popup.leftScoreBackground->GetSprite(), popup.blueLoseScoreSprite);
            EXPECT_EQ(popup.rightScoreBackground->GetSprite(), popup.redWinScoreSprite);
        }
        // The message operands are evaluated only when the check fails, so front() is not called
        // on an empty list.
        EXPECT_TRUE(world.Errors().empty()) << c.name << ": " << world.Errors().front();
    }
}

// The player trails 100 to 500, yet the header and the placing picture are those of a win: with no
// team in the context, the scores alone do not turn the result into a loss.
TEST(GameOverPopupTest, WithoutAWinningTeamTheAuthoredSidesStayAndTheHeaderIsAWin) {
    ResultsWorld world;
    auto context = ResultsContext(1, 100, 500);
    context->Remove("winningTeam");
    auto& popup = Open(world, context);
    EXPECT_EQ(popup.headerText->GetText(), "You win!");
    EXPECT_EQ(PlacedUnder(popup.leftWinnersParent), "");
    EXPECT_EQ(PlacedUnder(popup.rightWinnersParent), "");
    EXPECT_EQ(popup.teamPlacingImage->GetSprite(), popup.firstPlaceText);
    EXPECT_EQ(popup.leftScoreText->GetText(), "100 / 500");
}

// With 450 points the player is above the 400-point limit, so the header starts as a close loss.
// The popup is not reopened; swapping the table and running one frame has to be enough.
TEST(GameOverPopupTest, ALanguageChangeWhileOpenReappliesTheHeader) {
    ResultsWorld world;
    auto& popup = Open(world, ResultsContext(1, 450, 500));
    EXPECT_EQ(popup.headerText->GetText(), "So close!");
    world.UseLanguage("fr");
    world.Frames(1);
    EXPECT_EQ(popup.headerText->GetText(), "Si près du but !");
}

TEST(GameOverPopupTest, TheNextGameButtonClosesOnceAndTheToastNeverShowsAfterwards) {
    ResultsWorld world;
    world.gameSettings.toastSources = QuietToasts(true, 0);
    int closes = 0;
    auto& popup = Open(world, ResultsContext(0, 510, 200), [&closes](const ContextPtr&) { ++closes; });
    // Taken before the clicks, because popup refers to a destroyed object once closing is done,
    // while a Ref can still be asked and then gives null.
    Runtime::Ref<GenericToastPopup> toast = popup.gameOverToastPopupController;
    auto* button = popup.GetGameObject().FindInChildren("NextGameButton")->GetComponent<Runtime::Button>();
    button->Click();
    // No frame runs between the clicks, so the second one reaches a button that is still there and
    // must not report another close.
    button->Click();
    world.Seconds(8);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(world.Find<GameOverPopup>(), nullptr);
    EXPECT_EQ(toast.Get(), nullptr);
}

// Counting the 20 frames inside Show, the toast is still hidden after 321 frames (about 5.4 s) and
// visible after 502 (about 8.4 s), which brackets its delay without fixing the exact moment.
TEST(GameOverPopupTest, TheToastAppearsAfterItsDelayWhileThePopupIsOpen) {
    ResultsWorld world;
    world.gameSettings.toastSources = QuietToasts(true, 0);
    auto& popup = Open(world, ResultsContext(0, 510, 200));
    world.Seconds(5);
    EXPECT_FALSE(popup.gameOverToastPopupController->IsShown());
    world.Seconds(3);
    EXPECT_TRUE(popup.gameOverToastPopupController->IsShown());
}

TEST(GameOverPopupTest, TheStreakBannerIsShownAndSetUpOnlyWhenTheLeagueSaysSo) {
    for (bool shown : {false, true}) {
        ResultsWorld world;
        world.gameSettings.showWinStreakBanner = shown;
        auto& popup = Open(world, ResultsContext(0, 510, 200));
        auto banners = popup.widgetContainer->GetComponentsInChildren<FakeWinStreakBanner>(true);
        ASSERT_EQ(banners.size(), shown ? 1u : 0u);
        if (shown) {
            EXPECT_EQ(banners.front()->setups, 1);
        }
    }
}

// --- Pictures ---

TEST(GameOverScreenshot, ALossShowsTheWinnersBannerAndCheckmarkOnTheRedSide) {
    ResultsWorld world;
    auto& popup = Open(world, ResultsContext(1, 430, 512));
    world.Seconds(1);
    world.Picture("game-over-close-loss.png");
    const auto& list = Runtime::UiSystem::Current().GetDrawList();
    // Rendered in memory from the current draw list, so the pixel checks work whether or not a
    // screenshot folder is set.
    const auto image = Runtime::Screenshot::Render(list);
    ASSERT_TRUE(image);
    auto centre = [](Runtime::GameObject& object) {
        const auto corners = object.GetTransform().WorldCorners();
        // Corners 0 and 2 lie diagonally opposite, so their mean is the centre.
        return (corners[0] + corners[2]) * 0.5f;
    };
    // World positions serve directly as pixel positions, with no scaling; the cast cuts off
    // fractions.
    auto at = [&image](Runtime::Vector3 point) {
        return Runtime::Screenshot::PixelAt(*image, static_cast<int>(point.x), static_cast<int>(point.y));
    };
    // The winners' banner is gold, the checkmark green, the losers' ribbon a muted blue.
    Runtime::GameObject* banner = popup.rightWinnersParent->Children().front();
    const Runtime::Color gold = at(centre(*banner) + Runtime::Vector3(-170, 0, 0));
    EXPECT_GT(gold.r, 0.9f);
    EXPECT_GT(gold.g, 0.6f);
    EXPECT_LT(gold.b, 0.3f);
    Runtime::GameObject* tick = popup.rightCheckmarkParent->Children().front();
    const Runtime::Color green = at(centre(*tick) + Runtime::Vector3(-30, -20, 0));
    EXPECT_GT(green.g, green.r);
    const Runtime::Color blueSide = at(centre(*popup.leftScoreBackground->GetGameObject().GetTransform().Parent()
                                                   ->GetGameObject().FindInChildren("LeftScore")) +
                                       Runtime::Vector3(-180, -100, 0));
    EXPECT_GT(blueSide.b, blueSide.r);
    EXPECT_EQ(popup.teamPlacingImage->GetGameObject().FindInChildren("Place")->GetComponent<Runtime::Text>()->GetText(),
              "2");
    // The whole panel is on screen.
    const auto panel = popup.GetGameObject().FindInChildren("Panel")->GetTransform().WorldCorners();
    EXPECT_GE(panel[0].x, 0);
    EXPECT_GE(panel[0].y, 0);
    EXPECT_LE(panel[2].x, 1080);
    EXPECT_LE(panel[2].y, 1920);
}

// The language is switched before the popup opens, so this covers a popup that is French from the
// start, not one that is retranslated while open.
TEST(GameOverScreenshot, AWinInFrench) {
    ResultsWorld world;
    world.UseLanguage("fr");
    auto& popup = Open(world, ResultsContext(0, 505, 260));
    world.Seconds(1);
    world.Picture("game-over-win-fr.png");
    EXPECT_EQ(popup.headerText->GetText(), "Victoire !");
    EXPECT_EQ(popup.teamPlacingImage->GetGameObject().FindInChildren("Place")->GetComponent<Runtime::Text>()->GetText(),
              "1");
    EXPECT_EQ(popup.callbackButtonText->GetText(), "Partie suivante");
}

}  // namespace
}  // namespace ResultsTests
