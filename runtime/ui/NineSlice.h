#pragma once

#include <array>

#include "runtime/math/Color.h"
#include "runtime/math/Rect.h"
#include "runtime/render/Sprite.h"
#include "runtime/ui/UiMesh.h"

namespace Runtime {

// Nine-slice geometry: the sprite's border keeps its size (one sprite pixel is one canvas unit) while
// the edges and the centre stretch. A rectangle narrower or lower than the borders shrinks them in
// proportion along that axis, so the corners meet and never overlap.
class NineSlice {
public:
    // The x (or y) of the four grid lines of `rect` along one axis, given the two borders.
    static std::array<float, 4> GridLines(float start, float length, float lowBorder, float highBorder);

    // Appends the cells (empty ones left out) to `batch`, with `corners` (lower-left, upper-left,
    // upper-right, lower-right) interpolated over the rectangle.
    static void Append(UiMeshBatch& batch, const Sprite& sprite, const Rect& rect, const std::array<Color, 4>& corners);
};

// Bilinear interpolation of corner colours (lower-left, upper-left, upper-right, lower-right) at a
// fraction of the rectangle.
Color InterpolateCorners(const std::array<Color, 4>& corners, Vector2 fraction);

// Appends a quad (lower-left, upper-left, upper-right, lower-right) to a batch.
void AppendQuad(UiMeshBatch& batch, const std::array<Vector2, 4>& positions, const std::array<Vector2, 4>& uvs,
                const std::array<Color, 4>& colors);

}  // namespace Runtime
