/*
 * Checks a progress bar that shows a share by the width of its fill and by a label, both when a
 * value is set directly and when it is animated. The fixture builds the bar inside a 600-wide
 * track, and tests run one frame first so that the bar can settle its full width. Animated tests
 * then count frames of a sixtieth of a second to check when the completion callback runs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "tests/runtime/core/LogCapture.h"
#include "tests/runtime/ui/UiTestSupport.h"
#include "ui/widgets/progress/ProgressBar.h"

namespace {

using Runtime::GameObject;
using Tarnwick::Spades::ProgressBar;

class ProgressBarTest : public ::testing::Test {
protected:
    ProgressBarTest() { canvas = &stage.MakeCanvas().GetGameObject(); }

    // A 600-wide track holding the bar; the fill grows to the right from the track's left edge.
    ProgressBar& MakeBar(bool withLabel, float length = ProgressBar::DefaultLength) {
        auto& track = GameObject::Create("Track", canvas);
        track.GetTransform().SetSizeDelta({600, 40});
        auto& bar = GameObject::Create("Bar", &track).AddComponent<ProgressBar>();
        bar.xLengthMax = length;
        auto& fill = UiTest::Stage::MakeImage(bar.GetGameObject(), "Fill", {0, 0}, {0, 40});
        // A pivot at the left edge makes a change of width extend the fill to the right only.
        fill.GetTransform().SetPivot({0, 0.5f});
        bar.progresBarTransform = fill.GetGameObject();
        if (withLabel) {
            auto& label = GameObject::Create("Label", &bar.GetGameObject());
            label.GetTransform().SetSizeDelta({200, 60});
            bar.progressInfoText = label.AddComponent<Runtime::Text>();
        }
        return bar;
    }
    static float FillWidth(const ProgressBar& bar) { return bar.progresBarTransform->GetTransform().SizeDelta().x; }

    RuntimeTest::LogCapture log;
    UiTest::Stage stage{1080, 1920};
    GameObject* canvas = nullptr;
};

TEST_F(ProgressBarTest, SetValueStretchesTheFillToItsShareAndLabelsBothValues) {
    struct Case {
        float current, threshold;
        bool shown;
        float width;
        const char* label;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The width is the share times 600, so 5 of 10 gives 300. A current value that is zero,
    // negative or not a number hides the fill. Labels show whole numbers, 2.5 becoming 3. In the
    // last case 1e37 times 600 exceeds the float range and is held at its maximum.
    const Case cases[] = {
        {0, 10, false, 0, "0/10"},
        {5, 10, true, 300, "5/10"},
        {15, 10, true, 900, "15/10"},  // overfills: no cap
        {2.5f, 10, true, 150, "3/10"},
        {-3, 10, false, 0, "-3/10"},
        {4, 0, true, 600, "4/0"},  // a zero total: a full bar, never an infinite size
        {0, 0, false, 0, "0/0"},
        {nan, 10, false, 0, "nan/10"},
        {1e30f, 1, true, 6e32f, "1000000015047466219876688855040/1"},
        // A share whose width would not fit a float stays the largest width there is, never infinite.
        {1e37f, 1, true, std::numeric_limits<float>::max(), "9999999933815812510711506376257961984/1"},
    };
    ProgressBar& bar = MakeBar(true);
    stage.loop.RunFrames(1);  // takes the track's width as full
    EXPECT_FLOAT_EQ(bar.xLengthMax, 600.0f);
    // One bar goes through all cases, so a visible case after a hidden one also proves that the
    // fill is switched on again.
    for (const Case& c : cases) {
        bar.SetProgressBarValue(c.current, c.threshold);
        EXPECT_EQ(bar.progresBarTransform->ActiveSelf(), c.shown) << c.label;
        // A hidden fill's width is not checked, since it cannot be seen.
        if (c.shown) {
            EXPECT_FLOAT_EQ(FillWidth(bar), c.width) << c.label;
        }
        EXPECT_EQ(bar.progressInfoText->GetText(), c.label);
    }
    EXPECT_TRUE(std::isfinite(FillWidth(bar)));
}

TEST_F(ProgressBarTest, AConfiguredLengthStaysAndTheTemplateShapesTheLabel) {
    ProgressBar& bar = MakeBar(true, 500);
    bar.textTemplate = "{0} of {1} XP";
    stage.loop.RunFrames(1);
    EXPECT_FLOAT_EQ(bar.xLengthMax, 500.0f);
    bar.SetProgressBarValue(1, 4);
    // A quarter of the configured 500, not of the 600-wide track.
    EXPECT_FLOAT_EQ(FillWidth(bar), 125.0f);
    EXPECT_EQ(bar.progressInfoText->GetText(), "1 of 4 XP");
}

TEST_F(ProgressBarTest, AnimationClampsToTheMaximumAndPulsesTheGainOnTheLabel) {
    ProgressBar& bar = MakeBar(true);
    stage.loop.RunFrames(1);
    int completed = 0;
    std::vector<std::string> texts;
    // The maximum of 5 limits the animation, so the fill ends full and the gain shown is 5 - 3 =
    // 2.
    bar.AnimateProgressBar(3, 9, 5, 1.0f, [&] { ++completed; });
    texts.push_back(bar.progressInfoText->GetText());
    for (int frame = 0; frame < 70; ++frame) {
        stage.loop.RunFrames(1);
        // Only changes are recorded, which turns 70 frames into the order of the texts shown.
        if (bar.progressInfoText->GetText() != texts.back()) texts.push_back(bar.progressInfoText->GetText());
        // The count starts at 0, so 41 frames have run here and 51 at the next check, on either
        // side of 0.75 seconds.
        if (frame == 40) {
            EXPECT_EQ(completed, 0);  // 0.68 s
        }
        if (frame == 50) {
            EXPECT_EQ(completed, 1);  // 0.85 s: after three quarters, not the whole second
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"3", "+2", "5"}));
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(FillWidth(bar), 600.0f, 0.5f);
    // The label is back at its own size once its last pulse ends.
    EXPECT_NEAR(bar.progressInfoText->GetTransform().SizeDelta().x, 200.0f, 0.5f);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(ProgressBarTest, WithoutALabelTheCallbackWaitsForTheWholeDuration) {
    ProgressBar& bar = MakeBar(false);
    stage.loop.RunFrames(1);
    int completed = 0;
    bar.AnimateProgressBar(0, 3, 6, 0.5f, [&] { ++completed; });
    stage.loop.RunFrames(27);  // 0.45 s
    EXPECT_EQ(completed, 0);
    EXPECT_LT(FillWidth(bar), 300.0f);
    // 33 frames make 0.55 seconds, just past the half second asked for; 3 of 6 is half of 600.
    stage.loop.RunFrames(6);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(FillWidth(bar), 300.0f, 0.5f);
}

TEST_F(ProgressBarTest, DestroyingTheBarMidAnimationEndsItQuietly) {
    ProgressBar& bar = MakeBar(true);
    stage.loop.RunFrames(1);
    int completed = 0;
    bar.AnimateProgressBar(1, 2, 4, 1.0f, [&] { ++completed; });
    stage.loop.RunFrames(10);
    // Destroys the track, and the bar with it, while the animation is running.
    Runtime::Destroy(bar.GetGameObject().GetTransform().Parent()->GetGameObject());
    // Runs well past the one-second duration, so a callback or an access left over from the
    // animation would show up.
    stage.loop.RunFrames(80);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(log.ErrorCount(), 0);
}

}  // namespace
