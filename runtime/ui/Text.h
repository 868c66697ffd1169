#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/math/Color.h"
#include "runtime/math/Rect.h"
#include "runtime/math/Vector2.h"
#include "runtime/text/RichText.h"
#include "runtime/text/TextLayout.h"
#include "runtime/text/TextSpriteSheet.h"
#include "runtime/text/TextStyle.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/ILayoutElement.h"

namespace Runtime {

// A string drawn from the glyph atlas, laid out in its rectangle: aligned, wrapped at spaces (a word
// longer than a line breaks where it must), optionally shrunk to fit, with rich-text tags (see
// RichTextParser) on by default. Sizes are canvas units; glyphs are rasterised for the canvas's scale
// factor, so they stay crisp on any screen. Text past the rectangle is still drawn.
//
// Colours are baked into the vertices (colour tags replace the text colour's RGB), so the draw tint is
// only the colour's alpha: fading a text rebuilds nothing, and a text that did not change is neither
// laid out nor rasterised again. As a layout element its preferred width is the unwrapped width and its
// preferred height the height wrapped to its current width (at the largest size auto-size may choose).
class Text : public Graphic, public ILayoutElement {
public:
    using FontStyle = Runtime::FontStyle;
    using TextAlignment = Runtime::TextAlignment;
    using TextOverflow = Runtime::TextOverflow;

    const std::string& GetText() const { return _text; }
    // UTF-8; bytes that are not UTF-8 show as U+FFFD.
    void SetText(std::string text);

    float FontSize() const { return _fontSize; }
    // Canvas units (an em); a size that is negative or not a number is logged and refused.
    void SetFontSize(float size);
    FontStyle GetFontStyle() const { return _style; }
    void SetFontStyle(FontStyle style);
    TextAlignment GetAlignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment);
    bool WordWrapping() const { return _wrap; }
    void SetWordWrapping(bool wrap);

    // Auto-size draws at the largest size between the minimum and the maximum (the font size when no
    // maximum was set) at which the text fits its rectangle; at the minimum when nothing fits.
    bool AutoSize() const { return _autoSize; }
    void SetAutoSize(bool autoSize);
    float FontSizeMin() const { return _sizeMin; }
    void SetFontSizeMin(float size);
    float FontSizeMax() const { return _sizeMax.value_or(_fontSize); }
    void SetFontSizeMax(float size);

    // Overflow (the default) draws past the rectangle; Ellipsis cuts the text where it stops fitting
    // (wrapped: the lines below the rectangle; unwrapped: the end of a line past its right edge) and
    // ends it with "…". The cut is drawn only: the text and ShownText stay whole.
    TextOverflow GetOverflow() const { return _overflow; }
    void SetOverflow(TextOverflow overflow);

    bool RichText() const { return _rich; }
    void SetRichText(bool rich);
    // Multiplies the distance between baselines (1: the font's own).
    float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float spacing);

    // Colours at each glyph's lower-left, upper-left, upper-right and lower-right corners, multiplying
    // its colour (inline sprites keep theirs); nothing for none.
    const std::optional<std::array<Color, 4>>& VertexGradient() const { return _gradient; }
    void SetVertexGradient(std::optional<std::array<Color, 4>> gradient);

    // The sheet <sprite=N> draws from; null (the default) means TextSpriteSheet::Default().
    const std::shared_ptr<const TextSpriteSheet>& SpriteSheet() const { return _sheet; }
    void SetSpriteSheet(std::shared_ptr<const TextSpriteSheet> sheet);

    // The string as shown: tags removed, <br> as '\n', each inline sprite as U+FFFC, bytes that are not
    // UTF-8 as U+FFFD.
    std::string ShownText() const;
    // The size of the text as laid out in its current rectangle (canvas units), and where it sits in
    // local space; zero when nothing is drawn.
    Vector2 TextBounds() const;
    Rect RenderedRect() const;
    // The size drawn with: the font size, or the one auto-size chose.
    float RenderedFontSize() const;
    int LineCount() const;

    float PreferredWidth() const override;
    float PreferredHeight() const override;

    Color DrawTint() const override { return Color(1, 1, 1, GetColor().a); }
    std::string_view DrawKind() const override { return "Text"; }

protected:
    void PopulateMesh(UiMesh& mesh, const Rect& rect) override;
    void OnColorChanged(const Color& previous) override;
    // Notices what changes under the text without it being told: the canvas's scale factor (glyphs are
    // rasterised for it) and the sprite sheets.
    void Update() override;

private:
    struct CachedLayout {
        float wrapWidth;
        float size;
        TextLayout layout;
        // Cut for the ellipsis: the elements drawn (those that fit, then "…"); null: all of them.
        std::shared_ptr<const ParsedText> cut;
    };
    using LayoutPtr = std::shared_ptr<const CachedLayout>;

    // Content changed: parse again, lay out again, and tell layout groups.
    void ContentChanged();
    // Only the measurements changed (size, style, wrapping...).
    void MeasureChanged();
    const ParsedText& Parsed() const;
    std::shared_ptr<const TextSpriteSheet> Sheet() const;
    float PixelsPerUnit() const;
    TextLayoutSettings Settings(float wrapWidth, float size) const;
    // Drops every layout (and the parse too, when `reparse`).
    void Invalidate(bool reparse) const;
    // A layout at `size` wrapped to `wrapWidth` (negative: unwrapped), kept for reuse until anything changes.
    LayoutPtr LayoutFor(float wrapWidth, float size) const;
    // What is drawn in a rectangle of that size: auto-size chooses its size, the ellipsis its cut.
    const CachedLayout& Drawn(Vector2 rectSize) const;
    LayoutPtr AutoSized(Vector2 rectSize, float wrapWidth) const;
    LayoutPtr Ellipsized(const LayoutPtr& full, Vector2 rectSize) const;
    float UpperSize() const { return _autoSize ? FontSizeMax() : _fontSize; }
    Rect Placed(const TextLayout& layout, const Rect& rect) const;

    std::string _text;
    float _fontSize = 36;
    FontStyle _style = FontStyle::Regular;
    TextAlignment _alignment = TextAlignment::TopLeft;
    bool _wrap = true;
    bool _autoSize = false;
    float _sizeMin = 0;
    std::optional<float> _sizeMax;
    TextOverflow _overflow = TextOverflow::Overflow;
    bool _rich = true;
    float _lineSpacing = 1;
    std::optional<std::array<Color, 4>> _gradient;
    std::shared_ptr<const TextSpriteSheet> _sheet;

    mutable std::optional<ParsedText> _parsed;
    mutable std::uint64_t _parsedGeneration = 0;
    // Layouts are measured at this scale; they are all dropped when it changes.
    mutable float _layoutPixelsPerUnit = 0;
    mutable std::vector<LayoutPtr> _layouts;
    // What is drawn, for a rectangle of that size.
    mutable std::optional<Vector2> _drawnFor;
    mutable LayoutPtr _drawn;
};

}  // namespace Runtime
