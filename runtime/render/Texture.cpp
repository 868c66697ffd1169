/*
 * Keeps an image as one row-major pixel array with a version counter that writers raise. IsOpaque
 * rescans only when that counter differs from the one it last scanned at, so a write that skips
 * the increment can leave its answer stale.
 */
#include "runtime/render/Texture.h"

#include <algorithm>
#include <atomic>

namespace Runtime {

namespace {
std::atomic<std::uint32_t> nextTextureId{1};
}

// The array is sized from the clamped members, so _width and _height must stay declared before
// _pixels.
Texture::Texture(std::string name, int width, int height)
    : _id(nextTextureId++), _name(std::move(name)), _width(std::max(1, width)), _height(std::max(1, height)),
      _pixels(static_cast<std::size_t>(_width) * _height, 0u) {}

std::shared_ptr<Texture> Texture::Create(std::string name, int width, int height) {
    return std::make_shared<Texture>(std::move(name), width, height);
}

const std::shared_ptr<Texture>& Texture::White() {
    static const std::shared_ptr<Texture> white = [] {
        auto t = Create("White", 1, 1);
        t->SetPixel(0, 0, 0xFFFFFFFFu);
        return t;
    }();
    return white;
}

void Texture::SetPixel(int x, int y, std::uint32_t rgba) {
    // A write outside the image is dropped and leaves the version as it was.
    if (x < 0 || y < 0 || x >= _width || y >= _height) return;
    _pixels[static_cast<std::size_t>(y) * _width + x] = rgba;
    ++_version;
}

void Texture::Fill(const Color& color) {
    std::fill(_pixels.begin(), _pixels.end(), color.ToRgba32());
    ++_version;
}

void Texture::Blit(int x, int y, int w, int h, const std::uint32_t* rows) {
    for (int row = 0; row < h; ++row) {
        const int ty = y + row;
        if (ty < 0 || ty >= _height) continue;
        for (int col = 0; col < w; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= _width) continue;
            // The source index counts clipped columns too: with x = -2 and w = 5, columns 2 to 4
            // land at 0 to 2.
            _pixels[static_cast<std::size_t>(ty) * _width + tx] = rows[static_cast<std::size_t>(row) * w + col];
        }
    }
    ++_version;
}

bool Texture::IsOpaque() const {
    // _opaqueVersion starts at 0 and _version at 1, so the first call scans.
    if (_opaqueVersion != _version) {
        _opaque = std::all_of(_pixels.begin(), _pixels.end(), [](std::uint32_t p) { return (p >> 24) == 0xFFu; });
        _opaqueVersion = _version;
    }
    return _opaque;
}

void Texture::Resize(int width, int height) {
    width = std::max(1, width);
    height = std::max(1, height);
    // A new width moves where each row starts, so rows are copied one by one into a fresh array; a
    // smaller size crops, and added area is transparent black.
    std::vector<std::uint32_t> grown(static_cast<std::size_t>(width) * height, 0u);
    for (int y = 0; y < std::min(height, _height); ++y)
        std::copy_n(_pixels.begin() + static_cast<std::ptrdiff_t>(y) * _width, std::min(width, _width),
                    grown.begin() + static_cast<std::ptrdiff_t>(y) * width);
    _pixels = std::move(grown);
    _width = width;
    _height = height;
    ++_version;
}

}  // namespace Runtime
