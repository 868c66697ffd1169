/*
 * Turns a string into textured quads for its rectangle and caches each stage. Setters drop what
 * their change makes stale and mark the vertices, and where sizes may differ the layout, for
 * rebuilding; the work waits until a getter or PopulateMesh needs it. Parsed supplies the
 * elements, LayoutFor measures them at one size and wrap width, and Drawn chooses what is shown,
 * auto-size first and the ellipsis second. Const methods share these mutable caches, and Parsed
 * has to run before _parsed or _layoutPixelsPerUnit is read directly, since it refreshes both.
 */
#include "runtime/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/text/FontLibrary.h"
#include "runtime/text/GlyphAtlas.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/LayoutRebuilder.h"

namespace Runtime {

namespace {

// How far a measured text may exceed its rectangle and still count as fitting (rounding in metrics).
constexpr float FitTolerance = 0.01f;
// Auto-size stops halving the range of sizes once it is this narrow (canvas units).
constexpr float FitPrecision = 0.05f;
// Twelve halvings divide the range by 4096, so one up to about 200 units wide reaches FitPrecision
// and a wider one ends at this count.
constexpr int MaxFitSteps = 12;
// Measurements kept for reuse: the drawn one and the two that layout groups ask for.
constexpr std::size_t MaxCachedLayouts = 4;
// Inline sprites: see TextLayout (an em tall, dropped a tenth of an em below the baseline).
constexpr float SpriteDropEm = 0.1f;

// Blank characters get no quad, and are trimmed from the end of a cut text before its ellipsis.
bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == U'\u00A0' || c == U'\u3000'; }

// Turns a quad about its own centre, the midpoint of opposite corners 0 and 2. Positive angles are
// counter-clockwise with y up: at 90 degrees an offset of (1, 0) becomes (0, 1).
std::array<Vector2, 4> Rotated(const std::array<Vector2, 4>& corners, float degrees) {
    if (degrees == 0) return corners;
    const Vector2 centre = (corners[0] + corners[2]) * 0.5f;
    const float radians = degrees * 3.14159265358979f / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    std::array<Vector2, 4> out;
    for (std::size_t i = 0; i < 4; ++i) {
        const Vector2 d = corners[i] - centre;
        out[i] = centre + Vector2(d.x * c - d.y * s, d.x * s + d.y * c);
    }
    return out;
}

}  // namespace

// --- Properties ---

void Text::SetText(std::string text) {
    // Setting the same string repeatedly costs only this comparison.
    if (text == _text) return;
    _text = std::move(text);
    ContentChanged();
}

void Text::SetFontSize(float size) {
    if (!std::isfinite(size) || size < 0) {
        PlatformLog::Error("Text '" + Name() + "': refused the font size " + std::to_string(size));
        return;
    }
    if (size == _fontSize) return;
    _fontSize = size;
    MeasureChanged();
}

void Text::SetFontStyle(FontStyle style) {
    if (style == _style) return;
    _style = style;
    MeasureChanged();
}

void Text::SetAlignment(TextAlignment alignment) {
    if (alignment == _alignment) return;
    _alignment = alignment;
    // Cached layouts hold no alignment; it is applied when lines are placed, so nothing has to be
    // measured again.
    SetVerticesDirty();
}

void Text::SetWordWrapping(bool wrap) {
    if (wrap == _wrap) return;
    _wrap = wrap;
    MeasureChanged();
}

void Text::SetAutoSize(bool autoSize) {
    if (autoSize == _autoSize) return;
    _autoSize = autoSize;
    MeasureChanged();
}

void Text::SetFontSizeMin(float size) {
    if (!std::isfinite(size) || size < 0) {
        PlatformLog::Error("Text '" + Name() + "': refused the minimum font size " + std::to_string(size));
        return;
    }
    if (size == _sizeMin) return;
    _sizeMin = size;
    // Without auto-size the limit affects nothing drawn; it is only stored, and SetAutoSize
    // measures again when it is turned on.
    if (_autoSize) MeasureChanged();
}

void Text::SetFontSizeMax(float size) {
    if (!std::isfinite(size) || size < 0) {
        PlatformLog::Error("Text '" + Name() + "': refused the maximum font size " + std::to_string(size));
        return;
    }
    // An unset maximum equals no size, so setting one equal to the font size is still stored, and
    // from then on the maximum no longer follows SetFontSize.
    if (_sizeMax == size) return;
    _sizeMax = size;
    if (_autoSize) MeasureChanged();
}

