#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "runtime/math/Color.h"

namespace Runtime {

struct DrawList;
class Texture;

// Pictures of a draw list made with SDL's software renderer on a surface in memory: no display, no video
// driver and no SDL initialisation needed, so tests and headless runs can look at what a frame draws.
class Screenshot {
public:
    // The list drawn on a `width` x `height` black image (the list's own size when those are 0); row 0 of
    // the result is the top of the screen. Null, with a logged error, when SDL cannot make the surface.
    static std::shared_ptr<Texture> Render(const DrawList& list, int width = 0, int height = 0);
    // Render, then a PNG file; false, with a logged error, when either fails.
    static bool WritePng(const DrawList& list, const std::filesystem::path& path, int width = 0, int height = 0);

    // A pixel of a rendered image at screen coordinates as the draw list measures them (pixels from the
    // bottom-left corner); transparent black outside the image.
    static Color PixelAt(const Texture& image, int x, int yFromBottom);
};

}  // namespace Runtime
