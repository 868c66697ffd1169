/*
 * Builds the username popup's object tree in code and hands the finished parts to the popup
 * component. Register stores Build as the factory for the popup id; Build then lays out the panel,
 * texts, name field, error line and buttons from top to bottom. UsernameSelectionPopup is added to
 * the root last and receives references to the parts it works with. No name is checked or sent
 * here.
 */
#include "meta/username/UsernameTemplates.h"

#include <string>

#include "meta/username/UsernameSelectionPopup.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/Text.h"
#include "ui/actions/ButtonWrapper.h"
#include "ui/audio/GenericButtonAudio.h"
#include "ui/buttons/ButtonTemplates.h"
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
using TemplateParts::Rounded;
using TemplateParts::TopChild;

// Colours both the field's edge and the placeholder text, so a change here shows in both.
constexpr Color FieldBorder = Color::FromRgba8(0x90, 0xA4, 0xAE);

// Text that shrinks rather than overflows: the French texts run longer than the English ones.
Runtime::Text& Fitted(Runtime::Text& text, float minimum, bool wrap) {
    // The size the label was made with becomes the upper bound, so the text can shrink to the
    // minimum but does not grow to fill its box.
    const float size = text.FontSize();
    text.SetWordWrapping(wrap);
    text.SetAutoSize(true);
    text.SetFontSizeMin(minimum);
    text.SetFontSizeMax(size);
    return text;
}

// A label filling its parent, inset from the edges.
Runtime::Text& InsetLabel(GameObject& parent, const std::string& name, float size, Color color) {
    auto& object = GameObject::Create(name, &parent);
    object.GetTransform().StretchToParent();
    // Inset by 28 at the sides and 8 above and below: in the 754 x 122 field face this leaves 698
    // x 106 for the text.
    object.GetTransform().SetOffsetMin({28, 8});
    object.GetTransform().SetOffsetMax({-28, -8});
    auto& text = Label(object, size, false, color);
    text.SetAlignment(Runtime::TextAlignment::Left);
    text.SetWordWrapping(false);
    return text;
}

}  // namespace

// This id and UsernameSelectionPopup::PopupId are separate constants holding the same text; change
// them together.
void UsernameTemplates::Register(Runtime::TemplateRegistry& registry) {
    registry.Register(PopupId, [](GameObject& root) { Build(root); });
}

UsernameSelectionPopup& UsernameTemplates::Build(GameObject& root) {
    root.GetTransform().StretchToParent();
    auto& transitions = PopupTransitionEffects::AddFading(root);

    auto& panel = Child(root, "Panel", {0, 120}, {PanelWidth, PanelHeight});
    Rounded(panel, UiPalette::PanelRadius, UiPalette::PanelLight).SetRaycastTarget(true);

    Fitted(Label(TopChild(panel, "Title", 0, 110, {PanelWidth - 260, 100}), UiPalette::TitleSize, true,
                 UiPalette::TextDark),
           40, false)
        .SetText(LocalizationManager::Localize(TitleKey));
    Fitted(Label(TopChild(panel, "Prompt", 0, 230, {PanelWidth - 120, 120}), UiPalette::BodySize, false,
                 UiPalette::TextMuted),
           UiPalette::LabelSize - 6, true)
        .SetText(LocalizationManager::Localize(PromptKey));

    // The field: a white box with a grey edge; the text starts at its left, the placeholder greyed.
    auto& fieldObject = TopChild(panel, "InputField", 0, 400, {PanelWidth - 160, 128});
    // The border is 760 x 128 and the face on it 754 x 122, which leaves an edge of 3 units all
    // round. The face's radius is 3 smaller so that the corners keep the same thickness. Only the
    // face takes pointer hits, because the input field sits on it.
    Rounded(fieldObject, UiPalette::ButtonRadius, FieldBorder).SetRaycastTarget(false);
    auto& fieldFace = Child(fieldObject, "Face", {0, 0}, {PanelWidth - 166, 122});
    auto& faceImage = Rounded(fieldFace, UiPalette::ButtonRadius - 3, Color::White());
    faceImage.SetRaycastTarget(true);
    auto& input = fieldFace.AddComponent<Runtime::InputField>();
    // The typed text and the placeholder share inset and size, so the first letter appears where
    // the placeholder began.
    auto& typed = InsetLabel(fieldFace, "Text", UiPalette::BodySize + 4, UiPalette::TextDark);
    auto& placeholder = InsetLabel(fieldFace, "Placeholder", UiPalette::BodySize + 4, FieldBorder);
    placeholder.SetText(LocalizationManager::Localize(PlaceholderKey));
    input.SetTextComponent(&typed);
    input.SetPlaceholder(&placeholder);
    input.SetCharacterLimit(CharacterLimit);
    input.SetCaretColor(UiPalette::TextDark);

    auto& error = Fitted(Label(TopChild(panel, "ErrorText", 0, 520, {PanelWidth - 140, 90}), UiPalette::LabelSize,
                               true, UiPalette::Failure),
                         26, true);
    error.GetGameObject().SetActive(false);

    // The y is measured to the button's middle: 80 units of margin and half the button's height
    // are taken off the panel's 860.
    auto& confirmObject = TopChild(panel, "SubmitButton", 0, PanelHeight - 80 - ButtonTemplates::Height / 2,
                                   {ButtonTemplates::Width, ButtonTemplates::Height});
    auto& confirm = ButtonTemplates::BuildConfirmButton(confirmObject);
    // Sets the size again after the builder has run, so the layout's size is the one that holds.
    confirmObject.GetTransform().SetSizeDelta({ButtonTemplates::Width, ButtonTemplates::Height});
    if (auto* title = confirm.Title.Get()) title->SetText(LocalizationManager::Localize(ConfirmKey));
    if (auto* pressed = confirm.Button.Get()) GenericButtonAudio::BindTo(*pressed);

    // A round close button on the panel's top-right corner.
    constexpr float closeSize = 96;
    // Set in 58 units from the top and right edges; with a radius of 48, the circle stays 10 units
    // inside the corner.
    auto& closeObject = TopChild(panel, "CloseButton", PanelWidth / 2 - 58, 58, {closeSize, closeSize});
    auto& closeFace = closeObject.AddComponent<Runtime::Image>();
    closeFace.SetSprite(Runtime::ShapeTextures::Circle(closeSize));
    closeFace.SetColor(UiPalette::PanelDark);
    auto& close = closeObject.AddComponent<Runtime::Button>();
    close.SetTargetGraphic(&closeFace);
    GenericButtonAudio::BindTo(close);
    Label(Child(closeObject, "Glyph", {0, 0}, {closeSize, closeSize}), closeSize * 0.5f, true, UiPalette::TextLight)
        .SetText("\u2715");

    // Its references are filled only after AddComponent returns, so nothing the popup does while
    // it is being added can rely on them.
    auto& popup = root.AddComponent<UsernameSelectionPopup>();
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(&transitions);
    popup._errorText = &error;
    popup._inputField = &input;
    popup._submitButton = confirm.Button;
    popup._closeButton = &close;
    // The error messages are handed over as keys, while the labels above hold text already looked
    // up during the build.
    popup._shortName = LocalizedString(ShortNameKey);
    popup._longName = LocalizedString(LongNameKey);
    popup._badName = LocalizedString(BadNameKey);
    return popup;
}

}  // namespace Tarnwick::Spades
