#pragma once

#include <string>
#include <string_view>

#include "devtools/console/ConsoleControls.h"
#include "foundation/config/ConfigurationRecords.h"
#include "runtime/json/JsonAdapter.h"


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

// The pages laid out in bands and boxes placed from the parent's top edge: dense developer screens on
// the light page panel (the controls' faces are ConsoleControls'). `left` and `width` place a row inside
// a parent that is stretched to its own parent.
namespace RemoteParts {

inline constexpr float RowHeight = 72;
inline constexpr float TextSize = ConsoleControls::SmallTextSize;
inline constexpr float SmallTextSize = ConsoleControls::MinTextSize;

// A child spanning the parent's width less `inset` on each side, `height` tall, whose top edge is
// `fromTop` below the parent's top.
Runtime::GameObject& Band(Runtime::GameObject& parent, const std::string& name, float fromTop, float height,
                          float inset = 24);
// A child of `width` whose left edge is `left` from the parent's left and top edge `fromTop` below its top.
Runtime::GameObject& Box(Runtime::GameObject& parent, const std::string& name, float left, float fromTop, float width,
                         float height);
// A left-aligned single-line dark text filling its object, shrinking rather than overflow.
Runtime::Text& LineLabel(Runtime::GameObject& object, float size, bool bold);

}  // namespace RemoteParts

}  // namespace Tarnwick::Spades::DebugConsole
