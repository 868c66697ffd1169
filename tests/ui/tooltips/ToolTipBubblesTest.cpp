/*
 * Tests two kinds of tooltip bubble: speech bubbles with an avatar, and bid bubbles placed by seat
 * that later fly to a score. The shared table fixture supplies the manager that generates them,
 * the scene objects they are placed against and the loop that moves time on. A bid bubble takes
 * three steps: it is generated, then given its seat and bid, which set its text and place, and
 * then animated until it removes itself. Checks sample the tweens part of the way through, and a
 * Ref shows when a bubble is gone, because a raw pointer cannot.
 */
#include <gtest/gtest.h>

#include "ToolTipTestSupport.h"
#include "runtime/render/ShapeTextures.h"
#include "ui/tooltips/ToolTipStyle_BidBubble.h"
#include "ui/tooltips/ToolTipStyle_FTUESpeechBubble.h"

namespace {

using namespace ToolTipTests;
using Type = ToolTipStyle_BidBubble::PositionType;

// Tolerance in canvas units for positions and scales that went through tweens or transform
// arithmetic.
constexpr float Near = 0.01f;

// Tweened colours land within rounding of their end.
void ExpectColorNear(Runtime::Color actual, Runtime::Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

class ToolTipBubblesTest : public ::testing::Test, public Table {
protected:
    // Looks the object up by name and uses the result unchecked, so the name must exist in the
    // scene.
    Vector3 WorldOf(const char* name) { return GameObject::Find(name)->GetTransform().Position(); }
};

TEST_F(ToolTipBubblesTest, ASpeechBubbleShowsItsAvatarAndSortsWhereItIsTold) {
    // A null sprite selects the default avatar. The layer name is passed here too, but with order
    // 0 it is not applied, which is why the layer stays "Default".
    auto* plain = tooltips->GenerateFTUESpeechToolTip("Bid low!", nullptr, 0, "HandPointer", 0);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->textBox->GetText(), "Bid low!");
    EXPECT_EQ(plain->avatarImage->GetSprite(), plain->defaultAvatar);
    EXPECT_FALSE(plain->tooltipCanvas->OverrideSorting()) << "order 0 keeps the canvas's sorting";
    EXPECT_EQ(plain->tooltipCanvas->SortingLayerName(), "Default");
    // Taken from a bubble with no vertical offset, as the base from which the 150 of the next one
    // is measured.
    const float templateY = plain->GetTransform().LocalPosition().y;

    auto face = Runtime::ShapeTextures::Circle(100);
    auto* lifted = tooltips->GenerateFTUESpeechToolTip("Play a spade", face, 150, "HandPointer", 1);
    EXPECT_EQ(lifted->avatarImage->GetSprite(), face);
    EXPECT_TRUE(lifted->tooltipCanvas->OverrideSorting());
    EXPECT_EQ(lifted->tooltipCanvas->SortingLayerName(), "HandPointer");
    EXPECT_EQ(lifted->tooltipCanvas->SortingOrder(), 1);
    EXPECT_NEAR(lifted->GetTransform().LocalPosition().y, templateY + 150, Near);

    // The avatar pops in, then the speech grows from its corner by the avatar.
    EXPECT_EQ(lifted->avatarImageRT->LocalScale().x, 0);
    // The two tweens run one after the other: at 0.45 seconds the avatar is at full size while the
    // text is still growing, and at 0.9 both are done. The pivot of (1, 1) makes the text grow out
    // of its top right corner.
    RunSeconds(0.45);
    EXPECT_NEAR(lifted->avatarImageRT->LocalScale().x, 1, Near);
    EXPECT_LT(lifted->textContainerRT->LocalScale().x, 1);
    RunSeconds(0.45);
    EXPECT_NEAR(lifted->textContainerRT->LocalScale().x, 1, Near);
    EXPECT_EQ(lifted->textContainerRT->Pivot(), Vector2(1, 1));
}

TEST_F(ToolTipBubblesTest, TheFirstBidOrCardPlayDismissesSpeechBubbles) {
    for (const char* first : {"BidMade", "CardPlayed"}) {
        SCOPED_TRACE(first);
        auto* bubble = tooltips->GenerateFTUESpeechToolTip("Hint", nullptr, 0, "", 0);
        // The bubble destroys itself when its fade ends, so after that only this Ref may be asked
        // about it.
        Runtime::Ref<ToolTipStyle_FTUESpeechBubble> watched(bubble);
        RunSeconds(1);
        Tarnwick::NotificationManager::Post(first);
        EXPECT_TRUE(bubble->IsDismissing());
        RunSeconds(0.1);
        EXPECT_GT(bubble->canvasGroup->Alpha(), 0);
        EXPECT_LT(bubble->canvasGroup->Alpha(), 1);
        // The other one, coming while it fades, changes nothing.
        Tarnwick::NotificationManager::Post(std::string(first) == "BidMade" ? "CardPlayed" : "BidMade");
        // The fade must be over 0.4 seconds after the first notification, so the second one may
        // neither restart nor prolong it.
        RunSeconds(0.3);
        EXPECT_FALSE(watched);
        EXPECT_TRUE(Shown<ToolTipStyle_FTUESpeechBubble>().empty());
    }
    // Gone bubbles hear nothing more.
    Tarnwick::NotificationManager::Post("BidMade");
    loop.RunFrames(1);
}

TEST_F(ToolTipBubblesTest, BidBubbleTextsAndPlacesBySeat) {
    auto* nil = tooltips->GenerateBidBubbleToolTip(1, 0);
    ASSERT_NE(nil, nullptr);
    // Generating the bubble is not enough; this call sets the text and the place. Seat 1 gets its
    // bubble 170 above the avatar, and a bid of 0 reads "Nil" instead of "Bid 0".
    nil->InitializeToolTip(1, 0);
    EXPECT_EQ(nil->textBox->GetText(), "Nil");
    EXPECT_FALSE(nil->isPlayerTeam);
    EXPECT_NEAR(nil->GetTransform().Position().y, WorldOf("LeftAvatar").y + 170, Near);
    EXPECT_EQ(nil->arrowImage->AnchorMin(), ToolTipStyle_BidBubble::AnchorOf(Type::BottomLeft));

    auto* partner = tooltips->GenerateBidBubbleToolTip(2, 4);
    partner->InitializeToolTip(2, 4);
    EXPECT_EQ(partner->textBox->GetText(), "Bid 4");
    EXPECT_EQ(partner->bidAmount, "4");
    EXPECT_TRUE(partner->isPlayerTeam);
    const Vector3 avatar = WorldOf("PartnerAvatar");
    EXPECT_NEAR(partner->GetTransform().Position().x, avatar.x, Near);
    // The partner's bubble hangs 170 below its avatar, so the arrow sits on the middle of the
    // bubble's top edge, at anchor (0.5, 1).
    EXPECT_NEAR(partner->GetTransform().Position().y, avatar.y - 170, Near);
    EXPECT_EQ(partner->GetTransform().LocalPosition().z, 0);
    EXPECT_EQ(partner->arrowImage->AnchorMin(), Vector2(0.5f, 1));
    EXPECT_EQ(partner->arrowImage->AnchoredPosition(), Vector2(0, 0));
    EXPECT_NEAR(partner->arrowImage->LocalEulerAngles().z, 45, Near);

    // An arrow type the bubble has no entry for leaves the arrow alone.
    auto* bare = tooltips->GenerateBidBubbleToolTip(0, 3);
    // Empties the arrow table to show that a missing entry skips the arrow alone: the text is
    // still set and no error is logged.
    bare->positionData.clear();
    const Vector2 before = bare->arrowImage->AnchoredPosition();
    bare->InitializeToolTip(0, 3);
    EXPECT_EQ(bare->arrowImage->AnchoredPosition(), before);
    EXPECT_EQ(bare->textBox->GetText(), "Bid 3");
    // The message after << is evaluated only when the check fails, so the list has an element by
    // the time it is indexed.
    EXPECT_TRUE(Errors().empty()) << Errors()[0];

    // Seat 5 has no avatar to go to. The bubble stays where it was generated and exactly one error
    // is logged, a count that relies on the list being empty just before.
    auto* nowhere = tooltips->GenerateBidBubbleToolTip(5, 2);
    const Vector3 place = nowhere->GetTransform().Position();
    nowhere->InitializeToolTip(5, 2);
    EXPECT_EQ(nowhere->GetTransform().Position(), place);
    EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(ToolTipBubblesTest, ABidBubbleMovesTheShortestWayOutFromUnderAnotherSeatsAvatar) {
    // The right opponent's avatar just below the partner's, where the partner's bubble would hang.
    auto& right = *GameObject::Find("RightAvatar");
    // Puts this avatar in the way of the partner's bubble, before the bubble is placed.
    right.GetTransform().SetAnchoredPosition({60, 430});
    auto* partner = tooltips->GenerateBidBubbleToolTip(2, 4);
    partner->InitializeToolTip(2, 4);
    const auto bubble = partner->GetTransform().WorldCorners();
    const auto avatar = right.GetTransform().WorldCorners();
    // Lifted clear of it (8 units apart), still under the partner and centred on it.
    EXPECT_NEAR(bubble[0].y, avatar[2].y + 8, Near);
    EXPECT_NEAR(partner->GetTransform().Position().x, WorldOf("PartnerAvatar").x, Near);
    EXPECT_LT(partner->GetTransform().Position().y, WorldOf("PartnerAvatar").y);

    // An avatar at the screen's edge: the bubble stays on the screen, its tail still over the avatar.
    GameObject::Find("PlayerAvatar")->GetTransform().SetAnchoredPosition({-500, -700});
    auto* player = tooltips->GenerateBidBubbleToolTip(0, 3);
    player->InitializeToolTip(0, 3);
    const auto placed = player->GetTransform().WorldCorners();
    const auto screen = container->GetTransform().WorldCorners();
    EXPECT_NEAR(placed[0].x, screen[0].x, Near);
    const auto tail = player->arrowImage->WorldCorners();
    // The mean of two opposite corners is the arrow's centre, even when the arrow is turned. The
    // bubble is pushed in from the edge, so its arrow has to shift the other way to stay over the
    // avatar.
    EXPECT_NEAR((tail[0].x + tail[2].x) / 2, WorldOf("PlayerAvatar").x, 1.0f);
}

TEST_F(ToolTipBubblesTest, ABidBubbleTurnsIntoTheTeamNumberAndFliesToTheScore) {
    struct Case {
        int seat;
        int bid;
        const char* number;
        Runtime::Color color;
        const char* score;
    };
    // One row for each team: seat 2 goes blue to the player's score, seat 3 red to the opponents'.
    // The second row also covers a nil bid, whose text is the same before and after the change.
    for (const Case& c : {Case{2, 4, "4", UiPalette::TeamBlue, "PlayerScore"},
                          Case{3, 0, "Nil", UiPalette::TeamRed, "OpponentScore"}}) {
        SCOPED_TRACE(c.seat);
        auto* bubble = tooltips->GenerateBidBubbleToolTip(c.seat, c.bid);
        bubble->InitializeToolTip(c.seat, c.bid);
        Runtime::Ref<ToolTipStyle_BidBubble> watched(bubble);
        bubble->StartAnimation().Forget();
        // The samples follow the stages: at 0.5 seconds the full text is shown, at 1.1 only the
        // number on a borderless background, and at 1.7 the team colour is in, the arrow gone and
        // the width shrunk. After that the bubble has 90 frames to fly off and remove itself.
        RunSeconds(0.5);
        EXPECT_FLOAT_EQ(bubble->tooltipCanvasGroup->Alpha(), 1);
        EXPECT_EQ(bubble->textBox->GetText(), c.bid == 0 ? "Nil" : "Bid " + std::to_string(c.bid));
        RunSeconds(0.6);
        EXPECT_EQ(bubble->textBox->GetText(), c.number);
        EXPECT_EQ(bubble->tooltipBackground->GetSprite(), bubble->tooltipBackgroundNoBorder);
        RunSeconds(0.6);
        ExpectColorNear(bubble->tooltipBackground->GetColor(), c.color);
        ExpectColorNear(bubble->textBox->GetColor(), Runtime::Color::White());
        EXPECT_EQ(bubble->arrowImageCanvasGroup->Alpha(), 0);
        EXPECT_NEAR(bubble->tooltipBackgroundTransform->GetRect().width, bubble->widthWithoutText, Near);
        ASSERT_TRUE(loop.RunUntil([&] { return !watched; }, 90));
        EXPECT_TRUE(Shown<ToolTipStyle_BidBubble>().empty());
    }
}

TEST_F(ToolTipBubblesTest, ABubbleThatArrivesFliesToTheScoreWidget) {
    auto* bubble = tooltips->GenerateBidBubbleToolTip(0, 5);
    bubble->InitializeToolTip(0, 5);
    bubble->StartAnimation().Forget();
    const Vector3 score = WorldOf("PlayerScore");
    Vector3 last{};
    Runtime::Ref<ToolTipStyle_BidBubble> watched(bubble);
    // The position is read before each frame, because the bubble may be destroyed during it. The
    // last value read must already be at the score, so the bubble has to arrive before it is
    // removed. The cap of 300 frames keeps a bubble that never leaves from hanging the test.
    for (int frame = 0; frame < 300 && watched; ++frame) {
        last = bubble->tooltipBackgroundTransform->Position();
        loop.RunFrames(1);
    }
    EXPECT_FALSE(watched);
    EXPECT_NEAR(last.x, score.x, Near);
    EXPECT_NEAR(last.y, score.y, Near);
}

TEST_F(ToolTipBubblesTest, ADestroyedBidBubbleEndsItsAnimationQuietly) {
    auto* bubble = tooltips->GenerateBidBubbleToolTip(1, 2);
    bubble->InitializeToolTip(1, 2);
    // The task is kept instead of forgotten so that its state can be checked afterwards.
    // Destroying the bubble half a second in must keep it from completing as a success, and must
    // log nothing.
    auto animation = bubble->StartAnimation();
    RunSeconds(0.5);
    Runtime::Destroy(bubble->GetGameObject());
    RunSeconds(3);
    EXPECT_FALSE(animation.IsCompletedSuccessfully());
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

}  // namespace
