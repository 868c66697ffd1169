/*
 * Draws a list into a surface in memory through SdlRenderer and copies the result into a Texture,
 * which WritePng saves and PixelAt samples.
 */
#include "runtime/backend/Screenshot.h"

#include <algorithm>
#include <string>

#include <SDL2/SDL.h>

#include "runtime/backend/SdlRenderer.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/render/DrawList.h"
#include "runtime/render/Texture.h"

namespace Runtime {

std::shared_ptr<Texture> Screenshot::Render(const DrawList& list, int width, int height) {
    // The size sets the canvas and does not scale the drawing: SdlRenderer keeps the bottom-left
    // corner in place, so a smaller image crops the top and right. The minimum of 1 covers a list
    // that has no size itself.
    if (width <= 0) width = list.width;
    if (height <= 0) height = list.height;
    width = std::max(1, width);
    height = std::max(1, height);
    // SDL's software blitters are at their fastest drawing into ARGB8888; the result is turned into the
    // texture's bytes, R, G, B, A, at the end.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        PlatformLog::Error("Cannot make a " + std::to_string(width) + " x " + std::to_string(height) +
                           " surface for a screenshot: " + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        PlatformLog::Error(std::string("Cannot make a software renderer for a screenshot: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    {
        // The inner scope destroys the drawer, and with it the SDL textures it made, while their
        // renderer still exists. Presenting flushes the queued drawing into the surface, so it
        // must come before the pixels are read.
        SdlRenderer drawer(renderer);
        drawer.Draw(list);
        SDL_RenderPresent(renderer);
    }
    SDL_DestroyRenderer(renderer);

    auto image = Texture::Create("Screenshot", width, height);
    // ABGR8888 names a packed 32-bit value, which a little-endian machine stores as the bytes R,
    // G, B, A. The surface's rows may be padded, hence its own pitch; the texture's rows are width
    // * 4 bytes.
    const int converted = SDL_ConvertPixels(width, height, surface->format->format, surface->pixels, surface->pitch,
                                            SDL_PIXELFORMAT_ABGR8888, image->MutablePixels().data(), width * 4);
    SDL_FreeSurface(surface);
    if (converted != 0) {
        PlatformLog::Error(std::string("Cannot read the pixels of a screenshot: ") + SDL_GetError());
        return nullptr;
    }
    image->MarkChanged();
    return image;
}

bool Screenshot::WritePng(const DrawList& list, const std::filesystem::path& path, int width, int height) {
    const auto image = Render(list, width, height);
    return image && image->SavePng(path);
}

Color Screenshot::PixelAt(const Texture& image, int x, int yFromBottom) {
    // Flips y: in an image 100 high, 0 from the bottom is row 99.
    const int row = image.Height() - 1 - yFromBottom;
    if (x < 0 || x >= image.Width() || row < 0 || row >= image.Height()) return Color::Clear();
    const std::uint32_t p = image.PixelAt(x, row);
    return Color::FromRgba8(p & 0xFF, (p >> 8) & 0xFF, (p >> 16) & 0xFF, p >> 24);
}

}  // namespace Runtime
