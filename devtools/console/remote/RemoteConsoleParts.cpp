#include "devtools/console/remote/RemoteConsoleParts.h"

#include <regex>

#include "runtime/json/JsonSerializer.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/ContentSizeFitter.h"
#include "runtime/ui/Dropdown.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/RectMask.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/Toggle.h"
#include "runtime/ui/VerticalLayoutGroup.h"
#include "runtime/util/EnumNames.h"
#include "ui/style/UiPalette.h"

namespace Tarnwick::Spades::DebugConsole {

using Runtime::Color;
using Runtime::GameObject;

std::string RemoteText::TypeName(OrrenvaleSDK::Services::Configuration::ConfigurationVariableType type) {
    return Runtime::EnumToString(type);
}

std::string RemoteText::RawValueText(const Runtime::OrderedJson& value) {
    if (value.is_null()) return {};
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    if (value.is_structured()) return value.dump(2, ' ', false, Runtime::OrderedJson::error_handler_t::replace);
    return value.dump();
}

std::string RemoteText::StripColoursFromText(std::string_view text) {
    static const std::regex colourTags("<color=#[a-fA-F0-9]{6}>|<color=\\w+>|</color>");
    return std::regex_replace(std::string(text), colourTags, "");
}

std::string RemoteText::ForDisplay(std::string_view text) {
    std::string shown(text);
    static const std::pair<const char*, const char*> named[] = {
        {"<color=black>", "<color=#000000>"},
        {"<color=blue>", "<color=#0000FF>"},
        {"<color=red>", "<color=#D32F2F>"},
    };
    for (const auto& [from, to] : named) {
        const std::string_view tag(from);
        for (std::size_t at = shown.find(tag); at != std::string::npos; at = shown.find(tag, at))
            shown.replace(at, tag.size(), to);
    }
    return shown;
}

namespace {

constexpr Color ButtonFace = UiPalette::PanelDark;
constexpr Color FieldEdge = Color::FromRgba8(0x90, 0xA4, 0xAE);

Runtime::Image& RoundedImage(GameObject& object, float radius, Color color, bool takesTaps, float outline = 0) {
    auto& image = object.AddComponent<Runtime::Image>();
    image.SetSprite(Runtime::ShapeTextures::RoundedRect(radius, outline));
    image.SetType(Runtime::Image::Type::Sliced);
    image.SetColor(color);
    image.SetRaycastTarget(takesTaps);
    return image;
}

GameObject& Stretched(GameObject& parent, const std::string& name, Runtime::Vector2 min, Runtime::Vector2 max) {
    auto& object = GameObject::Create(name, &parent);
    auto& transform = object.GetTransform();
    transform.SetAnchors({0, 0}, {1, 1});
    transform.SetOffsetMin(min);
    transform.SetOffsetMax(max);
    return object;
}

Runtime::Text& InsetText(GameObject& parent, const std::string& name, float size, Color color, float left) {
    auto& object = Stretched(parent, name, {left, 4}, {-16, -4});
    auto& text = object.AddComponent<Runtime::Text>();
    text.SetFontSize(size);
    text.SetAutoSize(true);
    text.SetFontSizeMin(22);
    text.SetFontSizeMax(size);
    text.SetColor(color);
    text.SetAlignment(Runtime::TextAlignment::Left);
    text.SetOverflow(Runtime::TextOverflow::Ellipsis);
    text.SetRaycastTarget(false);
    return text;
}

}  // namespace

GameObject& RemoteParts::Band(GameObject& parent, const std::string& name, float fromTop, float height, float inset) {
    auto& object = GameObject::Create(name, &parent);
    auto& transform = object.GetTransform();
    transform.SetAnchors({0, 1}, {1, 1});
    transform.SetPivot({0.5f, 1});
    transform.SetOffsetMin({inset, -fromTop - height});
    transform.SetOffsetMax({-inset, -fromTop});
    return object;
}

GameObject& RemoteParts::Box(GameObject& parent, const std::string& name, float left, float fromTop, float width,
                             float height) {
    auto& object = GameObject::Create(name, &parent);
    auto& transform = object.GetTransform();
    transform.SetAnchors({0, 1}, {0, 1});
    transform.SetPivot({0, 1});
    transform.SetAnchoredPosition({left, -fromTop});
    transform.SetSizeDelta({width, height});
    return object;
}

Runtime::Text& RemoteParts::LineLabel(GameObject& object, float size, bool bold) {
    auto& text = object.AddComponent<Runtime::Text>();
    text.SetFontSize(size);
    text.SetFontStyle(bold ? Runtime::FontStyle::Bold : Runtime::FontStyle::Regular);
    text.SetAutoSize(true);
    text.SetFontSizeMin(22);
    text.SetFontSizeMax(size);
    text.SetColor(UiPalette::TextDark);
    text.SetAlignment(Runtime::TextAlignment::Left);
    text.SetOverflow(Runtime::TextOverflow::Ellipsis);
    text.SetRaycastTarget(false);
    return text;
}

Runtime::Button& RemoteParts::TextButton(GameObject& object, const std::string& caption) {
    auto& face = RoundedImage(object, 16, ButtonFace, true);
    auto& button = object.AddComponent<Runtime::Button>();
    button.SetTargetGraphic(&face);
    auto& label = Stretched(object, "Text", {10, 4}, {-10, -4}).AddComponent<Runtime::Text>();
    label.SetFontSize(TextSize);
    label.SetFontStyle(Runtime::FontStyle::Bold);
    label.SetAutoSize(true);
    label.SetFontSizeMin(22);
    label.SetFontSizeMax(TextSize);
    label.SetColor(UiPalette::TextLight);
    label.SetAlignment(Runtime::TextAlignment::Center);
    label.SetRaycastTarget(false);
    label.SetText(caption);
    return button;
}

Runtime::InputField& RemoteParts::TextField(GameObject& object, const std::string& placeholder) {
    RoundedImage(object, 12, FieldEdge, false);
    auto& face = Stretched(object, "Face", {3, 3}, {-3, -3});
    RoundedImage(face, 10, Color::White(), true);
    auto& input = face.AddComponent<Runtime::InputField>();
    auto& typed = InsetText(face, "Text", TextSize, UiPalette::TextDark, 16);
    auto& hint = InsetText(face, "Placeholder", TextSize, FieldEdge, 16);
    hint.SetText(placeholder);
    input.SetTextComponent(&typed);
    input.SetPlaceholder(&hint);
    input.SetCaretColor(UiPalette::TextDark);
    return input;
}

Runtime::Dropdown& RemoteParts::Choice(GameObject& object) {
    auto& face = RoundedImage(object, 12, Color::White(), true);
    auto& edge = Stretched(object, "Edge", {0, 0}, {0, 0});
    RoundedImage(edge, 12, FieldEdge, false, 3);
    auto& dropdown = object.AddComponent<Runtime::Dropdown>();
    dropdown.SetTargetGraphic(&face);
    auto& caption = InsetText(object, "Label", TextSize, UiPalette::TextDark, 16);
    caption.GetGameObject().GetTransform().SetOffsetMax({-56, -4});
    dropdown.SetCaptionText(&caption);
    auto& arrow = Stretched(object, "Arrow", {0, 0}, {0, 0});
    arrow.GetTransform().SetAnchors({1, 0}, {1, 1});
    arrow.GetTransform().SetOffsetMin({-52, 0});
    arrow.GetTransform().SetOffsetMax({-8, 0});
    auto& glyph = arrow.AddComponent<Runtime::Text>();
    glyph.SetFontSize(TextSize);
    glyph.SetColor(UiPalette::TextMuted);
    glyph.SetAlignment(Runtime::TextAlignment::Center);
    glyph.SetRaycastTarget(false);
    glyph.SetText("\u25BC");
    return dropdown;
}

Runtime::Toggle& RemoteParts::CheckBox(GameObject& object, const std::string& caption) {
    auto& box = Box(object, "Box", 0, 8, 56, 56);
    auto& face = RoundedImage(box, 10, Color::White(), true);
    auto& edge = Stretched(box, "Edge", {0, 0}, {0, 0});
    RoundedImage(edge, 10, FieldEdge, false, 3);
    auto& mark = Stretched(box, "Checkmark", {10, 10}, {-10, -10});
    auto& markImage = RoundedImage(mark, 6, UiPalette::Success, false);
    auto& toggle = object.AddComponent<Runtime::Toggle>();
    toggle.SetTargetGraphic(&face);
    toggle.SetGraphic(&markImage);
    toggle.SetIsOnWithoutNotify(false);
    auto& label = InsetText(object, "Label", TextSize, UiPalette::TextDark, 72);
    label.SetText(caption);
    return toggle;
}

GameObject& RemoteParts::ScrollList(GameObject& object, float spacing) {
    RoundedImage(object, 12, Color::White(), true);
    auto& viewport = Stretched(object, "Viewport", {8, 8}, {-8, -8});
    viewport.AddComponent<Runtime::Image>().SetColor(Color(0, 0, 0, 0));
    viewport.AddComponent<Runtime::RectMask>();
    auto& content = GameObject::Create("Content", &viewport);
    auto& transform = content.GetTransform();
    transform.SetAnchors({0, 1}, {1, 1});
    transform.SetPivot({0.5f, 1});
    transform.SetAnchoredPosition({0, 0});
    transform.SetSizeDelta({0, 0});
    auto& layout = content.AddComponent<Runtime::VerticalLayoutGroup>();
    layout.SetSpacing(spacing);
    layout.SetChildControlWidth(true);
    layout.SetChildForceExpandWidth(true);
    layout.SetChildControlHeight(true);
    layout.SetChildForceExpandHeight(false);
    content.AddComponent<Runtime::ContentSizeFitter>().SetVerticalFit(
        Runtime::ContentSizeFitter::FitMode::PreferredSize);
    auto& scroll = viewport.AddComponent<Runtime::ScrollRect>();
    scroll.SetContent(&transform);
    scroll.SetViewport(&viewport.GetTransform());
    scroll.SetHorizontal(false);
    scroll.SetMovementType(Runtime::ScrollRect::MovementType::Clamped);
    return content;
}

}  // namespace Tarnwick::Spades::DebugConsole
