#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/math/Color.h"
#include "runtime/render/Sprite.h"
#include "runtime/text/TextStyle.h"

namespace Runtime {
class Text;
}

namespace Tarnwick::ThemeSystem {

// A font a theme can put on a text: one of the faces the text renderer ships.
struct ThemeFontAsset {
    std::string name;
    Runtime::FontStyle style = Runtime::FontStyle::Regular;
};

using ThemeFontPtr = std::shared_ptr<const ThemeFontAsset>;
using ThemeSpritePtr = std::shared_ptr<const Runtime::Sprite>;

// The fonts, sprites and colours theme files name. Everything is drawn at run time: sprites are shapes
// written as a call, "RoundedRect(24)", "RoundedRect(24, 4)" (an outline), "Circle(96)", "Circle(96, 8)",
// "SoftBlob(512)", "SoftRoundedRect(32, 24)", "Gradient(Vertical, #0B4D2C, #137A45)" and "White"; colours
// are "#RRGGBB", "#RRGGBBAA" or a palette name ("PanelDark"). Main thread only (shapes are textures).
class ThemeAssets {
public:
    // "DejaVuSans" and "DejaVuSans-Bold" (also written "DejaVu Sans" and "DejaVu Sans Bold"); null for
    // any other name.
    static ThemeFontPtr FindFont(std::string_view name);
    static ThemeFontPtr Regular();
    static ThemeFontPtr Bold();
    // Null for a text that is not one of the forms above or whose numbers are not numbers.
    static ThemeSpritePtr FindSprite(std::string_view call);
    static std::optional<Runtime::Color> FindColor(std::string_view text);

    // Puts the font on the text; without one the text falls back to the renderer's base face.
    static void ApplyFont(Runtime::Text& text, const ThemeFontAsset* font);
};

}  // namespace Tarnwick::ThemeSystem
