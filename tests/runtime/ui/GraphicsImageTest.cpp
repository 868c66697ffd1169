/*
 * Checks the geometry, texture coordinates and colours an Image produces when simple, sliced or
 * filled, and what it logs or leaves out when its settings cannot be drawn. A test puts an Image
 * on a PixelStage, sets it up and reads the result at one of two levels: Mesh() for vertices in
 * local units around the rectangle's centre, or stage.Frame() for the draw list. Rebuilds() is
 * read after a Frame() call and is expected to count that frame's work alone. The two case tables
 * hold expected values worked out by hand, so they must be recalculated when a size, border or
 * fill amount changes.
 */
#include <gtest/gtest.h>

#include "GraphicsTestSupport.h"
#include "core/LogCapture.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/NineSlice.h"

using namespace Runtime;
using namespace GraphicsTest;

namespace {

// The grid cell (column or row) that spans [lo, hi] among four grid lines, or -1.
int CellOf(const std::array<float, 4>& lines, float lo, float hi) {
    // A collapsed middle column does not confuse the search: with lines -20, -4, -4, 20 a cell
    // from -4 to 20 fails at i = 1, where both lines are -4, and matches at i = 2.
    for (int i = 0; i < 3; ++i)
        if (std::abs(lines[i] - lo) < 1e-3f && std::abs(lines[i + 1] - hi) < 1e-3f) return i;
    return -1;
}

// Gives (0, 0) at the rectangle's lower left and (1, 1) at its upper right in local space, where y
// points up. The width and height must not be zero, since both are divisors.
Vector2 FractionIn(const Rect& r, Vector2 p) { return {(p.x - r.x) / r.width, (p.y - r.y) / r.height}; }

// One rectangle size and the grid it must be cut into. Cells without width or height are not
// counted, so the number falls from 9 as the middle column or row closes up.
struct SliceCase {
    const char* name;
    Vector2 size;
    std::array<float, 4> xs;  // expected grid lines, local
    std::array<float, 4> ys;
    int cells;
};

}  // namespace

