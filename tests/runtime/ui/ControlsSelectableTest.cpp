/*
 * Checks how a button shows its state, either by tinting its image or by swapping the sprite.
 * Pointer, selection and interactability decide the state, and the state picks a tint that fades
 * in over several frames or a sprite that shows without a fade. The image's own colour or sprite
 * is kept apart from what the state shows, so changes by other code survive and can be restored.
 * The tint tests therefore compare with the own colour multiplied by the state's tint after
 * running enough frames for the fade.
 */
#include <gtest/gtest.h>

#include "ControlsTestSupport.h"
#include "runtime/core/Time.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"

namespace {

using namespace Runtime;
using ControlsTest::CenterOf;
using ControlsTest::ControlStage;
using State = Selectable::SelectionState;

// Compares each channel with a small tolerance, since fades and products of floats rarely match to
// the last bit.
void ExpectColorNear(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f);
    EXPECT_NEAR(actual.g, expected.g, 1e-4f);
    EXPECT_NEAR(actual.b, expected.b, 1e-4f);
    EXPECT_NEAR(actual.a, expected.a, 1e-4f);
}

// A button whose states have distinct tints, so the resulting colour tells which state is shown.
// The image's own colour differs in each of red, green and blue, which exposes a tint that
// replaces the colour instead of multiplying it.
struct ControlsTint : ::testing::Test {
    ControlsTint() {
        image = &UiTest::Stage::MakeImage(stage.Root(), "Button", {0, 0}, {200, 100}, base);
        button = &image->GetGameObject().AddComponent<Button>();
        ColorBlock colors;
        colors.normalColor = Color(1, 1, 1);
        colors.highlightedColor = Color(0.8f, 0.8f, 0.8f);
        colors.pressedColor = Color(0.5f, 0.5f, 0.5f);
        colors.selectedColor = Color(0.9f, 0.7f, 0.9f);
        colors.disabledColor = Color(0.4f, 0.4f, 0.4f, 0.5f);
        // 0.1 seconds at 60 frames a second.
        colors.fadeDuration = 0.1f;  // six frames
        button->SetColors(colors);
        stage.loop.RunFrame();
        at = CenterOf(image->GetGameObject());
    }
    Color Tinted(Color tint) const { return base * tint; }

    ControlStage stage;
    // The image's own colour: the tint multiplies it.
    const Color base{0.5f, 1, 0.25f, 1};
    Image* image = nullptr;
    Button* button = nullptr;
    Vector2 at;
};

TEST_F(ControlsTint, HoverPressSelectionAndDisabledTintTheTargetAfterTheFade) {
    ExpectColorNear(image->GetColor(), base);

    stage.player.Move(at);
    EXPECT_EQ(button->CurrentSelectionState(), State::Highlighted);
    stage.loop.RunFrames(3);  // half the fade
    // Halfway from 1 to 0.8 the tint is 0.9, so the own colour (0.5, 1, 0.25) shows as (0.45, 0.9,
    // 0.225).
    ExpectColorNear(image->GetColor(), Tinted(Color::Lerp(Color(1, 1, 1), Color(0.8f, 0.8f, 0.8f), 0.5f)));
    stage.loop.RunFrames(3);
    ExpectColorNear(image->GetColor(), Tinted(Color(0.8f, 0.8f, 0.8f)));

    stage.player.Down(at);
    // Every change of state starts a new fade from the colour now shown, so each step waits six
    // frames before comparing.
    stage.loop.RunFrames(6);
    EXPECT_EQ(button->CurrentSelectionState(), State::Pressed);
    ExpectColorNear(image->GetColor(), Tinted(Color(0.5f, 0.5f, 0.5f)));

    // The press selected it, and the selection outranks the hover.
    stage.player.Up(at);
    stage.loop.RunFrames(6);
    EXPECT_EQ(button->CurrentSelectionState(), State::Selected);
    ExpectColorNear(image->GetColor(), Tinted(Color(0.9f, 0.7f, 0.9f)));

    // A tap on nothing takes the selection away; the pointer has left.
    stage.player.Tap({20, 20});
    stage.loop.RunFrames(6);
    EXPECT_EQ(button->CurrentSelectionState(), State::Normal);
    ExpectColorNear(image->GetColor(), base);

    button->SetInteractable(false);
    stage.loop.RunFrames(6);
    EXPECT_EQ(button->CurrentSelectionState(), State::Disabled);
    // The disabled tint multiplies alpha as well: the opaque image ends at half transparency.
    ExpectColorNear(image->GetColor(), Tinted(Color(0.4f, 0.4f, 0.4f, 0.5f)));
}

