/*
 * Exercises card views, the factory that makes them and their faces, and the shadows that follow
 * them, all inside a CardWorld stepped frame by frame. A view starts with a card, creates a face
 * when it is face up or asked for one, and gives that face back when it is turned down. Animation
 * tests run on a manual clock, so they can look at a view in the middle of a motion. Destruction
 * takes effect over frames, so tests run the loop before they check that an object is gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "runtime/core/ManualClock.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/ui/CanvasGroup.h"
#include "tests/table/cards/CardTestSupport.h"

namespace CardTests {
namespace {

using Tarnwick::Spades::RectTransformCardComparer;

// Fixes the clock step at 50 ms, which makes every time given to Seconds a whole number of frames:
// 0.2 s is four.
class CardControllerTest : public ::testing::Test {
protected:
    CardControllerTest() { world.loop.GetManualClock().SetStep(std::chrono::milliseconds(50)); }

    // The turn about y tells the side: 180 degrees shows the back and 0 the face.
    static float ContainerTurn(const CardController& view) {
        return view.container->GetTransform().LocalEulerAngles().y;
    }
    // Adding 0.5 rounds to the nearest frame. 0.3 / 0.05 can come out just under 6, and a bare
    // cast would then run five frames.
    void Seconds(double seconds) { world.loop.RunFrames(static_cast<int>(seconds / 0.05 + 0.5)); }

    CardWorld world;
};

// Rank 12 of spades reads "QS". The face is created under the container after the overlay is
// already there, so the overlay has to be moved back to the last place to stay on top.
TEST_F(CardControllerTest, TheSideOfTheCardDecidesBetweenBackAndFace) {
    auto& down = world.MakeCard(PlayingCard(12, Suit::Spade));
    EXPECT_FLOAT_EQ(ContainerTurn(down), 180);
    EXPECT_TRUE(down.cardBack->IsEnabled());
    EXPECT_EQ(down.ExistingFace(), nullptr) << "a face-down view holds no face";
    EXPECT_EQ(down.CardIdentifier(), "QS");

    auto& up = world.MakeCard(CardWorld::FaceUp("10H"));
    EXPECT_FLOAT_EQ(ContainerTurn(up), 0);
    EXPECT_FALSE(up.cardBack->IsEnabled());
    ASSERT_NE(up.ExistingFace(), nullptr);
    EXPECT_EQ(up.ExistingFace()->GetGameObject().Parent(), up.container.Get());
    EXPECT_EQ(up.unselectedWidget->GetGameObject().SiblingIndex(), up.container->ChildCount() - 1)
        << "the dimming overlay draws over the new face";
}

// A flip of 0.25 has no face at 0.2 s and has one at 0.3 s, which puts the swap at the edge-on
// moment in between. By 0.6 s the card must lie flat.
TEST_F(CardControllerTest, AnAnimatedTurnSwapsTheSidesEdgeOnAndEndsFlat) {
    auto& view = world.MakeCard(PlayingCard(7, Suit::Diamond));
    view.Flip(true, 0.25f);
    Seconds(0.2);
    EXPECT_EQ(view.ExistingFace(), nullptr);
    Seconds(0.1);
    ASSERT_NE(view.ExistingFace(), nullptr);
    EXPECT_TRUE(view.ExistingFace()->GetGameObject().ActiveInHierarchy());
    EXPECT_FALSE(view.cardBack->GetGameObject().ActiveSelf());
    Seconds(0.3);
    EXPECT_NEAR(ContainerTurn(view), 0, 0.01);

    // And back: the face goes as soon as the card is edge-on, and with it the choice callback.
    int chosen = 0;
    view.CardSelected = [&chosen](CardController&) { ++chosen; };
    view.XButtonTapped();
    EXPECT_EQ(chosen, 1);
    // The same call turns the card back, since Flip goes by the side currently showing; its first
    // argument asks for animation.
    view.Flip(true, 0.25f);
    Seconds(0.3);
    EXPECT_EQ(view.ExistingFace(), nullptr);
    EXPECT_TRUE(view.cardBack->GetGameObject().ActiveSelf());
    view.XButtonTapped();
    EXPECT_EQ(chosen, 1) << "a face-down card cannot be chosen";
}

TEST_F(CardControllerTest, ATurnWithoutAnimationFaceDownDropsTheFaceAndTheCallback) {
    auto& view = world.MakeCard(CardWorld::FaceUp("3C"));
    // A Ref turns false once its object is destroyed, so it can be tested later where a plain
    // pointer would dangle.
    Runtime::Ref<Runtime::GameObject> face(view.ExistingFace()->GetGameObject());
    int chosen = 0;
    view.CardSelected = [&chosen](CardController&) { ++chosen; };
    view.Flip(false, 0);
    world.loop.RunFrames(1);
    EXPECT_EQ(view.Card().CurrentState(), CardState::FaceDown);
    EXPECT_FALSE(face) << "the factory destroyed the released face";
    view.XButtonTapped();
    EXPECT_EQ(chosen, 0);
}

// ExistingFace reports what is there, while cardFace makes a face on demand. SetSelected must not
// create one, so the view has to remember the selection and tint the face once it exists.
TEST_F(CardControllerTest, ASelectionMadeBeforeTheFaceExistsTintsTheFaceWhenItIsMade) {
    auto& view = world.MakeCard(PlayingCard(9, Suit::Heart));
    view.SetSelected(true);
    EXPECT_EQ(view.ExistingFace(), nullptr);
    PlayingCardFace* face = view.cardFace();
    ASSERT_NE(face, nullptr);
    EXPECT_FLOAT_EQ(face->baseImage->GetColor().g, view.selectedColor.g);
    view.SetSelected(false);
    // Deselecting brings the green channel back to 1, the untinted value.
    EXPECT_FLOAT_EQ(face->baseImage->GetColor().g, 1);
}

// Hover multiplies the resting scale by 1.2 and drag by 1.3, and the two do not add up because a
// drag ends the hover. With a resting scale of 0.9, hovering gives 1.08.
TEST_F(CardControllerTest, HoverAndDragScaleTheRestingScale) {
    auto& view = world.MakeCard(PlayingCard(4, Suit::Club));
    const auto scaleX = [&view] { return view.GetTransform().LocalScale().x; };
    view.SetHilightOnHover(true);
    view.SetHovering(true);
    EXPECT_FLOAT_EQ(scaleX(), 1.2f);
    view.SetDragging(true);
    EXPECT_FALSE(view.isHovering()) << "a drag ends the hover";
    EXPECT_FLOAT_EQ(scaleX(), 1.3f);
    view.SetDragging(false);
    EXPECT_FLOAT_EQ(scaleX(), 1.0f);

    view.SetHovering(true);
    view.SetHilightOnHover(false);
    EXPECT_FALSE(view.isHovering());
    EXPECT_FLOAT_EQ(scaleX(), 1.0f);

    view.SetScale(0.9f);
    EXPECT_FLOAT_EQ(scaleX(), 0.9f);
    view.SetHovering(true);
    EXPECT_FLOAT_EQ(scaleX(), 0.9f * 1.2f);
}

// The motions are stopped at 0.2 s of 0.5 s. The card must stay where it was, yet both callbacks
// still arrive once their time is up, in the order the motions were started.
TEST_F(CardControllerTest, ClearAnimationsStopsTheMotionsButNotTheirCompletionTimers) {
    auto& view = world.MakeCard(PlayingCard(6, Suit::Spade));
    std::vector<std::string> done;
    view.AnimateToRotation(Runtime::Quaternion::Euler({0, 0, 90}), 0.5f,
                           [&done](CardController&) { done.push_back("rotation"); });
    view.AnimateToPosition({200, 100, 0}, 0.5f, [&done](CardController&) { done.push_back("position"); });
    Seconds(0.2);
    view.ClearAnimations();
    const auto stoppedAt = view.GetTransform().LocalPosition();
    const float turnedTo = view.GetTransform().LocalEulerAngles().z;
    Seconds(0.5);
    EXPECT_FLOAT_EQ(view.GetTransform().LocalPosition().x, stoppedAt.x);
    EXPECT_FLOAT_EQ(view.GetTransform().LocalEulerAngles().z, turnedTo);
    // Short of the target of 200, so the motion really was interrupted.
    EXPECT_LT(stoppedAt.x, 150);
    EXPECT_EQ(done, (std::vector<std::string>{"rotation", "position"}));

    // Angles are brought into 0..360: a tilt of -5 degrees ends at 355.
    view.AnimateToRotation(Runtime::Quaternion::Euler({0, 0, -5}), 0.1f);
    Seconds(0.2);
    EXPECT_NEAR(view.GetTransform().LocalEulerAngles().z, 355, 0.01);
}

// The 2 s asked for are ignored while the flag is set: after 0.3 s the card is already at its
// target.
TEST_F(CardControllerTest, TheSlowDiscardTakesAQuarterSecondWhateverTheDuration) {
    auto& view = world.MakeCard(PlayingCard(6, Suit::Heart));
    view.isSlowlyDiscardAnimationEnabled = true;
    view.AnimateToPosition({100, 0, 0}, 2.0f);
    Seconds(0.3);
    EXPECT_FLOAT_EQ(view.GetTransform().LocalPosition().x, 100);
}

TEST(CardViewHelpers, ShadowOffsetLeansThirtyFiveDegreesAndTheComparerFollowsItsList) {
    // The offset has the length given, split by the angle: 180 * sin 35° is 103.24 and 180 * cos
    // 35° is 147.45.
    const auto offset = CardController::CalculateShadowOffset(180);
    EXPECT_NEAR(offset.x, 103.24376f, 1e-3);
    EXPECT_NEAR(offset.y, 147.44737f, 1e-3);
    EXPECT_EQ(CardController::CalculateShadowOffset(0).x, 0);

    CardWorld world;
    auto& a = world.MakeCard(PlayingCard(2, Suit::Club));
    auto& b = world.MakeCard(PlayingCard(3, Suit::Club));
    auto& c = world.MakeCard(PlayingCard(4, Suit::Club));
    auto& x = world.MakeCard(PlayingCard(5, Suit::Club));
    // Objects rank by their place in this list. x is not in it and sorts ahead of those that are,
    // so c, x, a becomes x, a, c.
    const RectTransformCardComparer comparer({&a, &b, &c});
    std::vector<Runtime::GameObject*> order{&c.GetGameObject(), &x.GetGameObject(), &a.GetGameObject()};
    // Compare returns a signed result, and testing for less than 0 gives std::sort the strict
    // order it requires.
    std::sort(order.begin(), order.end(), [&comparer](auto* l, auto* r) { return comparer.Compare(*l, *r) < 0; });
    EXPECT_EQ(order, (std::vector<Runtime::GameObject*>{&x.GetGameObject(), &a.GetGameObject(), &c.GetGameObject()}));
}

// Five face-up cards with QS twice make five faces but four cached templates. "15S" is mapped to
// the default front template.
TEST(CardFactoryTest, FacesShareOneTemplatePerIdentifierAndTheBackGoesOnlyToNewViews) {
    CardWorld world;
    world.factory->debugMode = true;
    for (const char* id : {"QS", "QS", "AH", "2D", "15S"}) world.MakeCard(CardWorld::FaceUp(id));
    EXPECT_EQ(world.factory->TemplateCache().size(), 4u);
    EXPECT_EQ(world.factory->TemplateCache().at("15S"), DefaultCardStyle::FrontTemplateId);
    EXPECT_EQ(world.factory->CardFaceCount(), 5);
    bool fifth = false;
    for (const auto& line : world.lines) fifth = fifth || line.second == "# Faces created: 5";
    EXPECT_TRUE(fifth);

    // Made before the default back changes, so it must keep the sprite it was created with; the
    // view made afterwards gets the new one.
    auto& before = world.MakeCard(PlayingCard(3, Suit::Heart));
    const auto templateBack = before.cardBack->GetSprite();
    auto plain = Runtime::ShapeTextures::RoundedRect(4);
    CardFactory::SetDefaultCardBack(plain);
    auto& after = world.MakeCard(PlayingCard(4, Suit::Heart));
    EXPECT_EQ(before.cardBack->GetSprite(), templateBack);
    EXPECT_EQ(after.cardBack->GetSprite(), plain);
}

// With the factory destroyed, releasing a face leaves it alive, and asking for a view completes at
// once with an empty result and a single error.
TEST(CardFactoryTest, WithoutTheFactoryNothingIsMadeAndAFaceIsLeftAlone) {
    CardWorld world;
    auto& view = world.MakeCard(CardWorld::FaceUp("5S"));
    PlayingCardFace* face = view.ExistingFace();
    Runtime::Destroy(world.factory->GetGameObject());
    world.loop.RunFrames(1);
    EXPECT_EQ(CardFactory::Shared(), nullptr) << "the shared factory reads as none once destroyed";
    CardFactory::ReleaseCardFace(face);
    world.loop.RunFrames(1);
    EXPECT_FALSE(face->IsDestroyed());
    // Clearing the log here makes the error count below cover just the request for a view.
    world.ClearLog();
    auto made = CardFactory::ControllerForCard(PlayingCard(5, Suit::Heart), *world.table);
    ASSERT_TRUE(made.IsCompleted());
    EXPECT_FALSE(made.Result());
    EXPECT_EQ(world.Errors().size(), 1u);
}

TEST(CardFactoryTest, AMissingCardTemplateIsLoggedAndGivesNoView) {
    CardWorld world;
    auto other = std::make_shared<Runtime::AssetSystem>();
    // Install hands back the system it replaces. It is put back before the first assertion,
    // because a failed ASSERT returns at once and would leave the empty system in place.
    auto previous = Runtime::AssetSystem::Install(other);
    world.ClearLog();
    auto made = CardFactory::ControllerForCard(PlayingCard(5, Suit::Heart), *world.table);
    Runtime::AssetSystem::Install(previous);
    ASSERT_TRUE(made.IsCompleted());
    EXPECT_FALSE(made.Result());
    ASSERT_EQ(world.Errors().size(), 1u);
    EXPECT_NE(world.Errors().front().find("Cards/Card"), std::string::npos);
}

// The shadow is compared in world space: after one frame it sits 8 to the right of the card's
// container and 10 below it, with the same 10 degree tilt.
TEST(CardShadows, EachNewViewGetsAShadowThatFollowsItAndLeavesWithIt) {
    CardWorld world;
    auto& view = world.MakeCard(CardWorld::FaceUp("8C"));
    ASSERT_EQ(world.shadows->Shadows().size(), 1u);
    Runtime::Ref<Runtime::GameObject> shadow = world.shadows->Shadows().front().shadowTransform;
    view.GetTransform().SetAnchoredPosition({120, -300});
    view.GetTransform().SetLocalEulerAngles({0, 0, 10});
    world.loop.RunFrames(1);
    const auto cardAt = view.container->GetTransform().Position();
    const auto shadowAt = shadow->GetTransform().Position();
    EXPECT_NEAR(shadowAt.x - cardAt.x, 8, 0.01);
    EXPECT_NEAR(shadowAt.y - cardAt.y, -10, 0.01);
    EXPECT_NEAR(shadow->GetTransform().EulerAngles().z, 10, 0.01);

    Runtime::Destroy(view.GetGameObject());
    // The frames give the card's destruction, and the removal of the shadow that depends on it,
    // time to happen.
    world.loop.RunFrames(2);
    EXPECT_FALSE(shadow) << "no shadow stays behind its card";
    EXPECT_TRUE(world.shadows->Shadows().empty());
}

TEST(CardShadows, TheSixtyFifthShadowWarns) {
    CardWorld world;
    // Ranks run from 2 to 14 and suits through all four. The pairs repeat after 52 cards, which
    // does no harm, as shadows are counted per view and not per card.
    for (int i = 0; i < 64; ++i) world.MakeCard(PlayingCard(2 + i % 13, static_cast<Suit>(i % 4)));
    EXPECT_TRUE(world.Warnings().empty());
    // 64 shadows pass without a word; this view brings the count to 65 and must cause exactly one
    // warning.
    world.MakeCard(PlayingCard(2, Suit::Spade));
    ASSERT_EQ(world.Warnings().size(), 1u);
    EXPECT_NE(world.Warnings().front().find("The number of shadows seems a bit too many: 65"), std::string::npos);
}

}  // namespace
}  // namespace CardTests
