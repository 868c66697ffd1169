#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/math/Rect.h"
#include "runtime/math/Vector2.h"
#include "runtime/render/Sprite.h"
#include "runtime/text/RichText.h"
#include "runtime/text/TextStyle.h"

namespace Runtime {

class FontFace;
class TextSpriteSheet;

struct TextLayoutSettings {
    // Canvas units: the size of text outside <size> tags.
    float fontSize = 36;
    // Multiplies every size, those of <size=N> tags too (auto-size shrinks a text through it).
    float sizeScale = 1;
    FontStyle style = FontStyle::Regular;
    // Screen pixels per canvas unit: glyphs are rasterised for the size they appear on screen.
    float pixelsPerUnit = 1;
    // Lines break at spaces to stay within this width (canvas units); negative: no wrapping.
    float wrapWidth = -1;
    // Multiplies the distance between baselines.
    float lineSpacing = 1;
};

// A character or inline sprite in place.
struct PlacedGlyph {
    std::uint32_t element = 0;  // in ParsedText::elements
    FontFace* face = nullptr;   // the face it is measured with (a sprite's too: its line metrics)
    char32_t codepoint = 0;
    std::shared_ptr<const Sprite> sprite;
    // The pen on the baseline, from the block's top-left corner, canvas units (y up: below is negative).
    Vector2 pen;
    float advance = 0;
    // Canvas units: its em, and what one raster pixel of its face measures.
    float size = 0;
    float unitsPerPixel = 0;
    bool IsSprite() const { return sprite != nullptr; }
};

struct TextLine {
    std::uint32_t firstGlyph = 0;
    std::uint32_t glyphCount = 0;
    // To the end of its last glyph that is not a space.
    float width = 0;
    // From the block's top (negative), and the extent of its tallest glyphs around it.
    float baseline = 0;
    float ascent = 0;
    float descent = 0;
};

// Parsed text measured and broken into lines: where each glyph sits relative to the block's top-left
// corner. Alignment inside a rectangle is applied on top of it (LineX, BlockTop). Reads glyph metrics
// only; nothing is rasterised here.
class TextLayout {
public:
    static TextLayout Build(const ParsedText& text, const TextLayoutSettings& settings, const TextSpriteSheet* sprites);

    const std::vector<PlacedGlyph>& Glyphs() const { return _glyphs; }
    const std::vector<TextLine>& Lines() const { return _lines; }
    // The widest line and the height from the first line's top to the last line's bottom.
    Vector2 Size() const { return _size; }

    // The x of a line's start and the y of the block's top in `rect` for that alignment.
    static float LineX(TextAlignment alignment, const Rect& rect, float lineWidth);
    static float BlockTop(TextAlignment alignment, const Rect& rect, float blockHeight);

private:
    std::vector<PlacedGlyph> _glyphs;
    std::vector<TextLine> _lines;
    Vector2 _size;
};

}  // namespace Runtime
