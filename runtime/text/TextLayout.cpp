/*
 * Turns parsed rich text into glyphs with pen positions and lines with baselines, in canvas units.
 * TextLayout::Build hands the layout's own vectors to a temporary Builder, whose Run adds the
 * elements in order, breaking lines as they overflow, before Finish stacks the lines downwards
 * from y = 0. Heights wait for Finish because the tallest item of a line is known once the line is
 * complete. LineX and BlockTop shift a finished block into a rectangle, so a change of alignment
 * needs no new layout.
 */
#include "runtime/text/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "runtime/text/FontLibrary.h"
#include "runtime/text/TextSpriteSheet.h"

namespace Runtime {

namespace {

// Inline sprites are an em tall and sit a little below the baseline, so that they line up with
// capitals and digits.
constexpr float SpriteHeightEm = 1.0f;
constexpr float SpriteDropEm = 0.1f;
constexpr int TabSpaces = 4;
// Rounding in glyph metrics must not push a line that fits exactly onto two.
constexpr float WrapTolerance = 0.01f;

bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u00A0' || c == U'\u3000'; }
// U+00A0 is a space that does not break.
bool IsBreakingSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u3000'; }

struct Item {
    std::uint32_t element;
    FontFace* face;
    char32_t codepoint;
    std::shared_ptr<const Sprite> sprite;
    float size;
    float unitsPerPixel;
    float advance;
    float kern = 0;  // before it, against the previous item on its line
    bool space;
};

// A line under construction. pen equals the sum of kern and advance over items, so code that moves
// items between lines has to recompute it, as Wrap does.
struct LineBuild {
    std::vector<Item> items;
    float pen = 0;
    // The face that gives an empty line its height (that of the break that made or ended it).
    FontFace* fallback = nullptr;
    float fallbackUnitsPerPixel = 0;
};

// Serves one Run: _lines is not cleared afterwards, and the settings are held by reference, so
// they must outlive the builder.
class Builder {
public:
    Builder(const TextLayoutSettings& settings, const TextSpriteSheet* sprites)
        : _settings(settings), _sprites(sprites), _regular(FontLibrary::Get(FontStyle::Regular)),
          _bold(FontLibrary::Get(FontStyle::Bold)) {}

    void Run(const ParsedText& text, std::vector<PlacedGlyph>& glyphs, std::vector<TextLine>& lines, Vector2& size) {
        // Written as !(x > 0) so that a NaN size is turned away along with zero and negative ones;
        // the outputs are then left untouched.
        if (text.elements.empty() || !(_settings.fontSize > 0) || !(_settings.sizeScale > 0)) return;
        LineBuild first;
        std::tie(first.fallback, first.fallbackUnitsPerPixel) = FaceFor(_settings.style == FontStyle::Bold, BaseSize());
        _lines.push_back(std::move(first));
        for (std::uint32_t i = 0; i < text.elements.size(); ++i) Add(i, text.elements[i]);
        Finish(glyphs, lines, size);
    }

private:
    float BaseSize() const { return _settings.fontSize * _settings.sizeScale; }

    std::pair<FontFace*, float> FaceFor(bool bold, float size) {
        Font& font = bold || _settings.style == FontStyle::Bold ? _bold : _regular;
        const float pixelsPerUnit = _settings.pixelsPerUnit > 0 ? _settings.pixelsPerUnit : 1.0f;
        const int bucket = FontLibrary::SizeBucket(size * pixelsPerUnit);
        FontFace* face = font.Face(bucket);
        // Face metrics are in raster pixels of the bucket size, and this factor brings them back
        // to canvas units. A size of 36 at 2 pixels per unit asks for 72 pixels; were the bucket
        // 80, a raster pixel would measure 36 / 80 = 0.45 units.
        return {face, size / static_cast<float>(bucket)};
    }

