#include "devtools/console/pages/ConsolePageParts.h"

#include <utility>

#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Dropdown.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/RectMask.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Text.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"

namespace Tarnwick::Spades::ConsolePageParts {

namespace {

constexpr float Radius = 14;
constexpr Runtime::Color FieldEdge = Runtime::Color::FromRgba8(0xB0, 0xBE, 0xC5);
constexpr float ListHeight = 720;
constexpr float ItemHeight = 84;

Runtime::Text& InsetText(Runtime::GameObject& parent, const std::string& name, float size, Runtime::Color color) {
    auto& object = Runtime::GameObject::Create(name, &parent);
    object.GetTransform().StretchToParent();
    object.GetTransform().SetOffsetMin({18, 0});
    object.GetTransform().SetOffsetMax({-18, 0});
    auto& text = TemplateParts::FittedLabel(object, size, size * 0.6f, false, color);
    text.SetAlignment(Runtime::TextAlignment::Left);
    return text;
}

}  // namespace

void Page(Runtime::GameObject& root) {
    root.GetTransform().StretchToParent();
    TemplateParts::Rounded(root, UiPalette::PanelRadius, UiPalette::PanelLight).SetRaycastTarget(true);
}

Runtime::GameObject& Band(Runtime::GameObject& page, const std::string& name, float fromTop, float height) {
    auto& band = Runtime::GameObject::Create(name, &page);
    auto& rect = band.GetTransform();
    rect.SetAnchors({0, 1}, {1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({-2 * Gap, height});
    rect.SetAnchoredPosition({0, -fromTop});
    return band;
}

Runtime::GameObject& Cell(Runtime::GameObject& band, const std::string& name, float fromX, float toX) {
    auto& cell = Runtime::GameObject::Create(name, &band);
    auto& rect = cell.GetTransform();
    rect.SetAnchors({fromX, 0}, {toX, 1});
    rect.SetOffsetMin({Gap / 2, 0});
    rect.SetOffsetMax({-Gap / 2, 0});
    return cell;
}

Runtime::Text& Caption(Runtime::GameObject& cell, const std::string& text, float size, bool centred, bool wrap) {
    auto& label = TemplateParts::FittedLabel(cell, size, size * 0.6f, false, UiPalette::TextDark, wrap);
    label.SetAlignment(centred ? Runtime::TextAlignment::Center : Runtime::TextAlignment::Left);
    label.SetText(text);
    return label;
}

Runtime::Button& Button(Runtime::GameObject& cell, const std::string& caption, Runtime::Color color,
                        const Runtime::Component& owner, std::function<void()> onClick) {
    auto& face = TemplateParts::Rounded(cell, Radius, color);
    face.SetRaycastTarget(true);
    auto& button = cell.AddComponent<Runtime::Button>();
    button.SetTargetGraphic(&face);
    auto& title = Runtime::GameObject::Create("Caption", &cell);
    title.GetTransform().StretchToParent();
    title.GetTransform().SetOffsetMin({10, 4});
    title.GetTransform().SetOffsetMax({-10, -4});
    TemplateParts::FittedLabel(title, TextSize, 24, true, UiPalette::TextLight).SetText(caption);
    if (onClick) button.OnClick().Subscribe(owner, std::move(onClick));
    return button;
}

Runtime::InputField& Input(Runtime::GameObject& cell, const std::string& placeholder) {
    TemplateParts::Rounded(cell, Radius, FieldEdge).SetRaycastTarget(false);
    auto& face = Runtime::GameObject::Create("Face", &cell);
    face.GetTransform().StretchToParent();
    face.GetTransform().SetOffsetMin({3, 3});
    face.GetTransform().SetOffsetMax({-3, -3});
    TemplateParts::Rounded(face, Radius - 3, Runtime::Color::White()).SetRaycastTarget(true);
    auto& input = face.AddComponent<Runtime::InputField>();
    auto& typed = InsetText(face, "Text", TextSize, UiPalette::TextDark);
    auto& hint = InsetText(face, "Placeholder", TextSize, FieldEdge);
    hint.SetText(placeholder);
    input.SetTextComponent(&typed);
    input.SetPlaceholder(&hint);
    input.SetCaretColor(UiPalette::TextDark);
    return input;
}

Runtime::Dropdown& Dropdown(Runtime::GameObject& cell) {
    TemplateParts::Rounded(cell, Radius, FieldEdge).SetRaycastTarget(true);
    auto& dropdown = cell.AddComponent<Runtime::Dropdown>();
    auto& caption = InsetText(cell, "Label", TextSize, UiPalette::TextDark);
    caption.GetTransform().SetOffsetMax({-60, 0});
    dropdown.SetCaptionText(&caption);
    auto& arrow = Runtime::GameObject::Create("Arrow", &cell);
    arrow.GetTransform().SetAnchors({1, 0}, {1, 1});
    arrow.GetTransform().SetPivot({1, 0.5f});
    arrow.GetTransform().SetSizeDelta({60, 0});
    arrow.GetTransform().SetAnchoredPosition({0, 0});
    TemplateParts::Label(arrow, TextSize, true, UiPalette::TextDark).SetText("\u25BE");

    // The open list: a scrolling panel hung from the dropdown's bottom edge.
    auto& list = Runtime::GameObject::Create("Template", &cell);
    auto& rect = list.GetTransform();
    rect.SetAnchors({0, 0}, {1, 0});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({0, ListHeight});
    rect.SetAnchoredPosition({0, -4});
    list.AddComponent<Runtime::Image>().SetColor(Runtime::Color::White());
    list.AddComponent<Runtime::RectMask>();
    auto& content = Runtime::GameObject::Create("Content", &list);
    auto& contentRect = content.GetTransform();
    contentRect.SetAnchors({0, 1}, {1, 1});
    contentRect.SetPivot({0.5f, 1});
    contentRect.SetAnchoredPosition({0, 0});
    contentRect.SetSizeDelta({0, 0});
    auto& scroll = list.AddComponent<Runtime::ScrollRect>();
    scroll.SetContent(&contentRect);
    scroll.SetViewport(&rect);
    scroll.SetHorizontal(false);
    scroll.SetMovementType(Runtime::ScrollRect::MovementType::Clamped);
    list.SetActive(false);
    dropdown.SetTemplate(&rect);
    dropdown.SetItemHeight(ItemHeight);
    return dropdown;
}

Runtime::GameObject& Rest(Runtime::GameObject& page, const std::string& name, float fromTop) {
    auto& area = Runtime::GameObject::Create(name, &page);
    area.GetTransform().StretchToParent();
    area.GetTransform().SetOffsetMin({Gap, Gap});
    area.GetTransform().SetOffsetMax({-Gap, -fromTop});
    return area;
}

}  // namespace Tarnwick::Spades::ConsolePageParts