void Text::SetRichText(bool rich) {
    if (rich == _rich) return;
    _rich = rich;
    ContentChanged();
}

void Text::SetLineSpacing(float spacing) {
    if (!std::isfinite(spacing)) {
        PlatformLog::Error("Text '" + Name() + "': refused the line spacing " + std::to_string(spacing));
        return;
    }
    if (spacing == _lineSpacing) return;
    _lineSpacing = spacing;
    MeasureChanged();
}

void Text::SetVertexGradient(std::optional<std::array<Color, 4>> gradient) {
    if (gradient == _gradient) return;
    _gradient = gradient;
    SetVerticesDirty();
}

void Text::SetSpriteSheet(std::shared_ptr<const TextSpriteSheet> sheet) {
    if (sheet == _sheet) return;
    _sheet = std::move(sheet);
    ContentChanged();
}

void Text::OnColorChanged(const Color& previous) {
    // Alpha is the draw tint; only RGB is in the vertices.
    const Color now = GetColor();
    if (now.r != previous.r || now.g != previous.g || now.b != previous.b) SetVerticesDirty();
}

void Text::SetOverflow(TextOverflow overflow) {
    if (overflow == _overflow) return;
    _overflow = overflow;
    // Only the choice of what to draw is dropped. The measurements in _layouts are of the whole
    // text and stay valid, and the preferred sizes ignore the cut, so layout groups need no
    // notice.
    _drawn.reset();
    SetVerticesDirty();
}

void Text::ContentChanged() {
    Invalidate(true);
    SetVerticesDirty();
    LayoutRebuilder::MarkLayoutForRebuild(GetTransform());
}

void Text::MeasureChanged() {
    Invalidate(false);
    SetVerticesDirty();
    LayoutRebuilder::MarkLayoutForRebuild(GetTransform());
}

// Const because Parsed calls it while answering a getter. Layouts are built from the parse, so
// they go in both cases; the parse itself survives a change of size or scale. References obtained
// earlier from Parsed or Drawn may be left dangling.
void Text::Invalidate(bool reparse) const {
    if (reparse) _parsed.reset();
    _layouts.clear();
    _drawn.reset();
    _drawnFor.reset();
}

// Only compares and marks; the stale caches are dropped later by Parsed, when the rebuild reads
// them. A stored scale of 0 means nothing has been measured yet, and a text without sprite tags
// ignores changes to the sheets.
void Text::Update() {
    const bool rescaled = _layoutPixelsPerUnit != 0 && PixelsPerUnit() != _layoutPixelsPerUnit;
    const bool newSprites = _parsed && _parsed->spriteTags && _parsedGeneration != TextSpriteSheet::Generation();
    if (!rescaled && !newSprites) return;
    SetVerticesDirty();
    LayoutRebuilder::MarkLayoutForRebuild(GetTransform());
}

// --- Measuring ---

std::shared_ptr<const TextSpriteSheet> Text::Sheet() const { return _sheet ? _sheet : TextSpriteSheet::Default(); }

float Text::PixelsPerUnit() const {
    const Canvas* canvas = GetCanvas();
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    // A NaN scale would also differ from itself in the comparisons of Parsed and Update, dropping
    // the caches on each read and marking a rebuild on each update.
    return std::isfinite(scale) && scale > 0 ? scale : 1.0f;
}

// Brings the caches up to date before returning the elements: a new scale drops the layouts, new
// sprite sheets drop the parse as well. Errors are logged only when parsing happens, so a faulty
// tag is not reported on each read.
const ParsedText& Text::Parsed() const {
    const float pixelsPerUnit = PixelsPerUnit();
    if (pixelsPerUnit != _layoutPixelsPerUnit) {
        Invalidate(false);
        _layoutPixelsPerUnit = pixelsPerUnit;
    }
    if (_parsed && _parsed->spriteTags && _parsedGeneration != TextSpriteSheet::Generation()) Invalidate(true);
    if (!_parsed) {
        _parsed = RichTextParser::Parse(_text, _rich, Sheet().get());
        _parsedGeneration = TextSpriteSheet::Generation();
        for (const std::string& error : _parsed->errors)
            PlatformLog::Error("Text '" + Name() + "': " + error + "; the text is drawn without that tag");
    }
    return *_parsed;
}

