#include "devtools/console/DebugConsoleControls.h"

#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/ContentSizeFitter.h"
#include "runtime/ui/Dropdown.h"
#include "runtime/ui/HorizontalLayoutGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/LayoutElement.h"
#include "runtime/ui/RectMask.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/Toggle.h"
#include "runtime/ui/VerticalLayoutGroup.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"

namespace Tarnwick::Spades::DebugConsoleControls {

namespace {

using Runtime::Color;
using Runtime::GameObject;

const Color ControlFace = Color::FromRgba8(0x37, 0x47, 0x4F);
const Color FieldFace = Color::FromRgba8(0xEC, 0xEF, 0xF1);

Runtime::Text& PlainText(GameObject& object, float size, Color color, Runtime::TextAlignment alignment) {
    auto& text = TemplateParts::Label(object, size, false, color);
    text.SetAlignment(alignment);
    return text;
}

GameObject& Stretched(GameObject& parent, const std::string& name, float inset) {
    auto& child = GameObject::Create(name, &parent);
    child.GetTransform().StretchToParent();
    child.GetTransform().SetOffsetMin({inset, 0});
    child.GetTransform().SetOffsetMax({-inset, 0});
    return child;
}

// A child of `parent` one row tall; the column sets its width.
GameObject& RowOf(GameObject& parent, const std::string& name, float height) {
    auto& row = GameObject::Create(name, &parent);
    row.GetTransform().SetSizeDelta({0, height});
    row.AddComponent<Runtime::LayoutElement>().SetPreferredHeight(height);
    return row;
}

}  // namespace

GameObject& PageColumn(GameObject& pageRoot) {
    pageRoot.GetTransform().StretchToParent();
    auto& viewport = GameObject::Create("Viewport", &pageRoot);
    viewport.GetTransform().StretchToParent();
    viewport.AddComponent<Runtime::Image>().SetColor(Color::Clear());
    viewport.AddComponent<Runtime::RectMask>();
    auto& column = GameObject::Create("Column", &viewport);
    column.GetTransform().SetAnchors({0, 1}, {1, 1});
    column.GetTransform().SetPivot({0.5f, 1});
    column.GetTransform().SetAnchoredPosition({0, 0});
    column.GetTransform().SetSizeDelta({0, 0});
    auto& layout = column.AddComponent<Runtime::VerticalLayoutGroup>();
    layout.SetPadding({30, 30, 20, 40});
    layout.SetSpacing(16);
    layout.SetChildControlWidth(true);
    layout.SetChildForceExpandWidth(true);
    layout.SetChildControlHeight(true);
    layout.SetChildForceExpandHeight(false);
    column.AddComponent<Runtime::ContentSizeFitter>().SetVerticalFit(Runtime::ContentSizeFitter::FitMode::PreferredSize);
    auto& scroll = viewport.AddComponent<Runtime::ScrollRect>();
    scroll.SetContent(&column.GetTransform());
    scroll.SetViewport(&viewport.GetTransform());
    scroll.SetHorizontal(false);
    scroll.SetMovementType(Runtime::ScrollRect::MovementType::Clamped);
    return column;
}

GameObject& SideBySide(GameObject& column, const std::string& name, float height) {
    auto& row = RowOf(column, name, height);
    auto& layout = row.AddComponent<Runtime::HorizontalLayoutGroup>();
    layout.SetSpacing(16);
    layout.SetChildControlWidth(true);
    layout.SetChildForceExpandWidth(true);
    layout.SetChildControlHeight(true);
    layout.SetChildForceExpandHeight(true);
    return row;
}

Runtime::Text& TextRow(GameObject& column, const std::string& name, const std::string& text, float height) {
    auto& row = GameObject::Create(name, &column);
    auto& label = PlainText(row, SmallTextSize, UiPalette::TextLight, Runtime::TextAlignment::Left);
    label.SetWordWrapping(true);
    label.SetText(text);
    if (height > 0) {
        row.AddComponent<Runtime::LayoutElement>().SetPreferredHeight(height);
        label.SetAutoSize(true);
        label.SetFontSizeMin(24);
        label.SetFontSizeMax(SmallTextSize);
    }
    return label;
}

Runtime::Text& Heading(GameObject& column, const std::string& text) {
    auto& row = RowOf(column, "Heading", 80);
    auto& label = PlainText(row, TextSize + 4, UiPalette::Accent, Runtime::TextAlignment::BottomLeft);
    label.SetFontStyle(Runtime::FontStyle::Bold);
    label.SetText(text);
    return label;
}

Runtime::Button& ActionButton(GameObject& parent, const std::string& name, const std::string& caption,
                              std::function<void()> onClick) {
    auto& object = RowOf(parent, name, RowHeight);
    auto& face = TemplateParts::Rounded(object, 16, ControlFace);
    face.SetRaycastTarget(true);
    auto& button = object.AddComponent<Runtime::Button>();
    button.SetTargetGraphic(&face);
    auto& label = TemplateParts::Label(Stretched(object, "Text", 16), TextSize, true, UiPalette::TextLight);
    // Words wrap onto a second line; a single long name shrinks instead of breaking.
    label.SetWordWrapping(caption.find(' ') != std::string::npos);
    label.SetAutoSize(true);
    label.SetFontSizeMin(22);
    label.SetFontSizeMax(TextSize);
    label.SetText(caption);
    if (onClick) button.OnClick().Subscribe(object, std::move(onClick));
    return button;
}

Runtime::InputField& Input(GameObject& parent, const std::string& name, const std::string& placeholder) {
    auto& object = RowOf(parent, name, RowHeight);
    auto& face = TemplateParts::Rounded(object, 12, FieldFace);
    face.SetRaycastTarget(true);
    auto& input = object.AddComponent<Runtime::InputField>();
    input.SetTargetGraphic(&face);
    auto& typed = PlainText(Stretched(object, "Text", 20), TextSize, UiPalette::TextDark, Runtime::TextAlignment::Left);
    auto& hint = PlainText(Stretched(object, "Placeholder", 20), SmallTextSize, UiPalette::TextMuted,
                           Runtime::TextAlignment::Left);
    hint.SetText(placeholder);
    input.SetTextComponent(&typed);
    input.SetPlaceholder(&hint);
    input.SetCaretColor(UiPalette::TextDark);
    return input;
}

Runtime::Toggle& CheckBox(GameObject& parent, const std::string& name, const std::string& caption) {
    auto& object = RowOf(parent, name, RowHeight);
    auto& hit = object.AddComponent<Runtime::Image>();
    hit.SetColor(Color::Clear());
    hit.SetRaycastTarget(true);
    auto& box = GameObject::Create("Box", &object);
    box.GetTransform().SetAnchors({0, 0.5f}, {0, 0.5f});
    box.GetTransform().SetPivot({0, 0.5f});
    box.GetTransform().SetAnchoredPosition({0, 0});
    box.GetTransform().SetSizeDelta({72, 72});
    auto& boxFace = TemplateParts::Rounded(box, 12, FieldFace);
    auto& check = TemplateParts::Child(box, "Checkmark", {0, 0}, {44, 44});
    auto& mark = TemplateParts::Rounded(check, 8, UiPalette::Success);
    auto& label = PlainText(GameObject::Create("Label", &object), TextSize, UiPalette::TextLight,
                            Runtime::TextAlignment::Left);
    label.GetTransform().StretchToParent();
    label.GetTransform().SetOffsetMin({96, 0});
    label.SetText(caption);
    auto& toggle = object.AddComponent<Runtime::Toggle>();
    toggle.SetTargetGraphic(&boxFace);
    toggle.SetGraphic(&mark);
    return toggle;
}

Runtime::Dropdown& Choice(GameObject& parent, const std::string& name, const std::vector<std::string>& options) {
    auto& object = RowOf(parent, name, RowHeight);
    auto& face = TemplateParts::Rounded(object, 12, FieldFace);
    face.SetRaycastTarget(true);
    auto& captionObject = Stretched(object, "Label", 20);
    captionObject.GetTransform().SetOffsetMax({-56, 0});  // clear of the arrow
    auto& caption = PlainText(captionObject, TextSize, UiPalette::TextDark, Runtime::TextAlignment::Left);
    caption.SetAutoSize(true);
    caption.SetFontSizeMin(22);
    caption.SetFontSizeMax(TextSize);
    auto& arrow = PlainText(Stretched(object, "Arrow", 20), TextSize, UiPalette::TextMuted, Runtime::TextAlignment::Right);
    arrow.SetText("v");
    auto& dropdown = object.AddComponent<Runtime::Dropdown>();
    dropdown.SetTargetGraphic(&face);
    dropdown.SetCaptionText(&caption);
    dropdown.SetItemHeight(80);
    dropdown.AddOptions(options);
    dropdown.RefreshShownValue();
    return dropdown;
}

}  // namespace Tarnwick::Spades::DebugConsoleControls
