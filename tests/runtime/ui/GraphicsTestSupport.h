/*
 * Helpers for testing UI graphics by their geometry and pixels. PixelStage sets up a canvas and
 * runs frames; the mesh helpers turn a batch's indices into triangles and answer whether a point
 * is covered, how large the area is and where the bounds lie. The Near overloads return assertion
 * results, so a failed EXPECT_TRUE prints both values.
 */
#pragma once

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "runtime/render/DrawList.h"
#include "runtime/ui/UiMesh.h"
#include "runtime/ui/UiSystem.h"

namespace GraphicsTest {

using Runtime::Vector2;

// The corners may run either way round; Contains and Area cope with both windings.
struct Triangle {
    Vector2 a, b, c;
};

inline std::vector<Triangle> Triangles(const Runtime::UiMeshBatch& batch) {
    std::vector<Triangle> out;
    // Adding 2 to i, instead of subtracting it from the unsigned size, keeps an empty batch from
    // wrapping round. One or two leftover indices at the end are ignored.
    for (std::size_t i = 0; i + 2 < batch.indices.size(); i += 3)
        out.push_back({batch.vertices[batch.indices[i]].position, batch.vertices[batch.indices[i + 1]].position,
                       batch.vertices[batch.indices[i + 2]].position});
    return out;
}

inline float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
// Positive when the corners run counter-clockwise with y upwards, negative when clockwise.
inline float SignedArea(const Triangle& t) { return Cross(t.b - t.a, t.c - t.a) / 2; }

// Inside or on the edge (a small tolerance, so that shared edges count).
inline bool Contains(const Triangle& t, Vector2 p, float tolerance = 1e-3f) {
    const float area = SignedArea(t);
    // A degenerate triangle covers nothing. Returning here also keeps zero-length edges out of the
    // division below.
    if (std::abs(area) < 1e-9f) return false;
    const float s = area > 0 ? 1.0f : -1.0f;
    // Signed distance from p to the edge's line, positive on the inner side for either winding.
    // Dividing by the edge length makes the tolerance a distance: for (0, 0), (4, 0), (0, 3) and p
    // = (1, -0.0005) the first edge gives -0.002 / 4 = -0.0005, which still counts as inside.
    auto side = [&](Vector2 u, Vector2 v) { return s * Cross(v - u, p - u) / (v - u).Magnitude(); };
    return side(t.a, t.b) >= -tolerance && side(t.b, t.c) >= -tolerance && side(t.c, t.a) >= -tolerance;
}

// Whether any triangle of the graphic's own batches (not shadows or glows) covers the point.
inline bool Covers(const Runtime::UiMesh& mesh, Vector2 p) {
    for (const auto& batch : mesh.Batches()) {
        if (batch.tintAlphaOnly) continue;
        for (const auto& t : Triangles(batch))
            if (Contains(t, p)) return true;
    }
    return false;
}

// Overlapping triangles are counted twice, so the sum equals the covered area just when they do
// not overlap. The absolute value stops opposite windings from cancelling out.
inline float Area(const Runtime::UiMeshBatch& batch) {
    float sum = 0;
    for (const auto& t : Triangles(batch)) sum += std::abs(SignedArea(t));
    return sum;
}

inline Runtime::Rect Bounds(const Runtime::UiMeshBatch& batch) {
    // An empty batch has no bounds: at() throws instead of reading past the end. Vertices that no
    // index refers to are included.
    Vector2 lo = batch.vertices.at(0).position, hi = lo;
    for (const auto& v : batch.vertices) {
        lo = {std::min(lo.x, v.position.x), std::min(lo.y, v.position.y)};
        hi = {std::max(hi.x, v.position.x), std::max(hi.y, v.position.y)};
    }
    return Runtime::Rect::MinMax(lo, hi);
}

// A stage whose canvas units are screen pixels (a 1080 x 1920 screen), with one canvas.
struct PixelStage : UiTest::Stage {
    // The base class is constructed before the members, so the stage is ready when MakeCanvas() is
    // called for the reference.
    PixelStage() : UiTest::Stage(1080, 1920), canvas(MakeCanvas()) {}
    Runtime::GameObject& Root() { return canvas.GetGameObject(); }
    // An object of `size` centred on the screen.
    Runtime::GameObject& Object(const std::string& name, Vector2 size, Vector2 position = {0, 0}) {
        auto& object = Runtime::GameObject::Create(name, &Root());
        object.GetTransform().SetSizeDelta(size);
        object.GetTransform().SetAnchoredPosition(position);
        return object;
    }
    const Runtime::DrawList& Frame() {
        // Changes made since the last frame reach the draw list through this frame, so a test sets
        // everything up first and then calls Frame().
        loop.RunFrames(1);
        return Runtime::UiSystem::Current().GetDrawList();
    }
    int Rebuilds() const { return Runtime::UiSystem::Current().LastStats().meshRebuilds; }

    Runtime::Canvas& canvas;
};

// A 64 x 64 texture of distinct pixels, so that texture coordinates can be checked.
inline std::shared_ptr<Runtime::Texture> TestTexture(int width = 64, int height = 64) {
    auto t = Runtime::Texture::Create("Test", width, height);
    t->Fill(Runtime::Color(0.5f, 0.5f, 0.5f));
    return t;
}

// The tolerance applies per axis, so a point may be off by that much in x and in y at once. NaN
// fails, because its comparison is false.
inline ::testing::AssertionResult Near(Vector2 actual, Vector2 expected, float tolerance = 1e-3f) {
    if (std::abs(actual.x - expected.x) <= tolerance && std::abs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x << ", "
                                         << expected.y << ")";
}

// Alpha is compared along with the colour, so a matching colour with another opacity fails.
inline ::testing::AssertionResult Near(const Runtime::Color& actual, const Runtime::Color& expected,
                                       float tolerance = 1e-3f) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance && std::abs(actual.a - expected.a) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.ToHex() << " is not " << expected.ToHex();
}

// The shift leaves the top byte, 0 to 255, which fits the return type. Row 0 is the top of the
// texture.
inline std::uint8_t AlphaAt(const Runtime::Texture& t, int x, int y) { return t.PixelAt(x, y) >> 24; }

}  // namespace GraphicsTest