// Border left 16, bottom 8, right 24, top 12 on a 64 x 64 sprite: the border keeps its canvas size until the
// rectangle is smaller than the two borders together, and then shrinks in proportion.
TEST(GraphicsImage, NineSlicePositionsAndTextureCoordinatesOverATableOfSizes) {
    // The lines come from the borders measured inwards from each edge. At 200 wide they are -100 +
    // 16 = -84 and 100 - 24 = 76. At 40 wide the borders use up the whole width and both inner
    // lines land on -4. At 20 wide the borders are halved to 8 and 12 and meet at -2. The last
    // size closes only the middle row, which leaves 3 columns by 2 rows.
    const SliceCase cases[] = {
        {"bigger", {200, 100}, {-100, -84, 76, 100}, {-50, -42, 38, 50}, 9},
        {"equal", {40, 20}, {-20, -4, -4, 20}, {-10, -2, -2, 10}, 4},
        {"smaller", {20, 10}, {-10, -2, -2, 10}, {-5, -1, -1, 5}, 4},
        {"wide but low", {100, 20}, {-50, -34, 26, 50}, {-10, -2, -2, 10}, 6},
    };
    // The same sprite whole, and cut from an atlas at (32, 16).
    const auto whole = Sprite::Create("Whole", TestTexture(64, 64), SpriteBorder{16, 8, 24, 12});
    // The offset and the larger texture catch coordinates taken relative to the sprite instead of
    // the texture: the left edge must sample u = 32 / 128 = 0.25, while the whole sprite starts at
    // 0.
    const auto atlas =
        Sprite::Create("Atlas", TestTexture(128, 128), Rect(32, 16, 64, 64), SpriteBorder{16, 8, 24, 12});
    for (const auto& sprite : {whole, atlas}) {
        const float tw = static_cast<float>(sprite->GetTexture()->Width());
        const float th = static_cast<float>(sprite->GetTexture()->Height());
        const float px = sprite->PixelRect().x, py = sprite->PixelRect().y;
        // The inner lines are 16 from the left and 64 - 24 = 40, in texture pixels. They do not
        // depend on the drawn size, so a shrunken border still shows its full strip of the sprite.
        const std::array<float, 4> us = {px / tw, (px + 16) / tw, (px + 40) / tw, (px + 64) / tw};
        // v from the top of the texture: the sprite's bottom edge is its last row.
        const std::array<float, 4> vs = {(py + 64) / th, (py + 56) / th, (py + 12) / th, py / th};
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(sprite->Name()) + " " + c.name);
            PixelStage stage;
            auto& image = stage.Object("Panel", c.size).AddComponent<Image>();
            image.SetSprite(sprite);
            image.SetType(Image::Type::Sliced);
            const UiMesh& mesh = image.Mesh();
            ASSERT_EQ(mesh.Batches().size(), 1u);
            const UiMeshBatch& batch = mesh.Batches()[0];
            EXPECT_EQ(batch.texture, sprite->GetTexture());
            // Stops here on a wrong count, because the loop below reads four vertices at a time.
            // It also rejects cells of no area, which the area sum could not notice.
            ASSERT_EQ(batch.vertices.size(), static_cast<std::size_t>(c.cells) * 4);
            // The right total alone does not prove a correct grid, so the loop also matches each
            // quad to a cell of the table.
            EXPECT_NEAR(Area(batch), c.size.x * c.size.y, 1e-2f) << "cells overlap or leave gaps";
            for (std::size_t q = 0; q < batch.vertices.size(); q += 4) {
                // A quad's vertices run lower left, upper left, upper right, lower right, so
                // vertices q and q + 2 are opposite corners and give the cell's whole extent.
                const auto& ll = batch.vertices[q];
                const auto& ur = batch.vertices[q + 2];
                const int col = CellOf(c.xs, ll.position.x, ur.position.x);
                const int row = CellOf(c.ys, ll.position.y, ur.position.y);
                // The indices must be checked before they are used: -1 would read outside us and
                // vs.
                ASSERT_GE(col, 0) << "a cell from x " << ll.position.x << " to " << ur.position.x;
                ASSERT_GE(row, 0) << "a cell from y " << ll.position.y << " to " << ur.position.y;
                EXPECT_TRUE(Near(ll.uv, {us[col], vs[row]}));
                EXPECT_TRUE(Near(ur.uv, {us[col + 1], vs[row + 1]}));
                EXPECT_TRUE(Near(batch.vertices[q + 1].uv, {us[col], vs[row + 1]}));
                EXPECT_TRUE(Near(batch.vertices[q + 3].uv, {us[col + 1], vs[row]}));
            }
        }
    }
}

// Slicing needs both a sprite and a border. When either is absent the result must be one quad over
// the full rectangle with the full texture range, and not an empty mesh.
TEST(GraphicsImage, SlicedWithoutABorderOrASpriteDrawsAsSimple) {
    PixelStage stage;
    auto& plain = stage.Object("Plain", {100, 50}).AddComponent<Image>();
    plain.SetSprite(Sprite::Create("NoBorder", TestTexture()));
    plain.SetType(Image::Type::Sliced);
    auto& bare = stage.Object("Bare", {100, 50}).AddComponent<Image>();
    bare.SetType(Image::Type::Sliced);
    for (Image* image : {&plain, &bare}) {
        const UiMesh& mesh = image->Mesh();
        ASSERT_EQ(mesh.VertexCount(), 4u);
        EXPECT_EQ(Bounds(mesh.Batches()[0]), Rect(-50, -25, 100, 50));
        // The lower left samples v = 1 and the upper right v = 0, since v runs down from the top
        // of the texture while local y runs up.
        EXPECT_TRUE(Near(mesh.Batches()[0].vertices[0].uv, {0, 1}));
        EXPECT_TRUE(Near(mesh.Batches()[0].vertices[2].uv, {1, 0}));
    }
}

