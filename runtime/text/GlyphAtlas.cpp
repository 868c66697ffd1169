#include "runtime/text/GlyphAtlas.h"

#include <string>

namespace Runtime {

namespace {
// Transparent white: filtering between a glyph's edge and the empty page around it blends towards
// white at zero alpha, not towards black, so edges do not darken.
constexpr std::uint32_t Empty = 0x00FFFFFFu;
// Empty pixels kept around each bitmap so that filtering never picks up a neighbour.
constexpr int Padding = 1;
}  // namespace

GlyphAtlas& GlyphAtlas::Shared() {
    static GlyphAtlas atlas;
    return atlas;
}

void GlyphAtlas::NewPage() {
    auto page = Texture::Create("GlyphAtlas " + std::to_string(_pages.size()), PageSize, PageSize);
    std::fill(page->MutablePixels().begin(), page->MutablePixels().end(), Empty);
    page->MarkChanged();
    _pages.push_back(std::move(page));
    _shelves.clear();
    _nextShelfY = 0;
}

GlyphAtlas::Slot GlyphAtlas::Add(int width, int height, const std::uint8_t* alpha) {
    const int w = width + 2 * Padding;
    const int h = height + 2 * Padding;
    if (width <= 0 || height <= 0 || w > PageSize || h > PageSize) return {};
    if (_pages.empty()) NewPage();

    Shelf* chosen = nullptr;
    for (Shelf& shelf : _shelves) {
        // A row a little taller than the glyph is fine; a much taller one would waste its height.
        if (shelf.height >= h && shelf.height <= h + h / 4 + 2 && shelf.x + w <= PageSize) {
            chosen = &shelf;
            break;
        }
    }
    if (!chosen) {
        if (_nextShelfY + h > PageSize) NewPage();
        _shelves.push_back(Shelf{_nextShelfY, h, 0});
        _nextShelfY += h;
        chosen = &_shelves.back();
    }
    const int x = chosen->x + Padding;
    const int y = chosen->y + Padding;
    chosen->x += w;

    Texture& page = *_pages.back();
    auto& pixels = page.MutablePixels();
    for (int row = 0; row < height; ++row) {
        std::uint32_t* out = pixels.data() + static_cast<std::size_t>(y + row) * PageSize + x;
        const std::uint8_t* in = alpha + static_cast<std::size_t>(row) * width;
        for (int col = 0; col < width; ++col) out[col] = Empty | (static_cast<std::uint32_t>(in[col]) << 24);
    }
    page.MarkChanged();
    return Slot{PageCount() - 1, Rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                                      static_cast<float>(height))};
}

}  // namespace Runtime
