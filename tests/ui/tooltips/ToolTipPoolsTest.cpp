/*
 * Exercises emotes and action bar hints, the tooltips that go back to an object pool after use.
 * The tests request them from the Table's tooltip system, run frames through their lifetime, and
 * check where they were placed, how often their end was reported and what the pool then holds.
 * Pointers are compared on purpose, since a reused tooltip is the same object shown again. Pool
 * counts are exact, so those tests rely on starting with an empty pool.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ToolTipTestSupport.h"
#include "ui/tooltips/ToolTipStyle_ActionBarTooltip.h"
#include "ui/tooltips/ToolTipStyle_Emoji.h"

namespace {

using namespace ToolTipTests;

constexpr float Near = 0.01f;

class ToolTipPoolsTest : public ::testing::Test, public Table {
protected:
    Vector3 WorldOf(const char* name) { return GameObject::Find(name)->GetTransform().Position(); }

    std::size_t FreeActionBars() {
        return Tarnwick::ObjectPool::GetDefinition<PooledToolTip<ToolTipStyle_ActionBarTooltip>>().pooledObjects.size();
    }

    // A row of buttons along the bottom of the table, 1000 wide and centred.
    GameObject& Row() {
        // Button centres run from -420 to 420 in steps of 210; with 140 wide buttons the outer
        // edges lie at 490, ten units inside the row's own edge at 500.
        auto& row = Place("ActionBar", {0, -820}, {1000, 160});
        for (int i = 0; i < 5; ++i) {
            auto& button = GameObject::Create("Button" + std::to_string(i), &row);
            button.GetTransform().SetSizeDelta({140, 140});
            button.GetTransform().SetAnchoredPosition({-420.f + 210.f * static_cast<float>(i), 0});
        }
        return row;
    }
};

TEST_F(ToolTipPoolsTest, FourEmotesShowTogetherEachBesideItsSeat) {
    std::vector<int> completed;
    for (int seat = 0; seat < 4; ++seat)
        tooltips->GenerateEmojiToolTip("Emote " + std::to_string(seat), seat,
                                       [&completed, seat] { completed.push_back(seat); });
    auto shown = Shown<ToolTipStyle_Emoji>();
    ASSERT_EQ(shown.size(), 4u);

    // The player's box sits to the right of the avatar with the arrow on its left side, turned; an
    // opponent's box sits above the avatar with the arrow as the template made it.
    ToolTipStyle_Emoji* player = shown[0];
    const Vector3 playerAvatar = WorldOf("PlayerAvatar");
    EXPECT_NEAR(player->emojiBox->Position().x, playerAvatar.x + 215, Near);
    EXPECT_NEAR(player->emojiBox->Position().y, playerAvatar.y, Near);
    EXPECT_EQ(player->emojiArrow->AnchorMin(), Vector2(0, 0.5f));
    EXPECT_LT(player->emojiArrow->Position().x, player->emojiBox->Position().x - 100);
    // The template's arrow hangs below the box and points down. A turn of 270 degrees points it
    // left at the player, and the partner's 90 degrees points it right, each toward its avatar.
    EXPECT_NEAR(player->emojiArrow->LocalEulerAngles().z, 270, Near);

    // Emote seat 1 is the left opponent and seat 2 the partner, while Table registers those two
    // avatar markers the other way round.
    ToolTipStyle_Emoji* left = shown[1];
    const Vector3 leftAvatar = WorldOf("LeftAvatar");
    EXPECT_NEAR(left->emojiBox->Position().x, leftAvatar.x, Near);
    EXPECT_NEAR(left->emojiBox->Position().y, leftAvatar.y + 185, Near);
    EXPECT_EQ(left->emojiArrow->AnchorMin(), Vector2(0.5f, 0));
    EXPECT_NEAR(left->emojiArrow->LocalEulerAngles().z, 0, Near);

    ToolTipStyle_Emoji* partner = shown[2];
    EXPECT_NEAR(partner->emojiBox->Position().x, WorldOf("PartnerAvatar").x - 215, Near);
    EXPECT_EQ(partner->emojiArrow->AnchorMin(), Vector2(1, 0.5f));
    EXPECT_NEAR(partner->emojiArrow->LocalEulerAngles().z, 90, Near);
    EXPECT_NEAR(shown[3]->emojiBox->Position().y, WorldOf("RightAvatar").y + 185, Near);

    // Each ends by itself: completion once, then back to the pool, reset.
    RunSeconds(2.4);
    // All four must still be waiting after 2.4 seconds and be done within the next 30 frames,
    // which puts the emote's end between 2.4 and 2.9 seconds.
    EXPECT_TRUE(completed.empty());
    ASSERT_TRUE(loop.RunUntil([&] { return completed.size() == 4; }, 30));
    EXPECT_EQ(completed, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(Shown<ToolTipStyle_Emoji>().size(), 4u) << "back in the pool a moment later";
    RunSeconds(0.15);
    EXPECT_TRUE(Shown<ToolTipStyle_Emoji>().empty());
    EXPECT_EQ(All<ToolTipStyle_Emoji>().size(), 4u);
    // The player's arrow was moved and turned for its seat; unless that is undone, the next emote
    // taken from the pool would start with it.
    EXPECT_EQ(player->emojiArrow->AnchorMin(), Vector2(0.5f, 0));
    EXPECT_NEAR(player->emojiArrow->LocalEulerAngles().z, 0, Near);
    EXPECT_EQ(player->emojiArrow->AnchoredPosition(), Vector2(0, -ToolTipStyle_Emoji::ArrowSideOffset));
    RunSeconds(1);
    EXPECT_EQ(completed.size(), 4u);

    // The one returned last comes out first, and no new one is made.
    tooltips->GenerateEmojiToolTip("Again", 7, nullptr);
    ASSERT_EQ(Shown<ToolTipStyle_Emoji>().size(), 1u);
    // Seat 3 completed last, so its emote is the first to leave the pool. Seat 7 has no avatar,
    // which does not matter to reuse.
    EXPECT_EQ(Shown<ToolTipStyle_Emoji>()[0], shown[3]);
    EXPECT_EQ(shown[3]->emojiTextBox->GetText(), "Again");
    EXPECT_EQ(All<ToolTipStyle_Emoji>().size(), 4u);
    EXPECT_TRUE(Errors().empty()) << Errors()[0];
}

TEST_F(ToolTipPoolsTest, AnEmoteForAnUnknownSeatIsNotPlaced) {
    tooltips->GenerateEmojiToolTip("Where?", 9, nullptr);
    auto* emote = Shown<ToolTipStyle_Emoji>().at(0);
    // With no avatar to sit beside, box and arrow keep the template's pose; the text is still
    // filled in.
    EXPECT_EQ(emote->emojiBox->LocalPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(emote->emojiArrow->AnchorMin(), Vector2(0.5f, 0));
    EXPECT_EQ(emote->emojiTextBox->GetText(), "Where?");
}

TEST_F(ToolTipPoolsTest, APooledEmoteDestroyedWhileItWaitsIsNeverHandedOut) {
    tooltips->GenerateEmojiToolTip("One", 1, nullptr);
    tooltips->GenerateEmojiToolTip("Two", 3, nullptr);
    auto both = Shown<ToolTipStyle_Emoji>();
    RunSeconds(3);
    ASSERT_TRUE(Shown<ToolTipStyle_Emoji>().empty());
    Runtime::Destroy(both[0]->GetGameObject());
    Runtime::Destroy(both[1]->GetGameObject());
    // Destruction finishes at the end of a frame, so this one makes sure both pooled objects are
    // really gone before the next request.
    loop.RunFrames(1);
    int done = 0;
    tooltips->GenerateEmojiToolTip("Fresh", 1, [&] { ++done; });
    ASSERT_EQ(Shown<ToolTipStyle_Emoji>().size(), 1u);
    EXPECT_EQ(Shown<ToolTipStyle_Emoji>()[0]->emojiTextBox->GetText(), "Fresh");
    // An emote whose object goes while it shows never completes, and is not pooled either.
    auto* fresh = Shown<ToolTipStyle_Emoji>()[0];
    Runtime::Destroy(fresh->GetGameObject());
    RunSeconds(3);
    EXPECT_EQ(done, 0);
    // A null release has to be ignored. The type is spelled out because nullptr gives the compiler
    // nothing to deduce it from.
    tooltips->ReleaseToolTip<ToolTipStyle_Emoji>(nullptr);
    // Empty proves two things: the dead entries of One and Two were discarded, and Fresh was not
    // put back.
    EXPECT_TRUE(Tarnwick::ObjectPool::GetDefinition<PooledToolTip<ToolTipStyle_Emoji>>().pooledObjects.empty());
}

TEST_F(ToolTipPoolsTest, AnActionBarHintStaysInsideTheRowWithItsArrowOnTheButton) {
    GameObject& row = Row();
    const auto rowCorners = row.GetTransform().WorldCorners();
    for (const char* name : {"Button0", "Button2", "Button4"}) {
        SCOPED_TRACE(name);
        auto& button = GameObject::Find(name)->GetTransform();
        auto* hint = tooltips->GenerateActionBarToolTip(Key("Unlocks in {0} rounds"), &button, 3, 1);
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->textBox->GetText(), "Unlocks in 3 rounds");
        RunSeconds(0.3);
        // Corner 0 is the bottom left, 1 the top left and 2 the top right, so 0 and 2 give the
        // horizontal extent.
        const auto corners = hint->toolTipRectTransform->WorldCorners();
        EXPECT_GE(corners[0].x, rowCorners[0].x - Near);
        EXPECT_LE(corners[2].x, rowCorners[2].x + Near);
        EXPECT_GT(corners[0].y, button.WorldCorners()[1].y) << "above the button";
        EXPECT_NEAR(hint->toolTipArrow->Position().x, button.Position().x, Near);
        hint->FadeOutAndClose();
        RunSeconds(0.3);
    }
    // The middle button has room: the hint is centred on it.
    auto& middle = GameObject::Find("Button2")->GetTransform();
    auto* hint = tooltips->GenerateActionBarToolTip(Key("Key"), &middle, 1, 1);
    RunSeconds(0.3);
    EXPECT_NEAR(hint->toolTipRectTransform->Position().x, middle.Position().x, Near);
    // The end button pushes it inwards, to the row's edge exactly.
    hint->FadeOutAndClose();
    RunSeconds(0.3);
    // Button0 is centred 80 units from the row's left edge (500 - 420), so a centred hint wider
    // than 160 would stick out.
    hint = tooltips->GenerateActionBarToolTip(Key("Key"), &GameObject::Find("Button0")->GetTransform(), 1, 1);
    RunSeconds(0.3);
    EXPECT_NEAR(hint->toolTipRectTransform->WorldCorners()[0].x, rowCorners[0].x, Near);
}

TEST_F(ToolTipPoolsTest, AnActionBarHintFadesInStaysClosesAndIsReused) {
    Row();
    auto& button = GameObject::Find("Button3")->GetTransform();
    auto* hint = tooltips->GenerateActionBarToolTip(Key("Key"), &button, 2, 1);
    ASSERT_NE(hint, nullptr);
    int closed = 0;
    Runtime::Subscription subscription = hint->SubscribeTooltipClosed([&] { ++closed; });
    EXPECT_EQ(hint->tooltipCanvasGroup->Alpha(), 0);
    // Read before any frame runs, while the hint still hangs DropHeight above the place it settles
    // in.
    const float restY = hint->toolTipRectTransform->AnchoredPosition().y - ToolTipStyle_ActionBarTooltip::DropHeight;
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(hint->tooltipCanvasGroup->Alpha(), 1);
    EXPECT_NEAR(hint->toolTipRectTransform->AnchoredPosition().y, restY, Near) << "dropped into place";
    // This makes 1.1 seconds in all, with the hint still open; the next 0.35 bring it to 1.45,
    // when hold and fade-out are both over.
    RunSeconds(0.8);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(hint->IsShowing());
    RunSeconds(0.35);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(hint->GetGameObject().ActiveSelf());
    EXPECT_EQ(FreeActionBars(), 1u);
    EXPECT_EQ(hint->tooltipCanvasGroup->Alpha(), 1) << "reset for the next show";

    auto* next = tooltips->GenerateActionBarToolTip(Key("Key"), &button, 1, 1);
    EXPECT_EQ(next, hint);
    EXPECT_EQ(FreeActionBars(), 0u);
    // The same object is on show again, so a handler left subscribed would count its second close
    // too; the two seconds below are long enough for that close to happen.
    subscription.Unsubscribe();
    RunSeconds(2);
    EXPECT_EQ(closed, 1) << "the subscriber removed itself";
}

TEST_F(ToolTipPoolsTest, ClosingWhileFadingInEndsOnce) {
    Row();
    auto* hint = tooltips->GenerateActionBarToolTip(Key("Key"), &GameObject::Find("Button1")->GetTransform(), 2, 1);
    int closed = 0;
    // The handler runs while the hint is closing, so its own call re-enters FadeOutAndClose;
    // without a guard the end would be reported again.
    hint->OnTooltipClosed().Subscribe(*hint, [&] {
        ++closed;
        hint->FadeOutAndClose();  // closing again from the handler changes nothing
    });
    loop.RunFrames(3);
    EXPECT_GT(hint->tooltipCanvasGroup->Alpha(), 0);
    EXPECT_LT(hint->tooltipCanvasGroup->Alpha(), 1);
    hint->FadeOutAndClose();
    hint->FadeOutAndClose();
    RunSeconds(0.1);
    hint->FadeOutAndClose();
    RunSeconds(0.2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(FreeActionBars(), 1u);
    // The fade-out the show had planned never comes.
    RunSeconds(2);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(FreeActionBars(), 1u);
    // Closing one that is back in the pool does nothing either.
    hint->FadeOutAndClose();
    RunSeconds(0.5);
    EXPECT_EQ(closed, 1);
    // A second release must not add the hint again: listed twice, one object would be handed to
    // two callers.
    tooltips->ReleaseToolTip(hint);
    EXPECT_EQ(FreeActionBars(), 1u) << "returned once";
}

}  // namespace
