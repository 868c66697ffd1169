#pragma once

#include <string>
#include <vector>

#include "runtime/math/Color.h"
#include "runtime/text/TextStyle.h"
#include "ui/style/UiPalette.h"

namespace Runtime {
class Button;
class Dropdown;
class GameObject;
class InputField;
class Text;
class Toggle;
}  // namespace Runtime

// The faces of the debug console's controls, one look for every page: dark text on the light page
// panel, coloured buttons with white captions, white fields and dropdowns with a grey edge. Each builder
// fills the object it is given (which the page's layout has placed and sized) and returns the control.
// Sizes are for the 1080-wide reference canvas; no text shrinks below `MinTextSize`.
namespace Tarnwick::Spades::ConsoleControls {

inline constexpr float TextSize = 40;
inline constexpr float SmallTextSize = 32;
inline constexpr float MinTextSize = 28;
inline constexpr float Radius = 14;
// The dropdowns' arrow (DejaVu Sans has it, in both faces).
inline constexpr const char* ArrowGlyph = "\u25BC";

inline constexpr Runtime::Color ActionColor = Runtime::Color::FromRgba8(0x1E, 0x88, 0xE5);
inline constexpr Runtime::Color DangerColor = Runtime::Color::FromRgba8(0xE5, 0x39, 0x35);
inline constexpr Runtime::Color NeutralColor = Runtime::Color::FromRgba8(0x54, 0x6E, 0x7A);
inline constexpr Runtime::Color FieldEdge = Runtime::Color::FromRgba8(0x90, 0xA4, 0xAE);
inline constexpr Runtime::Color FieldFace = Runtime::Color::White();
inline constexpr Runtime::Color TextColor = UiPalette::TextDark;
inline constexpr Runtime::Color HintColor = UiPalette::TextMuted;

// The page's light panel, stretched over its parent (the console's page area); it takes the taps that
// no control takes.
void Panel(Runtime::GameObject& page);
// Dark text filling `object`: one line that shrinks to fit (and ends in "…" past that), or wrapped.
Runtime::Text& Caption(Runtime::GameObject& object, const std::string& text, float size = TextSize, bool bold = false,
                       Runtime::TextAlignment alignment = Runtime::TextAlignment::Left, bool wrap = false);
// A button on a `color` face with a white caption (words wrap onto a second line; one long word shrinks).
Runtime::Button& Button(Runtime::GameObject& object, const std::string& caption, Runtime::Color color = ActionColor);
// A one-line text field, `placeholder` greyed while it is empty.
Runtime::InputField& Field(Runtime::GameObject& object, const std::string& placeholder);
// A dropdown whose caption shows the chosen option; its list opens below it and scrolls.
Runtime::Dropdown& Dropdown(Runtime::GameObject& object, const std::vector<std::string>& options = {});
// A white box filling `object` with a vertical scroll view in it; returns its content, which grows with
// its rows, `spacing` apart.
Runtime::GameObject& ScrollList(Runtime::GameObject& object, float spacing = 0);
// A dark wrapped text for a scroll list's content, growing with what it holds (rich text).
Runtime::Text& ScrollText(Runtime::GameObject& content, const std::string& name, float size = SmallTextSize);
// A check box at the object's left with `caption` beside it; the whole object takes the tap.
Runtime::Toggle& CheckBox(Runtime::GameObject& object, const std::string& caption);

}  // namespace Tarnwick::Spades::ConsoleControls