    void Add(std::uint32_t index, const TextElement& e) {
        const float size = e.style.SizeFor(_settings.fontSize, _settings.sizeScale);
        const auto [face, unitsPerPixel] = FaceFor(e.style.bold, size);
        if (e.kind == TextElement::Kind::LineBreak) {
            // An empty line has no glyph to take its height from, so the break that ends it
            // supplies the face. The line after the break starts with the same face, which gives a
            // text ending in a break a last line with a height.
            if (_lines.back().items.empty() && face) {
                _lines.back().fallback = face;
                _lines.back().fallbackUnitsPerPixel = unitsPerPixel;
            }
            LineBuild next;
            next.fallback = face;
            next.fallbackUnitsPerPixel = unitsPerPixel;
            _lines.push_back(std::move(next));
            return;
        }
        // A style whose font did not load draws nothing (the font logged why).
        if (!face) return;
        Item item{index, face, e.codepoint, nullptr, size, unitsPerPixel, 0, 0, false};
        if (e.kind == TextElement::Kind::Sprite) {
            item.sprite = _sprites ? _sprites->Get(e.sprite) : nullptr;
            if (!item.sprite) return;
            const Vector2 s = item.sprite->Size();
            const float height = size * SpriteHeightEm;
            // Keeps the sprite's proportions: a 64 by 32 sprite at size 20 is 20 high and 40 wide.
            // A sprite without height is given a square.
            item.advance = s.y > 0 ? height * s.x / s.y : height;
        } else if (e.codepoint < 0x20 && e.codepoint != U'\t') {
            return;  // control characters take no room
        } else {
            item.space = IsSpace(e.codepoint);
            const char32_t measured = e.codepoint == U'\t' ? U' ' : e.codepoint;
            item.advance = face->Measure(measured).advance * unitsPerPixel * (e.codepoint == U'\t' ? TabSpaces : 1);
        }
        LineBuild& line = _lines.back();
        if (!line.items.empty()) {
            const Item& previous = line.items.back();
            // Kerning is looked up within a single face, so a change of face or a sprite on either
            // side leaves it at 0.
            if (previous.face == face && !previous.sprite && !item.sprite)
                item.kern = face->Kerning(previous.codepoint, item.codepoint) * unitsPerPixel;
        }
        const bool overflows = line.pen + item.kern + item.advance > _settings.wrapWidth + WrapTolerance;
        // Spaces never cause a break; they may run past the edge. HasContent keeps an item wider
        // than the whole width from wrapping off an empty or blank line. With wrapWidth 100, a
        // line that reaches 100.005 still fits thanks to the tolerance.
        if (_settings.wrapWidth >= 0 && !item.space && overflows && HasContent(line)) Wrap();
        // Looked up again because Wrap appends to _lines, which can reallocate the vector and
        // leave `line` dangling.
        LineBuild& target = _lines.back();
        // An item that opens a line has no neighbour to kern against. When a wrap carried a word
        // over, the previous item came along, so the kern still holds.
        if (target.items.empty()) item.kern = 0;
        target.pen += item.kern + item.advance;
        target.items.push_back(std::move(item));
    }

    static bool HasContent(const LineBuild& line) {
        return std::any_of(line.items.begin(), line.items.end(), [](const Item& i) { return !i.space; });
    }

    // The line is full: the word being written moves to a new line, or, when the line is that one word
    // (longer than a line), the word breaks here.
    void Wrap() {
        LineBuild& line = _lines.back();
        std::size_t cut = 0;
        // Searches backwards for the last breaking space. The cut falls just after it, so the
        // space stays on the old line, where Finish leaves it out of the width.
        for (std::size_t i = line.items.size(); i-- > 0;) {
            if (line.items[i].space && IsBreakingSpace(line.items[i].codepoint)) {
                cut = i + 1;
                break;
            }
        }
        const auto end = line.items.begin() + static_cast<std::ptrdiff_t>(cut);
        const bool contentBefore = std::any_of(line.items.begin(), end, [](const Item& i) { return !i.space; });
        // With no earlier word to keep, the break falls before the incoming item. For two spaces
        // and "abc" the cut of 2 has only spaces before it, so it becomes 5 and the next character
        // opens the new line.
        if (!contentBefore) cut = line.items.size();
        LineBuild next;
        next.fallback = line.fallback;
        next.fallbackUnitsPerPixel = line.fallbackUnitsPerPixel;
        next.items.assign(std::make_move_iterator(line.items.begin() + static_cast<std::ptrdiff_t>(cut)),
                          std::make_move_iterator(line.items.end()));
        line.items.erase(line.items.begin() + static_cast<std::ptrdiff_t>(cut), line.items.end());
        line.pen = 0;
        for (const Item& i : line.items) line.pen += i.kern + i.advance;
        // Has to come before the sum below: the kern against an item left on the old line must not
        // count in the new pen.
        if (!next.items.empty()) next.items.front().kern = 0;
        for (const Item& i : next.items) next.pen += i.kern + i.advance;
        _lines.push_back(std::move(next));
    }