namespace {
// One fill setting with its expected outcome. Positions are fractions of the rectangle, so the
// expectations do not depend on its 100 x 60 size.
struct FillCase {
    const char* name;
    Image::FillMethod method;
    Image::FillOrigin origin;
    bool clockwise;
    float amount;
    float area;   // as a fraction of the rectangle's
    Rect bounds;  // as fractions of the rectangle
    // Points that must and must not be covered. Clockwise sweeps of 0.125 and 0.25 from the top
    // have the same bounds, so only the area and these points tell them apart.
    Vector2 inside;
    Vector2 outside;
};
}  // namespace

// A 100 x 60 rectangle: the radial sweep reaches corners and edge middles at eighths whatever its shape, and
// every vertex samples the sprite where it lies (cut, not squeezed).
TEST(GraphicsImage, FillGeometryOverATableOfMethodsOriginsAndAmounts) {
    using M = Image::FillMethod;
    using O = Image::FillOrigin;
    // Clockwise from the top, 0.125 ends exactly in the upper right corner, although the true
    // angle to it in a 100 x 60 rectangle is about 59 degrees and not 45. For 0.6 from the bottom,
    // the left half gives 0.5 and the triangle past the top middle adds 0.5 * 0.5 * 0.36327 =
    // 0.090818. A full fill covers the whole rectangle, so its outside point has to lie beyond it,
    // at (2, 2).
    const FillCase cases[] = {
        {"left 0.3", M::Horizontal, O::Left, true, 0.3f, 0.3f, {0, 0, 0.3f, 1}, {0.1f, 0.5f}, {0.5f, 0.5f}},
        {"right 0.3", M::Horizontal, O::Right, true, 0.3f, 0.3f, {0.7f, 0, 0.3f, 1}, {0.9f, 0.5f}, {0.5f, 0.5f}},
        {"bottom 0.5", M::Vertical, O::Bottom, true, 0.5f, 0.5f, {0, 0, 1, 0.5f}, {0.5f, 0.25f}, {0.5f, 0.75f}},
        {"top 0.25", M::Vertical, O::Top, true, 0.25f, 0.25f, {0, 0.75f, 1, 0.25f}, {0.5f, 0.9f}, {0.5f, 0.5f}},
        {"radial top cw 0.25", M::Radial360, O::Top, true, 0.25f, 0.25f,
         {0.5f, 0.5f, 0.5f, 0.5f}, {0.75f, 0.75f}, {0.25f, 0.75f}},
        {"radial top ccw 0.25", M::Radial360, O::Top, false, 0.25f, 0.25f,
         {0, 0.5f, 0.5f, 0.5f}, {0.25f, 0.75f}, {0.75f, 0.75f}},
        {"radial bottom cw 0.5", M::Radial360, O::Bottom, true, 0.5f, 0.5f,
         {0, 0, 0.5f, 1}, {0.25f, 0.5f}, {0.75f, 0.5f}},
        {"radial right ccw 0.25", M::Radial360, O::Right, false, 0.25f, 0.25f,
         {0.5f, 0.5f, 0.5f, 0.5f}, {0.75f, 0.75f}, {0.75f, 0.25f}},
        {"radial left cw 0.25", M::Radial360, O::Left, true, 0.25f, 0.25f,
         {0, 0.5f, 0.5f, 0.5f}, {0.25f, 0.75f}, {0.25f, 0.25f}},
        {"radial top cw 0.125", M::Radial360, O::Top, true, 0.125f, 0.125f,
         {0.5f, 0.5f, 0.5f, 0.5f}, {0.6f, 0.9f}, {0.9f, 0.6f}},
        // 216 degrees from the bottom end at 54 degrees on the square: on the top edge at x = 0.5 + tan(36) / 2.
        {"radial bottom cw 0.6", M::Radial360, O::Bottom, true, 0.6f, 0.590818f,
         {0, 0, 0.86327f, 1}, {0.6f, 0.95f}, {0.9f, 0.2f}},
        {"radial full", M::Radial360, O::Top, true, 1.0f, 1.0f, {0, 0, 1, 1}, {0.9f, 0.9f}, {2, 2}},
    };
    const auto sprite = Sprite::Create("Dial", TestTexture());
    const Rect rect(-50, -30, 100, 60);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PixelStage stage;
        auto& image = stage.Object("Dial", {100, 60}).AddComponent<Image>();
        image.SetSprite(sprite);
        image.SetType(Image::Type::Filled);
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillClockwise(c.clockwise);
        image.SetFillAmount(c.amount);
        const UiMesh& mesh = image.Mesh();
        ASSERT_EQ(mesh.Batches().size(), 1u);
        const UiMeshBatch& batch = mesh.Batches()[0];
        EXPECT_NEAR(Area(batch) / (100 * 60), c.area, 1e-4f);
        const Rect b = Bounds(batch);
        EXPECT_TRUE(Near(FractionIn(rect, b.Min()), c.bounds.Min()));
        EXPECT_TRUE(Near(FractionIn(rect, b.Max()), c.bounds.Max()));
        // The reverse of FractionIn for this rectangle: (0.75, 0.75) becomes (-50 + 75, -30 + 45)
        // = (25, 15).
        auto at = [&](Vector2 f) { return Vector2(rect.x + f.x * rect.width, rect.y + f.y * rect.height); };
        EXPECT_TRUE(Covers(mesh, at(c.inside)));
        EXPECT_FALSE(Covers(mesh, at(c.outside)));
        // A cut edge must take its coordinates from where it lies. With a horizontal fill of 0.3
        // the edge samples the sprite at 0.3 of its width; sampling at 1 would squeeze the whole
        // picture into the filled part.
        for (const auto& v : batch.vertices) EXPECT_TRUE(Near(v.uv, sprite->Uv(FractionIn(rect, v.position))));
        // Zero is accepted, so a triangle without area passes; only one wound the other way fails.
        for (const auto& t : Triangles(batch)) EXPECT_LE(SignedArea(t), 0) << "every triangle winds as quads do";
    }
}

