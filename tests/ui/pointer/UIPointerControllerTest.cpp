/*
 * Checks the tutorial hand from placement to dismissal: where it sits against a target, how it
 * bobs, pulses, fades and turns, and what is left once it or its surroundings are destroyed. Tests
 * make a controller under the holder, start a movement, step the loop by a set time and read the
 * hand's local position, the ring's burst count or the number of destruction reports. The bob
 * takes half a second per leg, so the chosen run times decide whether the hand is at the top, at
 * the bottom or between. One test renders the draw list and looks at pixels, and the last builds
 * the templates directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "runtime/backend/Screenshot.h"
#include "runtime/render/Texture.h"
#include "runtime/tween/Tweens.h"
#include "runtime/ui/UiSystem.h"
#include "tests/runtime/ui/UiTestSupport.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Canvas.h"
#include "ui/pointer/AttentionVfxCircle.h"
#include "ui/pointer/PointerTemplates.h"
#include "ui/pointer/UIPointerController.h"

namespace {

using Runtime::GameObject;
using Runtime::Vector2;
using Runtime::Vector3;
using Tarnwick::UIPointerController;

// A 1080 x 1920 screen (canvas units are pixels) with a 200 x 100 button at the centre of a holder
// that the hand lives in.
class UIPointerControllerTest : public ::testing::Test {
protected:
    UIPointerControllerTest() : canvas(stage.MakeCanvas("Root")) {
        holder = &GameObject::Create("Holder", &canvas.GetGameObject());
        holder->GetTransform().SetSizeDelta({1080, 1920});
        button = &UiTest::Stage::MakeImage(canvas.GetGameObject(), "Button", {0, 0}, {200, 100},
                                           Runtime::Color(0.1f, 0.2f, 0.6f));
        // Lets the new canvas and its children go through one frame before a test measures or
        // places anything.
        stage.loop.RunFrames(1);
    }

    // The callback only counts reports. It holds the fixture's address, so a controller must not
    // outlive the fixture; the tests keep theirs in local variables, which go first.
    std::unique_ptr<UIPointerController> MakePointer(bool child = false) {
        return std::make_unique<UIPointerController>(
            Vector3{}, holder->GetTransform(), [this](UIPointerController&) { ++destroyedReports; }, child);
    }

    Runtime::RectTransform& ButtonRect() { return button->GetTransform(); }
    // Adding 0.5 before the cut rounds to the nearest frame, so 0.5 seconds is 30 frames and tiny
    // floating-point errors cannot lose one.
    void RunSeconds(double seconds) { stage.loop.RunFrames(static_cast<int>(seconds * 60 + 0.5)); }

    // Must be declared before `canvas`, which the constructor obtains from it.
    UiTest::Stage stage{1080, 1920};
    Runtime::Canvas& canvas;
    GameObject* holder = nullptr;
    Runtime::Image* button = nullptr;
    int destroyedReports = 0;
};

TEST_F(UIPointerControllerTest, PlacementFunctionsGiveTheEdgesOfTheTargetInTheHandsParentSpace) {
    auto pointer = MakePointer();
    holder->GetTransform().SetAnchoredPosition({40, -60});  // the parent's space is not the canvas's
    const auto& hand = *pointer->PointerTransform();
    struct Case {
        Vector3 (*place)(const Runtime::RectTransform&, const Runtime::RectTransform&);
        Vector3 expected;
    };
    // The button is centred at 0, 0 on the canvas, and the holder was moved by 40, -60, so the
    // centre reads -40, 60 in the holder's space. Half the 200 x 100 size then gives the edges:
    // bottom 60 - 50 = 10, left -40 - 100 = -140, right -40 + 100 = 60.
    for (const Case& c : {Case{&UIPointerController::GetBottomEdgeCenter, {-40, 10, 0}},
                          Case{&UIPointerController::GetLeftEdgeCenter, {-140, 60, 0}},
                          Case{&UIPointerController::GetRightEdgeCenter, {60, 60, 0}},
                          Case{&UIPointerController::GetCenter, {-40, 60, 0}}}) {
        const Vector3 at = c.place(ButtonRect(), hand);
        EXPECT_NEAR(at.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(at.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(at.z, c.expected.z, 1e-3f);
    }
}

TEST_F(UIPointerControllerTest, BobsFromTheBottomEdgeDownAndBackWithoutEnd) {
    auto pointer = MakePointer();
    auto& hand = *pointer->PointerTransform();
    hand.SetLocalPosition(UIPointerController::GetBottomEdgeCenter(ButtonRect(), hand));
    EXPECT_NEAR(hand.LocalPosition().y, -50, 1e-3f);
    pointer->MoveHandVertically();
    // The starting values lie outside the expected range of -100 to -50 on the far side, so the
    // first sample replaces both of them.
    float lowest = 0, highest = -1000;
    // 240 frames cover four full rounds of one second each. Sampling after each frame finds both
    // ends of the movement and shows that x does not drift.
    for (int frame = 0; frame < 60 * 4; ++frame) {
        stage.loop.RunFrames(1);
        lowest = std::min(lowest, hand.LocalPosition().y);
        highest = std::max(highest, hand.LocalPosition().y);
        EXPECT_NEAR(hand.LocalPosition().x, 0, 1e-3f);
    }
    EXPECT_NEAR(lowest, -100, 0.5f);
    EXPECT_NEAR(highest, -50, 0.5f);
    RunSeconds(0.5);  // four seconds and a half: at the bottom of a leg, still looping
    EXPECT_NEAR(hand.LocalPosition().y, -100, 0.5f);

    // The reset leaves the hand where it stands, at y -100, and the sideways movement starts from
    // there: half a second takes x from 0 to 50 while y stays.
    pointer->ResetTween();
    pointer->MoveHandHorizontally();
    RunSeconds(0.5);
    EXPECT_NEAR(hand.LocalPosition().x, 50, 0.5f);
    EXPECT_NEAR(hand.LocalPosition().y, -100, 0.5f);
}

TEST_F(UIPointerControllerTest, PulsesOnTheTargetAtTheTopUntilResetOrTheTargetIsGone) {
    auto pointer = MakePointer();
    auto& hand = *pointer->PointerTransform();
    pointer->MoveHandVerticallyAttentionVFX(ButtonRect());
    auto* ring = pointer->AttentionVfx();
    ASSERT_NE(ring, nullptr);
    // The bottom is reached at 0.5 seconds, so 0.6 is just after the turn.
    RunSeconds(0.6);  // down: no pulse at the bottom
    EXPECT_EQ(ring->BurstCount(), 0);
    EXPECT_FALSE(ring->GetGameObject().ActiveSelf());
    // 1.1 seconds in total, just past the return to the top at 1.0; the next second passes the top
    // at 2.0 and gives the second pulse.
    RunSeconds(0.5);  // back up: the first pulse, on the target
    EXPECT_EQ(ring->BurstCount(), 1);
    EXPECT_TRUE(ring->GetGameObject().ActiveSelf());
    EXPECT_NEAR(ring->GetTransform().Position().x, ButtonRect().Position().x, 1e-3f);
    EXPECT_NEAR(ring->GetTransform().Position().y, ButtonRect().Position().y, 1e-3f);
    RunSeconds(1.0);
    EXPECT_EQ(ring->BurstCount(), 2);

    pointer->ResetTween();
    // Read right after the reset, so that the two seconds below prove that both the hand and the
    // pulses have stopped.
    const float stoppedAt = hand.LocalPosition().y;
    RunSeconds(2.0);
    EXPECT_EQ(ring->BurstCount(), 2);
    EXPECT_FALSE(ring->GetGameObject().ActiveSelf());
    EXPECT_EQ(hand.LocalPosition().y, stoppedAt);

    // A destroyed target ends the pulses; the hand keeps bobbing.
    pointer->MoveHandVerticallyAttentionVFX(ButtonRect());
    Runtime::Destroy(button->GetGameObject());
    // Two returns to the top pass without a new pulse. The extra quarter second leaves the hand
    // part-way down a leg; after exactly two seconds it would be back at its start and the
    // movement could not be seen.
    RunSeconds(2.25);
    EXPECT_EQ(ring->BurstCount(), 2);
    EXPECT_LT(hand.LocalPosition().y, stoppedAt - 1);
}

TEST_F(UIPointerControllerTest, DismissReportsOnceAndDestroysTheWidgets) {
    auto pointer = MakePointer(true);
    EXPECT_TRUE(pointer->IsChildPointer());
    pointer->MoveHandVerticallyAttentionVFX(ButtonRect());
    pointer->Dismiss();
    // A second call must neither report again nor touch the widgets that the first one released.
    pointer->Dismiss();
    EXPECT_EQ(destroyedReports, 1);
    EXPECT_EQ(pointer->PointerTransform(), nullptr);
    EXPECT_EQ(pointer->AttentionVfx(), nullptr);
    // Longer than a full round of the bob, so a tween that outlived the widgets would have had
    // time to run before the count is taken.
    RunSeconds(1.5);
    EXPECT_EQ(Runtime::Tweens::ActiveCount(), 0);
    // Everything on a dismissed pointer is a quiet no-op.
    pointer->RotatePointer({0, 0, 90});
    EXPECT_FALSE(pointer->FadePointerOut(0.5).IsActive());
    pointer->MoveHandVertically();
}

TEST_F(UIPointerControllerTest, FadesRotatesAndSurvivesItsWidgetsOrItself) {
    auto pointer = MakePointer();
    pointer->FadePointerInTween(0.5);
    // Checked before a frame runs: starting the fade-in sets the alpha to 0 at once, so the hand
    // does not flash at full strength.
    EXPECT_EQ(pointer->PointerCanvasGroup()->Alpha(), 0);
    RunSeconds(0.6);
    EXPECT_EQ(pointer->PointerCanvasGroup()->Alpha(), 1);
    pointer->FadePointerOut(0.25);
    RunSeconds(0.3);
    EXPECT_EQ(pointer->PointerCanvasGroup()->Alpha(), 0);
    pointer->RotatePointer({0, 0, 90});
    EXPECT_EQ(pointer->PointerTransform()->LocalEulerAngles(), (Vector3{0, 0, 90}));

    // The pulsing bob calls back into the hand; deleting the controller undismissed dismisses it (its
    // report included) and stops that.
    pointer->MoveHandVerticallyAttentionVFX(ButtonRect());
    pointer.reset();
    EXPECT_EQ(destroyedReports, 1);
    // Passes two moments at which the ring would pulse, so a callback still bound to the deleted
    // controller would be run here.
    RunSeconds(2.0);

    // Widgets destroyed from outside (their parent went) leave the controller harmless.
    auto other = MakePointer();
    other->MoveHandVerticallyAttentionVFX(ButtonRect());
    // The hand is a child of the holder and goes with it, while the controller lives on.
    // Dismissing it afterwards still makes its one report, the second of this test.
    Runtime::Destroy(*holder);
    RunSeconds(1.5);
    EXPECT_EQ(other->PointerTransform(), nullptr);
    other->Dismiss();
    EXPECT_EQ(destroyedReports, 2);
}

TEST_F(UIPointerControllerTest, TheHandIsDrawnOverTheCanvasWhereItIsPlaced) {
    auto pointer = MakePointer();
    auto& hand = *pointer->PointerTransform();
    hand.SetLocalPosition(UIPointerController::GetBottomEdgeCenter(ButtonRect(), hand));
    // The draw list is read below, so a frame has to run after the hand is moved.
    stage.loop.RunFrames(1);
    const auto image = Runtime::Screenshot::Render(Runtime::UiSystem::Current().GetDrawList());
    ASSERT_TRUE(image);
    // The fingertip hangs from the button's bottom edge (screen y 910): the finger below it is skin,
    // the button above it keeps its blue, and far to the side is the empty screen.
    const Runtime::Color finger = Runtime::Screenshot::PixelAt(*image, 540, 880);
    EXPECT_GT(finger.r, 0.9f);
    EXPECT_GT(finger.g, 0.8f);
    const Runtime::Color buttonPixel = Runtime::Screenshot::PixelAt(*image, 540, 940);
    EXPECT_LT(buttonPixel.r, 0.2f);
    EXPECT_GT(buttonPixel.b, 0.5f);
    const Runtime::Color palm = Runtime::Screenshot::PixelAt(*image, 540, 910 - 140);
    EXPECT_GT(palm.r, 0.9f);
    EXPECT_LT(Runtime::Screenshot::PixelAt(*image, 100, 880).r, 0.5f);
}

TEST_F(UIPointerControllerTest, TheTemplatesBuildTheHandOnItsLayerOrOnItsParentsAndTheRingHidden) {
    Runtime::TemplateRegistry registry;
    Tarnwick::PointerTemplates::RegisterPointerTemplates(registry);
    auto& hand = registry.Instantiate(Tarnwick::PointerTemplates::HandPointerId, holder);
    auto& anyLayer = registry.Instantiate(Tarnwick::PointerTemplates::HandPointerAnyLayerId, holder);
    auto& ring = registry.Instantiate(Tarnwick::PointerTemplates::AttentionVfxCircleId, holder);
    const auto* handCanvas = hand.GetComponent<Runtime::Canvas>();
    ASSERT_NE(handCanvas, nullptr);
    EXPECT_EQ(handCanvas->SortingLayerName(), UIPointerController::SortingLayer);
    // Without a canvas of its own this hand is sorted with its parent, which lets it be used on
    // other layers.
    EXPECT_EQ(anyLayer.GetComponent<Runtime::Canvas>(), nullptr);
    // The pivot is the middle of the top edge, so the hand hangs below the point at which it is
    // placed.
    EXPECT_EQ(anyLayer.GetTransform().Pivot(), Vector2(0.5f, 1));
    EXPECT_NE(ring.GetComponent<Tarnwick::AttentionVfxCircle>(), nullptr);
    EXPECT_FALSE(ring.ActiveSelf());
}

}  // namespace
