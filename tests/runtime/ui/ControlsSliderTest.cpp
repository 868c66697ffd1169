/*
 * Drives a horizontal slider with simulated taps and drags, then checks its value, the anchors of
 * its fill and handle, and what its listeners hear. The fixture builds the object tree and
 * subscribes a listener that appends to heard. The tests send pixel positions from Track through
 * stage.player, which runs a frame for each event, or call the setters directly and read the
 * result without waiting for a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ControlsTestSupport.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Slider.h"

namespace {

using namespace Runtime;
using ControlsTest::ControlStage;

// A 400 x 40 slider (200 x 20 pixels, from x = 170 to 370 at y = 480) from 0 to 100, with a fill and
// a 20-unit handle in stretched areas.
struct ControlsSlider : ::testing::Test {
    ControlsSlider() {
        auto& object = UiTest::Stage::MakeImage(stage.Root(), "Slider", {0, 0}, {400, 40}).GetGameObject();
        auto& fillArea = GameObject::Create("Fill Area", &object);
        fillArea.GetTransform().StretchToParent();
        fill = &UiTest::Stage::MakeImage(fillArea, "Fill", {0, 0}, {0, 0}).GetGameObject().GetTransform();
        auto& handleArea = GameObject::Create("Handle Area", &object);
        handleArea.GetTransform().StretchToParent();
        handle = &UiTest::Stage::MakeImage(handleArea, "Handle", {0, 0}, {20, 0}).GetGameObject().GetTransform();
        slider = &object.AddComponent<Slider>();
        slider->SetFillRect(fill);
        slider->SetHandleRect(handle);
        slider->SetMaxValue(100);
        slider->OnValueChanged().Subscribe(*slider, [this](float v) { heard.push_back(v); });
        stage.loop.RunFrame();
    }
    // Fraction 0 is the left end of the track and 1 the right, whatever the slider's direction:
    // 0.25 gives x = 220.
    static Vector2 Track(float fraction) { return {170 + 200 * fraction, 480}; }

    std::vector<float> heard;  // before the stage, which outlives the listeners
    ControlStage stage;
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
};

TEST_F(ControlsSlider, APressOnTheTrackSetsTheValueAndPlacesFillAndHandle) {
    stage.player.Tap(Track(0.25f));
    EXPECT_NEAR(slider->Value(), 25, 1e-3);
    // The value is shown through anchors: the fill spans 0 to 0.25 of its area, while both x
    // anchors of the handle meet at 0.25.
    EXPECT_NEAR(fill->AnchorMax().x, 0.25f, 1e-5);
    EXPECT_EQ(fill->AnchorMin(), Vector2(0, 0));
    EXPECT_EQ(fill->AnchorMax().y, 1);
    EXPECT_NEAR(handle->AnchorMin().x, 0.25f, 1e-5);
    EXPECT_NEAR(handle->AnchorMax().x, 0.25f, 1e-5);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_NEAR(heard[0], 25, 1e-3);
}

TEST_F(ControlsSlider, DraggingTheHandleMovesTheValueWithItAndClampsAtTheEnds) {
    slider->SetWholeNumbers(true);
    slider->SetValue(50);
    // Pressed a little right of the handle's centre: the handle keeps that offset, it does not jump.
    const Vector2 start = Track(0.5f) + Vector2(4, 0);
    stage.player.Down(start);
    EXPECT_EQ(slider->Value(), 50);
    stage.player.Move(start + Vector2(30, 0));
    EXPECT_EQ(slider->Value(), 65) << "30 pixels of 200 are 15";
    // Measured from the press, not from the last move: 25 pixels to its left is 12.5 below 50.
    stage.player.Move(start + Vector2(-25, 0));
    EXPECT_EQ(slider->Value(), 38) << "whole numbers: 37.5 rounds up";
    // Less the 4-pixel offset, this points at 1.5 times the track's length, so 150 is clamped to
    // 100.
    stage.player.Move(start + Vector2(200, 0));
    EXPECT_EQ(slider->Value(), 100);
    stage.player.Up(start + Vector2(200, 0));
    EXPECT_NEAR(handle->AnchorMin().x, 1, 1e-6);
    EXPECT_EQ(heard.back(), 100);
}

TEST_F(ControlsSlider, ValuesAreClampedAndTheRangeReclampsThem) {
    slider->SetValue(250);
    EXPECT_EQ(slider->Value(), 100);
    slider->SetValue(-3);
    EXPECT_EQ(slider->Value(), 0);
    slider->SetValueWithoutNotify(40);
    EXPECT_EQ(heard, (std::vector<float>{100, 0}));
    // The silent 40 now lies above the range, so it is pulled down to 30, and this change is
    // heard.
    slider->SetMaxValue(30);
    EXPECT_EQ(slider->Value(), 30);
    EXPECT_EQ(heard.back(), 30);
    EXPECT_NEAR(slider->NormalizedValue(), 1, 1e-6);
    slider->SetMinValue(10);
    // Halfway between the new ends 10 and 30.
    slider->SetNormalizedValue(0.5f);
    EXPECT_EQ(slider->Value(), 20);
}

TEST_F(ControlsSlider, ReversedDirectionsMeasureFromTheOtherEnd) {
    slider->SetDirection(Slider::Direction::RightToLeft);
    // x = 220 lies 150 of the 200 pixels from the right end, hence 75.
    stage.player.Tap(Track(0.25f));
    EXPECT_NEAR(slider->Value(), 75, 1e-3);
    EXPECT_NEAR(fill->AnchorMin().x, 0.25f, 1e-5) << "the fill grows from the right edge";
    EXPECT_EQ(fill->AnchorMax().x, 1);
    EXPECT_NEAR(handle->AnchorMin().x, 0.25f, 1e-5);
}

}  // namespace
