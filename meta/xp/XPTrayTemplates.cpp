/*
 * Builds the experience tray's object tree in code and hands its parts to an XPTrayController on
 * the same root. Build places the parts around the tray's centre, back to front, then adds the
 * controller, fills in its references and moves the tray to the controller's hidden position. The
 * registered template runs Build on an object it is given, while BuildTray first makes a sorted
 * layer and a portrait column and then calls Build directly.
 */
#include "meta/xp/XPTrayTemplates.h"

#include "meta/xp/XPTrayController.h"
#include "runtime/effects/ParticleSystem.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/screen/ScreenFit.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"

namespace Tarnwick::Spades {

namespace {

using Runtime::Color;
using Runtime::GameObject;
using TemplateParts::Child;
using TemplateParts::Label;

constexpr Color TrackColor = Color::FromRgba8(0x15, 0x1D, 0x21);
constexpr Color StarGlow = Color(1, 0.76f, 0.03f, 0.35f);

// Puts the sprite on the object as a tinted image that takes no pointer input, so the shape does
// not catch touches meant for what lies beneath it.
Runtime::Image& Shape(GameObject& object, std::shared_ptr<const Runtime::Sprite> sprite, Color color) {
    auto& image = object.AddComponent<Runtime::Image>();
    image.SetSprite(std::move(sprite));
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

// The qualified call reaches the shared helper of the same name; without the qualifier this
// function would call itself for ever. The wrapper only adds that the image takes no pointer
// input.
Runtime::Image& Rounded(GameObject& object, float radius, Color color) {
    auto& image = TemplateParts::Rounded(object, radius, color);
    image.SetRaycastTarget(false);
    return image;
}

}  // namespace

void XPTrayTemplates::Register(Runtime::TemplateRegistry& registry) {
    registry.Register(TrayId, [](GameObject& root) { Build(root); });
}

XPTrayController& XPTrayTemplates::Build(GameObject& root) {
    // Held for the whole function, so the controller's references are assigned before the deferral
    // ends.
    Runtime::SceneManager::AwakeDeferral deferral;
    auto& tray = root.GetTransform();
    // The anchor is the parent's top edge and the pivot the tray's centre, so the anchored y is
    // the centre's offset from that edge: -98 puts the 196 high tray just below it, 98 just above
    // it.
    tray.SetAnchors({0.5f, 1}, {0.5f, 1});
    tray.SetPivot({0.5f, 0.5f});
    tray.SetSizeDelta({TrayWidth, TrayHeight});

    // The panel hangs from the top edge: its upper corners go behind the edge, its lower ones are round.
    auto& panel = Child(root, "Panel", {0, 0}, {TrayWidth, TrayHeight});
    Rounded(panel, UiPalette::PanelRadius, UiPalette::PanelDark);
    // The strip's centre is at -98 + 3 = -95, so its 6 units end flush with the panel's bottom.
    // Leaving out one radius on each side keeps it on the straight part between the round corners.
    auto& edge = Child(panel, "Edge", {0, -TrayHeight / 2 + 3}, {TrayWidth - 2 * UiPalette::PanelRadius, 6});
    Rounded(edge, 3, UiPalette::Accent);

    // The star on the left, where the experience announcement's stars fly.
    constexpr float starX = -TrayWidth / 2 + 100;
    // With starX at -512 + 100 = -412. The controller gets this holder as its star transform, so
    // moving or scaling it carries the glow, the disc and the glyph along.
    auto& starPlace = Child(root, "XPStar", {starX, -4}, {130, 130});
    Shape(Child(starPlace, "Glow", {0, 0}, {150, 150}), Runtime::ShapeTextures::SoftBlob(256), StarGlow);
    auto& starObject = Child(starPlace, "Star", {0, 0}, {130, 130});
    auto& starDisc = Shape(starObject, Runtime::ShapeTextures::Circle(256), UiPalette::Accent);
    auto& starGlyph = Label(Child(starObject, "Glyph", {0, 4}, {120, 120}), 96, true, UiPalette::PanelDark);
    starGlyph.SetText("\xE2\x98\x85");  // a five-pointed star
    auto& starParticles = TemplateParts::SparkBurst(starPlace, "StarParticles", UiPalette::Accent, 18,
                                                    {.lifetime = {0.4f, 0.8f}, .speed = {120, 300}, .size = {8, 16}});

    // The level above the bar's left end, the count above its right end.
    constexpr float barX = starX + 100 + BarWidth / 2;
    // barX is -412 + 100 + 350 = 38, so the bar runs from -312 to 388. Each text takes one half:
    // the level is centred at -137 and covers -312 to 38, the count at 213 covers 38 to 388.
    constexpr float textY = 36;
    auto& levelText = Label(Child(root, "LevelText", {barX - BarWidth / 4, textY}, {BarWidth / 2, 64}), UiPalette::BodySize,
                            true, UiPalette::TextLight);
    levelText.SetAlignment(Runtime::TextAlignment::Left);
    levelText.SetWordWrapping(false);
    auto& xpText = Label(Child(root, "XPText", {barX + BarWidth / 4, textY}, {BarWidth / 2, 64}), UiPalette::LabelSize,
                         true, UiPalette::Accent);
    xpText.SetAlignment(Runtime::TextAlignment::Right);
    xpText.SetWordWrapping(false);

    constexpr float barY = -34;
    // Six units larger than the bar on each side, 712 by 56, and made first so that it lies
    // behind. A radius of half the height, 28, turns the ends into half circles.
    auto& track = Child(root, "BarTrack", {barX, barY}, {BarWidth + 12, BarHeight + 12});
    Rounded(track, (BarHeight + 12) / 2, TrackColor);
    auto& barObject = Child(root, "YellowBar", {barX, barY}, {BarWidth, BarHeight});
    auto fillSprite = Runtime::ShapeTextures::Gradient(Runtime::GradientDirection::Vertical,
                                                       Color::FromRgba8(0xFF, 0x8F, 0x00), UiPalette::Accent);
    // White leaves the gradient's own colours as they are, because the image colour is a tint.
    auto& bar = Shape(barObject, std::move(fillSprite), Color::White());
    // A filled image is cropped, not squeezed, so the object stays 700 wide and the positions of
    // the shine inside it hold whatever the fill amount.
    bar.SetType(Runtime::Image::Type::Filled);
    bar.SetFillMethod(Runtime::Image::FillMethod::Horizontal);
    bar.SetFillOrigin(Runtime::Image::FillOrigin::Left);
    bar.SetFillAmount(0);

    // Lit over the whole bar at a level-up.
    auto& green = Child(root, "GreenBarBG", {barX, barY}, {BarWidth + 12, BarHeight + 12});
    Rounded(green, (BarHeight + 12) / 2, UiPalette::Success);
    auto& greenGroup = green.AddComponent<Runtime::CanvasGroup>();
    // The green cover has the track's place and size and comes after the bar, so only this zero
    // alpha keeps the bar in view at the start.
    greenGroup.SetAlpha(0);
    greenGroup.SetBlocksRaycasts(false);

    // The shine rides the bar's tip; it starts at the bar's left end.
    auto& shine = Child(barObject, "Shiner", {-BarWidth / 2, 0}, {60, 80});
    Shape(shine, Runtime::ShapeTextures::SoftBlob(128), Color(1, 1, 0.9f, 0.9f));
    auto& shineGroup = shine.AddComponent<Runtime::CanvasGroup>();
    shineGroup.SetBlocksRaycasts(false);
    auto& shineParticles = TemplateParts::SparkBurst(shine, "ShinerParticles", Color(1, 1, 0.85f, 1), 10,
                                                     {.lifetime = {0.3f, 0.6f}, .speed = {40, 120}, .size = {4, 10}});

    auto& controller = root.AddComponent<XPTrayController>();
    controller.trayTransform = RectRef(&tray);
    controller.xpLevelString = LocalizedString(LevelLabelKey);
    controller.levelTMPRO = &levelText;
    controller.xpTMPRO = &xpText;
    controller.yellowBarTransform = RectRef(&barObject.GetTransform());
    controller.yellowBar = &bar;
    controller.greenBarBG = &greenGroup;
    controller.shinerImageTransform = RectRef(&shine.GetTransform());
    controller.shinerCanvasGroup = &shineGroup;
    controller.xpStarTransform = RectRef(&starPlace.GetTransform());
    controller.starImage = &starDisc;
    controller.starIconParticles = &starParticles;
    controller.shinerParticles = &shineParticles;
    // Comes after the controller is added because the hidden height is read from it.
    tray.SetAnchoredPosition({0, controller.hiddenYPosition});
    return controller;
}

XPTrayController& XPTrayTemplates::BuildTray(GameObject& canvasRoot) {
    Runtime::SceneManager::AwakeDeferral deferral;
    // Its own canvas on the top bar's layer, over the team panels: experience is paid while they still
    // stand at the top edge, and the level-up slides them away.
    auto& layer = GameObject::Create("XPTrayLayer", &canvasRoot);
    layer.GetTransform().StretchToParent();
    auto& canvas = layer.AddComponent<Runtime::Canvas>();
    // Lets this nested canvas sort by the layer named below and not with the canvas it sits under.
    canvas.SetOverrideSorting(true);
    canvas.SetSortingLayerName("TableTopBar");
    auto& column = GameObject::Create("Column", &layer);
    auto& transform = column.GetTransform();
    // The anchors span the parent's full height at its middle, so a size delta of 0 in y means
    // full height, while x is a fixed width. The tray's top anchor then falls on the layer's top
    // edge.
    transform.SetAnchors({0.5f, 0}, {0.5f, 1});
    transform.SetPivot({0.5f, 0.5f});
    transform.SetSizeDelta({ScreenFit::ReferenceResolution.x, 0});
    transform.SetAnchoredPosition({0, 0});
    auto& tray = GameObject::Create(TrayId, &column);
    return Build(tray);
}

}  // namespace Tarnwick::Spades
