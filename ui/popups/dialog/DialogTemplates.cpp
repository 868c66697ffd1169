/*
 * Builds the object trees of two popups in code and registers the builders under their template
 * ids. Both start from the same fading panel, stack labels and containers in a column, and then
 * add the popup component to the root and hand it references to the parts it works with. Buttons
 * are not created here: the popup receives an empty container and functions that build what goes
 * into it. Child order matters, because the layout groups place children in the order they were
 * created.
 */
#include "ui/popups/dialog/DialogTemplates.h"

#include <string>

#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/HorizontalLayoutGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/LayoutElement.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/VerticalLayoutGroup.h"
#include "ui/buttons/ButtonTemplates.h"
#include "ui/popups/dialog/GenericButtonsPopup.h"
#include "ui/popups/dialog/GenericDialogPopup.h"
#include "ui/popups/effects/PopupTransitionEffects.h"
#include "ui/style/UiPalette.h"

namespace Tarnwick::Spades::DialogTemplates {

namespace {

// Inside the 920 x 1080 dialog, 56 on each side leaves 808 x 968 for the column. The title takes
// 96 and the two gaps 64, so the content gets 808 less the height of the button row.
constexpr float Padding = 56;
constexpr float Spacing = 32;
constexpr float TitleHeight = 96;
constexpr float IconSize = 280;
constexpr float ButtonsPopupWidth = 860;

Runtime::GameObject& Child(Runtime::GameObject& parent, const std::string& name) {
    return Runtime::GameObject::Create(name, &parent);
}

// A negative argument leaves that property unset, while 0 is a real value that is applied.
// Sized(content, -1, -1, -1, 1), for example, sets only the flexible height.
Runtime::LayoutElement& Sized(Runtime::GameObject& object, float preferredWidth, float preferredHeight,
                              float flexibleWidth = -1, float flexibleHeight = -1) {
    auto& element = object.AddComponent<Runtime::LayoutElement>();
    if (preferredWidth >= 0) element.SetPreferredWidth(preferredWidth);
    if (preferredHeight >= 0) element.SetPreferredHeight(preferredHeight);
    if (flexibleWidth >= 0) element.SetFlexibleWidth(flexibleWidth);
    if (flexibleHeight >= 0) element.SetFlexibleHeight(flexibleHeight);
    return element;
}

void Column(Runtime::GameObject& object, float padding, float spacing) {
    auto& layout = object.AddComponent<Runtime::VerticalLayoutGroup>();
    layout.SetPadding({padding, padding, padding, padding});
    layout.SetSpacing(spacing);
    layout.SetChildAlignment(Runtime::ChildAlignment::MiddleCenter);
    layout.SetChildControlWidth(true);
    layout.SetChildControlHeight(true);
    // Children are stretched to the full width, but spare height is not forced on them: it goes to
    // those with a flexible height, so titles and button rows keep their preferred one.
    layout.SetChildForceExpandWidth(true);
    layout.SetChildForceExpandHeight(false);
}

Runtime::Text& Label(Runtime::GameObject& object, float size, bool bold) {
    auto& text = object.AddComponent<Runtime::Text>();
    text.SetFontSize(size);
    text.SetFontStyle(bold ? Runtime::FontStyle::Bold : Runtime::FontStyle::Regular);
    text.SetColor(UiPalette::TextDark);
    text.SetAlignment(Runtime::TextAlignment::Center);
    text.SetWordWrapping(true);
    // The text takes no touches itself, so it cannot block what lies beneath it.
    text.SetRaycastTarget(false);
    return text;
}

// A centred light panel of the given size on a root that covers its canvas, fading in and out.
Runtime::GameObject& Panel(Runtime::GameObject& root, float width, float height) {
    root.GetTransform().StretchToParent();
    // Adds the effects component that UseTransitions later looks up on the same root, so Panel has
    // to run first.
    PopupTransitionEffects::AddFading(root);

    auto& panel = Child(root, "Panel");
    panel.GetTransform().SetSizeDelta({width, height});
    auto& image = panel.AddComponent<Runtime::Image>();
    image.SetSprite(Runtime::ShapeTextures::RoundedRect(UiPalette::PanelRadius));
    // Slicing keeps the rounded corners at their radius while the middle stretches to the panel's
    // size.
    image.SetType(Runtime::Image::Type::Sliced);
    image.SetColor(UiPalette::PanelLight);
    return panel;
}

// A template because it is used with two popup classes; all it needs is a member named
// popupTransitionEffects.
template <class Popup>
void UseTransitions(Popup& popup, Runtime::GameObject& root) {
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(root.GetComponent<PopupTransitionEffects>());
}

// Prefers no width but takes a flexible share of 1. One at each end of a row splits the spare
// width evenly and so centres the buttons: with 200 left over, each gets 100.
void EndSpacer(Runtime::GameObject& spacer) { Sized(spacer, 0, ButtonTemplates::Height, 1, -1); }
void MiddleSpacer(Runtime::GameObject& spacer) {
    // The gap between two buttons never closes, however many share the row.
    Sized(spacer, MiddleSpacerWidth, ButtonTemplates::Height, 0, -1).SetMinWidth(MiddleSpacerWidth);
}

}  // namespace

GenericDialogPopup& BuildGenericDialogPopup(Runtime::GameObject& root) {
    auto& panel = Panel(root, DialogWidth, DialogHeight);
    Column(panel, Padding, Spacing);

    auto& header = Label(Child(panel, "Header"), UiPalette::TitleSize, true);
    Sized(header.GetGameObject(), -1, TitleHeight);

    auto& content = Child(panel, "PopupContent");
    // The only flexible child of the panel's column, so it takes all the height that the title and
    // the button row leave.
    Sized(content, -1, -1, -1, 1);
    Column(content, 0, Spacing);
    auto& topSpacer = Child(content, "TextOnlySpacerTop");
    Sized(topSpacer, -1, 0, -1, 1);
    // Both spacers start inactive, which suits a dialog with an icon. They are handed over in
    // textOnlySpacers so they can be switched on when there is only text. Each then weighs 1, like
    // the description, so equal space above and below keeps the text centred.
    topSpacer.SetActive(false);
    auto& iconObject = Child(content, "Icon");
    Sized(iconObject, IconSize, IconSize);
    auto& icon = iconObject.AddComponent<Runtime::Image>();
    icon.SetPreserveAspect(true);
    icon.SetRaycastTarget(false);
    auto& description = Label(Child(content, "Description"), UiPalette::BodySize, false);
    Sized(description.GetGameObject(), -1, -1, -1, 1);
    auto& bottomSpacer = Child(content, "TextOnlySpacerBottom");
    Sized(bottomSpacer, -1, 0, -1, 1);
    bottomSpacer.SetActive(false);

    auto& row = Child(panel, "Buttons");
    Sized(row, -1, ButtonTemplates::Height);
    auto& rowLayout = row.AddComponent<Runtime::HorizontalLayoutGroup>();
    rowLayout.SetChildAlignment(Runtime::ChildAlignment::MiddleCenter);
    rowLayout.SetChildControlWidth(true);
    rowLayout.SetChildControlHeight(true);
    // No child is stretched by force; spare width goes only to the flexible end spacers, which is
    // what centres the buttons.
    rowLayout.SetChildForceExpandWidth(false);
    rowLayout.SetChildForceExpandHeight(false);

    // Added to the root, not the panel, once the parts exist, so that each reference below points
    // to a finished object.
    auto& popup = root.AddComponent<GenericDialogPopup>();
    UseTransitions(popup, root);
    popup.headerText = Runtime::Ref<Runtime::Text>(&header);
    popup.popupText = Runtime::Ref<Runtime::Text>(&description);
    popup.popupImage = Runtime::Ref<Runtime::Image>(&icon);
    popup.popupContent = Runtime::Ref<Runtime::GameObject>(&content);
    popup.buttonsContainer = Runtime::Ref<Runtime::GameObject>(&row);
    // Functions rather than objects, so a fresh spacer can be set up for as many gaps as the row
    // needs.
    popup.spacerTemplateEnd = EndSpacer;
    popup.spacerTemplateMiddle = MiddleSpacer;
    popup.textOnlySpacers = {Runtime::Ref<Runtime::GameObject>(&topSpacer), Runtime::Ref<Runtime::GameObject>(&bottomSpacer)};
    return popup;
}

GenericButtonsPopup& BuildGenericButtonsPopup(Runtime::GameObject& root) {
    auto& panel = Panel(root, ButtonsPopupWidth, DialogHeight);
    Column(panel, Padding, Spacing);

    auto& description = Label(Child(panel, "Description"), UiPalette::BodySize, false);
    Sized(description.GetGameObject(), -1, 160);

    auto& buttons = Child(panel, "Buttons");
    // Takes the height left under the description: 1080 less 112 of padding, 160 of text and a gap
    // of 32 leaves 776.
    Sized(buttons, -1, -1, -1, 1);
    auto& column = buttons.AddComponent<Runtime::VerticalLayoutGroup>();
    column.SetSpacing(24);
    column.SetChildAlignment(Runtime::ChildAlignment::UpperCenter);
    // Unlike the panel's column, this group does not size its children, so each button keeps the
    // size it was built with and the stack grows down from the top.
    column.SetChildControlWidth(false);
    column.SetChildControlHeight(false);
    column.SetChildForceExpandWidth(false);
    column.SetChildForceExpandHeight(false);

    auto& popup = root.AddComponent<GenericButtonsPopup>();
    UseTransitions(popup, root);
    popup.description = Runtime::Ref<Runtime::Text>(&description);
    popup.buttonLayoutGroup = Runtime::Ref<Runtime::GameObject>(&buttons);
    // The popup keeps the recipe, not a button; each call turns the object it is given into a
    // neutral button.
    popup.templateButton = [](Runtime::GameObject& button) { ButtonTemplates::BuildNeutralButton(button); };
    return popup;
}

// Must run before either id is requested from this registry. Nothing is built here; each builder
// runs on the root it is given when its template is used.
void RegisterDialogTemplates(Runtime::TemplateRegistry& registry) {
    registry.Register(GenericDialogPopupId, [](Runtime::GameObject& root) { BuildGenericDialogPopup(root); });
    registry.Register(GenericButtonsPopupId, [](Runtime::GameObject& root) { BuildGenericButtonsPopup(root); });
}

}  // namespace Tarnwick::Spades::DialogTemplates