// An amount of zero must give no geometry at all, not quads of zero width that would still produce
// a draw command.
TEST(GraphicsImage, NothingFilledDrawsNothing) {
    PixelStage stage;
    auto& image = stage.Object("Bar", {100, 20}).AddComponent<Image>();
    image.SetType(Image::Type::Filled);
    for (auto method : {Image::FillMethod::Horizontal, Image::FillMethod::Vertical, Image::FillMethod::Radial360}) {
        image.SetFillMethod(method);
        const bool vertical = method == Image::FillMethod::Vertical;
        // The origin has to suit the method: a horizontal fill with a vertical origin logs an
        // error, as the test of bad settings shows.
        image.SetFillOrigin(vertical ? Image::FillOrigin::Bottom : Image::FillOrigin::Left);
        image.SetFillAmount(0);
        EXPECT_TRUE(image.Mesh().Empty());
    }
    EXPECT_TRUE(stage.Frame().CommandsOf("Bar").empty());
}

// Lower-left red, upper-left green, upper-right blue, lower-right white: every vertex, whatever the type,
// has the colour of its place in the rectangle.
TEST(GraphicsImage, CornerColoursAreInterpolatedOverTheRectangleForEveryType) {
    // Four clearly different corners, so that swapping two of them or mirroring an axis changes
    // the expected colours.
    const std::array<Color, 4> corners = {Color(1, 0, 0), Color(0, 1, 0), Color(0, 0, 1), Color(1, 1, 1)};
    const Rect rect(-100, -50, 200, 100);
    struct Setup {
        const char* name;
        Image::Type type;
        Image::FillMethod method;
        float amount;
    };
    const Setup setups[] = {{"simple", Image::Type::Simple, Image::FillMethod::Horizontal, 1},
                            {"sliced", Image::Type::Sliced, Image::FillMethod::Horizontal, 1},
                            {"horizontal", Image::Type::Filled, Image::FillMethod::Horizontal, 0.4f},
                            {"radial", Image::Type::Filled, Image::FillMethod::Radial360, 0.6f}};
    for (const auto& s : setups) {
        SCOPED_TRACE(s.name);
        PixelStage stage;
        auto& image = stage.Object("Card", {200, 100}).AddComponent<Image>();
        // The border puts sliced vertices inside the rectangle: the inner lower left one is at
        // (-80, -30), which is the fraction (0.1, 0.2). Giving each cell the four corner colours
        // afresh would fail there.
        image.SetSprite(Sprite::Create("Framed", TestTexture(), SpriteBorder{20, 20, 20, 20}));
        image.SetType(s.type);
        image.SetFillMethod(s.method);
        image.SetFillOrigin(Image::FillOrigin::Left);
        // The horizontal fill of 0.4 ends at x = -20, where the colour must be the blend at 0.4
        // and not that of the right-hand corners.
        image.SetFillAmount(s.amount);
        image.SetCornerColors(corners);
        const UiMesh& mesh = image.Mesh();
        ASSERT_FALSE(mesh.Empty());
        for (const auto& v : mesh.Batches()[0].vertices)
            EXPECT_TRUE(Near(v.color, InterpolateCorners(corners, FractionIn(rect, v.position))));
    }
}