    void Finish(std::vector<PlacedGlyph>& glyphs, std::vector<TextLine>& lines, Vector2& size) {
        bool anyGlyph = false;
        float baseline = 0;
        float previousDescent = 0;
        float width = 0;
        for (std::size_t l = 0; l < _lines.size(); ++l) {
            const LineBuild& build = _lines[l];
            float ascent = 0, descent = 0, skip = 0;
            const auto include = [&](FontFace* face, float unitsPerPixel) {
                if (!face) return;
                ascent = std::max(ascent, face->Ascent() * unitsPerPixel);
                descent = std::max(descent, face->Descent() * unitsPerPixel);
                skip = std::max(skip, face->LineSkip() * unitsPerPixel);
            };
            for (const Item& item : build.items) {
                include(item.face, item.unitsPerPixel);
                if (item.sprite) ascent = std::max(ascent, item.size * (SpriteHeightEm - SpriteDropEm));
            }
            if (build.items.empty()) include(build.fallback, build.fallbackUnitsPerPixel);
            // The part of the line skip that ascent and descent do not use: 24 - 18 - 5 leaves 1.
            // A skip smaller than their sum counts as no gap.
            const float gap = std::max(0.0f, skip - ascent - descent);
            // y grows upwards, so baselines fall. With ascent 18, descent 5 and gap 1 the first
            // line sits at -18 and the second at -18 - (5 + 18 + 1) = -42; lineSpacing 2 would put
            // the second at -66 and leave the first alone.
            baseline = l == 0 ? -ascent : baseline - _settings.lineSpacing * (previousDescent + ascent + gap);
            previousDescent = descent;

            TextLine line;
            line.firstGlyph = static_cast<std::uint32_t>(glyphs.size());
            line.baseline = baseline;
            line.ascent = ascent;
            line.descent = descent;
            float pen = 0;
            for (const Item& item : build.items) {
                pen += item.kern;
                PlacedGlyph g;
                g.element = item.element;
                g.face = item.face;
                g.codepoint = item.codepoint;
                g.sprite = item.sprite;
                g.pen = Vector2(pen, baseline);
                g.advance = item.advance;
                g.size = item.size;
                g.unitsPerPixel = item.unitsPerPixel;
                glyphs.push_back(std::move(g));
                pen += item.advance;
                // Trailing spaces stay out of the width, so they do not shift a centred or
                // right-aligned line; spaces between words count once a later glyph follows.
                if (!item.space) line.width = pen;
                anyGlyph = true;
            }
            line.glyphCount = static_cast<std::uint32_t>(glyphs.size()) - line.firstGlyph;
            width = std::max(width, line.width);
            lines.push_back(line);
        }
        const float height = lines.empty() ? 0 : -baseline + previousDescent;
        // Nothing measurable (every font missing): the text takes no room at all.
        const bool measurable = anyGlyph || std::any_of(lines.begin(), lines.end(), [](const TextLine& l) {
                                    return l.ascent + l.descent > 0;
                                });
        size = measurable ? Vector2(width, std::max(0.0f, height)) : Vector2::Zero();
        if (!measurable) lines.clear();
    }

    const TextLayoutSettings& _settings;
    const TextSpriteSheet* _sprites;
    Font& _regular;
    Font& _bold;
    std::vector<LineBuild> _lines;
};

float HorizontalFraction(TextAlignment a) {
    switch (a) {
        case TextAlignment::TopLeft:
        case TextAlignment::Left:
        case TextAlignment::BottomLeft: return 0;
        case TextAlignment::Top:
        case TextAlignment::Center:
        case TextAlignment::Bottom: return 0.5f;
        default: return 1;
    }
}

// 1 for the top, 0.5 for the middle, 0 for the bottom.
float VerticalFraction(TextAlignment a) {
    switch (a) {
        case TextAlignment::TopLeft:
        case TextAlignment::Top:
        case TextAlignment::TopRight: return 1;
        case TextAlignment::Left:
        case TextAlignment::Center:
        case TextAlignment::Right: return 0.5f;
        default: return 0;
    }
}

}  // namespace

TextLayout TextLayout::Build(const ParsedText& text, const TextLayoutSettings& settings,
                             const TextSpriteSheet* sprites) {
    TextLayout layout;
    Builder(settings, sprites).Run(text, layout._glyphs, layout._lines, layout._size);
    return layout;
}

float TextLayout::LineX(TextAlignment alignment, const Rect& rect, float lineWidth) {
    return rect.x + (rect.width - lineWidth) * HorizontalFraction(alignment);
}

float TextLayout::BlockTop(TextAlignment alignment, const Rect& rect, float blockHeight) {
    // rect.y is the lower edge, as y grows upwards. For a block 40 high centred in a rectangle 100
    // high at y 0, the top lies at 50 + 20 = 70 and the bottom at 30.
    const float f = VerticalFraction(alignment);
    // Top: the block's top at the rectangle's; bottom: its bottom at the rectangle's; between: centred.
    return rect.y + rect.height * f + blockHeight * (1 - f);
}

}  // namespace Runtime
