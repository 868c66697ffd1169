/*
 * Checks that a font size tween writes its values from the frame loop, can be killed through the
 * text it runs on and ends exactly on its target, and that a theme colour turns its byte channels
 * into floats. The tweener tests share TextWorld, whose fixed clock step turns frame counts into
 * tween time.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "hud/announcements/FontSizeTweener.h"
#include "hud/announcements/GameThemeColor.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/ManualClock.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/tween/Tweens.h"

namespace {

using Tarnwick::Spades::FontSizeTweener;

class TextWorld {
public:
    TextWorld() {
        loop.Scenes().CreateScene("Test");
        // At 100 ms a frame, ten frames make one second, so the frame counts below read as tenths
        // of the one-second tweens.
        loop.GetManualClock().SetStep(std::chrono::milliseconds(100));
        text = &Runtime::GameObject::Create("Label").AddComponent<Runtime::Text>();
        text->SetFontSize(40);
    }
    Runtime::FrameLoop loop;
    Runtime::Text* text = nullptr;
};

TEST(FontSizeTweener, ADurationOfZeroSetsTheSizeOnTheFirstUpdate) {
    TextWorld world;
    FontSizeTweener::DOFontSize(*world.text, 72, 0);
    // Even with no duration the call itself writes nothing; the size changes when the loop next
    // updates.
    EXPECT_EQ(world.text->FontSize(), 40);
    world.loop.RunFrames(1);
    EXPECT_EQ(world.text->FontSize(), 72);
}

TEST(FontSizeTweener, TheTextIsTheTweensTarget) {
    TextWorld world;
    auto tween = FontSizeTweener::DOFontSize(*world.text, 80, 1);
    world.loop.RunFrames(3);
    const float midway = world.text->FontSize();
    EXPECT_GT(midway, 40);
    EXPECT_LT(midway, 80);
    // The kill goes by the text, not by the returned tween. The size must then stay exactly where
    // it was, neither moving on nor jumping to 80.
    Runtime::Tweens::Kill(*world.text);
    world.loop.RunFrames(3);
    EXPECT_EQ(world.text->FontSize(), midway);
}

// Along a curve that holds the start until half way: the routine ends with the tween, on the target.
TEST(FontSizeTweener, TheRoutineFollowsItsCurveAndEndsWithTheTween) {
    TextWorld world;
    auto curve = std::make_shared<Runtime::AnimationCurve>(
        Runtime::AnimationCurve{{0, 0, 0, 0}, {0.5f, 0, 0, 0}, {1, 1, 2, 2}});
    auto routine = FontSizeTweener::TweenFontSize(*world.text, 60, 1, curve);
    // 0.4 s in, the curve is still on its flat first half. The seven frames further down bring the
    // total to 1.1 s, just past the end.
    world.loop.RunFrames(4);
    EXPECT_NEAR(world.text->FontSize(), 40, 0.5f);
    EXPECT_FALSE(routine.IsCompleted());
    world.loop.RunFrames(7);
    EXPECT_TRUE(routine.IsCompletedSuccessfully());
    EXPECT_EQ(world.text->FontSize(), 60);
}

TEST(GameThemeColor, LeftAtItsDefaultIsOpaqueWhite) {
    const Tarnwick::Spades::GameThemeColor color;
    EXPECT_EQ(color.ToColor(), Runtime::Color(1, 1, 1, 1));
    Tarnwick::Spades::GameThemeColor themed;
    themed.color = {255, 0, 51, 128};
    // Channels are divided by 255: 51 / 255 is 0.2.
    EXPECT_NEAR(themed.ToColor().b, 0.2f, 1e-6f);
    EXPECT_NEAR(themed.ToColor().a, 128 / 255.0f, 1e-6f);
}

}  // namespace
