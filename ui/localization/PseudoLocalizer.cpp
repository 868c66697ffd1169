/*
 * Builds a pseudo-translation in one pass over the bytes: ASCII letters are replaced through two
 * tables and counted, closed brace groups are copied whole, and the count sets the padding added
 * before the closing bracket.
 */
#include "ui/localization/PseudoLocalizer.h"

#include <array>
#include <cstddef>

namespace Tarnwick::Spades {

namespace {

// One look-alike per ASCII letter, each one a glyph of the game's fonts.
constexpr std::array<std::string_view, 26> Lower = {"á", "ƀ", "ç", "đ", "é", "ƒ", "ĝ", "ĥ", "í", "ĵ", "ķ", "ł", "ɱ",
                                                    "ñ", "ö", "þ", "ǫ", "ŕ", "š", "ŧ", "ü", "ṽ", "ŵ", "ẋ", "ý", "ž"};
constexpr std::array<std::string_view, 26> Upper = {"Å", "Ɓ", "Ç", "Đ", "É", "Ƒ", "Ĝ", "Ĥ", "Í", "Ĵ", "Ķ", "Ł", "Ṁ",
                                                    "Ñ", "Ö", "Þ", "Ǫ", "Ŕ", "Š", "Ŧ", "Ü", "Ṽ", "Ŵ", "Ẋ", "Ý", "Ž"};

}  // namespace

std::string PseudoLocalizer::Transform(std::string_view text) {
    std::string out = "[";
    std::size_t letters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '{') {
            // A brace that is never closed is no argument place; it falls through and is copied
            // like any other character.
            const std::size_t close = text.find('}', i);
            if (close != std::string_view::npos) {
                out += text.substr(i, close - i + 1);
                // Leaves i on the closing brace; the loop's own increment steps past it.
                i = close;
                continue;
            }
        }
        if (c >= 'a' && c <= 'z') {
            out += Lower[static_cast<std::size_t>(c - 'a')];
            ++letters;
        } else if (c >= 'A' && c <= 'Z') {
            out += Upper[static_cast<std::size_t>(c - 'A')];
            ++letters;
        } else {
            out += c;
        }
    }
    // A third of the letters, rounded up: 5 letters give (5 + 2) / 3 = 2 tildes, 1 gives 1 and
    // none gives none.
    out.append((letters + 2) / 3, '~');
    out += ']';
    return out;
}

}  // namespace Tarnwick::Spades