// A 64 x 32 sprite in a 100 x 100 rectangle is limited by the width: it becomes 100 x 50, centred,
// so it starts at y = -25.
TEST(GraphicsImage, PreserveAspectFitsTheSpriteInsideTheRectangleForSimpleAndFilled) {
    PixelStage stage;
    auto& image = stage.Object("Logo", {100, 100}).AddComponent<Image>();
    image.SetSprite(Sprite::Create("Wide", TestTexture(64, 32)));
    image.SetPreserveAspect(true);
    EXPECT_EQ(Bounds(image.Mesh().Batches()[0]), Rect(-50, -25, 100, 50));
    image.SetType(Image::Type::Filled);
    image.SetFillMethod(Image::FillMethod::Horizontal);
    image.SetFillOrigin(Image::FillOrigin::Left);
    image.SetFillAmount(0.5f);
    // The fill is cut from the fitted 100 x 50 area, so half of it is 50 x 50 and the empty bands
    // above and below stay empty.
    EXPECT_EQ(Bounds(image.Mesh().Batches()[0]), Rect(-50, -25, 50, 50));
}

// The colour is the draw tint: changing it, or only its alpha, reaches the draw list without a rebuild, and
// settings set to what they already are rebuild nothing either.
TEST(GraphicsImage, ColourAndAlphaChangesRebuildNothing) {
    PixelStage stage;
    auto& image = stage.Object("Chip", {100, 100}).AddComponent<Image>();
    image.SetType(Image::Type::Filled);
    image.SetFillAmount(0.5f);
    stage.Frame();
    // The first frame has to build the mesh. Running it here keeps that build out of the counts
    // that follow.
    EXPECT_EQ(stage.Rebuilds(), 1);

    image.SetColor(Color(1, 0, 0));
    const DrawList& red = stage.Frame();
    EXPECT_EQ(stage.Rebuilds(), 0);
    // firstIndex is a position in the index list, so the vertex is found through the index stored
    // there.
    EXPECT_EQ(red.vertices[red.indices[red.CommandsOf("Chip")[0]->firstIndex]].color, Color(1, 0, 0).ToRgba32());

    image.SetAlpha(0.5f);
    // Setting the alpha must leave red, green and blue as they were.
    EXPECT_EQ(image.GetColor(), Color(1, 0, 0, 0.5f));
    const DrawList& faded = stage.Frame();
    EXPECT_EQ(stage.Rebuilds(), 0);
    EXPECT_EQ(faded.vertices[faded.indices[faded.CommandsOf("Chip")[0]->firstIndex]].color,
              Color(1, 0, 0, 0.5f).ToRgba32());

    // No method was set earlier in this test, so expecting no rebuild also relies on Radial360
    // being the method an Image starts with.
    image.SetType(Image::Type::Filled);
    image.SetFillAmount(0.5f);
    image.SetFillMethod(Image::FillMethod::Radial360);
    stage.Frame();
    EXPECT_EQ(stage.Rebuilds(), 0);
    // A real change of amount moves vertices. This shows that the zeros above come from skipped
    // work and not from a counter that stands still.
    image.SetFillAmount(0.75f);
    stage.Frame();
    EXPECT_EQ(stage.Rebuilds(), 1);
}

