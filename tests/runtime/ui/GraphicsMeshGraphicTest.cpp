/*
 * Checks how a MeshGraphic turns caller-supplied quads or a gradient into coloured geometry.
 * Square builds quads for the tests, which then read either the draw list from stage.Frame() or
 * the local vertices from Mesh(). Together they cover tinting, following the rectangle's size and
 * refusing coordinates that are not numbers.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GraphicsTestSupport.h"
#include "core/LogCapture.h"
#include "runtime/ui/MeshGraphic.h"

using namespace Runtime;
using namespace GraphicsTest;

namespace {
// Corners run lower left, upper left, upper right, lower right, and colors uses the same order, so
// index i means the same corner in both.
MeshGraphic::Quad Square(Vector2 centre, float half, std::array<Color, 4> colors) {
    MeshGraphic::Quad q;
    q.positions = {centre + Vector2(-half, -half), centre + Vector2(-half, half), centre + Vector2(half, half),
                   centre + Vector2(half, -half)};
    q.colors = colors;
    return q;
}
}  // namespace

TEST(GraphicsMeshGraphic, QuadsAreDrawnWithTheirCornerColoursTimesTheColour) {
    PixelStage stage;
    auto& shape = stage.Object("Shape", {100, 100}).AddComponent<MeshGraphic>();
    const std::array<Color, 4> colors = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1), Color(1, 1, 1, 0.5f)};
    // The quads span x from -30 to 35 and y from -10 to 35, hence the 65 x 45 bounds below,
    // shifted to the screen centre at (540, 960).
    shape.SetQuads({Square({-20, 0}, 10, colors), Square({30, 30}, 5, colors)});
    shape.SetColor(Color(1, 1, 1, 0.5f));
    auto texture = TestTexture();
    shape.SetTexture(texture);
    const DrawList& list = stage.Frame();
    const auto commands = list.CommandsOf("Shape");
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0]->texture, texture);
    EXPECT_EQ(commands[0]->indexCount, 12u);
    EXPECT_EQ(list.Bounds(*commands[0]), Rect(540 - 30, 960 - 10, 65, 45));
    for (int i = 0; i < 4; ++i) {
        // Relies on a quad's first index pointing at its first vertex, with the other three stored
        // right after it.
        const DrawVertex& v = list.vertices[list.indices[commands[0]->firstIndex] + i];
        // Alphas multiply too: the white corner has 0.5 * 0.5 = 0.25.
        EXPECT_EQ(v.color, (colors[i] * Color(1, 1, 1, 0.5f)).ToRgba32()) << i;
    }
    EXPECT_EQ(list.vertices[0].u, 0);
    EXPECT_EQ(list.vertices[0].v, 1);

    shape.SetAlpha(0.25f);
    stage.Frame();
    EXPECT_EQ(stage.Rebuilds(), 0);
}

TEST(GraphicsMeshGraphic, AGradientInNormalizedSpaceFollowsTheRectangle) {
    PixelStage stage;
    auto& object = stage.Object("Sky", {200, 100});
    auto& sky = object.AddComponent<MeshGraphic>();
    sky.SetGradient(GradientDirection::Vertical, Color(1, 0, 0), Color(0, 0, 1));
    const UiMeshBatch& batch = sky.Mesh().Batches().at(0);
    EXPECT_EQ(Bounds(batch), Rect(-100, -50, 200, 100));
    // The sign of y is enough to choose the colour because the vertices lie on the bottom and top
    // edges. A vertex halfway up would have a blended colour and fail.
    for (const auto& v : batch.vertices)
        EXPECT_TRUE(Near(v.color, v.position.y < 0 ? Color(1, 0, 0) : Color(0, 0, 1)));
    // Mesh() must pick up the new size by itself, since no frame runs in between.
    object.GetTransform().SetSizeDelta({300, 60});
    EXPECT_EQ(Bounds(sky.Mesh().Batches().at(0)), Rect(-150, -30, 300, 60));

    sky.SetGradient(GradientDirection::Horizontal, Color(1, 0, 0), Color(0, 0, 1));
    for (const auto& v : sky.Mesh().Batches().at(0).vertices)
        EXPECT_TRUE(Near(v.color, v.position.x < 0 ? Color(1, 0, 0) : Color(0, 0, 1)));
}

TEST(GraphicsMeshGraphic, QuadsThatAreNotNumbersAreLeftOut) {
    RuntimeTest::LogCapture log;
    PixelStage stage;
    auto& shape = stage.Object("Shape", {100, 100}).AddComponent<MeshGraphic>();
    const Color w = Color::White();
    auto bad = Square({0, 0}, 10, {w, w, w, w});
    // One bad coordinate out of eight is enough to reject the whole quad.
    bad.positions[2].x = std::nanf("");
    shape.SetQuads({Square({0, 0}, 10, {w, w, w, w}), bad});
    shape.AddQuad(bad);
    EXPECT_EQ(shape.Quads().size(), 1u);
    // One error from SetQuads, which still keeps the good quad, and one from AddQuad.
    EXPECT_EQ(log.ErrorCount(), 2);
    EXPECT_TRUE(log.AnyErrorContains("'Shape'"));
    EXPECT_EQ(stage.Frame().CommandsOf("Shape").size(), 1u);
    shape.ClearQuads();
    EXPECT_TRUE(stage.Frame().CommandsOf("Shape").empty());
}
