/*
 * Builds debug pages from rows in a scrolling column. PageColumn makes the column, and the other
 * builders add a named child to the parent they are given and leave the look of the control to
 * ConsoleControls. A row from SideBySide can itself be the parent of further controls, which is
 * how several share one line.
 */
#include "devtools/console/DebugConsoleControls.h"

#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Dropdown.h"
#include "runtime/ui/HorizontalLayoutGroup.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/LayoutElement.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/Toggle.h"
#include "ui/templates/TemplateParts.h"

namespace Tarnwick::Spades::DebugConsoleControls {

namespace {

using Runtime::GameObject;

// A child of `parent` one row tall; the column sets its width.
GameObject& RowOf(GameObject& parent, const std::string& name, float height) {
    auto& row = GameObject::Create(name, &parent);
    row.GetTransform().SetSizeDelta({0, height});
    // The layout element states the height to a layout group, while the size delta above sets it
    // on the object itself.
    row.AddComponent<Runtime::LayoutElement>().SetPreferredHeight(height);
    return row;
}

}  // namespace

GameObject& PageColumn(GameObject& pageRoot) {
    ConsoleControls::Panel(pageRoot);
    return TemplateParts::ScrollColumn(pageRoot, "Column", {0, 0}, 16, {30, 30, 20, 40});
}

GameObject& SideBySide(GameObject& column, const std::string& name, float height) {
    auto& row = RowOf(column, name, height);
    auto& layout = row.AddComponent<Runtime::HorizontalLayoutGroup>();
    layout.SetSpacing(16);
    // RowOf gives children a height but no width, so this row has to set their widths. It controls
    // their heights too, so they follow the row and not the height they were built with.
    layout.SetChildControlWidth(true);
    layout.SetChildForceExpandWidth(true);
    layout.SetChildControlHeight(true);
    layout.SetChildForceExpandHeight(true);
    return row;
}

Runtime::Text& TextRow(GameObject& column, const std::string& name, const std::string& text, float height) {
    // RowOf is not used here because it states a preferred height even when that is 0, which would
    // get in the way of a row meant to grow.
    auto& row = GameObject::Create(name, &column);
    // A row of a fixed height shrinks its text to fit; one of height 0 grows with its text instead.
    if (height > 0) row.AddComponent<Runtime::LayoutElement>().SetPreferredHeight(height);
    auto& label = ConsoleControls::Caption(row, text, SmallTextSize, false, Runtime::TextAlignment::Left, true);
    label.SetAutoSize(height > 0);
    return label;
}

Runtime::Text& Heading(GameObject& column, const std::string& text) {
    // Text of size 44 at the bottom of an 80 tall row leaves the spare room above it, so the
    // heading sits close to the rows it introduces.
    return ConsoleControls::Caption(RowOf(column, "Heading", 80), text, TextSize + 4, true,
                                    Runtime::TextAlignment::BottomLeft);
}

Runtime::Button& ActionButton(GameObject& parent, const std::string& name, const std::string& caption,
                              std::function<void()> onClick, Runtime::Color color) {
    auto& object = RowOf(parent, name, RowHeight);
    auto& button = ConsoleControls::Button(object, caption, color);
    // An empty function is not subscribed, since calling one would throw. The row's own object is
    // named as the subscriber, which ties the handler to the row and not to the page.
    if (onClick) button.OnClick().Subscribe(object, std::move(onClick));
    return button;
}

Runtime::InputField& Input(GameObject& parent, const std::string& name, const std::string& placeholder) {
    return ConsoleControls::Field(RowOf(parent, name, RowHeight), placeholder);
}

Runtime::Toggle& CheckBox(GameObject& parent, const std::string& name, const std::string& caption) {
    return ConsoleControls::CheckBox(RowOf(parent, name, RowHeight), caption);
}

Runtime::Dropdown& Choice(GameObject& parent, const std::string& name, const std::vector<std::string>& options) {
    return ConsoleControls::Dropdown(RowOf(parent, name, RowHeight), options);
}

}  // namespace Tarnwick::Spades::DebugConsoleControls