TextLayoutSettings Text::Settings(float wrapWidth, float size) const {
    TextLayoutSettings s;
    s.fontSize = _fontSize;
    // The nominal font size stays in fontSize and the chosen one is expressed as a ratio: 30
    // chosen for a font size of 40 gives 0.75. A font size of 0 gives 0 rather than a division by
    // zero.
    s.sizeScale = _fontSize > 0 ? size / _fontSize : 0;
    s.style = _style;
    s.pixelsPerUnit = _layoutPixelsPerUnit;
    s.wrapWidth = wrapWidth;
    s.lineSpacing = _lineSpacing;
    return s;
}

Text::LayoutPtr Text::LayoutFor(float wrapWidth, float size) const {
    // Has to come before the search, as it may empty _layouts.
    const ParsedText& parsed = Parsed();
    for (const auto& cached : _layouts)
        if (cached->wrapWidth == wrapWidth && cached->size == size) return cached;
    // The oldest entry makes room. Holders of its shared pointer, _drawn among them, keep that
    // layout alive.
    if (_layouts.size() >= MaxCachedLayouts) _layouts.erase(_layouts.begin());
    const auto sheet = Sheet();
    _layouts.push_back(std::make_shared<CachedLayout>(
        CachedLayout{wrapWidth, size, TextLayout::Build(parsed, Settings(wrapWidth, size), sheet.get()), nullptr}));
    return _layouts.back();
}

const Text::CachedLayout& Text::Drawn(Vector2 rectSize) const {
    // Called for its effect: it discards a _drawn that is out of date before the next line can
    // return it.
    Parsed();
    if (_drawn && _drawnFor == rectSize) return *_drawn;
    // Negative means unwrapped, so a rectangle with a negative width is raised to 0 to keep it
    // from switching wrapping off.
    const float wrapWidth = _wrap ? std::max(0.0f, rectSize.x) : -1.0f;
    LayoutPtr drawn = _autoSize ? AutoSized(rectSize, wrapWidth) : LayoutFor(wrapWidth, _fontSize);
    if (_overflow == TextOverflow::Ellipsis)
        if (LayoutPtr cut = Ellipsized(drawn, rectSize)) drawn = std::move(cut);
    _drawn = std::move(drawn);
    _drawnFor = rectSize;
    return *_drawn;
}

// Tries the largest size, then the smallest, then searches between them, relying on smaller sizes
// fitting wherever larger ones do. From 1 to 36 it probes 18.5, then 27.25 if that fits or 9.75 if
// not, and stops after at most 10 probes within 0.05 of the limit.
Text::LayoutPtr Text::AutoSized(Vector2 rectSize, float wrapWidth) const {
    const ParsedText& parsed = Parsed();
    const auto sheet = Sheet();
    // Probes bypass _layouts, where they would push out the measurements kept for layout groups.
    const auto build = [&](float size) {
        return std::make_shared<CachedLayout>(
            CachedLayout{wrapWidth, size, TextLayout::Build(parsed, Settings(wrapWidth, size), sheet.get()), nullptr});
    };
    const auto fits = [&](const CachedLayout& c) {
        const Vector2 s = c.layout.Size();
        return s.x <= rectSize.x + FitTolerance && s.y <= rectSize.y + FitTolerance;
    };
    const float high = std::max(0.0f, FontSizeMax());
    // With no minimum set the search starts at 1, or at the maximum when that is smaller; the
    // minimum never exceeds the maximum.
    const float low = std::min(high, _sizeMin > 0 ? _sizeMin : std::min(1.0f, high));
    auto best = build(high);
    if (fits(*best)) return best;
    best = build(low);
    // Even the smallest size is too big; it is drawn anyway and runs past the rectangle.
    if (!fits(*best)) return best;
    // Between a size that fits and one that does not, halve the range until it is narrow.
    float fitting = low, failing = high;
    for (int step = 0; step < MaxFitSteps && failing - fitting > FitPrecision; ++step) {
        const float middle = (fitting + failing) / 2;
        auto probe = build(middle);
        if (fits(*probe)) {
            fitting = middle;
            // Best always belongs to the size in `fitting`, so the result is one that was measured
            // to fit.
            best = std::move(probe);
        } else {
            failing = middle;
        }
    }
    return best;
}

