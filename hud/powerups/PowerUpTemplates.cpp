/*
 * Builds two HUD buttons as object trees in code and hands their parts to the controllers that run
 * them. Shared helpers make the tappable face, the count badge and the video badge, and each
 * builder hangs these under one "Visuals" child of the root. The root carries the controller and
 * gives the button its place. Both badges start hidden, and it is left to the controllers to
 * switch them on.
 */
#include "hud/powerups/PowerUpTemplates.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "hud/effects/ButtonAttentionVfx.h"
#include "hud/effects/ImageRotator.h"
#include "hud/powerups/AutoPlayButtonController.h"
#include "hud/powerups/AutoPlayButtonView.h"
#include "hud/powerups/SuperSpadeButton.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Glow.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"
#include "ui/widgets/UnlockBreadcrumbController.h"

namespace Tarnwick::Spades {

namespace {

using TemplateParts::Child;
using TemplateParts::Label;

constexpr float W = PowerUpTemplates::ButtonWidth;
constexpr float H = PowerUpTemplates::ButtonHeight;
constexpr float Badge = PowerUpTemplates::BadgeSize;

// For decoration only: with raycasts off, a shape lying over the face does not swallow the taps
// meant for it.
Runtime::Image& Shape(Runtime::GameObject& object, std::shared_ptr<const Runtime::Sprite> sprite, Runtime::Color color) {
    auto& image = object.AddComponent<Runtime::Image>();
    image.SetSprite(std::move(sprite));
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

// Borrowed pointers into the face's objects, which own the components; they are good for wiring
// during the build.
struct FaceParts {
    Runtime::Image* image = nullptr;
    Runtime::Button* button = nullptr;
    Runtime::Text* caption = nullptr;
};

// The face the player taps: a rounded tile with a big glyph and the power-up's name under it.
FaceParts Face(Runtime::GameObject& visuals, Runtime::Color colour, const char* glyph, Runtime::Color ink,
               const std::string& caption) {
    auto& face = Child(visuals, "Face", {0, 0}, {W, H});
    auto& image = TemplateParts::Rounded(face, UiPalette::ButtonRadius, colour);
    image.SetRaycastTarget(true);
    auto& button = face.AddComponent<Runtime::Button>();
    button.SetTargetGraphic(&image);
    // The glyph's box runs from 15 below the centre to 95 above it and the caption's from 10 to 94
    // below it, so both stay inside the half height of 100.
    Label(Child(face, "Glyph", {0, 40}, {W, 110}), 96, true, ink).SetText(glyph);
    // Room for two lines: a two-word name reads larger broken than squeezed onto one.
    auto& name = Label(Child(face, "Caption", {0, -52}, {W - 16, 84}), UiPalette::LabelSize, true, ink);
    // Wrapping and auto-sizing work together: the text shrinks from the label size down to 26 to
    // fit the box, and a translation still too long at 26 ends in an ellipsis.
    name.SetWordWrapping(true);
    name.SetLineSpacing(0.9f);
    name.SetAutoSize(true);
    name.SetFontSizeMin(26);
    name.SetFontSizeMax(UiPalette::LabelSize);
    name.SetOverflow(Runtime::TextOverflow::Ellipsis);
    name.SetText(caption);
    return {&image, &button, &name};
}

// The count of items held ("x2") at the top-right corner, on a red pill that is the count's own glow, so
// that it hides with the count; it starts hidden.
UnlockBreadcrumbController& CountBadge(Runtime::GameObject& visuals) {
    // The centre lies at (72, 82), so with a half size of 32 the badge reaches 104 across and 114
    // up, 14 past the face on both sides.
    auto& object = Child(visuals, "CountBadge", {W / 2 - 18, H / 2 - 18}, {Badge, Badge});
    auto& countObject = Child(object, "Count", {0, 0}, {Badge, Badge});
    auto& count = Label(countObject, 34, true, UiPalette::TextLight);
    // One or two digits can keep size 34; a longer count shrinks, down to 22 at the least, to stay
    // within the 64-wide box.
    count.SetAutoSize(true);
    count.SetFontSizeMin(22);
    count.SetFontSizeMax(34);
    auto& disc = countObject.AddComponent<Runtime::Glow>();
    disc.SetColor(UiPalette::Failure);
    disc.SetCornerRadius(14);
    disc.SetSize(10);
    auto& badge = object.AddComponent<UnlockBreadcrumbController>();
    badge.breadcrumbText = count;
    badge.breadcrumbTransform = &object.GetTransform();
    object.SetActive(false);
    return badge;
}

// "Watch a video for one": a white disc with a red play mark at the top-left corner; it starts hidden.
Runtime::Image& VideoBadge(Runtime::GameObject& visuals) {
    auto& object = Child(visuals, "RvIcon", {-W / 2 + 18, H / 2 - 18}, {Badge, Badge});
    auto& disc = Shape(object, Runtime::ShapeTextures::Circle(Badge), UiPalette::TextLight);
    // The mark sits 4 to the right because a triangle centred by its box looks too far left in a
    // round disc.
    Label(Child(object, "Play", {4, 0}, {Badge, Badge}), 34, true, UiPalette::Failure).SetText("\u25B6");
    object.SetActive(false);
    // The disc stands for the whole badge: its object also holds the play mark, so hiding it hides
    // both, while tinting it changes the disc alone.
    return disc;
}

}  // namespace

// The lambdas drop the controller that a builder returns; code that needs it can call the builder
// directly.
void PowerUpTemplates::Register(Runtime::TemplateRegistry& registry) {
    registry.Register(SuperSpadeButtonId, [](Runtime::GameObject& root) { BuildSuperSpadeButton(root); });
    registry.Register(AutoPlayButtonId, [](Runtime::GameObject& root) { BuildAutoPlayButton(root); });
}

SuperSpadeButton& PowerUpTemplates::BuildSuperSpadeButton(Runtime::GameObject& root) {
    root.GetTransform().SetSizeDelta({W, H});
    // The slides move this child and leave the root where it is, since the root's anchored
    // position is what the off-screen distance is worked out from.
    auto& visuals = Child(root, "Visuals", {0, 0}, {W, H});
    // Off screen until shown, where the slide out would leave it.
    visuals.GetTransform().SetAnchoredPosition({std::abs(root.GetTransform().AnchoredPosition().x - W), 0});

    const FaceParts face =
        Face(visuals, UiPalette::Accent, "\u2660", UiPalette::SuitBlack, LocalizationManager::Localize("superSpade.displayName"));

    // A few glints over the face while it can be tapped.
    auto& sparkles = Child(visuals, "Sparkles", {0, 0}, {W, H});
    auto& sparklesGroup = sparkles.AddComponent<Runtime::CanvasGroup>();
    // The glints lie over the face, so they must let taps through to it.
    sparklesGroup.SetBlocksRaycasts(false);
    // The third number is the font size, and the box is 8 larger: size 30 gets a box of 38.
    for (const auto& [x, y, size] : {std::array<float, 3>{-52, 70, 30}, std::array<float, 3>{56, 52, 24},
                                     std::array<float, 3>{-58, 14, 20}})
        Label(Child(sparkles, "Glint", {x, y}, {size + 8, size + 8}), size, true, UiPalette::TextLight).SetText("\u2726");

    // The wait: a turning ring with a dot, over the darkened face.
    auto& spinner = Child(visuals, "Spinner", {0, 40}, {120, 120});
    auto& spinnerGroup = spinner.AddComponent<Runtime::CanvasGroup>();
    // Starts at zero so that the first wait fades the spinner in from nothing.
    spinnerGroup.SetAlpha(0);
    spinnerGroup.SetBlocksRaycasts(false);
    auto& ring = Child(spinner, "Ring", {0, 0}, {120, 120});
    auto& ringImage = Shape(ring, Runtime::ShapeTextures::Circle(120, 10), UiPalette::TextLight.WithAlpha(0.45f));
    // The dot is a child of the ring, 55 from its centre and so close to the rim at 60. It turns
    // with the ring, and without it the turning of an even circle could not be seen.
    Shape(Child(ring, "Dot", {0, 55}, {26, 26}), Runtime::ShapeTextures::Circle(26), UiPalette::TextLight);
    auto& rotator = spinner.AddComponent<ImageRotator>();
    rotator.uiImage = ringImage;
    rotator.rotationSpeed = 360;
    spinner.SetActive(false);

    auto& rv = VideoBadge(visuals);
    auto& count = CountBadge(visuals);

    auto& vfx = root.AddComponent<ButtonAttentionVfx>();
    auto& controller = root.AddComponent<SuperSpadeButton>();
    // The controller's Awake reads these references, above all the visuals it builds both slides
    // from, so they must be set before it wakes.
    controller._button = face.button;
    controller._rvIcon = rv;
    controller._buttonVisualsRectTransform = visuals;
    controller._sparklesCanvasGroup = sparklesGroup;
    controller._buttonImage = face.image;
    controller._breadCrumbController = count;
    controller._spinnerObject = spinner;
    controller._spinnerCanvasGroup = spinnerGroup;
    controller._buttonAttentionVfx = vfx;
    return controller;
}

// Unlike the Super Spade, this button has its visuals at the root's own position from the start,
// and it has no sparkles, spinner or attention effect.
AutoPlayButtonController& PowerUpTemplates::BuildAutoPlayButton(Runtime::GameObject& root) {
    root.GetTransform().SetSizeDelta({W, H});
    auto& visuals = Child(root, "Visuals", {0, 0}, {W, H});
    const FaceParts face =
        Face(visuals, UiPalette::TeamBlue, "\u25B6", UiPalette::TextLight, LocalizationManager::Localize("autoPlay.displayName"));
    auto& view = root.AddComponent<AutoPlayButtonView>();
    // The view is given the tile and the caption, and the controller reaches them through the
    // view.
    view._image = face.image;
    view._text = face.caption;
    auto& rv = VideoBadge(visuals);
    auto& count = CountBadge(visuals);
    auto& controller = root.AddComponent<AutoPlayButtonController>();
    controller._button = face.button;
    controller._rvIcon = rv;
    controller._view = view;
    controller._breadCrumbController = count;
    return controller;
}

}  // namespace Tarnwick::Spades