TEST_F(ControlsTint, TheFadeRunsInUnscaledTime) {
    // Game time stands still from here on, yet the six frames must finish the fade, so controls
    // still respond in a paused game.
    stage.loop.GetTime().SetTimeScale(0);
    stage.loop.RunFrame();
    stage.player.Move(at);
    stage.loop.RunFrames(6);
    ExpectColorNear(image->GetColor(), Tinted(Color(0.8f, 0.8f, 0.8f)));
}

TEST_F(ControlsTint, ACanvasGroupThatStopsInteractionDisablesItWithoutAnyCall) {
    auto& group = stage.Root().AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    // One frame more than the fade. The button is not told about the group, so it has to notice
    // the change itself before the fade can run.
    stage.loop.RunFrames(7);
    EXPECT_EQ(button->CurrentSelectionState(), State::Disabled);
    ExpectColorNear(image->GetColor(), Tinted(Color(0.4f, 0.4f, 0.4f, 0.5f)));
    group.SetInteractable(true);
    stage.loop.RunFrames(7);
    EXPECT_EQ(button->CurrentSelectionState(), State::Normal);
    ExpectColorNear(image->GetColor(), base);
}

TEST_F(ControlsTint, AColourSetByOthersIsTheNewOwnColourAndDisablingRestoresIt) {
    stage.player.Move(at);
    stage.loop.RunFrames(6);
    const Color green(0, 1, 0);
    // Set while the highlight tint is showing. The new colour is taken as the untinted one, so the
    // pressed result is green times 0.5, (0, 0.5, 0), with nothing left of the old colour.
    image->SetColor(green);
    stage.player.Down(at);
    stage.loop.RunFrames(6);
    ExpectColorNear(image->GetColor(), green * Color(0.5f, 0.5f, 0.5f));

    button->SetEnabled(false);
    // Compared without running a frame: switching the component off gives the colour back at once,
    // with no fade.
    ExpectColorNear(image->GetColor(), green);
}

TEST(ControlsSelectable, SpriteSwapShowsEachStatesSpriteAndTheImagesOwnWhenNormal) {
    ControlStage stage;
    auto& image = UiTest::Stage::MakeImage(stage.Root(), "Button", {0, 0}, {200, 100});
    const auto own = ControlsTest::MakeSprite("own");
    image.SetSprite(own);
    auto& button = image.GetGameObject().AddComponent<Button>();
    // The selected sprite is left unset on purpose for the step after the release.
    SpriteState sprites;
    sprites.highlightedSprite = ControlsTest::MakeSprite("highlighted");
    sprites.pressedSprite = ControlsTest::MakeSprite("pressed");
    sprites.disabledSprite = ControlsTest::MakeSprite("disabled");
    button.SetSprites(sprites);
    button.SetTransition(Selectable::Transition::SpriteSwap);
    const Vector2 at = CenterOf(image.GetGameObject());
    stage.loop.RunFrame();
    EXPECT_EQ(image.GetSprite(), own);

    stage.player.Move(at);
    // No frames are run for a fade here; a swap shows as soon as the state has changed.
    EXPECT_EQ(image.GetSprite(), sprites.highlightedSprite);
    stage.player.Down(at);
    EXPECT_EQ(image.GetSprite(), sprites.pressedSprite);
    // Selected has no sprite of its own: the image's shows.
    stage.player.Up(at);
    EXPECT_EQ(image.GetSprite(), own);
    button.SetInteractable(false);
    EXPECT_EQ(image.GetSprite(), sprites.disabledSprite);

    // A sprite set by others becomes the normal one.
    const auto replaced = ControlsTest::MakeSprite("replaced");
    // Assigned while the disabled sprite is showing, so the button has to tell a foreign sprite
    // from one it put there itself.
    image.SetSprite(replaced);
    button.SetInteractable(true);
    stage.player.Move({20, 20});
    // The pointer only moved away and tapped nothing, so reaching Normal also means that the
    // selection from the earlier press ended while the button was not interactable.
    EXPECT_EQ(button.CurrentSelectionState(), State::Normal);
    EXPECT_EQ(image.GetSprite(), replaced);
}

}  // namespace
