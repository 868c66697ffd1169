/*
 * Checks that the tween shortcuts for UI components reach the right property and leave the others
 * alone. Each test builds its components, starts linear tweens, steps the loop by 0.125 s frames
 * and reads the values back half way and at the end. Cleanup is covered as well: finished tweens
 * leave nothing to kill, and destroying a component ends just its own.
 */
#include <gtest/gtest.h>

#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Text.h"
#include "runtime/tween/TweenShortcuts.h"
#include "tween/TweenTestSupport.h"

namespace {

using namespace Runtime;

class UiTweenTest : public ::TweenTest::TweenFixture {};

TEST_F(UiTweenTest, FadesKeepTheColourAndUiValuesMoveToTheirEnds) {
    auto& object = GameObject::Create("badge");
    auto& image = object.AddComponent<Image>();
    image.SetColor(Color(0.2f, 0.4f, 0.6f, 1));
    image.SetType(Image::Type::Filled);
    auto& group = object.AddComponent<CanvasGroup>();
    auto& label = GameObject::Create("label").AddComponent<Text>();
    label.SetFontSize(20);
    Tweens::Fade(image, 0, 1).SetEase(Ease::Linear);
    Tweens::Fade(group, 0.5f, 1).SetEase(Ease::Linear);
    Tweens::FillAmount(image, 0, 1).SetEase(Ease::Linear);
    Tweens::FontSize(label, 40, 1).SetEase(Ease::Linear);
    Tweens::EffectParameter(image, "glow", 2, 1).SetEase(Ease::Linear);
    // Half of the one second: the group fades from 1 to 0.5 and stands at 0.75, the font grows
    // from 20 to 30, and "glow", not set before, starts from 0 and reaches 1 of 2.
    Frames(4);
    EXPECT_EQ(image.GetColor(), Color(0.2f, 0.4f, 0.6f, 0.5f));
    EXPECT_FLOAT_EQ(group.Alpha(), 0.75f);
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.5f);
    EXPECT_FLOAT_EQ(label.FontSize(), 30);
    EXPECT_FLOAT_EQ(image.EffectParameter("glow"), 1);
    // A colour tween alongside a fade: the fade writes only alpha, the colour tween all of it.
    Tweens::ColorTo(label, Color(1, 0, 0, 1), 0.5).SetEase(Ease::Linear);
    // The 0.5 s colour tween began at the half-way point, so it ends in the same frame as the
    // one-second tweens.
    Frames(4);
    EXPECT_EQ(image.GetColor(), Color(0.2f, 0.4f, 0.6f, 0));
    EXPECT_EQ(label.GetColor(), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(label.FontSize(), 40);
    EXPECT_EQ(Tweens::Kill(image), 0);  // all done

    // Tweens of a component are killed with it, not with its neighbours.
    Tweens::Fade(image, 1, 1);
    Tweens::Fade(group, 1, 1);
    // Destroys the component and not its object, so the group beside it stays alive and its fade
    // is the one tween left.
    Destroy(&image);
    Frames(1);
    EXPECT_EQ(Manager().ActiveCount(), 1u);
}

TEST_F(UiTweenTest, ScrollContentMovesAndStopsItsOwnMotion) {
    auto& view = GameObject::Create("view");
    view.GetTransform().SetSizeDelta({100, 100});
    auto& content = GameObject::Create("content", &view);
    content.GetTransform().SetSizeDelta({100, 400});
    auto& scroll = view.AddComponent<ScrollRect>();
    scroll.SetContent(&content.GetTransform());
    scroll.SetMovementType(ScrollRect::MovementType::Unrestricted);
    // Gives the content a speed that the tween has to cancel. Left in place, 500 units a second
    // would add about 125 in the two frames before the first check.
    scroll.SetVelocity({0, 500});
    Tweens::ContentPosition(scroll, {0, 120}, 0.5).SetEase(Ease::Linear);
    // 120 units in four frames are 30 a frame, so the content is at 60 here.
    Frames(2);
    EXPECT_EQ(scroll.Velocity(), Vector2(0, 0));
    EXPECT_FLOAT_EQ(content.GetTransform().AnchoredPosition().y, 60);
    Frames(2);
    EXPECT_FLOAT_EQ(content.GetTransform().AnchoredPosition().y, 120);
}

}  // namespace
