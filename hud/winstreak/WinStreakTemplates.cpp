/*
 * Builds the object trees of the win-streak widgets and popups in code and registers a builder for
 * each under its identifier. A builder sizes the root, adds the children from back to front, since
 * later ones are drawn over earlier ones, then adds the controller and hands it the parts it will
 * animate, fill or listen to. Positions are offsets from the parent's centre with y pointing up.
 * The small helpers at the top keep decoration from taking taps unless a caller asks for it.
 * Several sizes and delays depend on what the controllers do at run time, so the two must be
 * changed together.
 */
#include "hud/winstreak/WinStreakTemplates.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "hud/winstreak/WinStreakBannerWidgetController.h"
#include "hud/winstreak/WinStreakInfoPopup.h"
#include "hud/winstreak/WinStreakSaveMePopup.h"
#include "hud/winstreak/WinStreakTierView.h"
#include "hud/winstreak/WinStreakWidgetController.h"
#include "runtime/effects/ParticleSystem.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Shadow.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/VerticalLayoutGroup.h"
#include "table/powerups/TimedButton.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/popups/effects/PopupTransitionEffects.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"

namespace Tarnwick::Spades {

namespace {

using Runtime::Color;
using Runtime::GameObject;
using TemplateParts::Child;
using TemplateParts::Label;

// The whole stamp, the outer flame and the countdown button's disc share this orange; the broken
// halves use the deeper tone below it, and the caption ribbon runs from that tone to this one.
constexpr Color FlameOrange = Color::FromRgba8(0xFF, 0x6D, 0x00);
constexpr Color FlameDeep = Color::FromRgba8(0xD8, 0x43, 0x15);
constexpr Color BannerBlue = Color::FromRgba8(0x1A, 0x23, 0x7E);

// Replaces the alpha outright instead of multiplying it, so the colour's own alpha is lost.
Color WithAlpha(Color color, float alpha) { return {color.r, color.g, color.b, alpha}; }

// Raycasts are off unless asked for, so glows, discs and icons laid over a button leave the tap to
// the button's own face.
Runtime::Image& Shape(GameObject& object, std::shared_ptr<const Runtime::Sprite> sprite, Color color,
                      bool raycast = false) {
    auto& image = object.AddComponent<Runtime::Image>();
    image.SetSprite(std::move(sprite));
    image.SetColor(color);
    image.SetRaycastTarget(raycast);
    return image;
}

// Sets the raycast flag explicitly on top of the shared helper, so both helpers here have the same
// default.
Runtime::Image& Rounded(GameObject& object, float radius, Color color, bool raycast = false) {
    auto& image = TemplateParts::Rounded(object, radius, color);
    image.SetRaycastTarget(raycast);
    return image;
}

// A drop of flame pointing up: a disc with a rounded square turned onto its corner above it.
Runtime::Image& Drop(GameObject& parent, const char* name, float width, Color color, float y, bool raycast) {
    auto& drop = Child(parent, name, {0, y}, {width, width});
    auto& body = Shape(drop, Runtime::ShapeTextures::Circle(256), color, raycast);
    // For a width of 100 the square has sides of 72 and its centre lies 30 above the disc's.
    // Turned by 45 degrees, its upper corner reaches about 30 + 51 = 81 before rounding, against
    // 50 for the disc, and its lower corner stays hidden inside the disc.
    const float tipSide = width * 0.72f;
    auto& tip = Child(drop, "Tip", {0, width * 0.3f}, {tipSide, tipSide});
    tip.GetTransform().SetLocalEulerAngles({0, 0, 45});
    // The tip keeps the default of no raycasts, so at most the disc takes taps. The disc is also
    // what is returned, for use as a button's face.
    Rounded(tip, tipSide * 0.18f, color);
    return body;
}

// Fixes the lifetime, speed and size ranges, so the badge's and the caption's bursts differ just
// in name, colour and count.
Runtime::ParticleSystem& Sparks(GameObject& parent, const char* name, Color color, int count) {
    return TemplateParts::SparkBurst(parent, name, color, count, {.lifetime = {0.4f, 0.8f}, .speed = {120, 320}, .size = {8, 16}});
}

}  // namespace

// The lambdas drop the reference that most builders return to the controller; BuildTierDivider
// returns nothing and is passed as it is.
void WinStreakTemplates::Register(Runtime::TemplateRegistry& registry) {
    registry.Register(FlameWidgetId, [](GameObject& root) { BuildFlameWidget(root); });
    registry.Register(BannerId, [](GameObject& root) { BuildBanner(root); });
    registry.Register(TierId, [](GameObject& root) { BuildTier(root); });
    registry.Register(TierDividerId, &BuildTierDivider);
    registry.Register(InfoPopupId, [](GameObject& root) { BuildInfoPopup(root); });
    registry.Register(SaveMePopupId, [](GameObject& root) { BuildSaveMePopup(root); });
}

WinStreakWidgetController& WinStreakTemplates::BuildFlameWidget(GameObject& root) {
    // The badge fills its place; the flame inside keeps its drawn size and is scaled to fit.
    root.GetTransform().StretchToParent();
    // Everything visible hangs under this container of fixed size, while the root stretches with
    // its parent; scaling the container therefore fits the whole drawing at once.
    auto& container = Child(root, "WidgetContainer", {0, 0}, {BadgeSize, BadgeSize});

    auto& glow = Child(container, "BackgroundGlow", {0, 4}, {BadgeSize * 1.7f, BadgeSize * 1.7f});
    Shape(glow, Runtime::ShapeTextures::SoftBlob(256), WithAlpha(UiPalette::Accent, 0.6f));

    // Slightly wider than the badge, so the burst shows around the flame, which takes 0.78 of the
    // badge's size.
    auto& burst = Child(container, "BurstContainer", {0, 0}, {BadgeSize * 1.05f, BadgeSize * 1.05f});
    Shape(burst, Runtime::ShapeTextures::Circle(256, 12), WithAlpha(UiPalette::Accent, 0.8f));
    // Keeps the burst, which is larger than the flame, from taking taps meant for the button.
    burst.AddComponent<Runtime::CanvasGroup>().SetBlocksRaycasts(false);

    auto& flame = Child(container, "Flame", {0, -6}, {BadgeSize * 0.78f, BadgeSize * 0.78f});
    // The outer disc is the one part of the flame that takes raycasts. The button sits on the
    // parent object and uses this disc as its face, so the inner drop on top does not get in the
    // way.
    auto& face = Drop(flame, "Outer", BadgeSize * 0.78f, FlameOrange, 0, true);
    Drop(flame, "Inner", BadgeSize * 0.5f, UiPalette::Accent, -8, false);
    auto& button = flame.AddComponent<Runtime::Button>();
    button.SetTargetGraphic(&face);

    auto& textObject = Child(container, "TextContainer", {0, -12}, {BadgeSize, BadgeSize * 0.5f});
    auto& text = Label(textObject, 40, true, UiPalette::TextLight);
    text.SetWordWrapping(false);
    // Longer multipliers shrink from 40 down to 20 rather than wrap onto a second line.
    text.SetAutoSize(true);
    text.SetFontSizeMin(20);
    text.SetFontSizeMax(40);
    text.SetText("x1");
    // A dark edge keeps the multiplier readable over the flame's yellow heart.
    auto& edge = textObject.AddComponent<Runtime::Shadow>();
    edge.SetOffset({2, -3});
    edge.SetColor(Color(0.35f, 0.1f, 0, 0.8f));

    auto& sparks = Sparks(container, "Sparkburst", UiPalette::Accent, 16);

    // Added last, when all the parts it refers to exist.
    auto& widget = root.AddComponent<WinStreakWidgetController>();
    widget.widgetContainer = RectRef(&container.GetTransform());
    widget.widgetTextContainer = RectRef(&textObject.GetTransform());
    widget.widgetText = &text;
    widget.burstContainer = RectRef(&burst.GetTransform());
    widget.backgroundGlowContainer = &glow;
    widget.sparkburst = &sparks;
    widget.widgetButton = &button;
    return widget;
}

WinStreakBannerWidgetController& WinStreakTemplates::BuildBanner(GameObject& root) {
    root.GetTransform().SetSizeDelta({BannerWidth, BannerHeight});
    auto& background = Child(root, "Background", {0, 0}, {BannerWidth, BannerHeight});
    // A radius of half the height turns the two ends into half circles.
    Rounded(background, BannerHeight / 2, BannerBlue);
    // 12 less in each direction leaves 6 of blue on every side. The radius shrinks with it to
    // (BannerHeight - 12) / 2, so the trim's ends stay parallel to the banner's.
    auto& trim = Child(background, "Trim", {0, 0}, {BannerWidth - 12, BannerHeight - 12});
    auto& trimImage = Shape(trim, Runtime::ShapeTextures::RoundedRect((BannerHeight - 12) / 2, 4), UiPalette::Accent);
    // Sliced keeps the rounded ends in shape while the middle is stretched to the banner's width.
    trimImage.SetType(Runtime::Image::Type::Sliced);

    // The caption starts beside the badge's resting place and settles a little to the right.
    auto& captionRect = Child(background, "CaptionRect", {40, 0}, {520, 86});
    auto ribbonSprite =
        Runtime::ShapeTextures::Gradient(Runtime::GradientDirection::Horizontal, FlameDeep, FlameOrange);
    // White leaves the gradient's own colours unchanged.
    auto& ribbon = Shape(captionRect, std::move(ribbonSprite), Color::White());
    // The controller animates the fill amount, which needs the Filled type; with a horizontal fill
    // from the left the ribbon is wiped in from left to right.
    ribbon.SetType(Runtime::Image::Type::Filled);
    ribbon.SetFillMethod(Runtime::Image::FillMethod::Horizontal);
    ribbon.SetFillOrigin(Runtime::Image::FillOrigin::Left);
    auto& caption = Label(Child(captionRect, "Caption", {0, 0}, {500, 86}), 50, true, UiPalette::TextLight);
    caption.SetWordWrapping(false);
    caption.SetAutoSize(true);
    caption.SetFontSizeMin(28);
    caption.SetFontSizeMax(50);
    caption.SetText(LocalizationManager::Localize(BannerCaptionKey));
    auto& particles = Sparks(captionRect, "CaptionParticles", UiPalette::Accent, 24);

    auto& banner = root.AddComponent<WinStreakBannerWidgetController>();
    banner.winStreakBackground = RectRef(&background.GetTransform());
    banner.winStreakTextRect = RectRef(&captionRect.GetTransform());
    // The field named for the text gets the ribbon behind it, because the ribbon is the image
    // whose fill is animated.
    banner.winStreakText = &ribbon;
    banner.winStreakTextParticles = &particles;
    // The badge stands a little over the banner's height and lights up once it has slid into place.
    banner.winStreakWidgetPreset.fixedHeight = BannerHeight + 30;
    banner.winStreakWidgetPreset.startAnimationsOnSetup = true;
    // Equals the time the badge needs to arrive with the controller's default values: 1000 + 400 +
    // 200 ms of delays and a slide of 400. A change to one of those calls for a change here.
    banner.winStreakWidgetPreset.animationsOnSetupDelayMs = 2000;
    banner.winStreakWidgetPreset.enableBurst = true;
    banner.winStreakWidgetPreset.burstPlayDelayMs = 0;
    banner.winStreakWidgetPreset.particlesPlayDelayMs = 0;
    banner.winStreakWidgetPreset.pulsePlayDelayMs = 200;
    return banner;
}

WinStreakTierView& WinStreakTemplates::BuildTier(GameObject& root) {
    root.GetTransform().SetSizeDelta({TierWidth, TierHeight});
    // The badge takes the middle of the row; each text keeps to its own side of it.
    constexpr float textWidth = TierWidth / 2 - TierHeight / 2 - 30;
    // Makes both texts alike, so they differ in place, weight and alignment alone. The root is
    // captured by reference, as the lambda does not outlive this call.
    const auto side = [&root](const char* name, float x, bool bold) -> Runtime::Text& {
        auto& text = Label(Child(root, name, {x, 0}, {textWidth, TierHeight}), UiPalette::BodySize, bold,
                           UiPalette::TextDark);
        text.SetWordWrapping(false);
        text.SetAutoSize(true);
        text.SetFontSizeMin(24);
        text.SetFontSizeMax(UiPalette::BodySize);
        return text;
    };
    auto& step = side("WinStepText", -(TierWidth - textWidth) / 2, true);
    // Each text is aligned to the outer edge of its side, so the steps and the points line up in
    // columns from row to row.
    step.SetAlignment(Runtime::TextAlignment::Left);
    auto& points = side("MultiplierText", (TierWidth - textWidth) / 2, false);
    points.SetAlignment(Runtime::TextAlignment::Right);

    auto& view = root.AddComponent<WinStreakTierView>();
    view.winStepText = &step;
    view.multiplierText = &points;
    // The other steps show a still badge; the current one glows and pulses.
    WinStreakWidgetPresetSO& other = view.winStreakWidgetOtherTiersPreset;
    other.fixedHeight = TierHeight - 20;
    other.animateScaleIn = false;
    other.showBackgroundGlow = false;
    other.enableTextPulse = false;
    other.enableParticles = false;
    WinStreakWidgetPresetSO& current = view.winStreakWidgetCurrentTiersPreset;
    // The full height of the row, 20 more than the other badges, so the current step also stands
    // out by its size.
    current.fixedHeight = TierHeight;
    current.startAnimationsOnSetup = true;
    current.pulsateLoopsAmount = -1;
    current.enableParticles = false;
    return view;
}

// The root itself carries the line. It is 60 shorter than a row, so it ends 30 short on each side
// when centred, and a radius of 2 at a height of 4 rounds its ends fully.
void WinStreakTemplates::BuildTierDivider(GameObject& root) {
    root.GetTransform().SetSizeDelta({TierWidth - 60, 4});
    Rounded(root, 2, WithAlpha(UiPalette::TextMuted, 0.35f));
}

WinStreakInfoPopup& WinStreakTemplates::BuildInfoPopup(GameObject& root) {
    root.GetTransform().StretchToParent();
    auto& transitions = PopupTransitionEffects::AddFading(root);

    // Measured from the panel's centre, the title covers y 410 to 510, the body 255 to 405, the
    // rows -320 to 240 and the close button -505 to -395. A taller part must be checked against
    // its neighbours.
    constexpr float width = 880, height = 1080;
    auto& panel = Child(root, "Panel", {0, 0}, {width, height});
    // The panel takes raycasts, so a tap between its parts lands on it and not on what lies
    // behind.
    Rounded(panel, UiPalette::PanelRadius, UiPalette::PanelLight, true);
    Label(Child(panel, "Title", {0, height / 2 - 80}, {width - 120, 100}), UiPalette::TitleSize, true,
          UiPalette::TextDark)
        .SetText(LocalizationManager::Localize(InfoTitleKey));
    auto& body = Label(Child(panel, "Body", {0, height / 2 - 210}, {width - 120, 150}), UiPalette::BodySize, false,
                       UiPalette::TextMuted);
    body.SetWordWrapping(true);
    body.SetText(LocalizationManager::Localize(InfoBodyKey));

    // Left empty here: the popup places the rows and dividers in it when it is shown.
    auto& tiers = Child(panel, "TierContainer", {0, -40}, {TierWidth, 560});
    auto& column = tiers.AddComponent<Runtime::VerticalLayoutGroup>();
    // The spacing also applies around the dividers, so two rows with a divider of height 4 between
    // them stand 12 + 4 + 12 = 28 apart.
    column.SetSpacing(12);
    column.SetChildAlignment(Runtime::ChildAlignment::UpperCenter);
    // The column neither sizes nor stretches its children. Rows and dividers keep the sizes their
    // own builders gave them, and a short list gathers at the top.
    column.SetChildControlWidth(false);
    column.SetChildControlHeight(false);
    column.SetChildForceExpandWidth(false);
    column.SetChildForceExpandHeight(false);

    auto& close = Child(panel, "CloseButton", {0, -height / 2 + 90}, {320, 110});
    auto& closeImage = Rounded(close, UiPalette::ButtonRadius, UiPalette::Accent, true);
    auto& closeButton = close.AddComponent<Runtime::Button>();
    closeButton.SetTargetGraphic(&closeImage);
    Label(Child(close, "Title", {0, 0}, {300, 110}), UiPalette::ButtonSize, true, UiPalette::TextDark)
        .SetText(LocalizationManager::Localize("Close"));

    // The popup's Awake subscribes to closeButton, so the field has to be filled before the
    // component wakes.
    auto& popup = root.AddComponent<WinStreakInfoPopup>();
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(&transitions);
    popup.tierContainer = &tiers;
    popup.closeButton = &closeButton;
    return popup;
}

namespace {

constexpr Color CrossRed = Color::FromRgba8(0xD3, 0x2F, 0x2F);

// Turns a float colour into the byte colour that TimedButton's fields take. Adding 0.5 before the
// cast rounds to the nearest value: 0.5 gives 127.5 + 0.5 = 128. The clamp comes first, because a
// channel above 1 would not fit into a byte.
GameThemeColor ThemeOf(Color color) {
    auto byte = [](float channel) { return static_cast<std::uint8_t>(std::clamp(channel, 0.0f, 1.0f) * 255 + 0.5f); };
    GameThemeColor theme;
    theme.color = {byte(color.r), byte(color.g), byte(color.b), byte(color.a)};
    return theme;
}

// A wide rounded button with its caption; the caption is returned.
Runtime::Button& CaptionButton(GameObject& parent, const char* name, Runtime::Vector2 at, Runtime::Vector2 size,
                               Color fill, const char* key, Color textColor) {
    auto& object = Child(parent, name, at, size);
    auto& image = Rounded(object, UiPalette::ButtonRadius, fill, true);
    auto& button = object.AddComponent<Runtime::Button>();
    button.SetTargetGraphic(&image);
    // The caption is 40 narrower than the button, 20 on each side: 580 for a button of 620.
    auto& caption = Label(Child(object, "Title", {0, 0}, {size.x - 40, size.y}), UiPalette::ButtonSize, true, textColor);
    caption.SetWordWrapping(false);
    caption.SetAutoSize(true);
    caption.SetFontSizeMin(28);
    caption.SetFontSizeMax(UiPalette::ButtonSize);
    caption.SetText(LocalizationManager::Localize(key));
    // Callers reach the object through the button, as BuildSaveMePopup does to hang the play icon
    // on it.
    return button;
}

}  // namespace

WinStreakSaveMePopup& WinStreakTemplates::BuildSaveMePopup(GameObject& root) {
    root.GetTransform().StretchToParent();
    auto& transitions = PopupTransitionEffects::AddFading(root);

    // From the panel's centre, the title covers y 490 to 590, the body 355 to 485, the badge -40
    // to 260, the offer -255 to -125, the play-again button -405 to -295 and the footer -590 to
    // -510.
    constexpr float width = 880, height = 1240;
    auto& panel = Child(root, "Panel", {0, 0}, {width, height});
    Rounded(panel, UiPalette::PanelRadius, UiPalette::PanelLight, true);
    Label(Child(panel, "Title", {0, height / 2 - 80}, {width - 200, 100}), UiPalette::TitleSize, true,
          UiPalette::TextDark)
        .SetText(LocalizationManager::Localize(SaveMeTitleKey));
    auto& body = Label(Child(panel, "Body", {0, height / 2 - 200}, {width - 120, 130}), UiPalette::BodySize, false,
                       UiPalette::TextMuted);
    body.SetWordWrapping(true);
    body.SetText(LocalizationManager::Localize(SaveMeBodyKey));

    // The streak badge: a flame-coloured disc with the multiplier; whole, then cracked in two halves.
    constexpr float badge = 300;
    auto& score = Child(panel, "ScoreContainer", {0, 110}, {badge, badge});
    // The glow sits on the container itself, so when the popup punches the scale of this image's
    // object, the stamps, the cross and the number move with it.
    auto& scoreImage = Shape(score, Runtime::ShapeTextures::SoftBlob(256), WithAlpha(UiPalette::Accent, 0.45f));
    // Both stamps stay active in the template; the popup's Start shows the whole one and hides the
    // broken one and the cross.
    auto& whole = Child(score, "StampWhole", {0, 0}, {badge, badge});
    auto& wholeImage = Shape(Child(whole, "Image", {0, 0}, {badge - 40, badge - 40}),
                             Runtime::ShapeTextures::Circle(256), FlameOrange);
    auto& broken = Child(score, "StampBroken", {0, 0}, {badge, badge});
    auto& leftHalf = Child(broken, "Left", {0, 0}, {badge - 40, badge - 40});
    // Each half is a full disc at the same place, filled halfway from its own side, so the two
    // meet at x 0 without a seam in position. The popup opens the crack by moving them apart from
    // there.
    auto& leftImage = Shape(leftHalf, Runtime::ShapeTextures::Circle(256), FlameDeep);
    leftImage.SetType(Runtime::Image::Type::Filled);
    leftImage.SetFillMethod(Runtime::Image::FillMethod::Horizontal);
    leftImage.SetFillOrigin(Runtime::Image::FillOrigin::Left);
    leftImage.SetFillAmount(0.5f);
    auto& rightHalf = Child(broken, "Right", {0, 0}, {badge - 40, badge - 40});
    auto& rightImage = Shape(rightHalf, Runtime::ShapeTextures::Circle(256), FlameDeep);
    rightImage.SetType(Runtime::Image::Type::Filled);
    rightImage.SetFillMethod(Runtime::Image::FillMethod::Horizontal);
    rightImage.SetFillOrigin(Runtime::Image::FillOrigin::Right);
    rightImage.SetFillAmount(0.5f);
    // The red cross: two crossed bars stamped over the badge, slim, with a pale rim that keeps them
    // apart from the badge's own red.
    auto& cross = Child(score, "RedCross", {0, 0}, {badge, badge});
    // Fully transparent and not meant to be seen: it gives the popup an image through which it
    // finds this object, whose scaling then carries both bars.
    auto& crossImage = Shape(cross, Runtime::ShapeTextures::Circle(256), Color(0, 0, 0, 0));
    for (float angle : {45.0f, -45.0f}) {
        auto& bar = Child(cross, angle > 0 ? "BarA" : "BarB", {0, 0}, {badge * 1.05f, 34});
        // Written as an angle from 0 to 360, so -45 becomes 315.
        bar.GetTransform().SetLocalEulerAngles({0, 0, angle < 0 ? 360 + angle : angle});
        // The pale bar is 315 by 34 and the red one on it 307 by 24, which leaves a rim of 4 at
        // the ends and 5 along the sides. Both radii are half the bar's height, so the ends are
        // round.
        Rounded(bar, 17, WithAlpha(UiPalette::TextLight, 0.9f));
        Rounded(Child(bar, "Red", {0, 0}, {badge * 1.05f - 8, 24}), 12, CrossRed);
    }

    // The multiplier comes after the cross, so it is drawn over it: the player must still read which
    // streak was lost once the cross has landed.
    auto& scoreLabel = Label(Child(score, "ScoreText", {0, 0}, {badge - 60, 120}), 96, true, UiPalette::TextLight);
    scoreLabel.SetWordWrapping(false);
    // Written in the same form as the popup's Start uses, which replaces it with the real
    // multiplier.
    scoreLabel.SetText("x 1");
    auto& edge = scoreLabel.GetGameObject().AddComponent<Runtime::Shadow>();
    edge.SetOffset({3, -4});
    edge.SetColor(Color(0.35f, 0.1f, 0, 0.8f));

    // The save-me offers: the plain button, or the countdown button in its place.
    constexpr float buttonWidth = 620, buttonHeight = 130;
    // Both buttons stand at this place with the same size, so the rest of the panel looks the same
    // whichever one is shown.
    const Runtime::Vector2 offerAt{0, -190};
    auto& regular = CaptionButton(panel, "SaveMeRegularButton", offerAt, {buttonWidth, buttonHeight}, UiPalette::Success,
                                  SaveMeButtonKey, UiPalette::TextLight);
    // Sits over the upper right corner: with its centre 14 inside both edges and half its size 32,
    // it sticks out by 18 at the right and at the top.
    auto& regularBadge = Child(regular.GetGameObject(), "RvIcon", {buttonWidth / 2 - 14, buttonHeight / 2 - 14}, {64, 64});
    Shape(regularBadge, Runtime::ShapeTextures::Circle(256), UiPalette::Accent);
    Label(Child(regularBadge, "Play", {3, 1}, {64, 64}), 28, true, UiPalette::TextDark).SetText("\u25B6");

    auto& timedObject = Child(panel, "SaveMeTimedButton", offerAt, {buttonWidth, buttonHeight});
    auto& timedFace = Rounded(timedObject, UiPalette::ButtonRadius, UiPalette::Success, true);
    // The popup looks for this Button on the TimedButton's own object, so the two components have
    // to stay together.
    auto& timedButton = timedObject.AddComponent<Runtime::Button>();
    timedButton.SetTargetGraphic(&timedFace);
    constexpr float ring = 104;
    // -310 + 14 + 52 = -244: the ring begins 14 from the button's left edge, about the same as the
    // 13 left above and below it.
    const float ringX = -buttonWidth / 2 + 14 + ring / 2;
    Shape(Child(timedObject, "RingBack", {ringX, 0}, {ring, ring}), Runtime::ShapeTextures::Circle(256),
          Color(0, 0, 0, 0.22f));
    auto& fill = Shape(Child(timedObject, "Countdown", {ringX, 0}, {ring, ring}), Runtime::ShapeTextures::Circle(256, 14),
                       UiPalette::Accent);
    // The countdown disc is a radial fill from the top, laid over the darker disc, which shows
    // wherever the fill is missing.
    fill.SetType(Runtime::Image::Type::Filled);
    fill.SetFillMethod(Runtime::Image::FillMethod::Radial360);
    fill.SetFillOrigin(Runtime::Image::FillOrigin::Top);
    auto& boost = Shape(Child(timedObject, "Boost", {ringX, 0}, {ring - 36, ring - 36}),
                        Runtime::ShapeTextures::Circle(256), FlameOrange);
    // Centred at 62 and 436 wide, the caption runs from -156 to 280. That leaves 36 to the ring,
    // which ends at -192, and 30 to the button's right edge.
    auto& timedCaption = Label(Child(timedObject, "Label", {ring / 2 + 10, 0}, {buttonWidth - ring - 80, buttonHeight}),
                               UiPalette::ButtonSize, true, UiPalette::TextLight);
    timedCaption.SetWordWrapping(false);
    timedCaption.SetAutoSize(true);
    timedCaption.SetFontSizeMin(28);
    timedCaption.SetFontSizeMax(UiPalette::ButtonSize);
    timedCaption.SetText(LocalizationManager::Localize(SaveMeButtonKey));
    auto& rvIcon = Child(timedObject, "RvIcon", {buttonWidth / 2 - 14, buttonHeight / 2 - 14}, {64, 64});
    Shape(rvIcon, Runtime::ShapeTextures::Circle(256), UiPalette::Accent);
    Label(Child(rvIcon, "Play", {3, 1}, {64, 64}), 28, true, UiPalette::TextDark).SetText("\u25B6");
    auto& timed = timedObject.AddComponent<TimedButton>();
    timed.targetImage = fill;
    timed.boostImage = boost;
    timed.rvIcon = rvIcon;
    timed._buttonText = timedCaption;
    // The first colour matches the face the button is built with.
    timed.greenColor = ThemeOf(UiPalette::Success);
    timed.redColor = ThemeOf(UiPalette::Failure);
    // The popup's Start hides the plain button itself but not this one, so it must be inactive
    // from the beginning; Start switches it on when the timed style is chosen.
    timedObject.SetActive(false);

    auto& playAgain = CaptionButton(panel, "PlayAgainButton", {0, -350}, {buttonWidth, 110}, UiPalette::Accent,
                                    SaveMePlayAgainKey, UiPalette::TextDark);
    auto& footer = Label(Child(panel, "Footer", {0, -height / 2 + 70}, {width - 120, 80}), 30, false,
                         UiPalette::TextMuted);
    footer.SetWordWrapping(true);
    footer.SetText(LocalizationManager::Localize(SaveMeFooterKey));

    // The close cross in the panel's corner.
    auto& close = Child(panel, "CloseButton", {width / 2 - 70, height / 2 - 70}, {90, 90});
    auto& closeImage = Shape(close, Runtime::ShapeTextures::Circle(256), UiPalette::TextMuted, true);
    auto& closeButton = close.AddComponent<Runtime::Button>();
    closeButton.SetTargetGraphic(&closeImage);
    Label(Child(close, "Mark", {0, 2}, {90, 90}), 52, true, UiPalette::TextLight).SetText("\u2715");

    // The popup's Awake subscribes to the four buttons given here, so the fields must be set
    // before it wakes; a button left out is passed over there and would not respond.
    auto& popup = root.AddComponent<WinStreakSaveMePopup>();
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(&transitions);
    popup.scoreText = &scoreLabel;
    popup.footerText = &footer;
    popup.scoreContainer = &score;
    popup.stampWhole = &whole;
    popup.stampBroken = &broken;
    popup.redCross = &cross;
    popup.saveMeRegularButton = &regular;
    popup.saveMeTimedbutton = &timed;
    popup.stampBrokenImageLeft = &leftImage;
    popup.stampBrokenImageRight = &rightImage;
    popup.stampWholeImage = &wholeImage;
    popup.redCrossImage = &crossImage;
    // This image and redCrossImage matter to the popup for the objects they sit on, which it
    // scales, rather than for what they draw.
    popup.scoreContainerImage = &scoreImage;
    popup.closeButton = &closeButton;
    popup.playAgainButton = &playAgain;
    return popup;
}

}  // namespace Tarnwick::Spades
