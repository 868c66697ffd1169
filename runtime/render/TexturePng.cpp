// PNG reading and writing for textures, through SDL2_image.

#include <bit>
#include <cstring>
#include <memory>
#include <string>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include "runtime/platform/PlatformLog.h"
#include "runtime/render/Texture.h"

namespace Runtime {

// SDL names packed formats by the order of the bits in a 32-bit word, so the bytes R, G, B, A that a
// texture keeps in memory are "ABGR8888" on a little-endian machine, and only there.
static_assert(std::endian::native == std::endian::little, "Texture pixels assume a little-endian machine");

namespace {
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;
}  // namespace

std::shared_ptr<Texture> Texture::LoadPng(const std::filesystem::path& path) {
    SurfacePtr loaded(IMG_Load(path.string().c_str()));
    if (!loaded) {
        PlatformLog::Error("Cannot read the image " + path.string() + ": " + SDL_GetError());
        return nullptr;
    }
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ABGR8888, 0));
    if (!rgba) {
        PlatformLog::Error("Cannot convert the image " + path.string() + " to RGBA: " + SDL_GetError());
        return nullptr;
    }
    auto texture = Create(path.filename().string(), rgba->w, rgba->h);
    auto& pixels = texture->MutablePixels();
    if (SDL_MUSTLOCK(rgba.get())) SDL_LockSurface(rgba.get());
    const auto* source = static_cast<const unsigned char*>(rgba->pixels);
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * rgba->w,
                    source + static_cast<std::ptrdiff_t>(y) * rgba->pitch, static_cast<std::size_t>(rgba->w) * 4);
    if (SDL_MUSTLOCK(rgba.get())) SDL_UnlockSurface(rgba.get());
    texture->MarkChanged();
    return texture;
}

bool Texture::SavePng(const std::filesystem::path& path) const {
    // The surface only borrows the pixels; SDL does not write through it.
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(_pixels.data()), _width, _height,
                                                          32, _width * 4, SDL_PIXELFORMAT_ABGR8888));
    if (!surface) {
        PlatformLog::Error("Cannot write the texture " + _name + " to " + path.string() + ": " + SDL_GetError());
        return false;
    }
    if (IMG_SavePNG(surface.get(), path.string().c_str()) != 0) {
        PlatformLog::Error("Cannot write the PNG file " + path.string() + ": " + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace Runtime
