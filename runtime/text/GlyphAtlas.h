#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "runtime/math/Rect.h"
#include "runtime/render/Texture.h"

namespace Runtime {

// The bitmaps of every rasterised glyph, white with their coverage as alpha, packed in rows onto
// fixed-size pages. A full page is followed by a new one rather than grown, so a glyph never moves and
// the texture coordinates of meshes already built stay right. Main thread only.
class GlyphAtlas {
public:
    static constexpr int PageSize = 1024;

    // Where a bitmap went: its page and its rectangle in that page's pixels (from the top-left).
    struct Slot {
        int page = -1;
        Rect pixels;
    };

    static GlyphAtlas& Shared();

    // Copies a `width` x `height` coverage bitmap (rows of bytes) in; a page of -1 when it is larger
    // than a page.
    Slot Add(int width, int height, const std::uint8_t* alpha);

    int PageCount() const { return static_cast<int>(_pages.size()); }
    const std::shared_ptr<Texture>& Page(int index) const { return _pages.at(static_cast<std::size_t>(index)); }

private:
    struct Shelf {
        int y;
        int height;
        int x;
    };

    void NewPage();

    std::vector<std::shared_ptr<Texture>> _pages;
    // The rows of the newest page; older pages are full.
    std::vector<Shelf> _shelves;
    int _nextShelfY = 0;
};

}  // namespace Runtime
