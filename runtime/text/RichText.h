#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/math/Color.h"

namespace Runtime {

class TextSpriteSheet;

// What the tags around a character set for it.
struct TextSpanStyle {
    // <size=N>: canvas units; none means the text's own size.
    std::optional<float> absoluteSize;
    // <size=N%>, multiplied through nesting.
    float sizeFactor = 1;
    // <color=#...>: replaces the text colour's RGB, its alpha multiplies the text's; none: the text colour.
    std::optional<Color> color;
    // <voffset>: how far the glyphs are raised (canvas units, or ems of their own size).
    float verticalOffset = 0;
    bool verticalOffsetInEm = false;
    // <rotate=N>: degrees, counter-clockwise, each glyph about its own centre.
    float rotation = 0;
    // <b>
    bool bold = false;

    // The size in canvas units for a text of `baseSize`; `scale` multiplies sizes of both kinds (auto-size).
    float SizeFor(float baseSize, float scale = 1) const {
        return (absoluteSize ? *absoluteSize : baseSize) * sizeFactor * scale;
    }
    float VerticalOffsetFor(float size) const { return verticalOffsetInEm ? verticalOffset * size : verticalOffset; }
};

// One thing a text shows: a character, an inline sprite or a line break, with its style.
struct TextElement {
    enum class Kind : std::uint8_t { Character, Sprite, LineBreak };
    Kind kind = Kind::Character;
    char32_t codepoint = 0;
    // Kind::Sprite: the sprite sheet's index, and the tint of <sprite=N color=#...> (white without one).
    int sprite = -1;
    std::optional<Color> spriteColor;
    TextSpanStyle style;
};

struct ParsedText {
    std::vector<TextElement> elements;
    // One line per tag that was dropped, naming the tag (the caller says whose text it was).
    std::vector<std::string> errors;
    // Whether any <sprite> tag was met (kept or not): such a text depends on the sprite sheet.
    bool spriteTags = false;

    // The string as shown: no tags, line breaks as '\n', each inline sprite as U+FFFC (the object
    // replacement character), bytes that were not UTF-8 as U+FFFD.
    std::string ShownText() const;
};

// Rich text: <size=N> (canvas units, "px" optional), <size=N%>, <color=#RRGGBB> or #RRGGBBAA,
// <voffset=N>, <voffset=Npx> or <voffset=Nem>, <rotate=N>, <b>, <i> (drawn upright: the font set has no
// italic face), each closed by its </name>, which restores what the enclosing tag set; <br>; and <sprite=N> or <sprite=N color=#RRGGBB>. Tag names are
// case-insensitive.
//
// A '<' starts a tag only when a letter or '/' follows it, so "a < b" and "<3" stay literal. A tag that
// is unknown, malformed, closes nothing, names a sprite the sheet lacks, or is never closed by '>' (when
// it starts with a known tag name) is dropped and reported in `errors`; the text is drawn without it.
// Without rich text every character is literal ('\n' still breaks the line).
class RichTextParser {
public:
    static ParsedText Parse(std::string_view text, bool richText, const TextSpriteSheet* sprites);
};

}  // namespace Runtime
