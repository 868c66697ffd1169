/*
 * Checks how the small themed components (images, fonts, buttons, input boxes, switches) dress
 * their UI parts from style objects, and what they do when a style is missing or of another kind.
 * Each test files styles in the themes, starts the service, then makes components whose parts
 * begin with a look of their own, so that an assertion can tell "changed" from "left alone". Log
 * lines are counted as part of the behaviour, with ClearLog marking where the counting begins. The
 * button fixture starts the service in its constructor; the other tests do it themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "tests/ui/themes/ThemeTestSupport.h"
#include "ui/themes/ThemedButtonComponent.h"
#include "ui/themes/ThemedFontArrayComponent.h"
#include "ui/themes/ThemedFontComponent.h"
#include "ui/themes/ThemedImageComponent.h"
#include "ui/themes/ThemedImagesArrayComponent.h"
#include "ui/themes/ThemedInputBoxComponent.h"
#include "ui/themes/ThemedToggleOptionComponent.h"
#include "ui/themes/ThemedToggleSwitchComponent.h"
#include "ui/widgets/switches/SwitchTextToggle.h"

namespace {

using namespace ThemeTest;
using namespace Tarnwick::Spades;
using Runtime::Color;
using Runtime::FontStyle;
using Runtime::GameObject;
using Runtime::Image;
using Runtime::Text;
using Theme::ImageType;

// Both themes hold an object under the same id "Image" but differ in shape and colour, so either
// property shows which theme dressed a component. The service is left unstarted, because some
// tests still have to change the themes first. "Light" is the configured default and is therefore
// the theme in force after StartService.
class ThemedComponentsTest : public ::testing::Test, public ThemeWorld {
protected:
    ThemedComponentsTest() {
        light = AddTheme("Light");
        dark = AddTheme("Dark");
        File(light, "Image", ImageObject(ImageType::Both, Shape("Circle(10)"), Red));
        File(dark, "Image", ImageObject(ImageType::Both, Shape("Circle(20)"), Blue));
    }

    // The Image sits on the same object as the themed component, and it is assigned inside the
    // setup so that the reference is there when the component wakes.
    ThemedImageComponent& MakeImage(std::string_view id = "Image") {
        return Make<ThemedImageComponent>(
            id, [](ThemedImageComponent& c, GameObject& o) { c.image = o.AddComponent<Image>(); });
    }

    Theme::ThemePtr light;
    Theme::ThemePtr dark;
};

TEST_F(ThemedComponentsTest, AThemeChangeReachesLiveComponentsAndThoseMadeAfterIt) {
    StartService();
    auto& before = MakeImage();
    EXPECT_EQ(before.image->GetColor(), Red) << "dressed when it wakes";
    EXPECT_EQ(before.image->GetSprite(), Shape("Circle(10)"));

    // The change is delivered within this call: the colour is read on the next line without
    // running a frame.
    themeSystem->SetTheme(std::string_view("Dark"));
    EXPECT_EQ(before.image->GetColor(), Blue) << "re-dressed on the change";
    auto& after = MakeImage();
    EXPECT_EQ(after.image->GetColor(), Blue) << "a component made after the change wakes in the new theme";
    EXPECT_EQ(after.image->GetSprite(), Shape("Circle(20)"));
    EXPECT_EQ(themeSystem->OnThemeChanged().SubscriberCount(), 2u);

    // Waking has already subscribed this component, so this is a second request from the same one.
    // The count has to stay at 2, one each for `before` and `after`; a double entry would dress it
    // twice on every change.
    after.SubscribeThemeChange();
    EXPECT_EQ(themeSystem->OnThemeChanged().SubscriberCount(), 2u) << "never subscribed twice";
    // A frame is run before the count is read, so that the destruction has been carried out by
    // then. From here on `before` must not be touched, as its component is gone.
    Runtime::Destroy(&before.GetGameObject());
    loop.RunFrames(1);
    EXPECT_EQ(themeSystem->OnThemeChanged().SubscriberCount(), 1u) << "a destroyed component is not told again";
    // Besides recolouring `after`, this sends a change round once more with the destroyed
    // component out of the list.
    themeSystem->SetTheme(std::string_view("Light"));
    EXPECT_EQ(after.image->GetColor(), Red);
}

TEST_F(ThemedComponentsTest, ImagesTakeTheSpriteTheColourOrBothByTheirType) {
    // Each row names a type and which of the two properties it may touch. With ImageType::Sprite,
    // for instance, the image ends with Circle(40) from the style but keeps its own Grey; with
    // ImageType::Color it keeps Circle(30) and turns Red.
    struct Case {
        ImageType type;
        bool spriteChanges;
        bool colourChanges;
    } cases[] = {{ImageType::Sprite, true, false}, {ImageType::Color, false, true}, {ImageType::Both, true, true}};
    StartService();
    const auto own = Shape("Circle(30)");
    for (const auto& c : cases) {
        // Every turn files a new object under the same id, and the component made next must pick
        // up that latest one. Components from earlier turns stay on the canvas, but no theme
        // change is sent, and only the new one is read.
        File(light, "Typed", ImageObject(c.type, Shape("Circle(40)"), Red));
        auto& themed = Make<ThemedImagesArrayComponent>("Typed", [&](ThemedImagesArrayComponent& t, GameObject& o) {
            auto& image = o.AddComponent<Image>();
            image.SetSprite(own);
            image.SetColor(Grey);
            // The empty second entry checks that the array component steps over unset references
            // instead of following them.
            t.images = {image, nullptr};
        });
        const Image& image = *themed.images[0];
        EXPECT_EQ(image.GetSprite(), c.spriteChanges ? Shape("Circle(40)") : own) << int(c.type);
        EXPECT_EQ(image.GetColor(), c.colourChanges ? Red : Grey) << int(c.type);
    }
}

TEST_F(ThemedComponentsTest, AMissingImageObjectLogsAndFallsBackToPlainWhite) {
    StartService();
    // Drops whatever the start-up logged, so the counts below belong to this one component.
    ClearLog();
    auto& themed = Make<ThemedImageComponent>("Nowhere", [](ThemedImageComponent& c, GameObject& o) {
        c.image = o.AddComponent<Image>();
        // A sprite and a colour other than the fallback's are set first; otherwise null and white
        // could simply be the image's untouched state.
        c.image->SetSprite(Shape("Circle(30)"));
        c.image->SetColor(Grey);
    });
    EXPECT_EQ(themed.image->GetSprite(), nullptr);
    EXPECT_EQ(themed.image->GetColor(), Color::White());
    const auto errors = Errors();
    // One failed lookup gives two lines: this one from the search, with the id and the theme's
    // name, and the next from the component that wanted the image.
    EXPECT_EQ(CountOf(errors, "No theme object found with identifier: Nowhere in theme: Light"), 1);
    EXPECT_EQ(CountOf(errors, "ThemedImageComponent: Failed to retrieve theme image."), 1);

    ClearLog();
    // The object does have an Image, but `c.image` is left unset. The component must not go
    // looking for one by itself, and must report the gap through ValidateProperties rather than
    // the log.
    auto& unset =
        Make<ThemedImageComponent>("Image", [](ThemedImageComponent&, GameObject& o) { o.AddComponent<Image>(); });
    EXPECT_FALSE(unset.ValidateProperties());
    EXPECT_TRUE(Errors().empty()) << "missing references leave the UI alone, silently";

    // Here the lookup succeeds but yields a colour object where an image object is wanted. That
    // differs from a missing object: nothing is reset to white, the Grey stays, and one line tells
    // of the wrong kind.
    File(light, "Wrong", ColorObject(Red));
    auto& wrong = Make<ThemedImageComponent>("Wrong", [](ThemedImageComponent& c, GameObject& o) {
        c.image = o.AddComponent<Image>();
        c.image->SetColor(Grey);
    });
    EXPECT_EQ(wrong.image->GetColor(), Grey) << "an object of another type changes nothing";
    EXPECT_EQ(CountOf(Errors(), "is not the kind of style object"), 1);
}

TEST_F(ThemedComponentsTest, FontsApplyFaceAndColourByTheirColourType) {
    auto solid = FontObject(Theme::ThemeAssets::Bold(), Green);
    solid->fontMaterial = Runtime::DrawEffect::Glow;
    File(light, "Solid", solid);
    auto gradient = std::make_shared<Theme::ThemeFontSO>();
    gradient->font = Theme::ThemeAssets::Bold();
    gradient->fontColorType = Theme::FontColorType::Gradient;
    gradient->fontGradient = std::array<Color, 4>{Red, Blue, Blue, Red};
    File(light, "Gradient", gradient);
    // Claims to be a gradient but has no fontGradient, to reach the error path in the colour step.
    auto broken = std::make_shared<Theme::ThemeFontSO>();
    broken->font = Theme::ThemeAssets::Bold();
    broken->fontColorType = Theme::FontColorType::Gradient;
    File(light, "BrokenGradient", broken);
    StartService();

    // Every text begins with a Grey colour and a Grey gradient. That makes both outcomes visible:
    // a solid style has to remove the gradient, and a gradient style has to replace it while
    // leaving the plain colour as it was.
    const auto makeText = [&](std::string_view id) -> Text& {
        auto& themed = Make<ThemedFontComponent>(id, [](ThemedFontComponent& c, GameObject& o) {
            c.text = o.AddComponent<Text>();
            c.text->SetColor(Grey);
            c.text->SetVertexGradient(std::array<Color, 4>{Grey, Grey, Grey, Grey});
        });
        return *themed.text;
    };
    const Text& solidText = makeText("Solid");
    EXPECT_EQ(solidText.GetFontStyle(), FontStyle::Bold);
    EXPECT_EQ(solidText.GetColor(), Green);
    EXPECT_FALSE(solidText.VertexGradient().has_value()) << "a solid colour turns the gradient off";
    EXPECT_EQ(solidText.Effect(), Runtime::DrawEffect::Glow) << "the material";

    const Text& gradientText = makeText("Gradient");
    // An ASSERT, because the next line dereferences the optional and must not run when it is
    // empty.
    ASSERT_TRUE(gradientText.VertexGradient().has_value());
    EXPECT_EQ((*gradientText.VertexGradient())[1], Blue);
    // The gradient style does not write the text's plain colour, so the Grey from the setup is
    // still there.
    EXPECT_EQ(gradientText.GetColor(), Grey);

    ClearLog();
    const Text& brokenText = makeText("BrokenGradient");
    // The failure does not undo what went before: the text keeps the new face even though its
    // colour could not be applied.
    EXPECT_EQ(brokenText.GetFontStyle(), FontStyle::Bold) << "the font is applied before the colour fails";
    EXPECT_EQ(CountOf(Errors(), "ThemeFontSO Error: FontGradient is null"), 1);
}

TEST_F(ThemedComponentsTest, MissingFontsGetTheFallbackFontOrOneLinePerTextWithoutIt) {
    // Taken away before the service starts, so that the first dressing already finds neither the
    // font nor a fallback.
    light->fallbackFont = nullptr;
    StartService();
    ClearLog();
    auto& themed = Make<ThemedFontArrayComponent>("NoFont", [](ThemedFontArrayComponent& c, GameObject& o) {
        // Three entries with a gap in the middle. The texts start out Bold so that falling back to
        // Regular shows as a change.
        c.texts = {Child<Text>(o, "A"), nullptr, Child<Text>(o, "B")};
        for (auto& text : c.texts)
            if (text) text->SetFontStyle(FontStyle::Bold);
    });
    EXPECT_EQ(themed.texts[0]->GetFontStyle(), FontStyle::Regular) << "no font: the base face";
    const auto errors = Errors();
    // The failed font is reported once for the whole component, while the missing fallback is
    // reported per text: "A" and "B" make 2, and the null entry adds nothing.
    EXPECT_EQ(CountOf(errors, "ThemedFontComponent: Failed to retrieve theme font."), 1);
    EXPECT_EQ(CountOf(errors, "ThemedFontComponent: No fallback font found."), 2) << "once per text that is set";

    // "NoFont" is not filed in the dark theme either, so the change takes the fallback path again,
    // this time with a font to use. The fallback comes from the theme being applied, not from the
    // one the component woke in.
    dark->fallbackFont = Theme::ThemeAssets::Bold();
    themeSystem->SetTheme(std::string_view("Dark"));
    EXPECT_EQ(themed.texts[2]->GetFontStyle(), FontStyle::Bold) << "the theme's fallback font";
}

// Adds button styles to the light theme and starts the service at the end of its constructor, so
// tests built on it must not start it again. A style may still be filed later, as long as that
// happens before the component that needs it is made.
class ThemedButtonTest : public ThemedComponentsTest {
protected:
    ThemedButtonTest() {
        auto tint = std::make_shared<Theme::ThemeButtonSO>();
        tint->buttonType = Theme::ButtonType::ColorTint;
        tint->buttonImageSprite = Shape("RoundedRect(24)");
        tint->normalColor = ColorObject(Red);
        // The states differ in value (0.9, 0.8, 0.7, and an alpha of 0.4 for disabled), so a
        // colour that landed in the wrong state would fail a comparison.
        tint->highlightedColor = ColorObject(Color(0.9f, 0.9f, 0.9f, 1));
        tint->pressedColor = ColorObject(Color(0.8f, 0.8f, 0.8f, 1));
        tint->selectedColor = ColorObject(Color(0.7f, 0.7f, 0.7f, 1));
        tint->disabledColor = ColorObject(Color(1, 1, 1, 0.4f));
        tint->buttonTextFont = FontObject(Theme::ThemeAssets::Bold(), Blue);
        tint->disabledButtonTextFont = FontObject(Theme::ThemeAssets::Regular(), Grey);
        File(light, "Tint", tint);
        auto swap = std::make_shared<Theme::ThemeButtonSO>();
        swap->buttonType = Theme::ButtonType::SpriteSwap;
        // One circle size per state, 11 to 15, for the same reason: a swapped pair of sprites
        // would show.
        swap->normalSprite = Shape("Circle(11)");
        swap->highlightedSprite = Shape("Circle(12)");
        swap->pressedSprite = Shape("Circle(13)");
        swap->selectedSprite = Shape("Circle(14)");
        swap->disabledSprite = Shape("Circle(15)");
        File(light, "Swap", swap);
        // The lambda is called on the spot to fill in the settings. Anchors and scale are given
        // values unlike the label's own, so the test can prove that a button's transform settings
        // pass on the offset alone.
        File(light, "Offset", [] {
            auto settings = std::make_shared<Theme::ThemeTransformSettingsSO>();
            settings->offset = {30, -20};
            settings->overrideAnchor = true;
            settings->anchorMin = {1, 1};
            settings->anchorMax = {1, 1};
            settings->scale = {2, 2, 2};
            return settings;
        }());
        StartService();
    }

    ThemedButtonComponent& MakeButton(std::string_view id, bool interactable = true) {
        return Make<ThemedButtonComponent>(id, [&](ThemedButtonComponent& c, GameObject& o) {
            c.buttonObject = o.AddComponent<Runtime::Button>();
            // Set before the button wakes, because the first dressing chooses the label's font by
            // it.
            c.buttonObject->SetInteractable(interactable);
            // The button carries an image of its own next to the child that serves as background.
            // The style has to reach both, though only the child is referenced by the component.
            o.AddComponent<Image>();
            c.buttonBackground = Child<Image>(o, "Background");
            c.buttonText = Child<Text>(o, "Label");
            c.transformSettings = {{&c.buttonText->GetGameObject(), Theme::ThemeIdentifierSO::Named("Offset")}};
        });
    }
};

TEST_F(ThemedButtonTest, AColourTintButtonPaintsItsImagesButKeepsItsOwnNormalTint) {
    auto& button = MakeButton("Tint");
    const auto& colors = button.buttonObject->Colors();
    // The style's normal colour is Red, but it is painted on the images instead. The colour block
    // keeps White for the normal state and takes the other states from the style.
    EXPECT_EQ(colors.normalColor, Color::White()) << "the button's own normal colour stays in its block";
    EXPECT_EQ(colors.pressedColor, Color(0.8f, 0.8f, 0.8f, 1));
    EXPECT_EQ(colors.selectedColor, Color(0.7f, 0.7f, 0.7f, 1));
    EXPECT_EQ(button.buttonObject->GetTransition(), Runtime::Selectable::Transition::ColorTint);
    // The button's state changes must act on the background child, not on the image that shares
    // the button's object.
    EXPECT_EQ(button.buttonObject->TargetGraphic(), button.buttonBackground.Get());
    EXPECT_EQ(button.buttonBackground->GetColor(), Red);
    EXPECT_EQ(button.buttonBackground->GetSprite(), Shape("RoundedRect(24)"));
    EXPECT_EQ(button.GetGameObject().GetComponent<Image>()->GetColor(), Red) << "and the button's own image";
    EXPECT_EQ(button.buttonText->GetFontStyle(), FontStyle::Bold);
    EXPECT_EQ(button.buttonText->GetColor(), Blue);

    auto& transform = button.buttonText->GetTransform();
    // The "Offset" object asks for anchors of (1, 1) and a scale of 2 as well. Only (30, -20)
    // arrives; the label keeps its centre anchors and its scale of 1.
    EXPECT_EQ(transform.AnchoredPosition(), Runtime::Vector2(30, -20)) << "offset settings move the rectangle";
    EXPECT_EQ(transform.AnchorMin(), Runtime::Vector2(0.5f, 0.5f)) << "but only the offset";
    EXPECT_EQ(transform.LocalScale(), Runtime::Vector3(1, 1, 1));
}

TEST_F(ThemedButtonTest, ADisabledButtonShowsTheDisabledFontAfterTheNormalOne) {
    // The "Tint" style holds both fonts, Bold in Blue and Regular in Grey. The disabled one is
    // applied last, so both its face and its colour must win.
    auto& disabled = MakeButton("Tint", false);
    EXPECT_EQ(disabled.buttonText->GetFontStyle(), FontStyle::Regular);
    EXPECT_EQ(disabled.buttonText->GetColor(), Grey);
}

TEST_F(ThemedButtonTest, ASpriteSwapButtonTakesItsStateSprites) {
    auto& button = MakeButton("Swap");
    EXPECT_EQ(button.buttonObject->GetTransition(), Runtime::Selectable::Transition::SpriteSwap);
    // The normal sprite goes straight on both images, while the sprites of the other states are
    // stored in the button's sprite block.
    EXPECT_EQ(button.buttonBackground->GetSprite(), Shape("Circle(11)"));
    EXPECT_EQ(button.GetGameObject().GetComponent<Image>()->GetSprite(), Shape("Circle(11)"));
    EXPECT_EQ(button.buttonObject->Sprites().pressedSprite, Shape("Circle(13)"));
    EXPECT_EQ(button.buttonObject->Sprites().disabledSprite, Shape("Circle(15)"));
}

TEST_F(ThemedButtonTest, AMissingButtonObjectClearsTheSpriteAndPaintsTheLabelBlackInTheFallbackFont) {
    ClearLog();
    auto& button = Make<ThemedButtonComponent>("NoButton", [&](ThemedButtonComponent& c, GameObject& o) {
        c.buttonObject = o.AddComponent<Runtime::Button>();
        // Here the background is the image on the button's own object, unlike in MakeButton, so
        // the two targets are one and the same.
        c.buttonBackground = o.AddComponent<Image>();
        c.buttonBackground->SetSprite(Shape("Circle(30)"));
        c.buttonText = Child<Text>(o, "Label");
        c.buttonText->SetColor(Grey);
    });
    EXPECT_EQ(button.buttonBackground->GetSprite(), nullptr);
    // Button labels fall back to black, where the input box in a later test falls back to white.
    EXPECT_EQ(button.buttonText->GetColor(), Color::Black());
    EXPECT_EQ(button.buttonText->GetFontStyle(), FontStyle::Bold) << "the theme's fallback font";
    EXPECT_EQ(CountOf(Errors(), "ThemedButtonComponent: Failed to retrieve theme button."), 1);
}

TEST_F(ThemedButtonTest, StyleObjectsAreInstantiatedUnderTheirParentOnEveryApplication) {
    // The full set of transform settings: a style object uses all of these, unlike the offset-only
    // settings of a button's label.
    auto corner = std::make_shared<Theme::ThemeTransformSettingsSO>();
    corner->overrideAnchor = true;
    corner->anchorMin = {1, 1};
    corner->anchorMax = {1, 1};
    corner->offset = {-12, -12};
    corner->rotationAngle = 30;
    corner->scale = {0.5f, 0.5f, 1};
    auto badge = std::make_shared<Theme::ThemeStyleObjectSO>();
    // Pairs the template to instantiate, registered by ThemeWorld, with the settings for the new
    // instance.
    badge->StyleObjectData = {"ThemedObject.Badge", corner};
    File(light, "Badge", badge);
    auto kept = std::make_shared<Theme::ThemeTransformSettingsSO>();
    // Index 0 asks for the front of the parent's children. overrideAnchor is left unset, to show
    // that the template's anchors then survive.
    kept->siblingIndex = 0;
    kept->rotationAngle = 30;
    auto first = std::make_shared<Theme::ThemeStyleObjectSO>();
    first->StyleObjectData = {"ThemedObject.Badge", kept};
    File(light, "FirstBadge", first);

    auto& button = Make<ThemedButtonComponent>("Tint", [&](ThemedButtonComponent& c, GameObject& o) {
        c.buttonObject = o.AddComponent<Runtime::Button>();
        c.buttonBackground = Child<Image>(o, "Background");
        // Two styles with two parents: "Badge" goes under the button itself and "FirstBadge" under
        // its background.
        c.styleObjects = {{&o, Theme::ThemeIdentifierSO::Named("Badge")},
                          {&c.buttonBackground->GetGameObject(), Theme::ThemeIdentifierSO::Named("FirstBadge")}};
        // Put in before the component wakes, so the badge joins a parent that already has a child
        // and really has to be moved to come first.
        Child<Image>(c.buttonBackground->GetGameObject(), "Existing");
    });
    auto& buttonTransform = button.GetTransform();
    // Background was created first and is child 0, so the badge is child 1. The ASSERT keeps
    // GetChild(1) within range.
    ASSERT_EQ(buttonTransform.ChildCount(), 2u);
    auto& made = buttonTransform.GetChild(1);
    EXPECT_EQ(made.AnchorMin(), Runtime::Vector2(1, 1));
    EXPECT_EQ(made.AnchoredPosition(), Runtime::Vector2(-12, -12));
    EXPECT_EQ(made.LocalScale(), Runtime::Vector3(0.5f, 0.5f, 1));
    EXPECT_FLOAT_EQ(made.LocalEulerAngles().z, 30) << "a sibling index of -1 leaves it last, as instantiated";

    auto& background = button.buttonBackground->GetTransform();
    ASSERT_EQ(background.ChildCount(), 2u);
    EXPECT_EQ(background.GetChild(0).GetGameObject().Name(), "ThemedObject.Badge") << "moved to the front";
    // (0, 0) comes from the template's registration in ThemeWorld, against the (1, 1) that the
    // overriding style gave the other badge.
    EXPECT_EQ(background.GetChild(0).AnchorMin(), Runtime::Vector2(0, 0))
        << "without an override the template's anchors stay";

    // Calls the handler directly with the same theme. The badge made on waking is not removed, so
    // the count goes from Background plus one badge to Background plus two.
    button.OnThemeChanged(light);
    EXPECT_EQ(buttonTransform.ChildCount(), 3u) << "every application instantiates again";
}

TEST_F(ThemedComponentsTest, InputBoxesAndSwitchesApplyTheirStylesAndFallBack) {
    auto input = std::make_shared<Theme::ThemeInputBoxSO>();
    input->inputBackground = ImageObject(ImageType::Both, Shape("RoundedRect(24)"), Red);
    input->inputFont = FontObject(Theme::ThemeAssets::Bold(), Blue);
    File(light, "Input", input);
    auto toggle = std::make_shared<Theme::ThemeToggleSwitchSO>();
    // Each part has its own shape and colour, so an enabled background that took the disabled
    // style would be noticed.
    toggle->backgroundImageEnabled = ImageObject(ImageType::Both, Shape("Circle(21)"), Green);
    toggle->backgroundImageDisabled = ImageObject(ImageType::Both, Shape("Circle(22)"), Grey);
    // Of type Sprite, so the handle takes Circle(23) only.
    toggle->handleImage = ImageObject(ImageType::Sprite, Shape("Circle(23)"), Red);
    toggle->optionTitleFont = FontObject(Theme::ThemeAssets::Bold(), Blue);
    toggle->optionHelpFont = FontObject(Theme::ThemeAssets::Regular(), Grey);
    File(light, "Toggle", toggle);
    StartService();

    const auto makeInput = [&](std::string_view id) -> ThemedInputBoxComponent& {
        return Make<ThemedInputBoxComponent>(id, [&](ThemedInputBoxComponent& c, GameObject& o) {
            c.inputBoxImage = o.AddComponent<Image>();
            c.inputBoxImage->SetSprite(Shape("Circle(30)"));
            c.inputBoxText = Child<Text>(o, "Text");
            c.inputBoxText->SetColor(Grey);
        });
    };
    auto& box = makeInput("Input");
    EXPECT_EQ(box.inputBoxImage->GetColor(), Red);
    EXPECT_EQ(box.inputBoxText->GetColor(), Blue);
    EXPECT_EQ(box.inputBoxText->GetFontStyle(), FontStyle::Bold);
    auto& missingBox = makeInput("NoInput");
    // A missing input style clears the sprite and whitens the text, both seen against the
    // Circle(30) and Grey given in the setup.
    EXPECT_EQ(missingBox.inputBoxImage->GetSprite(), nullptr);
    EXPECT_EQ(missingBox.inputBoxText->GetColor(), Color::White());

    const auto makeSwitch = [&](std::string_view id) -> ThemedToggleSwitchComponent& {
        return Make<ThemedToggleSwitchComponent>(id, [&](ThemedToggleSwitchComponent& c, GameObject& o) {
            // toggleHelpText stays unset although the style has a font for it, which checks that
            // the optional text is skipped.
            c.toggleBackgroundDisabled = Child<Image>(o, "Off");
            c.toggleBackgroundEnabled = Child<Image>(o, "On");
            c.toggleHandle = Child<Image>(o, "Handle");
            c.toggleHandle->SetSprite(Shape("Circle(30)"));
            c.toggleTitleText = Child<Text>(o, "Title");
            c.toggleTitleText->SetFontStyle(FontStyle::Bold);
        });
    };
    auto& themedSwitch = makeSwitch("Toggle");
    EXPECT_EQ(themedSwitch.toggleBackgroundEnabled->GetColor(), Green);
    EXPECT_EQ(themedSwitch.toggleBackgroundDisabled->GetSprite(), Shape("Circle(22)"));
    EXPECT_EQ(themedSwitch.toggleHandle->GetSprite(), Shape("Circle(23)"));
    EXPECT_EQ(themedSwitch.toggleTitleText->GetColor(), Blue) << "the help text may be left out";
    // The missing input box above has logged its own lines; they are dropped before the switch is
    // counted.
    ClearLog();
    auto& missingSwitch = makeSwitch("NoToggle");
    EXPECT_EQ(missingSwitch.toggleHandle->GetSprite(), nullptr);
    // The light theme does have a Bold fallback font here, yet the title goes from Bold to
    // Regular: a switch does not consult it. That is also why no "No fallback font found." line is
    // expected below.
    EXPECT_EQ(missingSwitch.toggleTitleText->GetFontStyle(), FontStyle::Regular) << "no fallback font for switches";
    EXPECT_EQ(CountOf(Errors(), "ThemedToggleSwitchComponent: Failed to retrieve theme image."), 1);
    EXPECT_EQ(CountOf(Errors(), "No fallback font found."), 0);
}

TEST_F(ThemedComponentsTest, ATextSwitchTakesItsLabelColoursAndFaces) {
    auto option = std::make_shared<Theme::ThemeToggleOptionSO>();
    option->toggleBackground = Shape("RoundedRect(24)");
    option->handleBackground = Shape("RoundedRect(20)");
    option->handleColor = ColorObject(Red);
    option->unselectedColor = ColorObject(Grey);
    option->selectedColor = ColorObject(Blue);
    // The Green serves as a marker: the labels should take only the face from this font, their
    // colours coming from selectedColor and unselectedColor.
    auto optionFont = FontObject(Theme::ThemeAssets::Bold(), Green);
    option->optionFont = optionFont;
    option->optionTitleFont = FontObject(Theme::ThemeAssets::Bold(), Red);
    File(light, "Option", option);
    // Removed so that the missing style at the end of the test also finds no fallback font.
    light->fallbackFont = nullptr;
    StartService();

    const auto makeOption = [&](std::string_view id) -> ThemedToggleOptionComponent& {
        return Make<ThemedToggleOptionComponent>(id, [&](ThemedToggleOptionComponent& c, GameObject& o) {
            auto& toggle = o.AddComponent<SwitchTextToggle>();
            toggle.toggleBackground = &Child<Image>(o, "Highlight").GetGameObject();
            toggle.leftOption = Child<Text>(o, "Left");
            toggle.rightOption = Child<Text>(o, "Right");
            // The switch is filled in and handed over within the setup, so its labels are in place
            // when the themed component wakes and recolours them.
            c.switchTextToggle = toggle;
            c.toggleBackground = Child<Image>(o, "Track");
            c.handleBackground = Child<Image>(o, "Handle");
            c.toggleTitleText = Child<Text>(o, "Title");
            c.toggleHelpText = Child<Text>(o, "Help");
        });
    };
    auto& themed = makeOption("Option");
    auto& toggle = *themed.switchTextToggle;
    EXPECT_EQ(themed.handleBackground->GetColor(), Red);
    EXPECT_EQ(themed.toggleBackground->GetSprite(), Shape("RoundedRect(24)"));
    EXPECT_EQ(toggle.SelectedColor(), Blue);
    EXPECT_EQ(toggle.LeftOption()->GetColor(), Blue) << "option 0 is selected: the labels were recoloured";
    // With option 0 selected, the left label shows the selected Blue and the right one the
    // unselected Grey; Green on either would mean the font's own colour had been applied.
    EXPECT_EQ(toggle.RightOption()->GetColor(), Grey);
    EXPECT_EQ(toggle.LeftOption()->GetFontStyle(), FontStyle::Bold) << "the labels take the face";
    EXPECT_EQ(themed.toggleTitleText->GetColor(), Red);

    ClearLog();
    auto& missing = makeOption("NoOption");
    EXPECT_EQ(missing.toggleBackground->GetSprite(), nullptr);
    EXPECT_EQ(CountOf(Errors(), "ThemedToggleOptionComponent: Failed to retrieve theme image."), 1);
    // Left, Right, Title and Help share a single line here, unlike the font array component, which
    // logs one for each text it holds.
    EXPECT_EQ(CountOf(Errors(), "ThemedFontComponent: No fallback font found."), 1) << "one line for all four texts";
}

}  // namespace
