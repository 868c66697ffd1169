#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/math/Color.h"

namespace Runtime {

// An RGBA image in memory (8 bits per channel, straight alpha; row 0 is the top row). Textures are
// made at run time (shapes, glyph atlases) or read from PNG files; the window back end uploads each one
// once and again only when its version changes. Main thread only.
class Texture {
public:
    // Transparent black, `width` x `height` (at least 1 x 1).
    static std::shared_ptr<Texture> Create(std::string name, int width, int height);
    // One opaque white pixel: what an untextured quad samples.
    static const std::shared_ptr<Texture>& White();
    // A PNG file; null, with a logged error naming the file, when it is missing or unreadable.
    static std::shared_ptr<Texture> LoadPng(const std::filesystem::path& path);
    // False, with a logged error, when the file cannot be written.
    bool SavePng(const std::filesystem::path& path) const;

    std::uint32_t Id() const { return _id; }
    const std::string& Name() const { return _name; }
    int Width() const { return _width; }
    int Height() const { return _height; }
    // Bumped by every change of the pixels.
    std::uint64_t Version() const { return _version; }

    // Packed 0xAABBGGRR, so the bytes in memory are R, G, B, A.
    const std::vector<std::uint32_t>& Pixels() const { return _pixels; }
    std::uint32_t PixelAt(int x, int y) const { return _pixels[static_cast<std::size_t>(y) * _width + x]; }
    void SetPixel(int x, int y, std::uint32_t rgba);
    void Fill(const Color& color);
    // Replaces a block of pixels (rows of `w` packed pixels); parts outside the texture are dropped.
    void Blit(int x, int y, int w, int h, const std::uint32_t* rows);
    // Grows the texture, keeping what it holds at the top-left (glyph atlases grow down).
    void Resize(int width, int height);
    // Direct access for writers that change many pixels; call MarkChanged after.
    std::vector<std::uint32_t>& MutablePixels() { return _pixels; }
    void MarkChanged() { ++_version; }
    // No pixel lets anything behind it show (every alpha is 255): drawn without blending, it looks the
    // same. Worked out again only when the version changed.
    bool IsOpaque() const;

    Texture(std::string name, int width, int height);

private:
    std::uint32_t _id;
    std::string _name;
    int _width;
    int _height;
    std::uint64_t _version = 1;
    std::vector<std::uint32_t> _pixels;
    mutable std::uint64_t _opaqueVersion = 0;
    mutable bool _opaque = false;
};

}  // namespace Runtime
