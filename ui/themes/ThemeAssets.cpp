/*
 * Turns the names written in themes into fonts, sprites and colours. FindSprite splits its text
 * into a name and arguments, checks them and passes them to ShapeTextures; a gradient's arguments
 * go through FindColor instead of being read as sizes. Text that fits no form gives a null pointer
 * or an empty optional, and reporting it is left to the caller. The split pieces are views into
 * the caller's text and are used only within the call.
 */
#include "ui/themes/ThemeAssets.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <vector>

#include "runtime/render/ShapeTextures.h"
#include "runtime/ui/Text.h"
#include "ui/style/UiPalette.h"

namespace Tarnwick::ThemeSystem {

namespace {

std::string_view Trim(std::string_view text) {
    // The cast is needed because std::isspace is undefined for negative values, which a plain char
    // can hold for bytes outside ASCII.
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// "Name(a, b)" into its name and arguments; false when the brackets do not close at the end.
bool SplitCall(std::string_view call, std::string_view& name, std::vector<std::string_view>& arguments) {
    call = Trim(call);
    const auto open = call.find('(');
    // Without a bracket the whole text is the name and the arguments stay empty, which is how
    // "White" is read.
    if (open == std::string_view::npos) {
        name = call;
        return true;
    }
    if (call.back() != ')') return false;
    name = Trim(call.substr(0, open));
    // Drops the name and both brackets: in "Circle(96, 8)" the bracket is at 6 and the size is 13,
    // so five characters from 7 on remain, "96, 8".
    std::string_view rest = call.substr(open + 1, call.size() - open - 2);
    while (true) {
        const auto comma = rest.find(',');
        // When no comma is left, substr takes the whole rest, so the last argument is stored
        // before the loop ends.
        arguments.push_back(Trim(rest.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    // Empty brackets give one empty argument, which counts as none, so "White()" equals "White".
    // An empty argument among others stays and is refused later, as in "Circle(96,)".
    if (arguments.size() == 1 && arguments[0].empty()) arguments.clear();
    return true;
}

// The text has to be a number to its very end, so "24px" and an empty text are refused. from_chars
// also reads "inf" and "nan", which the finite test turns away.
std::optional<float> Number(std::string_view text) {
    float value = 0;
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

ThemeFontPtr ThemeAssets::Regular() {
    // Made on the first call and shared from then on, so every caller gets the same pointer.
    static const ThemeFontPtr font =
        std::make_shared<const ThemeFontAsset>(ThemeFontAsset{"DejaVuSans", Runtime::FontStyle::Regular});
    return font;
}

ThemeFontPtr ThemeAssets::Bold() {
    static const ThemeFontPtr font =
        std::make_shared<const ThemeFontAsset>(ThemeFontAsset{"DejaVuSans-Bold", Runtime::FontStyle::Bold});
    return font;
}

ThemeFontPtr ThemeAssets::FindFont(std::string_view name) {
    name = Trim(name);
    if (name == "DejaVuSans" || name == "DejaVu Sans") return Regular();
    if (name == "DejaVuSans-Bold" || name == "DejaVu Sans Bold") return Bold();
    return nullptr;
}

ThemeSpritePtr ThemeAssets::FindSprite(std::string_view call) {
    std::string_view name;
    std::vector<std::string_view> arguments;
    if (!SplitCall(call, name, arguments)) return nullptr;
    // Handled before the numeric loop, which would refuse a direction and two colours as sizes.
    if (name == "Gradient") {
        if (arguments.size() != 3) return nullptr;
        Runtime::GradientDirection direction;
        if (arguments[0] == "Vertical")
            direction = Runtime::GradientDirection::Vertical;
        else if (arguments[0] == "Horizontal")
            direction = Runtime::GradientDirection::Horizontal;
        else
            return nullptr;
        const auto from = FindColor(arguments[1]);
        const auto to = FindColor(arguments[2]);
        if (!from || !to) return nullptr;
        return Runtime::ShapeTextures::Gradient(direction, *from, *to);
    }
    std::vector<float> numbers;
    for (const auto argument : arguments) {
        const auto number = Number(argument);
        // Shapes take sizes in pixels; what is not a size in range is not a shape.
        if (!number || *number < 0 || *number > Runtime::ShapeTextures::MaxSize) return nullptr;
        numbers.push_back(*number);
    }
    if (name == "White" && numbers.empty()) return Runtime::ShapeTextures::RoundedRect(0);
    // With one argument the second is passed as 0, so "RoundedRect(24)" and "RoundedRect(24, 0)"
    // make the same request.
    if (name == "RoundedRect" && (numbers.size() == 1 || numbers.size() == 2))
        return Runtime::ShapeTextures::RoundedRect(numbers[0], numbers.size() == 2 ? numbers[1] : 0);
    // A size of zero is refused here and for SoftBlob, while RoundedRect accepts a zero radius and
    // then gives the same shape as White.
    if (name == "Circle" && (numbers.size() == 1 || numbers.size() == 2) && numbers[0] > 0)
        return Runtime::ShapeTextures::Circle(numbers[0], numbers.size() == 2 ? numbers[1] : 0);
    if (name == "SoftBlob" && numbers.size() == 1 && numbers[0] > 0)
        return Runtime::ShapeTextures::SoftBlob(numbers[0]);
    if (name == "SoftRoundedRect" && numbers.size() == 2)
        return Runtime::ShapeTextures::SoftRoundedRect(numbers[0], numbers[1]);
    return nullptr;
}

std::optional<Runtime::Color> ThemeAssets::FindColor(std::string_view text) {
    text = Trim(text);
    // Text starting with # is left to FromHex alone; if that fails, the palette is not tried.
    if (!text.empty() && text.front() == '#') return Runtime::Color::FromHex(text);
    namespace P = Spades::UiPalette;
    struct Entry {
        std::string_view name;
        Runtime::Color color;
    };
    static constexpr Entry palette[] = {
        {"PanelLight", P::PanelLight},
        {"PanelDark", P::PanelDark},
        {"TextDark", P::TextDark},
        {"TextLight", P::TextLight},
        {"TextMuted", P::TextMuted},
        {"Accent", P::Accent},
        {"Success", P::Success},
        {"Failure", P::Failure},
        {"TeamBlue", P::TeamBlue},
        {"TeamRed", P::TeamRed},
        {"SuitRed", P::SuitRed},
        {"SuitBlack", P::SuitBlack},
        {"Overlay", P::Overlay},
        {"White", Runtime::Color::White()},
        {"Black", Runtime::Color::Black()},
        {"Clear", Runtime::Color::Clear()},
    };
    // Names have to match exactly, including case: "accent" is not found.
    for (const auto& entry : palette)
        if (entry.name == text) return entry.color;
    return std::nullopt;
}

void ThemeAssets::ApplyFont(Runtime::Text& text, const ThemeFontAsset* font) {
    // Only the style reaches the text; the asset's name is not used here.
    text.SetFontStyle(font ? font->style : Runtime::FontStyle::Regular);
}

}  // namespace Tarnwick::ThemeSystem
