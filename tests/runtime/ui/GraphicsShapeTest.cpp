/*
 * Reads the textures that ShapeTextures produces pixel by pixel, with no stage or renderer
 * involved. A test asks for a sprite, holds it in a local and looks at its size, border and alpha,
 * while the helpers at the top count edge pixels, check the colour and compare mirror images.
 * Sharing is tested through texture identity and a cache count that outlives a single test, so the
 * count is compared with its value at the start and not with zero.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GraphicsTestSupport.h"
#include "core/LogCapture.h"
#include "runtime/render/ShapeTextures.h"

using namespace Runtime;
using namespace GraphicsTest;

namespace {

// Alpha sits in the top byte of a pixel. Values strictly between 0 and 255 are counted, so a
// result above zero shows that an edge is smoothed and not cut hard.
int PartialPixels(const Texture& t) {
    int n = 0;
    for (std::uint32_t p : t.Pixels()) n += (p >> 24) > 0 && (p >> 24) < 255 ? 1 : 0;
    return n;
}

// The mask drops alpha, so a fully transparent pixel must be white as well: 0x00FFFFFF passes and
// 0x00000000 fails.
bool AllWhite(const Texture& t) {
    for (std::uint32_t p : t.Pixels())
        if ((p & 0x00FFFFFFu) != 0x00FFFFFFu) return false;
    return true;
}

// Mirror images left to right and top to bottom, as every shape here is.
bool Symmetric(const Texture& t) {
    const int w = t.Width(), h = t.Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (AlphaAt(t, x, y) != AlphaAt(t, w - 1 - x, y) || AlphaAt(t, x, y) != AlphaAt(t, x, h - 1 - y))
                return false;
    return true;
}

}  // namespace

// Sprites may differ between calls; what has to be shared is the texture, so the comparisons go
// through GetTexture().
TEST(GraphicsShapes, TheSameShapeSharesOneTextureWhileAnythingHoldsIt) {
    const auto before = ShapeTextures::CachedCount();
    {
        const auto card = ShapeTextures::RoundedRect(12);
        EXPECT_EQ(ShapeTextures::RoundedRect(12)->GetTexture(), card->GetTexture());
        // 12.3 is brought to 12 before the lookup, so both radii find the same texture.
        EXPECT_EQ(ShapeTextures::RoundedRect(12.3f)->GetTexture(), card->GetTexture()) << "whole pixels";
        EXPECT_NE(ShapeTextures::RoundedRect(24)->GetTexture(), card->GetTexture());
        EXPECT_NE(ShapeTextures::RoundedRect(12, 2)->GetTexture(), card->GetTexture());
        // Softness 0 still asks for a different texture than the plain rounded rectangle of the
        // same radius.
        EXPECT_NE(ShapeTextures::SoftRoundedRect(12, 0)->GetTexture(), card->GetTexture());
        // The three other shapes were held by temporaries that ended with their statements, so
        // card's texture is the one addition left.
        EXPECT_EQ(ShapeTextures::CachedCount(), before + 1);
        // A mesh batch holding only the texture keeps it shared.
        const auto texture = ShapeTextures::Circle(10)->GetTexture();
        // The circle's first sprite is gone by now and just its texture is held, so finding the
        // same texture again shows that the lookup follows the texture's lifetime, not the
        // sprite's.
        EXPECT_EQ(ShapeTextures::Circle(10)->GetTexture(), texture);
        EXPECT_EQ(ShapeTextures::CachedCount(), before + 2);
    }
    EXPECT_EQ(ShapeTextures::CachedCount(), before);
}

// Radius 12: a 26-pixel square with a border of 12, transparent at the very corner, opaque along the straight
// edges and in the centre, and a ramp of partial alpha along the arc.
TEST(GraphicsShapes, ARoundedRectangleIsANineSliceSpriteWithAntiAliasedCorners) {
    for (float radius : {12.0f, 24.0f}) {
        SCOPED_TRACE(radius);
        // The sprite stays in a local because t is a plain reference and the cache does not keep
        // an unheld texture alive.
        const auto sprite = ShapeTextures::RoundedRect(radius);
        const Texture& t = *sprite->GetTexture();
        // Two corners of one radius plus a middle strip of two pixels: 26 for radius 12 and 50 for
        // radius 24.
        const int size = static_cast<int>(radius) * 2 + 2;
        ASSERT_EQ(t.Width(), size);
        ASSERT_EQ(t.Height(), size);
        EXPECT_EQ(sprite->Border().left, radius);
        EXPECT_EQ(sprite->Border().top, radius);
        EXPECT_EQ(AlphaAt(t, 0, 0), 0);
        EXPECT_EQ(AlphaAt(t, 0, size / 2), 255);
        EXPECT_EQ(AlphaAt(t, size / 2, 0), 255);
        EXPECT_EQ(AlphaAt(t, size / 2, size / 2), 255);
        EXPECT_GT(PartialPixels(t), 0);
        // From the corner along the diagonal: never less opaque further in.
        for (int i = 1; i < size / 2; ++i) EXPECT_GE(AlphaAt(t, i, i), AlphaAt(t, i - 1, i - 1));
        // Where the arc of radius r around (r, r) crosses the diagonal, the pixel is about half covered.
        const float onArc = radius - radius / std::sqrt(2.0f);
        // For radius 12 the arc crosses at 12 - 8.49 = 3.51, so i is 3 and pixels 2 and 4 are
        // tested; for 24 it crosses at 7.03, giving 6 and 8. Pixel i itself is left out, since its
        // coverage depends on where in the pixel the arc falls.
        const int i = static_cast<int>(onArc);
        EXPECT_LT(AlphaAt(t, i - 1, i - 1), 128);
        EXPECT_GT(AlphaAt(t, i + 1, i + 1), 128);
        EXPECT_TRUE(AllWhite(t));
        EXPECT_TRUE(Symmetric(t));
    }
}

TEST(GraphicsShapes, AnOutlineLeavesTheCentreClear) {
    const auto sprite = ShapeTextures::RoundedRect(12, 2);
    const Texture& t = *sprite->GetTexture();
    // Used as a row and as a column, which works because the sprite is square. In this row the
    // left side is straight, so the two outline pixels are fully opaque and the third is already
    // clear.
    const int mid = t.Height() / 2;
    EXPECT_EQ(AlphaAt(t, 0, mid), 255);
    EXPECT_EQ(AlphaAt(t, 1, mid), 255);
    EXPECT_EQ(AlphaAt(t, 2, mid), 0);
    EXPECT_EQ(AlphaAt(t, mid, mid), 0);
    EXPECT_GT(PartialPixels(t), 0);
    EXPECT_TRUE(Symmetric(t));
}

TEST(GraphicsShapes, CirclesRingsAndBlobs) {
    const auto disc = ShapeTextures::Circle(20);
    const Texture& d = *disc->GetTexture();
    ASSERT_EQ(d.Width(), 20);
    // A zero border means the circle is stretched as a whole instead of being nine-sliced.
    EXPECT_TRUE(disc->Border().IsZero());
    EXPECT_EQ(AlphaAt(d, 10, 10), 255);
    EXPECT_EQ(AlphaAt(d, 0, 0), 0);
    // The arc shaves a sliver off this outermost pixel, so it is close to opaque but need not
    // reach 255.
    EXPECT_GT(AlphaAt(d, 0, 10), 200);
    EXPECT_GT(PartialPixels(d), 0);
    EXPECT_TRUE(Symmetric(d));

    const auto ringSprite = ShapeTextures::Circle(20, 3);
    const Texture& ring = *ringSprite->GetTexture();
    EXPECT_EQ(AlphaAt(ring, 10, 10), 0);
    // Column 1 lies wholly within the 3-pixel band, whereas column 0 is touched by the outer arc.
    EXPECT_EQ(AlphaAt(ring, 1, 10), 255);

    const auto blobSprite = ShapeTextures::SoftBlob(32);
    const Texture& blob = *blobSprite->GetTexture();
    EXPECT_GT(AlphaAt(blob, 16, 16), 250);
    EXPECT_EQ(AlphaAt(blob, 0, 0), 0);
    for (int x = 1; x <= 16; ++x) EXPECT_GE(AlphaAt(blob, x, 16), AlphaAt(blob, x - 1, 16));
    EXPECT_LT(AlphaAt(blob, 4, 16), AlphaAt(blob, 12, 16)) << "a gradual falloff, not a disc";
    EXPECT_TRUE(AllWhite(blob));
    EXPECT_TRUE(Symmetric(blob));
}

// Radius 8, softness 16: border 24, the shape's edge 16 pixels in; opaque inside it, fading smoothly to almost
// nothing at the sprite's edge.
TEST(GraphicsShapes, ASoftRoundedRectangleFadesOutBeyondItsEdge) {
    const auto sprite = ShapeTextures::SoftRoundedRect(8, 16);
    const Texture& t = *sprite->GetTexture();
    ASSERT_EQ(t.Width(), 50);
    EXPECT_EQ(sprite->Border().left, 24);
    // Columns and rows 24 and 25 form the middle strip between the two borders of 24, so row 25
    // crosses the fade where the edge is straight.
    const int mid = 25;
    EXPECT_LT(AlphaAt(t, 0, mid), 8);
    for (int x = 16; x <= mid; ++x) EXPECT_EQ(AlphaAt(t, x, mid), 255) << x;
    // Strictly greater, so two neighbouring columns with equal alpha fail: the fade may have no
    // steps or flat stretches over its 16 pixels.
    for (int x = 1; x < 16; ++x) EXPECT_GT(AlphaAt(t, x, mid), AlphaAt(t, x - 1, mid)) << x;
    // The corner lies about 25 pixels from the rounded edge, beyond the 16 of the fade, so it is
    // exactly zero while the middle of the side may keep a trace.
    EXPECT_EQ(AlphaAt(t, 0, 0), 0);
    EXPECT_TRUE(AllWhite(t));
    EXPECT_TRUE(Symmetric(t));
}

TEST(GraphicsShapes, GradientsRunLeftToRightAndBottomToTop) {
    const Color from(1, 0, 0), to(0, 0, 1);
    const auto horizontal = ShapeTextures::Gradient(GradientDirection::Horizontal, from, to);
    const Texture& h = *horizontal->GetTexture();
    ASSERT_EQ(h.Height(), 1);
    // The end pixels carry the exact end colours, with no half-pixel offset into the ramp.
    EXPECT_EQ(h.PixelAt(0, 0), from.ToRgba32());
    EXPECT_EQ(h.PixelAt(h.Width() - 1, 0), to.ToRgba32());
    const auto vertical = ShapeTextures::Gradient(GradientDirection::Vertical, from, to);
    const Texture& v = *vertical->GetTexture();
    ASSERT_EQ(v.Width(), 1);
    EXPECT_EQ(v.PixelAt(0, v.Height() - 1), from.ToRgba32()) << "the bottom row";
    EXPECT_EQ(v.PixelAt(0, 0), to.ToRgba32());
    // Row 0 is the top. With 256 rows, Height() / 2 is row 128, which lies 255 - 128 = 127 steps
    // above the bottom, hence 127 / 255.
    EXPECT_EQ(v.PixelAt(0, v.Height() / 2), Color::Lerp(from, to, 127 / 255.0f).ToRgba32());
    // Swapping the two colours must give another texture, so their order is part of what
    // identifies a gradient.
    EXPECT_NE(ShapeTextures::Gradient(GradientDirection::Vertical, to, from)->GetTexture()->Id(), v.Id());
}

TEST(GraphicsShapes, BadParametersAreLoggedAndBroughtIntoRange) {
    RuntimeTest::LogCapture log;
    const auto negative = ShapeTextures::RoundedRect(-5);
    EXPECT_TRUE(negative->Border().IsZero());
    EXPECT_TRUE(log.AnyErrorContains("radius"));
    // Cleared between the cases so that a message from an earlier one cannot satisfy the next
    // check.
    log.Clear();
    const auto nan = ShapeTextures::SoftRoundedRect(4, std::nanf(""));
    // NaN counts as no softness, which leaves a border of the radius alone: 4 + 0.
    EXPECT_EQ(nan->Border().left, 4);
    EXPECT_TRUE(log.AnyErrorContains("softness"));
    log.Clear();
    const auto huge = ShapeTextures::Circle(1e9f);
    EXPECT_EQ(huge->GetTexture()->Width(), static_cast<int>(ShapeTextures::MaxSize));
    EXPECT_TRUE(log.AnyErrorContains("diameter"));
}
