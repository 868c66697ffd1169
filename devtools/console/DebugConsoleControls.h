#pragma once

#include <functional>
#include <string>
#include <vector>

#include "devtools/console/ConsoleControls.h"


namespace Tarnwick::Spades::DebugConsoleControls {

// The console's pages laid out as a scrolling column, one control per row (the controls' faces are
// ConsoleControls'). Sizes are for the 1080-wide reference canvas.
inline constexpr float RowHeight = 100;
using ConsoleControls::SmallTextSize;
using ConsoleControls::TextSize;

// A page's root, stretched over the console's page area on the light page panel, with a scrolling
// column; returns the column, to which each control below adds one row.
Runtime::GameObject& PageColumn(Runtime::GameObject& pageRoot);
// A row holding several controls side by side, sharing its width equally.
Runtime::GameObject& SideBySide(Runtime::GameObject& column, const std::string& name, float height = RowHeight);
// A text row; `height` 0 lets it grow with its text (for multi-line read-outs).
Runtime::Text& TextRow(Runtime::GameObject& column, const std::string& name, const std::string& text,
                       float height = RowHeight);
// A heading between groups of controls.
Runtime::Text& Heading(Runtime::GameObject& column, const std::string& text);
// A button captioned `caption` that calls `onClick` (owned by the button's object).
Runtime::Button& ActionButton(Runtime::GameObject& parent, const std::string& name, const std::string& caption,
                              std::function<void()> onClick, Runtime::Color color = ConsoleControls::ActionColor);
// A single-line input with a greyed `placeholder`.
Runtime::InputField& Input(Runtime::GameObject& parent, const std::string& name, const std::string& placeholder);
// A check box with a caption beside it.
Runtime::Toggle& CheckBox(Runtime::GameObject& parent, const std::string& name, const std::string& caption);
// A dropdown whose caption shows the chosen option.
Runtime::Dropdown& Choice(Runtime::GameObject& parent, const std::string& name, const std::vector<std::string>& options);

}  // namespace Tarnwick::Spades::DebugConsoleControls
