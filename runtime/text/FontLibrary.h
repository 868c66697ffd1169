#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/math/Rect.h"
#include "runtime/text/TextStyle.h"

typedef struct _TTF_Font TTF_Font;

namespace Runtime {

// One glyph of a font at one raster size, in raster pixels. The metrics are read when the glyph is
// first measured; the bitmap is made only when the glyph is first drawn.
struct Glyph {
    float advance = 0;
    // The bitmap's left edge from the pen and its top edge above the baseline.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool rasterized = false;
    // In the glyph atlas; -1 for glyphs that draw nothing (spaces).
    int page = -1;
    Rect atlasPixels;
    // What is drawn: the character itself, or U+FFFD (or '?') when the font lacks it.
    char32_t drawn = 0;
};

// A font at one raster size (pixels per em).
class FontFace {
public:
    FontFace(TTF_Font* font, int pixelSize);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    int PixelSize() const { return _pixelSize; }
    // Above the baseline, below it (positive), and baseline to baseline; raster pixels.
    float Ascent() const { return _ascent; }
    float Descent() const { return _descent; }
    float LineSkip() const { return _lineSkip; }

    // Metrics only (no rasterisation). The reference stays valid for the life of the face.
    const Glyph& Measure(char32_t codepoint);
    // With its bitmap in the glyph atlas, rasterised on first use.
    const Glyph& Rasterized(char32_t codepoint);
    // The pen adjustment between two characters, raster pixels.
    float Kerning(char32_t previous, char32_t codepoint);

private:
    Glyph& Lookup(char32_t codepoint);

    TTF_Font* _font;
    int _pixelSize;
    float _ascent;
    float _descent;
    float _lineSkip;
    std::unordered_map<char32_t, Glyph> _glyphs;
};

// One font file, opened at the raster sizes asked for.
class Font {
public:
    Font(FontStyle style, std::filesystem::path path);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    FontStyle Style() const { return _style; }
    const std::filesystem::path& Path() const { return _path; }
    bool IsLoaded() const { return _loaded; }
    // The face at that raster size; null when the font did not load.
    FontFace* Face(int pixelSize);

private:
    FontStyle _style;
    std::filesystem::path _path;
    bool _loaded = false;
    // The file's bytes; every face reads them, so they outlive the faces.
    std::vector<unsigned char> _bytes;
    std::map<int, std::unique_ptr<FontFace>> _faces;
};

// The fonts texts are drawn with: DejaVu Sans and DejaVu Sans Bold, from the system's font folder or
// from SPADES_FONT_DIR when that is set. A font file that is missing or unreadable is logged once,
// naming the file, and texts that need it draw nothing and measure as zero. SDL_ttf is initialised once
// per process (from any thread); everything else is main thread only.
class FontLibrary {
public:
    static std::filesystem::path FontDirectory();
    static std::filesystem::path FontPath(FontStyle style);
    // The font for the current font folder (read again on every call, so a test can point it elsewhere).
    static Font& Get(FontStyle style);

    // The raster size for text drawn `pixels` tall: exact up to 48 pixels, then in steps (8 up to 96,
    // 16 up to 192, then 32, at most 256), so that a size that is tweened reuses a few rasterised sets
    // instead of making one every frame. The glyphs are scaled from that size to the one drawn.
    static int SizeBucket(float pixels);

    // How many glyph bitmaps were made so far in this process.
    static std::uint64_t RasterizationCount();
    static void CountRasterization();
};

}  // namespace Runtime