// Returns null when the whole text fits, which tells Drawn to keep the full layout. Reads _parsed
// directly, as Drawn has already refreshed it.
Text::LayoutPtr Text::Ellipsized(const LayoutPtr& full, Vector2 rectSize) const {
    // One line that is too tall still shows; only lines past the first are cut for height.
    const auto fits = [&](const TextLayout& layout) {
        const Vector2 s = layout.Size();
        return s.x <= rectSize.x + FitTolerance && (layout.Lines().size() <= 1 || s.y <= rectSize.y + FitTolerance);
    };
    if (fits(full->layout)) return nullptr;
    const ParsedText& parsed = *_parsed;
    const auto sheet = Sheet();
    // The first `kept` elements, without the spaces and breaks they end with, then the ellipsis.
    const auto cut = [&](std::size_t kept) {
        auto text = std::make_shared<ParsedText>();
        text->elements.assign(parsed.elements.begin(), parsed.elements.begin() + static_cast<std::ptrdiff_t>(kept));
        // Trimming puts the ellipsis straight after the last visible element: "Hello " becomes
        // "Hello…".
        while (!text->elements.empty() && (text->elements.back().kind == TextElement::Kind::LineBreak ||
                                           (text->elements.back().kind == TextElement::Kind::Character &&
                                            IsBlank(text->elements.back().codepoint))))
            text->elements.pop_back();
        TextElement ellipsis;
        ellipsis.codepoint = U'\u2026';
        // The ellipsis takes the style of the element it follows, or of the first element when
        // nothing is left before it.
        if (!text->elements.empty())
            ellipsis.style = text->elements.back().style;
        else if (!parsed.elements.empty())
            ellipsis.style = parsed.elements.front().style;
        text->elements.push_back(ellipsis);
        auto layout = TextLayout::Build(*text, Settings(full->wrapWidth, full->size), sheet.get());
        // The shortened element list travels with its layout, because the glyphs' element indexes
        // refer to that list and not to the full parse.
        return std::make_shared<CachedLayout>(CachedLayout{full->wrapWidth, full->size, std::move(layout), text});
    };
    // The most elements that still fit with the ellipsis after them.
    std::size_t fitting = 0, failing = parsed.elements.size();
    auto best = cut(0);
    while (failing - fitting > 1) {
        const std::size_t middle = (fitting + failing) / 2;
        auto probe = cut(middle);
        if (fits(probe->layout)) {
            fitting = middle;
            best = std::move(probe);
        } else {
            failing = middle;
        }
    }
    return best;
}

// The box around all lines, each aligned by its own width. Centred lines of 100 and 60 in a
// rectangle from 0 to 200 span 50 to 150 and 70 to 130, giving a left of 50 and a width of 100.
// The first line sets both edges, as starting from 0 would stretch the box to the origin.
Rect Text::Placed(const TextLayout& layout, const Rect& rect) const {
    const float height = layout.Size().y;
    const float top = TextLayout::BlockTop(_alignment, rect, height);
    if (layout.Lines().empty()) return Rect(TextLayout::LineX(_alignment, rect, 0), top, 0, 0);
    float left = 0, right = 0;
    bool first = true;
    for (const TextLine& line : layout.Lines()) {
        const float x = TextLayout::LineX(_alignment, rect, line.width);
        left = first ? x : std::min(left, x);
        right = first ? x + line.width : std::max(right, x + line.width);
        first = false;
    }
    return Rect(left, top - height, right - left, height);
}

std::string Text::ShownText() const { return Parsed().ShownText(); }

Vector2 Text::TextBounds() const { return Drawn(GetTransform().GetRect().Size()).layout.Size(); }

Rect Text::RenderedRect() const {
    const Rect rect = GetTransform().GetRect();
    return Placed(Drawn(rect.Size()).layout, rect);
}

float Text::RenderedFontSize() const { return Drawn(GetTransform().GetRect().Size()).size; }

int Text::LineCount() const { return static_cast<int>(Drawn(GetTransform().GetRect().Size()).layout.Lines().size()); }

// Measured at the largest allowed size, not the one auto-size chose: that depends on the
// rectangle, and a layout group sizing the rectangle from it would feed back into itself.
float Text::PreferredWidth() const { return LayoutFor(-1, UpperSize())->layout.Size().x; }

float Text::PreferredHeight() const {
    // Depends on the current width, so the width has to be settled before this height is
    // meaningful.
    const float width = GetTransform().GetRect().width;
    return LayoutFor(_wrap ? std::max(0.0f, width) : -1.0f, UpperSize())->layout.Size().y;
}

// --- Drawing ---

