#pragma once

#include <cstddef>
#include <memory>

#include "runtime/math/Color.h"
#include "runtime/render/Sprite.h"

namespace Runtime {

enum class GradientDirection { Horizontal, Vertical };

// Shapes drawn at run time instead of bitmap art: panels, buttons, badges, shadows and glows. Each is
// white with anti-aliased alpha (so a graphic's colour tints it) and one texture pixel is one canvas
// unit. Textures are cached by their parameters, rounded to whole pixels: asking twice for the same shape
// while anything still holds the first (a sprite, a mesh) gives the same texture, uploaded once. Gradients
// are the exception to white. Bad parameters
// (negative, not a number, absurdly large) are logged and brought into range. Main thread only.
class ShapeTextures {
public:
    // The largest radius, outline, softness or diameter drawn, in pixels.
    static constexpr float MaxSize = 512;

    // A rounded rectangle as a nine-slice sprite whose border is the corner radius: it stretches to any
    // size with the corners kept. With an outline width only the outline is opaque.
    static std::shared_ptr<const Sprite> RoundedRect(float radius, float outline = 0);
    // A disc of `diameter` pixels, or a ring of that outline width.
    static std::shared_ptr<const Sprite> Circle(float diameter, float outline = 0);
    // Opaque at the centre and fading smoothly to nothing at the edge.
    static std::shared_ptr<const Sprite> SoftBlob(float diameter);
    // A rounded rectangle whose edge fades out over `softness` pixels beyond it, as a nine-slice sprite
    // whose border is radius + softness: drop shadows and glows. The shape's own edge lies `softness`
    // pixels inside the sprite's.
    static std::shared_ptr<const Sprite> SoftRoundedRect(float radius, float softness);
    // `from` to `to`: left to right, or bottom to top.
    static std::shared_ptr<const Sprite> Gradient(GradientDirection direction, const Color& from, const Color& to);

    // Shape textures in the cache that something still uses.
    static std::size_t CachedCount();
};

}  // namespace Runtime
