/*
 * Builds the Change Bid widget, the round-end popup and the tutorial bubble in code, and registers
 * one builder for each under its template id. A builder is handed a root object, hangs panels,
 * labels and buttons from it at fixed offsets from the parent's centre, and then, for the widget
 * and the popup, adds the controller components and fills their references with the parts it just
 * made. Small helpers give the shapes and labels one look and decide which shapes take touches.
 * The builders share nothing but constants, so each can run on its own and repeatedly.
 */
#include "hud/powerups/ChangeBidTemplates.h"

#include "hud/powerups/ChangeBidPopup.h"
#include "hud/powerups/ChangeBidPopupController.h"
#include "hud/powerups/ChangeBidWidgetController.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/popups/effects/PopupTransitionEffects.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"

namespace Tarnwick::Spades {

namespace {

using TemplateParts::Child;
using TemplateParts::Label;

// The panel inside the popup that holds the figures: a shade darker than the popup so it reads as one.
constexpr Runtime::Color ScorePanelColor = Runtime::Color::FromRgba8(0xE3, 0xE7, 0xEA);
constexpr Runtime::Color DividerColor = Runtime::Color::FromRgba8(0xC5, 0xCC, 0xD1);
constexpr Runtime::Color CloseColor = Runtime::Color::FromRgba8(0xE0, 0xE0, 0xE0);

// Shapes let touches through unless they are a button's face.
Runtime::Image& Rounded(Runtime::GameObject& object, float radius, Runtime::Color color, bool raycast = false) {
    // The qualifier matters: without it this call would find the function it stands in, through
    // the default for `raycast`, and recurse without end.
    auto& image = TemplateParts::Rounded(object, radius, color);
    image.SetRaycastTarget(raycast);
    return image;
}

// The diameter only chooses the sprite; the object's own size comes from its Child call. Callers
// therefore pass the same number to both: 72 and 84 for the badges, 96 for the close button.
Runtime::Image& Circle(Runtime::GameObject& object, float diameter, Runtime::Color color, bool raycast = false) {
    auto& image = object.AddComponent<Runtime::Image>();
    image.SetSprite(Runtime::ShapeTextures::Circle(diameter));
    image.SetColor(color);
    image.SetRaycastTarget(raycast);
    return image;
}

// A text that shrinks to fit its box rather than spill out of it (long French labels).
Runtime::Text& FittedLabel(Runtime::GameObject& object, float size, float minSize, bool bold, Runtime::Color color) {
    // `size` is both the starting size and the ceiling, so a text that fits keeps it and only a
    // long one shrinks, down to `minSize` at the least.
    auto& text = Label(object, size, bold, color);
    text.SetAutoSize(true);
    text.SetFontSizeMin(minSize);
    text.SetFontSizeMax(size);
    return text;
}

// The rewarded-video badge: a dark disc with a gold play sign, on the right end of a gold button.
Runtime::Image& RvBadge(Runtime::GameObject& button, float x, float diameter) {
    // `x` is the badge's centre measured from the button's centre. On the widget's 600-wide button
    // it is 600 / 2 - 52 = 248, so a badge of 72 ends at 284, 16 short of the button's edge at
    // 300.
    auto& badge = Child(button, "RvBadge", {x, 0}, {diameter, diameter});
    auto& image = Circle(badge, diameter, UiPalette::PanelDark);
    // The play sign's visual centre sits left of its box's centre: nudged right to look centred.
    Label(Child(badge, "Play", {diameter * 0.06f, 0}, {diameter, diameter}), diameter * 0.5f, false, UiPalette::Accent)
        .SetText("\xE2\x96\xB6");
    return image;
}

// The primary button's face: filled with the accent, tinted when pressed.
Runtime::Button& GoldButton(Runtime::GameObject& object) {
    // The face is the part of the button that is set to take touches, hence the `true`. It is also
    // the graphic the button tints, so it has to exist before the button is given its target.
    auto& face = Rounded(object, UiPalette::ButtonRadius, UiPalette::Accent, true);
    auto& button = object.AddComponent<Runtime::Button>();
    button.SetTargetGraphic(&face);
    return button;
}

}  // namespace

// The two lambdas drop the references that the builders return, while BuildTutorial returns
// nothing and is passed as it is. TutorialId has the same text as
// ChangeBidWidgetController::ChangeBidTutorialKey, the name that controller looks the bubble up
// by, so change the two together.
void ChangeBidTemplates::Register(Runtime::TemplateRegistry& registry) {
    registry.Register(WidgetId, [](Runtime::GameObject& root) { BuildWidget(root); });
    registry.Register(PopupId, [](Runtime::GameObject& root) { BuildPopup(root); });
    registry.Register(TutorialId, &BuildTutorial);
}

// Widget ------------------------------------------------------------------------------------------------

ChangeBidWidgetController& ChangeBidTemplates::BuildWidget(Runtime::GameObject& root) {
    auto& rect = root.GetTransform();
    // The centre offset becomes a share of the canvas height: 0.5 - 360 / 1920 = 0.3125. Both
    // anchors take this one point, so the size below is the widget's real size and does not
    // stretch with the table.
    const float anchorY = 0.5f + WidgetCentreY / 1920.0f;
    rect.SetAnchors({0.5f, anchorY}, {0.5f, anchorY});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({WidgetWidth, WidgetHeight});
    // Has to be in place before the controller is added: its Awake reads this x and the width to
    // find where the slide-out ends.
    rect.SetAnchoredPosition({WidgetOffScreenX, 0});

    // Unlike the popup's panel, this one takes no touches, so a tap beside the button goes on to
    // whatever lies beneath.
    Rounded(Child(root, "Panel", {0, 0}, {WidgetWidth, WidgetHeight}), UiPalette::PanelRadius, UiPalette::PanelDark);
    FittedLabel(Child(root, "Title", {0, 58}, {WidgetWidth - 60, 50}), UiPalette::LabelSize, 26, true,
                UiPalette::Accent)
        .SetText(LocalizationManager::Localize(TitleKey));

    // 600 by 104, centred at -30, runs from -82 to 22. That stays under the title's box, which
    // ends at 33, and inside the panel's lower edge at -95.
    constexpr Runtime::Vector2 buttonSize{WidgetWidth - 40, 104};
    auto& buttonObject = Child(root, "Button", {0, -30}, buttonSize);
    auto& button = GoldButton(buttonObject);
    // The label is moved left to make room for the badge: 480 wide around -36 it ends at 204, and
    // the badge starts at 248 - 36 = 212.
    auto& labelObject = Child(buttonObject, "Label", {-36, 0}, {buttonSize.x - 120, 90});
    auto& label = FittedLabel(labelObject, UiPalette::ButtonSize, 30, true, UiPalette::TextDark);
    auto& badge = RvBadge(buttonObject, buttonSize.x / 2 - 52, 72);

    auto& widget = root.AddComponent<ChangeBidWidgetController>();
    widget._button = button;
    widget._rvIcon = badge;
    widget._textRectTransform = labelObject;
    widget._buttonText = label;
    // Only the key is stored here and the label stays empty; the controller writes the words at
    // each show.
    widget._powerUpLocalizedString = WidgetButtonKey;
    return widget;
}

// Popup -------------------------------------------------------------------------------------------------

ChangeBidPopup& ChangeBidTemplates::BuildPopup(Runtime::GameObject& root) {
    root.GetTransform().StretchToParent();
    auto& transitions = PopupTransitionEffects::AddFading(root);

    // All offsets below count from the panel's centre, so the panel reaches from -460 to 460
    // across and from -560 to 560 in height.
    constexpr float width = PopupWidth, height = PopupHeight;
    auto& panel = Child(root, "Panel", {0, 0}, {width, height});
    // The panel takes the touches that miss its controls, so that they do not reach the table.
    Rounded(panel, UiPalette::PanelRadius, UiPalette::PanelLight, true);
    // The 260 taken off the width keeps a centred title clear of the close button: the box ends at
    // 330 and the button starts at 380 - 48 = 332.
    FittedLabel(Child(panel, "Title", {0, height / 2 - 90}, {width - 260, 100}), UiPalette::TitleSize, 44, true,
                UiPalette::TextDark)
        .SetText(LocalizationManager::Localize(TitleKey));

    auto& close = Child(panel, "CloseButton", {width / 2 - 80, height / 2 - 80}, {96, 96});
    auto& closeImage = Circle(close, 96, CloseColor, true);
    auto& closeButton = close.AddComponent<Runtime::Button>();
    closeButton.SetTargetGraphic(&closeImage);
    Label(Child(close, "Cross", {0, 4}, {96, 96}), 64, false, UiPalette::TextDark).SetText("\xC3\x97");

    // The figures: the points this round is heading for, and the tricks taken over the team's bid.
    auto& score = Child(panel, "ScorePanel", {0, 230}, {width - 80, 300});
    Rounded(score, 28, ScorePanelColor);
    // Makes one figure with its caption and returns the text of the figure, so that the popup can
    // be given it further down. Cells of 380 centred at -210 and 210 leave a gap of 40 between
    // them and 20 at each side of the 840-wide panel.
    const auto column = [&score](const char* name, float x, const char* captionKey,
                                 Runtime::Color colour) -> Runtime::Text& {
        auto& cell = Child(score, name, {x, 0}, {380, 300});
        FittedLabel(Child(cell, "Caption", {0, 90}, {360, 60}), UiPalette::LabelSize, 26, false, UiPalette::TextMuted)
            .SetText(LocalizationManager::Localize(captionKey));
        auto& value = FittedLabel(Child(cell, "Value", {0, -25}, {360, 150}), 96, 56, true, colour);
        value.SetText("0");
        return value;
    };
    // Only a round about to be lost is offered the change: its points are a loss, in the failure red.
    auto& points = column("Points", -210, PointsCaptionKey, UiPalette::Failure);
    auto& tricks = column("TricksBids", 210, TricksCaptionKey, UiPalette::TextDark);
    // Stands in the 40-wide gap between the two cells. It has no sprite, just a plain coloured
    // box.
    Child(score, "Divider", {0, 0}, {4, 220}).AddComponent<Runtime::Image>().SetColor(DividerColor);

    // Left without words here, because they depend on the round; the popup gets this text and its
    // key below. It wraps at a fixed size instead of shrinking.
    auto& body = Label(Child(panel, "Body", {0, -20}, {width - 100, 170}), UiPalette::BodySize, false,
                       UiPalette::TextDark);
    body.SetWordWrapping(true);

    constexpr Runtime::Vector2 buttonSize{660, 130};
    auto& buttonObject = Child(panel, "ChangeBidButton", {0, -235}, buttonSize);
    auto& button = GoldButton(buttonObject);
    // Same arrangement as on the widget: 510 wide around -40, the label ends at 215, and the badge
    // starts at 268 - 42 = 226.
    auto& labelObject = Child(buttonObject, "Label", {-40, 0}, {buttonSize.x - 150, 110});
    auto& label = FittedLabel(labelObject, UiPalette::ButtonSize, 30, true, UiPalette::TextDark);
    auto& badge = RvBadge(buttonObject, buttonSize.x / 2 - 62, 84);

    auto& footer = Label(Child(panel, "Footer", {0, -410}, {width - 100, 110}), UiPalette::LabelSize, false,
                         UiPalette::TextMuted);
    footer.SetWordWrapping(true);
    footer.SetText(LocalizationManager::Localize(FooterKey));

    // This controller sits on the button's object, not on the popup's root. It is given the score
    // panel and the footer as well, since its tutorial lifts them together with the button.
    auto& controller = buttonObject.AddComponent<ChangeBidPopupController>();
    controller._button = button;
    controller._rvIcon = badge;
    controller._textRectTransform = labelObject;
    controller._buttonText = label;
    controller._powerUpLocalizedString = PopupButtonKey;
    controller._scoreWidget = score;
    controller._footerText = footer;
    controller._buttonRectTransform = buttonObject;

    auto& popup = root.AddComponent<ChangeBidPopup>();
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(&transitions);
    popup.pointsAmountText = points;
    popup.trickBidsText = tricks;
    popup.bodyText = body;
    // Despite the field's name, this is the key of the body text. The footer at the bottom already
    // has its words from FooterKey.
    popup.footerTextLocKey = BodyKey;
    // The check lets a second tap during the closing transition pass without closing the popup
    // again.
    closeButton.OnClick().Subscribe(popup, [&popup] {
        if (!popup.IsClosing()) popup.CloseAsVoid();
    });
    return popup;
}

// Tutorial ----------------------------------------------------------------------------------------------

void ChangeBidTemplates::BuildTutorial(Runtime::GameObject& root) {
    // A bubble over the widget with its tail pointing down at it.
    constexpr float width = WidgetWidth - 40, height = 130;
    root.GetTransform().SetSizeDelta({width, height});
    // With the widget as parent, 95 + 65 + 30 = 190 puts the bubble's lower edge 30 above the
    // widget's top edge.
    root.GetTransform().SetAnchoredPosition({0, WidgetHeight / 2 + height / 2 + 30});
    // A 40-unit square turned by 45 degrees reaches about 28 from its centre. Centred on the
    // bubble's lower edge, it shows as a triangle that ends some 2 units above the widget; its
    // upper half merges into the bubble, which has the same colour.
    auto& tail = Child(root, "Tail", {0, -height / 2}, {40, 40});
    tail.GetTransform().SetLocalEulerAngles({0, 0, 45});
    tail.AddComponent<Runtime::Image>().SetColor(UiPalette::PanelLight);
    tail.GetComponent<Runtime::Image>()->SetRaycastTarget(false);
    Rounded(Child(root, "Bubble", {0, 0}, {width, height}), UiPalette::PanelRadius, UiPalette::PanelLight);
    auto& text = Label(Child(root, "Text", {0, 0}, {width - 40, height - 20}), UiPalette::LabelSize, true,
                       UiPalette::TextDark);
    text.SetWordWrapping(true);
    text.SetText(LocalizationManager::Localize(TutorialKey));
}

}  // namespace Tarnwick::Spades
