#pragma once

#include <string>
#include <string_view>

#include "foundation/config/ConfigurationRecords.h"
#include "runtime/json/JsonAdapter.h"

namespace Runtime {
class Button;
class Dropdown;
class GameObject;
class InputField;
class Text;
class Toggle;
}  // namespace Runtime

namespace Tarnwick::Spades::DebugConsole {

// Texts the remote-variable pages show.
namespace RemoteText {

// The type's member name ("Int", "Json", ...).
std::string TypeName(OrrenvaleSDK::Services::Configuration::ConfigurationVariableType type);
// A value as the pages show it: texts, numbers and flags plain (flags as "True" and "False"), objects
// and arrays as indented JSON, null as nothing.
std::string RawValueText(const Runtime::OrderedJson& value);
// The text without its colour tags (<color=#RRGGBB>, <color=name>, </color>); every other tag stays.
std::string StripColoursFromText(std::string_view text);
// The pages write colours by name as well ("<color=blue>"); the text renderer knows only "#RRGGBB", so
// the named ones the pages use are turned into their hex form for display.
std::string ForDisplay(std::string_view text);

}  // namespace RemoteText

// The small controls the pages are built from: dense developer screens on a light panel, every text at
// least 28 reference pixels. Positions are from the parent's top edge; `left` and `width` place a row
// inside a parent that is stretched to its own parent.
namespace RemoteParts {

inline constexpr float RowHeight = 72;
inline constexpr float TextSize = 32;
inline constexpr float SmallTextSize = 28;

// A child spanning the parent's width less `inset` on each side, `height` tall, whose top edge is
// `fromTop` below the parent's top.
Runtime::GameObject& Band(Runtime::GameObject& parent, const std::string& name, float fromTop, float height,
                          float inset = 24);
// A child of `width` whose left edge is `left` from the parent's left and top edge `fromTop` below its top.
Runtime::GameObject& Box(Runtime::GameObject& parent, const std::string& name, float left, float fromTop, float width,
                         float height);
// A left-aligned single-line text filling its object, shrinking to 22 rather than overflow.
Runtime::Text& LineLabel(Runtime::GameObject& object, float size, bool bold);
// A rounded dark button with a white caption, filling its object.
Runtime::Button& TextButton(Runtime::GameObject& object, const std::string& caption);
// A white field with a grey edge; `placeholder` shows while it is empty.
Runtime::InputField& TextField(Runtime::GameObject& object, const std::string& placeholder);
// A dropdown with its caption; its list opens below it.
Runtime::Dropdown& Choice(Runtime::GameObject& object);
// A check box with its caption to the right.
Runtime::Toggle& CheckBox(Runtime::GameObject& object, const std::string& caption);
// A vertical scroll view filling `object`; returns its content, which grows with its rows.
Runtime::GameObject& ScrollList(Runtime::GameObject& object, float spacing);

}  // namespace RemoteParts

}  // namespace Tarnwick::Spades::DebugConsole
