/*
 * Builds the console's controls in code on objects the caller has made. An interactive control
 * gets a face to take the taps, then its component, and the two are linked by pointer, together
 * with the texts and marks the component drives. Inset makes the stretched children, EdgedFace the
 * white face shared by fields, dropdowns and check boxes, and Caption the text that shrinks to
 * fit. ListTemplate and ListItem serve the dropdown: the first makes its hidden list, the second
 * is handed to it as the builder of the rows.
 */
#include "devtools/console/ConsoleControls.h"

#include <algorithm>

#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Dropdown.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/RectMask.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/Toggle.h"
#include "ui/templates/TemplateParts.h"

namespace Tarnwick::Spades::ConsoleControls {

namespace {

using Runtime::Color;
using Runtime::GameObject;

constexpr float EdgeWidth = 3;
constexpr float TextInset = 18;
constexpr float ArrowWidth = 60;
constexpr float BoxSize = 60;
constexpr float ListHeight = 720;
constexpr float ItemHeight = 84;

// The offsets count from the parent's corners, min from the lower left and max from the upper
// right, so a margin needs a negative max: {12, 4} with {-12, -4} leaves 12 at each side and 4
// above and below.
GameObject& Inset(GameObject& parent, const std::string& name, Runtime::Vector2 min, Runtime::Vector2 max) {
    auto& child = GameObject::Create(name, &parent);
    child.GetTransform().StretchToParent();
    child.GetTransform().SetOffsetMin(min);
    child.GetTransform().SetOffsetMax(max);
    return child;
}

// A white face that takes the tap, with a grey edge drawn over its rim: fields, dropdowns, check boxes.
Runtime::Image& EdgedFace(GameObject& object, float radius) {
    auto& face = TemplateParts::Rounded(object, radius, FieldFace);
    face.SetRaycastTarget(true);
    // A child with no insets, so it keeps to the size of the face. It lets taps pass, which leaves
    // them to the face beneath. Callers add their texts after this call, as later children than
    // the edge.
    auto& edge = Inset(object, "Edge", {0, 0}, {0, 0}).AddComponent<Runtime::Image>();
    edge.SetSprite(Runtime::ShapeTextures::RoundedRect(radius, EdgeWidth));
    edge.SetType(Runtime::Image::Type::Sliced);
    edge.SetColor(FieldEdge);
    edge.SetRaycastTarget(false);
    return face;
}

// A one-line text inside a field's face.
Runtime::Text& FieldText(GameObject& parent, const std::string& name, Color color, float rightInset = TextInset) {
    auto& text = Caption(Inset(parent, name, {TextInset, 4}, {-rightInset, -4}), "", TextSize);
    text.SetColor(color);
    return text;
}

// The open list: a white scrolling panel hung from the dropdown's bottom edge, hidden until it opens.
Runtime::RectTransform& ListTemplate(GameObject& object) {
    auto& list = GameObject::Create("Template", &object);
    auto& rect = list.GetTransform();
    // Anchored along the bottom edge with the pivot at its own top: the list is as wide as the
    // dropdown, 720 high, and starts 4 below it.
    rect.SetAnchors({0, 0}, {1, 0});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({0, ListHeight});
    rect.SetAnchoredPosition({0, -4});
    list.AddComponent<Runtime::Image>().SetColor(FieldFace);
    list.AddComponent<Runtime::RectMask>();
    auto& content = GameObject::Create("Content", &list);
    auto& contentRect = content.GetTransform();
    // Pinned to the top at the list's full width, with no height yet; as the pivot is at the top
    // too, whatever height it is given runs downwards.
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
    return rect;
}

// One option of the open list: a check mark for the chosen one and its text on one line, shrinking (and
// ending in "…") rather than breaking a long name.
Runtime::Dropdown::ItemParts ListItem(GameObject& item) {
    auto& background = item.AddComponent<Runtime::Image>();
    background.SetColor(FieldFace);
    auto& toggle = item.AddComponent<Runtime::Toggle>();
    toggle.SetTargetGraphic(&background);
    auto& check = GameObject::Create("Item Checkmark", &item);
    check.GetTransform().SetAnchors({0, 0.5f}, {0, 0.5f});
    // Placed 42 in, the middle of the strip 84 wide that the label's left inset keeps free.
    check.GetTransform().SetAnchoredPosition({ItemHeight / 2, 0});
    check.GetTransform().SetSizeDelta({28, 28});
    auto& mark = TemplateParts::Rounded(check, 6, ActionColor);
    mark.SetRaycastTarget(false);
    toggle.SetGraphic(&mark);
    auto& text = Caption(Inset(item, "Item Label", {ItemHeight, 0}, {-TextInset, 0}), "", TextSize);
    return {&toggle, &text, nullptr};
}

}  // namespace

void Panel(GameObject& page) {
    page.GetTransform().StretchToParent();
    TemplateParts::Rounded(page, UiPalette::PanelRadius, UiPalette::PanelLight).SetRaycastTarget(true);
}

Runtime::Text& Caption(GameObject& object, const std::string& text, float size, bool bold,
                       Runtime::TextAlignment alignment, bool wrap) {
    // The smallest size must not exceed the largest: a caption asked for below MinTextSize gets
    // its own size as both bounds.
    auto& label = TemplateParts::FittedLabel(object, size, std::min(size, MinTextSize), bold, TextColor, wrap);
    label.SetAlignment(alignment);
    if (!wrap) label.SetOverflow(Runtime::TextOverflow::Ellipsis);
    label.SetText(text);
    return label;
}

Runtime::Button& Button(GameObject& object, const std::string& caption, Color color) {
    auto& face = TemplateParts::Rounded(object, Radius, color);
    face.SetRaycastTarget(true);
    auto& button = object.AddComponent<Runtime::Button>();
    button.SetTargetGraphic(&face);
    // Wrapping is allowed only for a caption with a space: "Add coins" may take two lines, while
    // "Reset" has no place to break and has to shrink instead.
    auto& label = TemplateParts::FittedLabel(Inset(object, "Caption", {12, 4}, {-12, -4}), TextSize, MinTextSize, true,
                                             UiPalette::TextLight, caption.find(' ') != std::string::npos);
    label.SetText(caption);
    return button;
}

Runtime::InputField& Field(GameObject& object, const std::string& placeholder) {
    auto& face = EdgedFace(object, Radius);
    auto& input = object.AddComponent<Runtime::InputField>();
    input.SetTargetGraphic(&face);
    // The typed text and the hint fill the same inset area and differ only in colour, so the hint
    // stands where the typing will appear.
    auto& typed = FieldText(object, "Text", TextColor);
    auto& hint = FieldText(object, "Placeholder", HintColor);
    hint.SetText(placeholder);
    input.SetTextComponent(&typed);
    input.SetPlaceholder(&hint);
    input.SetCaretColor(TextColor);
    return input;
}

Runtime::Dropdown& Dropdown(GameObject& object, const std::vector<std::string>& options) {
    auto& face = EdgedFace(object, Radius);
    auto& dropdown = object.AddComponent<Runtime::Dropdown>();
    dropdown.SetTargetGraphic(&face);
    // The label stops 60 short of the right edge, which is the strip the arrow fills below.
    dropdown.SetCaptionText(&FieldText(object, "Label", TextColor, ArrowWidth));
    auto& arrow = GameObject::Create("Arrow", &object);
    arrow.GetTransform().SetAnchors({1, 0}, {1, 1});
    arrow.GetTransform().SetPivot({1, 0.5f});
    arrow.GetTransform().SetSizeDelta({ArrowWidth, 0});
    arrow.GetTransform().SetAnchoredPosition({0, 0});
    TemplateParts::Label(arrow, SmallTextSize, false, HintColor).SetText(ArrowGlyph);
    dropdown.SetTemplate(&ListTemplate(object));
    dropdown.SetItemHeight(ItemHeight);
    dropdown.SetItemBuilder(ListItem);
    // With no options yet, neither call is made and the dropdown comes back empty.
    if (!options.empty()) {
        dropdown.AddOptions(options);
        dropdown.RefreshShownValue();
    }
    return dropdown;
}

GameObject& ScrollList(GameObject& object, float spacing) {
    TemplateParts::Rounded(object, Radius, FieldFace).SetRaycastTarget(true);
    return TemplateParts::ScrollColumn(object, "Content", {8, 8}, spacing);
}

// Unlike Caption, this makes a plain label of a set size that wraps, since a long text can be
// scrolled instead of shrunk. Rich text is on, so tags in the text are read as markup.
Runtime::Text& ScrollText(GameObject& content, const std::string& name, float size) {
    auto& text = TemplateParts::Label(GameObject::Create(name, &content), size, false, TextColor);
    text.SetAlignment(Runtime::TextAlignment::TopLeft);
    text.SetWordWrapping(true);
    text.SetRichText(true);
    return text;
}

Runtime::Toggle& CheckBox(GameObject& object, const std::string& caption) {
    // An invisible image on the whole object takes the tap, so the caption switches the toggle
    // just as the box does.
    auto& hit = object.AddComponent<Runtime::Image>();
    hit.SetColor(Color::Clear());
    hit.SetRaycastTarget(true);
    auto& box = GameObject::Create("Box", &object);
    box.GetTransform().SetAnchors({0, 0.5f}, {0, 0.5f});
    box.GetTransform().SetPivot({0, 0.5f});
    box.GetTransform().SetAnchoredPosition({0, 0});
    box.GetTransform().SetSizeDelta({BoxSize, BoxSize});
    auto& boxFace = EdgedFace(box, 10);
    // EdgedFace has turned this on; here the image behind already covers the box, so the box gives
    // up its own taps.
    boxFace.SetRaycastTarget(false);
    auto& mark = TemplateParts::Rounded(Inset(box, "Checkmark", {12, 12}, {-12, -12}), 6, UiPalette::Success);
    mark.SetRaycastTarget(false);
    Caption(Inset(object, "Label", {BoxSize + 20, 0}, {0, 0}), caption);
    auto& toggle = object.AddComponent<Runtime::Toggle>();
    toggle.SetTargetGraphic(&boxFace);
    toggle.SetGraphic(&mark);
    // Sets the starting state after the mark is linked, and without a change event, as nobody has
    // ticked anything yet.
    toggle.SetIsOnWithoutNotify(false);
    return toggle;
}

}  // namespace Tarnwick::Spades::ConsoleControls