void Text::PopulateMesh(UiMesh& mesh, const Rect& rect) {
    const CachedLayout& drawn = Drawn(rect.Size());
    const TextLayout& layout = drawn.layout;
    if (layout.Glyphs().empty()) return;
    // Glyph element indexes must be looked up in the list the layout was built from. _parsed is
    // current because Drawn has just run.
    const ParsedText& parsed = drawn.cut ? *drawn.cut : *_parsed;
    const float top = TextLayout::BlockTop(_alignment, rect, layout.Size().y);
    // The alpha is left out because DrawTint supplies it; baking it in would apply it twice.
    const Color textColor = GetColor().WithAlpha(1);
    const float page = static_cast<float>(GlyphAtlas::PageSize);

    struct Quad {
        std::shared_ptr<const Texture> texture;
        std::array<Vector2, 4> positions;
        std::array<Vector2, 4> uvs;
        std::array<Color, 4> colors;
    };
    std::vector<Quad> quads;
    quads.reserve(layout.Glyphs().size());
    for (const TextLine& line : layout.Lines()) {
        const float x = TextLayout::LineX(_alignment, rect, line.width);
        for (std::uint32_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
            const PlacedGlyph& g = layout.Glyphs()[i];
            const TextElement& e = parsed.elements[g.element];
            const Vector2 origin(x + g.pen.x, top + g.pen.y + e.style.VerticalOffsetFor(g.size));
            Quad q;
            if (g.IsSprite()) {
                // At size 40 the sprite reaches from 4 units below the baseline to 36 above it.
                const float bottom = origin.y - SpriteDropEm * g.size;
                q.texture = g.sprite->GetTexture();
                q.positions = {Vector2(origin.x, bottom), Vector2(origin.x, bottom + g.size),
                               Vector2(origin.x + g.advance, bottom + g.size), Vector2(origin.x + g.advance, bottom)};
                q.uvs = {g.sprite->Uv({0, 0}), g.sprite->Uv({0, 1}), g.sprite->Uv({1, 1}), g.sprite->Uv({1, 0})};
                q.colors.fill(e.spriteColor.value_or(Color::White()));
            } else {
                if (IsBlank(g.codepoint)) continue;
                const Glyph& glyph = g.face->Rasterized(g.codepoint);
                if (glyph.page < 0) continue;
                // Converts raster pixels to canvas units: at 0.5 a bitmap 24 pixels wide covers 12
                // units.
                const float k = g.unitsPerPixel;
                const float left = origin.x + static_cast<float>(glyph.left) * k;
                const float upper = origin.y + static_cast<float>(glyph.top) * k;
                const float right = left + static_cast<float>(glyph.width) * k;
                const float lower = upper - static_cast<float>(glyph.height) * k;
                const Rect& a = glyph.atlasPixels;
                const float u0 = a.x / page, v0 = a.y / page, u1 = a.XMax() / page, v1 = a.YMax() / page;
                q.texture = GlyphAtlas::Shared().Page(glyph.page);
                q.positions = {Vector2(left, lower), Vector2(left, upper), Vector2(right, upper),
                               Vector2(right, lower)};
                // The atlas v grows downwards, so the lower corners take the larger v1.
                q.uvs = {Vector2(u0, v1), Vector2(u0, v0), Vector2(u1, v0), Vector2(u1, v1)};
                const Color color = e.style.color.value_or(textColor);
                // Corner order matches the positions: lower left, upper left, upper right, lower
                // right.
                for (std::size_t c = 0; c < 4; ++c) q.colors[c] = _gradient ? color * (*_gradient)[c] : color;
            }
            q.positions = Rotated(q.positions, e.style.rotation);
            quads.push_back(std::move(q));
        }
    }
    // One batch per texture (the atlas page, each sprite texture) rather than one per change of texture.
    std::vector<const Texture*> done;
    // Textures go out in order of first appearance, and quads sharing one keep their text order.
    // The quads own their textures throughout, so the raw pointers in `done` stay valid.
    for (std::size_t i = 0; i < quads.size(); ++i) {
        const Texture* texture = quads[i].texture.get();
        if (std::find(done.begin(), done.end(), texture) != done.end()) continue;
        done.push_back(texture);
        for (std::size_t j = i; j < quads.size(); ++j)
            if (quads[j].texture.get() == texture)
                mesh.AddQuad(quads[j].texture, quads[j].positions, quads[j].uvs, quads[j].colors);
    }
}

}  // namespace Runtime
