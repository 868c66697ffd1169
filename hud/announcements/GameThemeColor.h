#pragma once

#include <cstdint>

#include "runtime/math/Color.h"

namespace Tarnwick::Spades {

// One themed colour as a data asset, 8 bits a channel; opaque white until authored.
struct GameThemeColor {
    struct Rgba8 {
        std::uint8_t r = 255;
        std::uint8_t g = 255;
        std::uint8_t b = 255;
        std::uint8_t a = 255;
    };
    Rgba8 color;

    // Each channel over 255, as the widgets draw it.
    Runtime::Color ToColor() const { return Runtime::Color::FromRgba8(color.r, color.g, color.b, color.a); }
};

}  // namespace Tarnwick::Spades
