/*
 * Tints a finished UI mesh with a two-colour gradient. ModifyMesh unrolls the indexed triangles of
 * each batch into a list of separate vertices, notes the colour each is drawn in, multiplies the
 * chosen ones by a blend of the two gradient colours, and writes the lists back over the batches.
 * The colour setters only store values and mark the graphic dirty, so a new colour shows once the
 * mesh is built again and passes through ModifyMesh.
 */
#include "ui/gradients/Gradient.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runtime/scene/RectTransform.h"

namespace Tarnwick::UI {

namespace {

using Runtime::Color;

// The NaN test has to come first: std::clamp hands a NaN back unchanged, and converting that to an
// integer in ToByte would be undefined.
float Clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

float Quantize(float channel) { return static_cast<float>(Gradient::ToByte(channel)) / 255.0f; }

Color Quantize(const Color& c) { return {Quantize(c.r), Quantize(c.g), Quantize(c.b), Quantize(c.a)}; }

Color Lerp(const Color& from, const Color& to, float t) { return from + (to + from * -1.0f) * t; }

float SquaredDistance(const Color& x, const Color& y) {
    const float r = x.r - y.r, g = x.g - y.g, b = x.b - y.b, a = x.a - y.a;
    return r * r + g * g + b * b + a * a;
}

// The tolerance lies between half an 8-bit step (about 0.002) and a whole one (about 0.0039), so a
// colour still matches after rounding to 8 bits, but not the next step of a colour already on one.
bool Near(const Color& x, const Color& y) {
    constexpr float tolerance = 0.003f;
    return std::fabs(x.r - y.r) < tolerance && std::fabs(x.g - y.g) < tolerance && std::fabs(x.b - y.b) < tolerance &&
           std::fabs(x.a - y.a) < tolerance;
}

// Which of the three colours a place in a quad takes in local mode: 1 (vertex1), 2 (vertex2) or 0 (the
// half-way colour), for places 0..5, by direction and whether the list's first two vertices share x.
using Pattern = std::array<int, 6>;
// With a shared x the quad starts lower-left, upper-left, so vertical {2, 1, 1, 1, 2, 2} puts
// vertex1 on both upper corners. Without it the quad is taken to start upper-left, upper-right,
// and the same picture becomes {1, 1, 2, 2, 2, 1}.
Pattern LocalPattern(GradientDir dir, bool sharedX) {
    switch (dir) {
        case GradientDir::Vertical:
            return sharedX ? Pattern{2, 1, 1, 1, 2, 2} : Pattern{1, 1, 2, 2, 2, 1};
        case GradientDir::Horizontal:
            return sharedX ? Pattern{1, 1, 2, 2, 2, 1} : Pattern{1, 2, 2, 2, 1, 1};
        case GradientDir::DiagonalLeftToRight:
            return sharedX ? Pattern{0, 1, 0, 0, 2, 0} : Pattern{1, 0, 2, 2, 0, 1};
        case GradientDir::DiagonalRightToLeft:
            return sharedX ? Pattern{2, 0, 1, 1, 0, 2} : Pattern{0, 1, 0, 0, 2, 0};
    }
    return Pattern{1, 1, 1, 1, 1, 1};
}

// A vertex of the triangle list and where it came from.
struct ListVertex {
    Runtime::UiVertex vertex;
    // Its colour as drawn, in 8-bit steps.
    Color drawn;
};

}  // namespace

std::uint8_t Gradient::ToByte(float channel) {
    return static_cast<std::uint8_t>(std::nearbyint(Clamp01(channel) * 255.0f));
}

void Gradient::SetVertex1(const Runtime::Color& color) {
    m_vertex1 = color;
    UpdateGradient();
}

void Gradient::SetVertex2(const Runtime::Color& color) {
    m_vertex2 = color;
    UpdateGradient();
}

void Gradient::UpdateGradient(const GradientColor& gradientColor) {
    m_vertex1 = gradientColor.Vertex1();
    m_vertex2 = gradientColor.Vertex2();
    UpdateGradient();
}

void Gradient::UpdateGradient() { MarkGraphicDirty(); }

void Gradient::ModifyMesh(Runtime::UiMesh& mesh, const Runtime::Rect& /*rect*/) {
    Runtime::Graphic* target = targetGraphic.Get();
    // The tint comes from the graphic on this object, the colour to match from targetGraphic; the
    // two may differ.
    const Runtime::Graphic* own = GetTransform().Slots().graphic;
    const Color tint = own ? own->DrawTint() : Color::White();

    // The mesh as one triangle list, batch by batch. A quad the engine indexes (0, 1, 2), (0, 2, 3) is
    // listed as (0, 1, 2), (2, 3, 0): the same triangles, with the quad's corners at the places the
    // local pattern expects (lower-left, upper-left, upper-right, upper-right, lower-right, lower-left).
    std::vector<std::vector<ListVertex>> lists;
    std::size_t total = 0;
    for (const Runtime::UiMeshBatch& batch : mesh.Batches()) {
        const Color batchTint = batch.tintAlphaOnly ? Color(1, 1, 1, tint.a) : tint;
        std::vector<ListVertex>& list = lists.emplace_back();
        const auto& idx = batch.indices;
        const auto add = [&](std::uint32_t i) {
            // An index past the vertices is dropped, which also lowers the total tested for whole
            // quads below.
            if (i >= batch.vertices.size()) return;
            const Runtime::UiVertex& v = batch.vertices[i];
            list.push_back({v, Quantize(v.color * batchTint)});
        };
        std::size_t i = 0;
        for (; i + 6 <= idx.size(); i += 6) {
            // Indices 0, 1, 2, 0, 2, 3 pass this test and are listed as 0, 1, 2, 2, 3, 0. Six
            // indices of any other shape keep their order.
            const bool quad = idx[i + 3] == idx[i] && idx[i + 4] == idx[i + 2];
            for (std::size_t k : quad ? std::array<std::size_t, 6>{0, 1, 2, 2, 5, 0}
                                      : std::array<std::size_t, 6>{0, 1, 2, 3, 4, 5})
                add(idx[i + k]);
        }
        for (; i < idx.size(); ++i) add(idx[i]);
        total += list.size();
    }
    // Leaves before any batch is touched, so the mesh stays as it was, still indexed.
    if (total == 0 || !target) return;

    if (gradientMode == GradientMode::Local && total % 6 != 0) gradientMode = GradientMode::Global;
    const Color targetColor = target->GetColor();
    // Starts from the vertex's own colour, not the drawn one; using the drawn one would apply the
    // tint twice.
    const auto recolour = [](ListVertex& v, const Color& factor) {
        v.vertex.color = Quantize(Quantize(v.vertex.color) * factor);
    };

    if (gradientMode == GradientMode::Global) {
        if (gradientDir == GradientDir::DiagonalLeftToRight || gradientDir == GradientDir::DiagonalRightToLeft)
            gradientDir = GradientDir::Vertical;
        for (auto& list : lists) {
            for (ListVertex& v : list) {
                // A squared distance under 1e-10 means the colours lie within 0.00001 of each
                // other, far stricter than Near in local mode.
                if (!overwriteAllColor && SquaredDistance(v.drawn, targetColor) >= 9.9999994e-11f) continue;
                const Runtime::Rect r = GetTransform().GetRect();
                if (gradientDir == GradientDir::Vertical) {
                    // With a bottom edge at -50 and a height of 100, a vertex at y 25 gets t =
                    // 0.75, three quarters of the way to vertex1. On a rectangle of no height, 0 /
                    // 0 is NaN and Clamp01 makes it 0.
                    const float t = Clamp01((v.vertex.position.y - r.y) / r.height);
                    recolour(v, Lerp(m_vertex2, m_vertex1, t));
                } else {
                    const float t = Clamp01((v.vertex.position.x - r.x) / r.width);
                    recolour(v, Lerp(m_vertex1, m_vertex2, t));
                }
            }
        }
    } else {
        const Runtime::Vector2* first = nullptr;
        const Runtime::Vector2* second = nullptr;
        for (const auto& list : lists)
            for (const ListVertex& v : list) {
                if (!first)
                    first = &v.vertex.position;
                else if (!second)
                    second = &v.vertex.position;
            }
        // The first two vertices of the whole mesh settle the pattern for every quad. Both exist
        // here, since local mode needs a total that is a non-zero multiple of six.
        const bool sharedX = second && first->x == second->x;
        const Pattern pattern = LocalPattern(gradientDir, sharedX);
        const Color half = Lerp(m_vertex2, m_vertex1, 0.5f);
        std::size_t place = 0;
        for (auto& list : lists) {
            for (ListVertex& v : list) {
                // The place advances before the colour test, so a skipped vertex still uses up its
                // place and the later ones keep their corners.
                const int which = pattern[place++ % 6];
                if (!overwriteAllColor && !Near(v.drawn, targetColor)) continue;
                recolour(v, which == 1 ? m_vertex1 : which == 2 ? m_vertex2 : half);
            }
        }
    }

    // Rebuilt from the list: each batch's triangles in list order.
    std::size_t b = 0;
    // The lists were made one per batch in this same order, so b pairs them up. Vertices are no
    // longer shared: a quad of four vertices leaves with six, and the indices simply count up.
    for (Runtime::UiMeshBatch& batch : mesh.Batches()) {
        const std::vector<ListVertex>& list = lists[b++];
        batch.vertices.clear();
        batch.indices.clear();
        for (const ListVertex& v : list) {
            batch.indices.push_back(static_cast<std::uint32_t>(batch.vertices.size()));
            batch.vertices.push_back(v.vertex);
        }
    }
}

}  // namespace Tarnwick::UI