TEST(GraphicsImage, WithoutASpriteItDrawsItsColour) {
    PixelStage stage;
    UiTest::Stage::MakeImage(stage.Root(), "Swatch", {0, 0}, {10, 10}, Color(0, 0, 1));
    const DrawList& list = stage.Frame();
    const auto commands = list.CommandsOf("Swatch");
    ASSERT_EQ(commands.size(), 1u);
    // The plain white texture lets the vertex colour come through unchanged.
    EXPECT_EQ(commands[0]->texture, Texture::White());
    EXPECT_EQ(list.vertices[list.indices[commands[0]->firstIndex]].color, Color(0, 0, 1).ToRgba32());
}

TEST(GraphicsImage, ASpriteWithoutATextureIsLoggedOnceAndDrawsNothing) {
    // Created before the stage, so that it is in place for whatever the first frame logs.
    RuntimeTest::LogCapture log;
    PixelStage stage;
    auto& object = stage.Object("Icon", {50, 50});
    auto& image = object.AddComponent<Image>();
    image.SetSprite(Sprite::Create("Ghost", nullptr));
    EXPECT_TRUE(stage.Frame().CommandsOf("Icon").empty());
    ASSERT_EQ(log.ErrorCount(), 1) << log.Dump();
    // The message has to name both the object and the sprite, so that the faulty asset can be
    // found.
    EXPECT_TRUE(log.AnyErrorContains("'Icon'"));
    EXPECT_TRUE(log.AnyErrorContains("'Ghost'"));
    // A layout that keeps resizing it does not repeat the error.
    object.GetTransform().SetSizeDelta({60, 60});
    stage.Frame();
    EXPECT_EQ(log.ErrorCount(), 1);
    // The failure must not stick: a sprite with a texture makes the same Image draw again.
    image.SetSprite(Sprite::Create("Real", TestTexture()));
    EXPECT_EQ(stage.Frame().CommandsOf("Icon").size(), 1u);
}

TEST(GraphicsImage, BadFillSettingsAreLoggedAndDrawnSensibly) {
    RuntimeTest::LogCapture log;
    PixelStage stage;
    auto& image = stage.Object("Timer", {100, 100}).AddComponent<Image>();
    image.SetType(Image::Type::Filled);
    image.SetFillAmount(0.4f);
    // NaN has no nearest valid amount, so it is refused with an error and the 0.4 stays. Values
    // that can be ordered, even infinity, are clamped to 0 or 1 instead.
    image.SetFillAmount(std::nanf(""));
    EXPECT_FLOAT_EQ(image.FillAmount(), 0.4f);
    EXPECT_TRUE(log.AnyErrorContains("'Timer'"));
    image.SetFillAmount(-std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(image.FillAmount(), 0);
    image.SetFillAmount(7);
    EXPECT_FLOAT_EQ(image.FillAmount(), 1);

    // The NaN error also names 'Timer' and would satisfy the check below by itself.
    log.Clear();
    image.SetFillAmount(0.5f);
    image.SetFillMethod(Image::FillMethod::Horizontal);
    // Top means nothing to a horizontal fill. The mesh falls back to filling from the left: half
    // of 100 wide, from x = -50 to 0.
    image.SetFillOrigin(Image::FillOrigin::Top);
    EXPECT_EQ(Bounds(image.Mesh().Batches()[0]), Rect(-50, -50, 50, 100)) << "from the left";
    EXPECT_TRUE(log.AnyErrorContains("'Timer'"));
    EXPECT_TRUE(log.AnyErrorContains("Top"));
}

// A negative size delta gives a width of -20. Without a check the quads would come out mirrored,
// so each type must give an empty mesh.
TEST(GraphicsImage, AnInsideOutRectangleDrawsNothing) {
    PixelStage stage;
    auto& image = stage.Object("Shrunk", {-20, 30}).AddComponent<Image>();
    image.SetSprite(Sprite::Create("Framed", TestTexture(), SpriteBorder{8, 8, 8, 8}));
    for (auto type : {Image::Type::Simple, Image::Type::Sliced, Image::Type::Filled}) {
        image.SetType(type);
        EXPECT_TRUE(image.Mesh().Empty());
    }
    EXPECT_TRUE(stage.Frame().CommandsOf("Shrunk").empty());
}
