#include "runtime/text/FontLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include <SDL2/SDL_ttf.h>

#include "runtime/io/Files.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/text/GlyphAtlas.h"

namespace Runtime {

namespace {

std::uint64_t rasterizations = 0;

// TTF_Init needs no video subsystem; it is never undone, since glyphs may be asked for until exit.
bool InitialiseTtf() {
    static std::once_flag once;
    static bool ready = false;
    std::call_once(once, [] {
        ready = TTF_Init() == 0;
        if (!ready) PlatformLog::Error(std::string("SDL_ttf cannot start, so no text is drawn: ") + TTF_GetError());
    });
    return ready;
}

const char* StyleName(FontStyle style) { return style == FontStyle::Bold ? "bold" : "regular"; }

TTF_Font* OpenFace(const std::vector<unsigned char>& bytes, int pixelSize) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) return nullptr;
    // At the default 72 dots per inch a point is a pixel, so this is the size in pixels per em.
    TTF_Font* font = TTF_OpenFontRW(rw, 1, pixelSize);
    if (font) {
        TTF_SetFontKerning(font, 1);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    return font;
}

}  // namespace

// --- FontFace ---

FontFace::FontFace(TTF_Font* font, int pixelSize)
    : _font(font), _pixelSize(pixelSize), _ascent(static_cast<float>(TTF_FontAscent(font))),
      _descent(static_cast<float>(-TTF_FontDescent(font))),
      _lineSkip(static_cast<float>(std::max(TTF_FontLineSkip(font), TTF_FontAscent(font) - TTF_FontDescent(font)))) {}

FontFace::~FontFace() { TTF_CloseFont(_font); }

const Glyph& FontFace::Measure(char32_t codepoint) { return Lookup(codepoint); }

Glyph& FontFace::Lookup(char32_t codepoint) {
    auto [it, added] = _glyphs.try_emplace(codepoint);
    Glyph& glyph = it->second;
    if (!added) return glyph;
    glyph.drawn = codepoint;
    if (!TTF_GlyphIsProvided32(_font, codepoint))
        glyph.drawn = TTF_GlyphIsProvided32(_font, 0xFFFD) ? U'\uFFFD' : U'?';
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(_font, glyph.drawn, &minx, &maxx, &miny, &maxy, &advance) == 0)
        glyph.advance = static_cast<float>(advance);
    return glyph;
}

const Glyph& FontFace::Rasterized(char32_t codepoint) {
    Glyph& glyph = Lookup(codepoint);
    if (glyph.rasterized) return glyph;
    glyph.rasterized = true;
    FontLibrary::CountRasterization();

    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(_font, glyph.drawn, &minx, &maxx, &miny, &maxy, &advance) != 0) return glyph;
    SDL_Surface* surface = TTF_RenderGlyph32_Blended(_font, glyph.drawn, SDL_Color{255, 255, 255, 255});
    if (!surface) return glyph;  // nothing to draw (a space can come back as no surface at all)
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    if (!rgba) return glyph;
    if (SDL_MUSTLOCK(rgba)) SDL_LockSurface(rgba);
    const auto alphaAt = [&](int x, int y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const unsigned char*>(rgba->pixels) +
                                                                 static_cast<std::ptrdiff_t>(y) * rgba->pitch);
        return static_cast<std::uint8_t>(row[x] >> 24);
    };
    // Only the covered pixels go to the atlas.
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (alphaAt(x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 >= x0 && y1 >= y0) {
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        std::vector<std::uint8_t> alpha(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) alpha[static_cast<std::size_t>(y) * w + x] = alphaAt(x0 + x, y0 + y);
        const GlyphAtlas::Slot slot = GlyphAtlas::Shared().Add(w, h, alpha.data());
        if (slot.page >= 0) {
            // SDL_ttf renders a glyph as a one-character line: the pen starts right of any overhang to
            // the left, and the baseline sits at the font's ascent below the top, lower when the glyph
            // rises above the ascent.
            const int ascent = TTF_FontAscent(_font);
            const int penX = std::max(0, -minx);
            const int baselineY = ascent + std::max(0, maxy - ascent);
            glyph.left = x0 - penX;
            glyph.top = baselineY - y0;
            glyph.width = w;
            glyph.height = h;
            glyph.page = slot.page;
            glyph.atlasPixels = slot.pixels;
        }
    }
    if (SDL_MUSTLOCK(rgba)) SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return glyph;
}

float FontFace::Kerning(char32_t previous, char32_t codepoint) {
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(_font, previous, codepoint));
}

// --- Font ---

Font::Font(FontStyle style, std::filesystem::path path) : _style(style), _path(std::move(path)) {
    if (!InitialiseTtf()) return;
    auto bytes = Files::TryReadBytes(_path);
    if (!bytes) {
        PlatformLog::Error("The " + std::string(StyleName(style)) + " font file '" + _path.string() +
                           "' is missing or cannot be opened; texts in that style draw nothing");
        return;
    }
    _bytes = std::move(bytes).Value();
    TTF_Font* probe = _bytes.empty() ? nullptr : OpenFace(_bytes, 16);
    if (!probe) {
        PlatformLog::Error("The " + std::string(StyleName(style)) + " font file '" + _path.string() +
                           "' cannot be read as a font (" + (_bytes.empty() ? "it is empty" : TTF_GetError()) +
                           "); texts in that style draw nothing");
        _bytes.clear();
        return;
    }
    _faces.emplace(16, std::make_unique<FontFace>(probe, 16));
    _loaded = true;
}

Font::~Font() = default;

FontFace* Font::Face(int pixelSize) {
    if (!_loaded) return nullptr;
    pixelSize = std::max(1, pixelSize);
    auto it = _faces.find(pixelSize);
    if (it != _faces.end()) return it->second.get();
    TTF_Font* font = OpenFace(_bytes, pixelSize);
    if (!font) {
        PlatformLog::Error("The font file '" + _path.string() + "' cannot be opened at " + std::to_string(pixelSize) +
                           " pixels: " + TTF_GetError());
        _faces.emplace(pixelSize, nullptr);
        return nullptr;
    }
    return _faces.emplace(pixelSize, std::make_unique<FontFace>(font, pixelSize)).first->second.get();
}

// --- FontLibrary ---

std::filesystem::path FontLibrary::FontDirectory() {
    const char* dir = std::getenv("SPADES_FONT_DIR");
    if (dir && *dir) return dir;
    return "/usr/share/fonts/truetype/dejavu";
}

std::filesystem::path FontLibrary::FontPath(FontStyle style) {
    return FontDirectory() / (style == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
}

Font& FontLibrary::Get(FontStyle style) {
    // Keyed by path: a font folder that was tried stays as it was found (and logged) once.
    static std::map<std::filesystem::path, std::unique_ptr<Font>> fonts;
    const std::filesystem::path path = FontPath(style);
    auto it = fonts.find(path);
    if (it == fonts.end()) it = fonts.emplace(path, std::make_unique<Font>(style, path)).first;
    return *it->second;
}

int FontLibrary::SizeBucket(float pixels) {
    if (!(pixels > 0)) return 1;
    if (pixels <= 48) return std::max(1, static_cast<int>(std::lround(pixels)));
    const auto step = [&](int s) { return static_cast<int>(std::ceil(pixels / static_cast<float>(s))) * s; };
    if (pixels <= 96) return step(8);
    if (pixels <= 192) return step(16);
    return std::min(256, step(32));
}

std::uint64_t FontLibrary::RasterizationCount() { return rasterizations; }
void FontLibrary::CountRasterization() { ++rasterizations; }

}  // namespace Runtime
