/*
 * Drags, flings and wheels a vertical scroll view and follows the position of its content frame by
 * frame. The fixture builds a view over content three times its height, and the tests read the
 * content's y after each gesture or frame. While the pointer is down the content follows it; after
 * the release, inertia and the edge rule of the movement type decide where it goes. Expected
 * distances follow from the drag threshold and the two content units per pixel.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "runtime/ui/Camera.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/ScrollRect.h"

namespace {

using namespace Runtime;
using ControlsTest::ControlStage;
using Movement = ScrollRect::MovementType;

// Hears the drags of the object it is on, beside the scroll view.
struct DragListener : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
    // Kept in call order, so a test can check that begin comes first, end comes last and how many
    // drags lie between.
    std::vector<std::string> heard;
    void OnBeginDrag(PointerEventData&) override { heard.push_back("begin"); }
    void OnDrag(PointerEventData&) override { heard.push_back("drag"); }
    void OnEndDrag(PointerEventData&) override { heard.push_back("end"); }
};

// A vertical list: a 400 x 400 viewport (200 x 200 pixels around (270, 480)) over 400 x 1200 of
// content hung from its top; the content's y runs from 0 (top shown) to 800 (bottom shown). A pixel is
// two content units.
struct ControlsScrollRect : ::testing::Test {
    ControlsScrollRect() {
        view = ControlsTest::MakeScrollView(stage.Root(), {400, 400}, {400, 1200});
        view.scroll->SetHorizontal(false);
        stage.loop.RunFrame();
    }
    // Grows as the content moves up and the view gets nearer to the bottom; negative values mean
    // it is pulled down past the top.
    float Y() const { return view.Position().y; }

    ControlStage stage;
    ControlsTest::ScrollView view{};
    const Vector2 center{270, 480};
};

TEST_F(ControlsScrollRect, ADragMovesTheContentAndOtherHandlersOfTheObjectHearItToo) {
    auto& other = view.viewport->AddComponent<DragListener>();
    // The drag begins at the threshold (10 pixels), and the content follows from there.
    stage.player.Drag(center, center + Vector2(0, 50), 5, false);
    // The last argument of Drag leaves the pointer down, so the view is still dragging until the
    // separate Up.
    EXPECT_TRUE(view.scroll->IsDragging());
    // 50 pixels less the threshold of 10 are 40, at two units each 80.
    EXPECT_NEAR(Y(), 80, 1e-3) << "40 pixels past the threshold";
    EXPECT_EQ(view.Position().x, 0) << "the view does not scroll horizontally";
    stage.player.Up(center + Vector2(0, 50));
    EXPECT_FALSE(view.scroll->IsDragging());
    // Five moves of 10 pixels give five drags: the first already reaches the threshold and brings
    // both the begin and a drag.
    EXPECT_EQ(other.heard, (std::vector<std::string>{"begin", "drag", "drag", "drag", "drag", "drag", "end"}));
}

TEST_F(ControlsScrollRect, OnACameraCanvasTheDragIsMeasuredThroughTheCamera) {
    auto& eye = GameObject::Create("Camera");
    // Off the centre on both axes, so world positions don't coincide with pixels and the drag
    // comes out right only when converted through the camera.
    eye.GetTransform().SetPosition({3, -2, -10});
    auto& camera = eye.AddComponent<Camera>();
    stage.canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    stage.canvas->SetWorldCamera(&camera);
    stage.loop.RunFrame();
    stage.player.Drag(center, center + Vector2(0, 50), 5, false);
    EXPECT_NEAR(Y(), 80, 1e-2) << "the same pixels move the content as far as on an overlay canvas";
}

TEST_F(ControlsScrollRect, ReleasedContentGlidesAndSlowsByTheDecelerationRateEachSecond) {
    // Without edges nothing but the deceleration acts on the glide, so the ratios below measure it
    // alone.
    view.scroll->SetMovementType(Movement::Unrestricted);
    stage.player.Drag(center, center + Vector2(0, 80), 8);
    ASSERT_GT(view.scroll->Velocity().y, 100);

    std::vector<float> ys{Y()};
    for (int i = 0; i < 10; ++i) {
        stage.loop.RunFrame();
        ys.push_back(Y());
    }
    // The rate is the share of speed left after one second, so one frame keeps its sixtieth root.
    // A rate of 0.5, for example, would keep about 0.9885 per frame.
    const float expected = std::pow(view.scroll->DecelerationRate(), 1.0f / 60);
    for (std::size_t i = 2; i < ys.size(); ++i) {
        // Steps between neighbouring positions stand for the speed, so three positions are needed
        // and the loop starts at 2.
        const float before = ys[i - 1] - ys[i - 2], after = ys[i] - ys[i - 1];
        ASSERT_GT(before, 0) << "frame " << i;
        EXPECT_NEAR(after / before, expected, 1e-3) << "frame " << i;
    }
    stage.loop.RunFrames(600);
    // Decay by a factor alone only gets closer to zero. Exact equality needs the view to cut a
    // tiny speed to nothing, and the content then rests without creeping.
    EXPECT_EQ(view.scroll->Velocity(), Vector2::Zero());
    const float rest = Y();
    stage.loop.RunFrames(5);
    EXPECT_EQ(Y(), rest);

    // Without inertia a release stops it at once.
    view.scroll->SetInertia(false);
    // The same fling as above, now with nothing carried on after the release.
    stage.player.Drag(center, center + Vector2(0, 80), 8);
    const float released = Y();
    stage.loop.RunFrames(3);
    EXPECT_EQ(Y(), released);
}

TEST_F(ControlsScrollRect, ElasticContentPulledPastTheEdgeGivesLessAndSpringsBack) {
    // Pulled down from the top by 60 pixels past the threshold: 120 units of pull.
    stage.player.Drag(center, center - Vector2(0, 70), 7, false);
    // Between the two bounds the pull clearly moves the content, but by less than the full 120
    // units.
    EXPECT_LT(Y(), -20);
    EXPECT_GT(Y(), -120) << "elastic content gives less than the pull";
    stage.player.Up(center - Vector2(0, 70));

    float previous = Y();
    // Two seconds of frames. Checking each frame, and not just the end, catches a spring that
    // overshoots and comes back.
    for (int i = 0; i < 120; ++i) {
        stage.loop.RunFrame();
        EXPECT_GE(Y(), previous - 1e-4f) << "it returns without swinging back, frame " << i;
        EXPECT_LE(Y(), 1e-3f) << "never past the edge, frame " << i;
        previous = Y();
    }
    EXPECT_NEAR(Y(), 0, 0.01);
    EXPECT_EQ(view.scroll->Velocity(), Vector2::Zero());
}

TEST_F(ControlsScrollRect, ClampedContentNeverPassesTheEdges) {
    view.scroll->SetMovementType(Movement::Clamped);
    stage.player.Drag(center, center - Vector2(0, 70), 7);
    // The pull of 60 pixels past the threshold is cut off entirely, so the position is exactly 0
    // and there is nothing to spring back from.
    EXPECT_EQ(Y(), 0);
    // A fast fling towards the bottom end glides there and stops at it.
    stage.player.Drag(center, center + Vector2(0, 180), 4);
    for (int i = 0; i < 300; ++i) {
        stage.loop.RunFrame();
        // 180 pixels move the content 360 units at most, so the rest of the way to 800 is covered
        // by the glide, which must not pass the end in any frame.
        ASSERT_LE(Y(), 800 + 1e-3f) << "frame " << i;
    }
    EXPECT_NEAR(Y(), 800, 1e-3);
}

TEST_F(ControlsScrollRect, NormalizedPositionsRoundTripAndAreReported) {
    std::vector<Vector2> reported;
    view.scroll->OnValueChanged().Subscribe(*view.scroll, [&](Vector2 v) { reported.push_back(v); });
    EXPECT_FLOAT_EQ(view.scroll->VerticalNormalizedPosition(), 1) << "the top is shown";

    // The vertical position runs from 1 at the top to 0 at the bottom, against the content's y.
    // The range is 1200 - 400 = 800 units, so 0 gives 800 and 0.25 gives 0.75 x 800 = 600.
    view.scroll->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(Y(), 800, 1e-3);
    EXPECT_NEAR(view.scroll->VerticalNormalizedPosition(), 0, 1e-6);
    view.scroll->SetVerticalNormalizedPosition(0.25f);
    EXPECT_NEAR(Y(), 600, 1e-3);
    EXPECT_NEAR(view.scroll->VerticalNormalizedPosition(), 0.25f, 1e-6);
    // Content no wider than the view reads its left end.
    EXPECT_EQ(view.scroll->HorizontalNormalizedPosition(), 0);

    stage.loop.RunFrame();
    // Both changes fall before the same frame and are reported once, with the last position. The
    // setters themselves report nothing.
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_NEAR(reported[0].y, 0.25f, 1e-6);
    stage.loop.RunFrame();
    EXPECT_EQ(reported.size(), 1u) << "nothing moved";

    view.scroll->SetNormalizedPosition({0, 1});
    EXPECT_NEAR(Y(), 0, 1e-3);
}

TEST_F(ControlsScrollRect, TheWheelScrollsBySensitivityAndElasticEdgesStillSpringBack) {
    view.scroll->SetScrollSensitivity(30);
    // Two notches down at 30 units each move the content from 0 to 60.
    stage.player.Wheel(center, {0, -2});
    EXPECT_NEAR(Y(), 60, 1e-3) << "turning the wheel down shows more of the bottom";
    // Three notches up ask for 90 units with only 60 left, so the content goes past the top and
    // the frames below let it return.
    stage.player.Wheel(center, {0, 3});
    EXPECT_LT(Y(), 0) << "past the top";
    stage.loop.RunFrames(120);
    EXPECT_NEAR(Y(), 0, 0.01);

    view.scroll->SetMovementType(Movement::Clamped);
    // The same turn at the top under the clamped rule does not move the content at all.
    stage.player.Wheel(center, {0, 3});
    EXPECT_NEAR(Y(), 0, 1e-3);
}

}  // namespace
