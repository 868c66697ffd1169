/*
 * Checks the stroke and dots a Polyline makes from its points, mainly by asking whether chosen
 * places are covered by the mesh. Corners are probed over a range of turns, with exact vertex
 * counts and areas for a right angle. The other tests cover normalized points, dot colours and
 * input that is refused or gives nothing to draw.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GraphicsTestSupport.h"
#include "core/LogCapture.h"
#include "runtime/ui/Polyline.h"

using namespace Runtime;
using namespace GraphicsTest;

namespace {
constexpr float Pi = 3.14159265f;
}

// Every point of the stroke is covered near a corner, whichever way and however sharply it turns: the
// inside of each segment and, on the outer side, the wedge between the two segments' ends up to the chord
// that joins their corners (where a line of separate quads leaves a notch).
TEST(GraphicsPolyline, CornersLeaveNoGapsAtAnyAngle) {
    const float half = 5;
    // Degrees are the turn away from the first segment's direction, positive to the left. Exactly
    // 180 must stay out of the list: the two normals used below would cancel and leave no bisector
    // to normalise.
    for (float degrees : {20.0f, 45.0f, 90.0f, 135.0f, 160.0f, 179.0f, -90.0f, -135.0f, -170.0f}) {
        SCOPED_TRACE(degrees);
        PixelStage stage;
        auto& line = stage.Object("Graph", {400, 400}).AddComponent<Polyline>();
        const float a = degrees * Pi / 180;
        const Vector2 p0(-100, 0), p1(0, 0), p2(100 * std::cos(a), 100 * std::sin(a));
        line.SetPoints({p0, p1, p2});
        line.SetThickness(2 * half);
        const UiMesh& mesh = line.Mesh();
        ASSERT_FALSE(mesh.Empty());
        for (const auto& [from, to] : {std::pair{p0, p1}, std::pair{p1, p2}}) {
            const Vector2 d = (to - from).Normalized(), n(-d.y, d.x);
            // Samples 21 places along the segment and 5 across it. The outermost lie at 0.95 * 5 =
            // 4.75 from the centre line, so that rounding at the stroke's edge does not decide the
            // result.
            for (int i = 0; i <= 20; ++i)
                for (float s : {-0.95f, -0.5f, 0.0f, 0.5f, 0.95f}) {
                    const Vector2 p = from + (to - from) * (i / 20.0f) + n * (s * half);
                    EXPECT_TRUE(Covers(mesh, p)) << "(" << p.x << ", " << p.y << ") on a segment";
                }
        }
        // n0 and n1 are the left-hand normals of the two segments. The chord joining their outer
        // corners lies half * cos(turn / 2) from the joint: about 3.54 at 90 degrees, but only
        // 0.04 at 179.
        const Vector2 n0(0, 1), n1 = Vector2(-std::sin(a), std::cos(a));
        const Vector2 bisector = (n0 + n1).Normalized();
        const float chord = half * Vector2::Dot(bisector, n0);
        // A left turn opens its wedge on the right, against the normals, and a right turn on the
        // left.
        const Vector2 outward = degrees > 0 ? -bisector : bisector;
        for (int i = 0; i <= 10; ++i) {
            const Vector2 p = p1 + outward * (0.95f * chord * i / 10.0f);
            EXPECT_TRUE(Covers(mesh, p)) << "(" << p.x << ", " << p.y << ") in the outer corner";
        }
    }
}

// Each mitred quad has one long side of 105 and one short side of 95, so its area is still 100 *
// 10 and the two together make 2000.
TEST(GraphicsPolyline, ARightAngleIsMitredToASquareCorner) {
    PixelStage stage;
    auto& line = stage.Object("Graph", {400, 400}).AddComponent<Polyline>();
    line.SetPoints({{-100, 0}, {0, 0}, {0, 100}});
    line.SetThickness(10);
    const UiMesh& mesh = line.Mesh();
    ASSERT_EQ(mesh.Batches().size(), 1u);
    EXPECT_EQ(mesh.Batches()[0].vertices.size(), 8u) << "two quads, no join pieces";
    EXPECT_EQ(Bounds(mesh.Batches()[0]), Rect(-100, -5, 105, 105));
    EXPECT_TRUE(Covers(mesh, {4.9f, -4.9f}));
    // Nothing is covered twice, so a translucent line has no darker corner.
    EXPECT_NEAR(Area(mesh.Batches()[0]), 100 * 10 + 100 * 10, 1e-2f);
}

TEST(GraphicsPolyline, PointsInNormalizedSpaceFollowTheRectangle) {
    PixelStage stage;
    auto& object = stage.Object("Graph", {200, 100});
    auto& line = object.AddComponent<Polyline>();
    line.SetSpace(PointSpace::Normalized);
    line.SetPoints({{0, 0}, {0.5f, 1}, {1, 0}});
    line.SetThickness(4);
    stage.Frame();
    // With 200 x 100 the points become (-100, -50), (0, 50) and (100, -50). The thickness is not
    // scaled with them and stays 4.
    EXPECT_TRUE(Covers(line.Mesh(), {-100, 0.5f - 50}));
    EXPECT_TRUE(Covers(line.Mesh(), {0, 49}));
    object.GetTransform().SetSizeDelta({400, 100});
    stage.Frame();
    EXPECT_EQ(stage.Rebuilds(), 1);
    // The last point has moved to (200, -50), so this place is covered only if the mesh was built
    // again for the new width.
    EXPECT_TRUE(Covers(line.Mesh(), {199, -49}));
}

TEST(GraphicsPolyline, DotsMarkThePointsOverTheLine) {
    PixelStage stage;
    auto& line = stage.Object("Graph", {400, 400}).AddComponent<Polyline>();
    line.SetPoints({{-100, 0}, {0, 50}, {100, 0}});
    line.SetDotDiameter(12);
    line.SetDotColor(Color(1, 0, 0));
    line.SetColor(Color(0, 0, 1, 0.5f));
    const DrawList& list = stage.Frame();
    const auto commands = list.CommandsOf("Graph");
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1]->texture->Name(), "Circle(12, 0)");
    // Three dots of one quad each, six indices per quad.
    EXPECT_EQ(commands[1]->indexCount, 18u);
    // The points span x from -100 to 100 and y from 0 to 50; a radius of 6 on each side gives 212
    // x 62.
    EXPECT_EQ(list.Bounds(*commands[1]), Rect(540 - 106, 960 - 6, 212, 62));
    EXPECT_EQ(list.vertices[list.indices[commands[1]->firstIndex]].color, Color(1, 0, 0, 0.5f).ToRgba32())
        << "their own colour with the line's alpha";
    // Without a colour of their own the dots take the line's colour, alpha included.
    line.SetDotColor(std::nullopt);
    const DrawList& same = stage.Frame();
    EXPECT_EQ(same.vertices[same.indices[same.CommandsOf("Graph")[1]->firstIndex]].color,
              Color(0, 0, 1, 0.5f).ToRgba32());
}

TEST(GraphicsPolyline, BadInputIsRefusedAndWhatCannotBeDrawnIsNot) {
    RuntimeTest::LogCapture log;
    PixelStage stage;
    auto& line = stage.Object("Graph", {400, 400}).AddComponent<Polyline>();
    line.SetPoints({{0, 0}, {std::nanf(""), 1}, {10, 10}, {10, 10}, {INFINITY, 0}});
    // The two points with NaN or infinity are dropped. The repeated (10, 10) stays in the list and
    // must not spoil the stroke, though a segment of no length has no direction.
    EXPECT_EQ(line.Points().size(), 3u);
    EXPECT_TRUE(log.AnyErrorContains("'Graph'"));
    EXPECT_EQ(stage.Frame().CommandsOf("Graph").size(), 1u) << "the repeated point is one point";

    log.Clear();
    line.SetThickness(-2);
    line.SetDotDiameter(std::nanf(""));
    // Refused values leave the old ones in place. Neither was set before, so 4 and 0 are what a
    // Polyline starts with.
    EXPECT_EQ(line.Thickness(), 4);
    EXPECT_EQ(line.DotDiameter(), 0);
    EXPECT_EQ(log.ErrorCount(), 2);

    line.SetPoints({{5, 5}});
    EXPECT_TRUE(stage.Frame().CommandsOf("Graph").empty()) << "one point is no line";
    line.SetDotDiameter(8);
    EXPECT_EQ(stage.Frame().CommandsOf("Graph").size(), 1u) << "but can be a dot";
    line.SetPoints({{0, 0}, {5, 5}, {5, 5}});
    line.SetDotDiameter(0);
    // Zero is a valid thickness, unlike -2: it is accepted and switches the stroke off. With the
    // dots off as well, nothing is left to draw.
    line.SetThickness(0);
    EXPECT_TRUE(stage.Frame().CommandsOf("Graph").empty());
    line.SetThickness(3);
    line.SetPoints({});
    EXPECT_TRUE(stage.Frame().CommandsOf("Graph").empty());
}
