/*
 * Cuts a rectangle into up to nine cells and appends one quad for each cell that has an area. The
 * borders are fitted twice: first to the sprite, which fixes the texture coordinates, then by
 * GridLines to the rectangle, which fixes the positions. AppendQuad and InterpolateCorners also
 * stand alone, for other geometry.
 */
#include "runtime/ui/NineSlice.h"

#include <algorithm>

namespace Runtime {

Color InterpolateCorners(const std::array<Color, 4>& c, Vector2 f) {
    // Blends along the lower and upper edges first, then between the two results by height.
    const Color bottom = Color::Lerp(c[0], c[3], f.x);
    const Color top = Color::Lerp(c[1], c[2], f.x);
    return Color::Lerp(bottom, top, f.y);
}

void AppendQuad(UiMeshBatch& batch, const std::array<Vector2, 4>& positions, const std::array<Vector2, 4>& uvs,
                const std::array<Color, 4>& colors) {
    const auto base = static_cast<std::uint32_t>(batch.vertices.size());
    for (int i = 0; i < 4; ++i) batch.vertices.push_back(UiVertex{positions[i], uvs[i], colors[i]});
    // Two triangles sharing the diagonal from lower-left to upper-right; `base` shifts the indices
    // past the vertices already in the batch.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) batch.indices.push_back(base + i);
}

std::array<float, 4> NineSlice::GridLines(float start, float length, float lowBorder, float highBorder) {
    lowBorder = std::max(lowBorder, 0.0f);
    highBorder = std::max(highBorder, 0.0f);
    const float borders = lowBorder + highBorder;
    const float scale = borders > length && borders > 0 ? std::max(length, 0.0f) / borders : 1.0f;
    return {start, start + lowBorder * scale, start + length - highBorder * scale, start + length};
}

void NineSlice::Append(UiMeshBatch& batch, const Sprite& sprite, const Rect& rect,
                       const std::array<Color, 4>& corners) {
    const SpriteBorder& b = sprite.Border();
    const Vector2 size = sprite.Size();
    // Borders wider than the sprite itself would cross over in texture space: shrink them to fit.
    auto fit = [](float low, float high, float extent) {
        low = std::max(low, 0.0f);
        high = std::max(high, 0.0f);
        if (low + high > extent && low + high > 0) {
            const float s = std::max(extent, 0.0f) / (low + high);
            low *= s;
            high *= s;
        }
        return std::pair{low, high};
    };
    const auto [left, right] = fit(b.left, b.right, size.x);
    const auto [bottom, top] = fit(b.bottom, b.top, size.y);
    const auto xs = GridLines(rect.x, rect.width, left, right);
    const auto ys = GridLines(rect.y, rect.height, bottom, top);
    // Avoids a division by zero for a sprite without extent; its fitted borders are 0 by then.
    const float w = size.x > 0 ? size.x : 1, h = size.y > 0 ? size.y : 1;
    // These use the borders before GridLines shrinks them, so a squeezed corner still shows its
    // whole part of the sprite.
    const std::array<float, 4> us = {0, left / w, 1 - right / w, 1};
    const std::array<float, 4> vs = {0, bottom / h, 1 - top / h, 1};
    auto fraction = [&](float x, float y) {
        return Vector2(rect.width > 0 ? (x - rect.x) / rect.width : 0,
                       rect.height > 0 ? (y - rect.y) / rect.height : 0);
    };
    for (int row = 0; row < 3; ++row) {
        // Skips rows without height, which come from a zero border or from borders that fill the
        // rectangle.
        if (!(ys[row + 1] > ys[row])) continue;
        for (int col = 0; col < 3; ++col) {
            if (!(xs[col + 1] > xs[col])) continue;
            const int c0 = col, c1 = col + 1, r0 = row, r1 = row + 1;
            const std::array<Vector2, 4> positions = {Vector2(xs[c0], ys[r0]), Vector2(xs[c0], ys[r1]),
                                                      Vector2(xs[c1], ys[r1]), Vector2(xs[c1], ys[r0])};
            const std::array<Vector2, 4> uvs = {sprite.Uv({us[c0], vs[r0]}), sprite.Uv({us[c0], vs[r1]}),
                                                sprite.Uv({us[c1], vs[r1]}), sprite.Uv({us[c1], vs[r0]})};
            // Each cell corner takes its colour from its place in the whole rectangle, so a
            // gradient runs on across the cells.
            std::array<Color, 4> colors;
            for (int i = 0; i < 4; ++i)
                colors[i] = InterpolateCorners(corners, fraction(positions[i].x, positions[i].y));
            AppendQuad(batch, positions, uvs, colors);
        }
    }
}

}  // namespace Runtime
