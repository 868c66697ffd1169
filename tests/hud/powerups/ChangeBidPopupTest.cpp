#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "table/GameController.h"
#include "tests/hud/powerups/ChangeBidTestSupport.h"
#include "ui/pointer/UIPointerController.h"

namespace ChangeBidTests {
namespace {

using Tarnwick::Value;

// The figures are the model's when the popup is made: a round heading for -40 shows the loss as it is
// and the points the change saves as a plain 40; a language change re-writes the body from the same
// figures, even when the model has moved on.
TEST(ChangeBidPopup, APredictionOfMinusFortyShowsTheLossAndTheFortyPointsSaved) {
    ChangeBidWorld world;
    world.model->player = {4, 3, 0};
    world.model->prediction = -40;
    ChangeBidPopup& popup = world.ShowPopup();
    EXPECT_EQ(popup.pointsAmountText.Get()->GetText(), "-40");
    EXPECT_EQ(popup.trickBidsText.Get()->GetText(), "3 / 4");
    const std::string body = popup.bodyText.Get()->GetText();
    EXPECT_EQ(body, world.Localize(ChangeBidTemplates::BodyKey, {Value(3), Value(40)}));
    EXPECT_NE(body.find("40"), std::string::npos) << body;
    EXPECT_EQ(body.find("-40"), std::string::npos) << body;

    const auto showing = world.Posted("ChangeBidPopupIsShowing");
    ASSERT_EQ(showing.size(), 1u) << "once its show transition has completed";
    EXPECT_EQ(showing[0]->data, GameController::externalContext());

    world.model->player = {4, 4, 0};
    world.model->prediction = 40;
    world.UseLanguage("fr");
    EXPECT_EQ(popup.bodyText.Get()->GetText(), world.Localize(ChangeBidTemplates::BodyKey, {Value(3), Value(40)}));
    EXPECT_NE(popup.bodyText.Get()->GetText(), body) << "the French text";
    EXPECT_EQ(popup.pointsAmountText.Get()->GetText(), "-40");
    EXPECT_EQ(ChangeBidWorld::ButtonOf(popup)._buttonText.Get()->GetText(),
              world.Localize(ChangeBidTemplates::PopupButtonKey));
    EXPECT_TRUE(world.debug->Errors().empty());
}

// Declined: the close button closes the popup like any standard one, and nothing is asked for.
TEST(ChangeBidPopup, TheCloseButtonClosesItWithoutARequest) {
    ChangeBidWorld world;
    world.model->player = {4, 3, 0};
    ChangeBidPopup& popup = world.ShowPopup();
    const Runtime::Ref<ChangeBidPopup> handle(&popup);
    Runtime::GameObject* close = popup.GetGameObject().FindInChildren("CloseButton");
    ASSERT_NE(close, nullptr);
    close->GetComponent<Runtime::Button>()->Click();
    world.Seconds(0.5);
    EXPECT_FALSE(handle) << "closed and gone";
    EXPECT_EQ(world.popupCloses, 1);
    EXPECT_TRUE(world.Posted("PowerUpButtonPressed").empty());
}

// The popup's button asks from the popup; the library's "PlayerRequestChangedBid" closes the popup at
// once, and a closed popup hears the bus no more.
TEST(ChangeBidPopup, TheButtonAsksFromThePopupWhichClosesOnTheRequest) {
    ChangeBidWorld world;
    world.model->player = {6, 4, 0};
    world.model->prediction = -60;
    ChangeBidPopup& popup = world.ShowPopup();
    const Runtime::Ref<ChangeBidPopup> handle(&popup);
    ChangeBidPopupController& button = ChangeBidWorld::ButtonOf(popup);
    EXPECT_EQ(button._buttonText.Get()->GetText(), world.Localize(ChangeBidTemplates::PopupButtonKey));
    button._button.Get()->Click();
    ASSERT_EQ(world.Posted("PowerUpButtonPressed").size(), 1u);
    const ContextPtr request = world.Posted("PowerUpButtonPressed")[0]->data;
    EXPECT_EQ(Read<PowerUpFlowTrigger>(request, "PowerUpFlowTrigger"), PowerUpFlowTrigger::Popup);
    EXPECT_EQ(Read<std::int64_t>(request, "itemAmount"), 0) << "none held: the library asks for a video";
    EXPECT_EQ(Read<std::int32_t>(request, "oldBid"), 6);
    EXPECT_EQ(Read<std::int32_t>(request, "newBid"), 4);
    EXPECT_EQ(world.popupCloses, 0) << "a tap alone changes nothing";

    world.Post("ExecuteImmediateChangeBidPowerUp", request);
    world.Post("PlayerRequestChangedBid", request);
    EXPECT_TRUE(popup.IsClosing());
    EXPECT_EQ(world.popupCloses, 1);
    world.Seconds(0.5);
    EXPECT_FALSE(handle) << "closed and gone";
    world.Post("PlayerRequestChangedBid", request);
    world.Post("InventoryUpdated");
    EXPECT_EQ(world.popupCloses, 1);
    EXPECT_TRUE(world.debug->Errors().empty());
}

// The rewarded-video badge shows on both forms while the player holds no "changeBid", and goes on the
// "InventoryUpdated" of a grant.
TEST(ChangeBidButtons, TheVideoBadgeShowsWithoutTheItemAndGoesWithAGrant) {
    for (const bool popupForm : {false, true}) {
        SCOPED_TRACE(popupForm ? "popup" : "widget");
        ChangeBidWorld world;
        world.model->player = {4, 3, 0};
        ChangeBidButtonControllerBase* button = nullptr;
        if (popupForm)
            button = &ChangeBidWorld::ButtonOf(world.ShowPopup());
        else
            button = &world.MakeWidget();
        Runtime::GameObject& badge = button->_rvIcon.Get()->GetGameObject();
        EXPECT_TRUE(badge.ActiveSelf());

        world.inventory->Add("changeBid", 1);
        world.Post("InventoryUpdated", MakeContext({{"itemType", std::string("changeBid")}, {"amount", 1}}));
        EXPECT_FALSE(badge.ActiveSelf());
        EXPECT_EQ(button->GetInventoryItemAmount(), 1);

        world.inventory->Remove("changeBid", 1);
        world.Post("InventoryUpdated", MakeContext({{"itemType", std::string("changeBid")}, {"amount", -1}}));
        EXPECT_TRUE(badge.ActiveSelf()) << "spent: the next one comes from a video";
    }
}

// The tutorial lifts the score panel, the footer and the button above the overlay (order 1 on the hand
// pointer's layer), fades the hand in under the button and starts it bobbing; the execution puts
// everything back.
TEST(ChangeBidPopup, TheTutorialLiftsThreePartsAndPointsUntilThePowerUpExecutes) {
    ChangeBidWorld world;
    world.model->player = {4, 3, 0};
    ChangeBidPopup& popup = world.ShowPopup();
    ChangeBidPopupController& button = ChangeBidWorld::ButtonOf(popup);
    world.Post("ChangeBidTutorialTimePopup");
    ASSERT_TRUE(button.IsHighlighted());
    for (Runtime::GameObject* lifted : {button._scoreWidget.Get(), &button._footerText.Get()->GetGameObject(),
                                        button._buttonRectTransform.Get()}) {
        SCOPED_TRACE(lifted->Name());
        auto* canvas = lifted->GetComponent<Runtime::Canvas>();
        ASSERT_NE(canvas, nullptr);
        EXPECT_TRUE(canvas->OverrideSorting());
        EXPECT_EQ(canvas->SortingLayerName(), "HandPointer");
        EXPECT_EQ(canvas->SortingOrder(), 1);
    }
    EXPECT_EQ(LayersManager::Instance()->DisplacedCount(), 3u);
    ASSERT_NE(button.Pointer(), nullptr);
    Runtime::RectTransform* hand = button.Pointer()->PointerTransform();
    ASSERT_NE(hand, nullptr);
    const auto buttonCorners = button._buttonRectTransform.Get()->GetTransform().WorldCorners();
    EXPECT_NEAR(hand->Position().x, (buttonCorners[0].x + buttonCorners[2].x) / 2, 1.0f) << "under the button";
    EXPECT_LE(hand->Position().y, buttonCorners[0].y + 1.0f);
    world.Seconds(0.6);
    EXPECT_FLOAT_EQ(button.Pointer()->PointerCanvasGroup()->Alpha(), 1.0f);
    const float top = hand->Position().y;
    world.Seconds(0.25);
    EXPECT_LT(hand->Position().y, top - 1.0f) << "bobbing";
    EXPECT_EQ(world.Posted("TutorialOverlayIsEnabled").size(), 1u);

    world.Post("ExecuteImmediateChangeBidPowerUp", MakeContext({{"itemType", std::string("changeBid")}}));
    EXPECT_FALSE(button.IsHighlighted());
    EXPECT_EQ(button.Pointer(), nullptr);
    EXPECT_EQ(LayersManager::Instance()->DisplacedCount(), 0u);
    EXPECT_FALSE(button._buttonRectTransform.Get()->GetComponent<Runtime::Canvas>()->OverrideSorting());
    EXPECT_EQ(world.Posted("TutorialOverlayIsDisabled").size(), 1u);
    EXPECT_TRUE(world.debug->Errors().empty());
}

}  // namespace
}  // namespace ChangeBidTests
