#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "tests/engine/board/BoardTestSupport.h"
#include "engine/board/SpadesGameBoard.h"
#include "engine/board/SpadesGameBoardFrame.h"
#include "rules/cards/Card.h"
#include "table/GameController.h"
#include "tests/hud/powerups/ChangeBidTestSupport.h"

namespace ChangeBidTests {
namespace {

using Tarnwick::Spades::Card;
using Tarnwick::Spades::SpadesGameBoard;
using Tarnwick::Spades::SpadesGameBoardConfig;
using Tarnwick::Spades::SpadesGameBoardFrame;
using Tarnwick::Spades::SpadesGameBoardPlayerFrame;
using Tarnwick::Spades::Suit;

float X(const ChangeBidWidgetController& widget) { return widget.GetGameObject().GetTransform().AnchoredPosition().x; }
bool Interactable(const ChangeBidWidgetController& widget) { return widget._button.Get()->Interactable(); }
constexpr float OffScreenX = ChangeBidTemplates::WidgetOffScreenX;
constexpr float SlidOutX = OffScreenX - ChangeBidTemplates::WidgetWidth * 0.5f;

// Mid-round: seats 0 and 2 bid 2 each, the team has taken 3 of its 4 on the last trick.
SpadesGameBoardFrame LastTrickFrame() {
    const SpadesGameBoardConfig rules(300, 10, -10, 100, 100, 10, -100, true, -200, -1, -100);
    return SpadesGameBoardFrame(rules, 3, 0, 3, true,
                                {SpadesGameBoardPlayerFrame(0, {Card(14, Suit::Spade)}, 0, 2, 2, false, 0, 0),
                                 SpadesGameBoardPlayerFrame(1, {Card(10, Suit::Heart)}, 0, 5, 6, false, 0, 1),
                                 SpadesGameBoardPlayerFrame(2, {Card(9, Suit::Heart)}, 0, 2, 1, false, 0, 0),
                                 SpadesGameBoardPlayerFrame(3, {Card(12, Suit::Club)}, 0, 2, 3, false, 0, 1)});
}

// The whole offer on the table: the widget slides in, a tap asks for the team's tricks as its bid, and
// once the library and the data rows have answered (played here as they post) the game controller has
// split the new bid between the two seats and the widget has slid away.
TEST(ChangeBidWidget, ThreeTricksOnABidOfFourAskForThreeAndTheBoardSplitsTheNewBid) {
    ChangeBidWorld world;
    world.model->player = {4, 3, 0};
    world.inventory->amounts["changeBid"] = 1;
    BoardTest::Table table = BoardTest::Table::Standard();
    auto board = std::make_shared<SpadesGameBoard>(table.Players(), LastTrickFrame());
    auto& controllerObject = Runtime::GameObject::Create("GameController", world.hud);
    auto& controller = controllerObject.AddComponent<GameController>();
    controller.SetEnabled(false);
    controller.currentGameBoard = board;
    controller.RegisterSubscriptions();
    auto& widget = world.MakeWidget();

    world.Post("ChangeBidButtonShow", MakeContext({{"powerUpAdMode", true}}));
    world.Seconds(1.1);
    ASSERT_TRUE(widget.IsShowAnimationCompleted());
    widget._button.Get()->Click();
    ASSERT_EQ(world.Posted("PowerUpButtonPressed").size(), 1u);
    const NotificationPtr pressed = world.Posted("PowerUpButtonPressed")[0];
    EXPECT_EQ(pressed->sender, &widget);
    const ContextPtr request = pressed->data;
    EXPECT_EQ(Read<std::string>(request, "itemType"), "changeBid");
    EXPECT_EQ(Read<std::int64_t>(request, "itemAmount"), 1);
    EXPECT_EQ(Read<std::string>(request, "ExecuteImmediateNotificationName"), "ExecuteImmediateChangeBidPowerUp");
    EXPECT_EQ(Read<PowerUpFlowTrigger>(request, "PowerUpFlowTrigger"), PowerUpFlowTrigger::Widget);
    EXPECT_EQ(Read<std::int32_t>(request, "oldBid"), 4);
    EXPECT_EQ(Read<std::int32_t>(request, "newBid"), 3);

    // The library's execution, then what "ChangePlayerBid" posts: the model's tricks as the new bid.
    world.Post("ExecuteImmediateChangeBidPowerUp", request);
    world.Post("PlayerRequestChangedBid", request);
    world.Post("ChangeBid", MakeContext({{"newBid", world.model->player.tricks}}));
    world.Post("ChangeBidButtonHide", GameController::externalContext());
    EXPECT_EQ(board->GetPlayerBid(0), 1);
    EXPECT_EQ(board->GetPlayerBid(2), 2);
    EXPECT_EQ(board->GetTeamBid(0), 3);
    EXPECT_EQ(board->GetTeamBid(1), 7) << "the opponents keep theirs";
    EXPECT_FALSE(Interactable(widget)) << "the slide-out starts untappable";
    world.Seconds(0.6);
    EXPECT_FLOAT_EQ(X(widget), SlidOutX);
    EXPECT_FALSE(widget.IsShowAnimationCompleted());
    EXPECT_EQ(world.debug->Find("log", "Changebid -> OnShowButton").size(), 1u);
    EXPECT_EQ(world.debug->Find("log", "Changebid -> OnHideButton").size(), 1u);
    EXPECT_TRUE(world.debug->Errors().empty());
}

// Off screen and untappable until the slide-in has ended; then on its anchors.
TEST(ChangeBidWidget, SlidesInOverOneSecondAndOnlyThenTakesTaps) {
    ChangeBidWorld world;
    auto& widget = world.MakeWidget();
    EXPECT_FLOAT_EQ(X(widget), OffScreenX);
    EXPECT_FALSE(Interactable(widget));
    world.Post("ChangeBidButtonShow");
    world.Seconds(0.5);
    EXPECT_GT(X(widget), OffScreenX);
    EXPECT_FALSE(Interactable(widget));
    EXPECT_FALSE(widget.IsShowAnimationCompleted());
    widget._button.Get()->Click();
    EXPECT_TRUE(world.Posted("PowerUpButtonPressed").empty()) << "a tap during the slide-in";
    world.Seconds(0.6);
    EXPECT_TRUE(widget.IsShowAnimationCompleted());
    EXPECT_TRUE(Interactable(widget));
    EXPECT_FLOAT_EQ(X(widget), 0);
    EXPECT_FLOAT_EQ(widget.GetGameObject().GetTransform().AnchoredPosition().y, 0);
}

// A hide that arrives mid-slide ends the slide-in where it is (it never completes, so the widget never
// becomes tappable) and slides out; a hide without a show slides out from where the widget waits.
TEST(ChangeBidWidget, AHideDuringTheSlideInEndsItAndSlidesOut) {
    struct Case {
        const char* name;
        double showSeconds;  // < 0: no show at all
    };
    for (const Case& c : {Case{"mid-slide", 0.3}, Case{"without a show", -1}}) {
        SCOPED_TRACE(c.name);
        ChangeBidWorld world;
        auto& widget = world.MakeWidget();
        if (c.showSeconds >= 0) {
            world.Post("ChangeBidButtonShow");
            world.Seconds(c.showSeconds);
        }
        world.Post("ChangeBidButtonHide");
        world.Seconds(1.5);
        EXPECT_FLOAT_EQ(X(widget), SlidOutX);
        EXPECT_FALSE(widget.IsShowAnimationCompleted());
        EXPECT_FALSE(Interactable(widget));
        EXPECT_TRUE(world.debug->Errors().empty());
    }
}

// The label is written at each show: it quotes the tricks of that moment, not of the widget's creation.
TEST(ChangeBidWidget, TheLabelQuotesTheTricksOfTheMomentItIsShown) {
    ChangeBidWorld world;
    world.model->player = {5, 2, 0};
    auto& widget = world.MakeWidget();
    world.model->player = {5, 4, 0};
    world.Post("ChangeBidButtonShow");
    world.Seconds(1.1);
    const std::string label = widget._buttonText.Get()->GetText();
    EXPECT_EQ(label, world.Localize("changeBidWidget_button", {Tarnwick::Value(4)}));
    EXPECT_NE(label.find('4'), std::string::npos) << label;

    // A language change re-writes it with the tricks as they are then.
    world.model->player = {5, 3, 0};
    world.UseLanguage("fr");
    EXPECT_EQ(widget._buttonText.Get()->GetText(), world.Localize("changeBidWidget_button", {Tarnwick::Value(3)}));
}

// "ChangeBidTutorialTime" puts the tutorial's bubble on the widget; it leaves with the offer.
TEST(ChangeBidWidget, TheTutorialBubbleSitsOnTheWidgetUntilItSlidesAway) {
    ChangeBidWorld world;
    auto& widget = world.MakeWidget();
    world.Post("ChangeBidButtonShow");
    world.Seconds(1.1);
    world.Post("ChangeBidTutorialTime");
    ASSERT_NE(widget.Tutorial(), nullptr);
    EXPECT_EQ(widget.Tutorial()->GetTransform().Parent(), &widget.GetGameObject().GetTransform());
    world.Post("ChangeBidButtonHide");
    world.loop.RunFrames(1);
    EXPECT_EQ(widget.Tutorial(), nullptr);
    EXPECT_TRUE(world.debug->Errors().empty());
}

}  // namespace
}  // namespace ChangeBidTests
