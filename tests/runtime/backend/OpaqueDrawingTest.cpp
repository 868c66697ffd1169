/*
 * Checks when a draw command counts as opaque, which filter it gets, and what drawing does with
 * both. Lists are built by hand, and DrawList::Classify then fills in the opaque and filter fields
 * that the tests read directly or see at work in drawn pixels. Classification has to follow the
 * last change to a command or its vertices and come before the list is drawn or queried. Tests
 * that set a field by hand skip it, so that their value stands.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BackendTestSupport.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/backend/SdlRenderer.h"
#include "runtime/render/DrawList.h"
#include "runtime/render/Texture.h"

using namespace Runtime;
using BackendTest::ListBuilder;
using BackendTest::Rgba;

namespace {

// Red, green, blue and white quadrants of 4 x 4 texels each, every texel opaque.
std::shared_ptr<Texture> Quadrants() {
    auto texture = Texture::Create("Quadrants", 8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            // Row 0 is the top of the texture: texel (5, 1) is green and (5, 6) is white.
            const Color top = x < 4 ? Color(1, 0, 0) : Color(0, 1, 0);
            const Color bottom = x < 4 ? Color(0, 0, 1) : Color(1, 1, 1);
            texture->SetPixel(x, y, (y < 4 ? top : bottom).ToRgba32());
        }
    return texture;
}

void ClassifyAll(DrawList& list) {
    for (auto& command : list.commands) list.Classify(command);
}

Rgba At(const Texture& image, int x, int y) { return Rgba::Of(Screenshot::PixelAt(image, x, y)); }

}  // namespace

TEST(DrawClassification, OpacityAndFilterFollowTheTextureTheColoursAndThePlacement) {
    const auto opaque = Quadrants();
    auto holed = Quadrants();
    // A packed 0 has zero alpha, and this one texel of 64 is enough to make the texture count as
    // not opaque.
    holed->SetPixel(7, 7, 0u);
    struct Case {
        const char* what;
        Rect rect;
        Color color;
        std::shared_ptr<const Texture> texture;
        DrawEffect effect;
        bool opaque;
        TextureFilter filter;
    };
    // An 8 x 8 texture over 8 x 8 pixels at whole coordinates puts each texel on one pixel, which
    // gives Nearest. Doubling the size or shifting by 0.5 breaks that match and gives Linear
    // without touching opacity.
    const std::vector<Case> cases{
        {"plain opaque colour", {0, 0, 20, 20}, Color(1, 0, 0), Texture::White(), DrawEffect::None, true,
         TextureFilter::Linear},
        {"plain translucent colour", {0, 0, 20, 20}, Color(1, 0, 0, 0.5f), Texture::White(), DrawEffect::None, false,
         TextureFilter::Linear},
        {"opaque texture texel for pixel", {10, 10, 8, 8}, Color::White(), opaque, DrawEffect::None, true,
         TextureFilter::Nearest},
        {"opaque texture scaled", {10, 10, 16, 16}, Color::White(), opaque, DrawEffect::None, true,
         TextureFilter::Linear},
        {"opaque texture between pixels", {10.5f, 10, 8, 8}, Color::White(), opaque, DrawEffect::None, true,
         TextureFilter::Linear},
        {"texture with a transparent texel", {10, 10, 8, 8}, Color::White(), holed, DrawEffect::None, false,
         TextureFilter::Nearest},
        {"opaque texture, translucent tint", {10, 10, 8, 8}, Color(1, 1, 1, 0.9f), opaque, DrawEffect::None, false,
         TextureFilter::Nearest},
        {"opaque texture with an effect", {10, 10, 8, 8}, Color::White(), opaque, DrawEffect::Glow, false,
         TextureFilter::Nearest},
    };
    for (const Case& c : cases) {
        ListBuilder b(64, 64);
        b.Quad(c.rect, c.color, c.texture).effect = c.effect;
        ClassifyAll(b.list);
        EXPECT_EQ(b.list.commands[0].opaque, c.opaque) << c.what;
        EXPECT_EQ(b.list.commands[0].filter, c.filter) << c.what;
    }

    // A quad turned a quarter: its texture runs along the other axis, so it is sampled smoothly.
    ListBuilder turned(64, 64);
    turned.Quad({10, 10, 8, 8}, Color::White(), opaque);
    auto& v = turned.list.vertices;
    // Corner 0 is saved because the loop overwrites it before corner 3 takes it. The bottom-left
    // goes from (0, 1) to (0, 0) and the top-left from (0, 0) to (1, 0), so u now grows upwards
    // although the size still fits texel for pixel.
    const float u0 = v[0].u, v0 = v[0].v;
    for (int i = 0; i < 3; ++i) v[i].u = v[i + 1].u, v[i].v = v[i + 1].v;
    v[3].u = u0, v[3].v = v0;
    ClassifyAll(turned.list);
    EXPECT_EQ(turned.list.commands[0].filter, TextureFilter::Linear);

    // The texture's opacity is worked out again when its pixels change.
    holed->SetPixel(7, 7, Color(1, 1, 1).ToRgba32());
    // This texture was classified as not opaque in the table above, so an answer remembered from
    // then would fail here.
    ListBuilder mended(64, 64);
    mended.Quad({10, 10, 8, 8}, Color::White(), holed);
    ClassifyAll(mended.list);
    EXPECT_TRUE(mended.list.commands[0].opaque);
}

TEST(DrawClassification, OnlyAnOpaqueCommandOverTheWholeScreenHidesWhatIsUnderIt) {
    struct Case {
        const char* what;
        Rect rect;
        Color color;
        bool clipped;
        std::size_t firstShown;
    };
    // A firstShown of 1 means the cover hides the red quad at index 0; 0 means nothing is hidden.
    const std::vector<Case> cases{
        {"opaque, the whole screen", {0, 0, 100, 80}, Color(0, 1, 0), false, 1},
        {"opaque, overhanging the screen", {-10, -10, 120, 100}, Color(0, 1, 0), false, 1},
        {"translucent, the whole screen (a dim)", {0, 0, 100, 80}, Color(0, 0, 0, 0.6f), false, 0},
        {"opaque, a pixel short", {0, 0, 99, 80}, Color(0, 1, 0), false, 0},
        {"opaque, clipped to half the screen", {0, 0, 100, 80}, Color(0, 1, 0), true, 0},
    };
    for (const Case& c : cases) {
        ListBuilder b(100, 80);
        b.Quad({0, 0, 100, 80}, Color(1, 0, 0));
        DrawCommand& cover = b.Quad(c.rect, c.color);
        cover.clipped = c.clipped;
        // The clip is filled in for each case but counts only where clipped is set.
        cover.clip = {0, 0, 50, 80};
        b.Quad({10, 10, 20, 20}, Color(0, 0, 1));
        ClassifyAll(b.list);
        EXPECT_EQ(b.list.FirstShownCommand(), c.firstShown) << c.what;
    }
    // The last cover wins.
    ListBuilder twice(100, 80);
    twice.Quad({0, 0, 100, 80}, Color(1, 0, 0));
    twice.Quad({0, 0, 100, 80}, Color(0, 1, 0));
    twice.Quad({20, 20, 10, 10}, Color(0, 0, 1));
    // This cover is opaque through its texture. Index 1 covers the screen too, so a search
    // stopping at the first cover would give 1, not 3.
    twice.Quad({0, 0, 100, 80}, Color::White(), Quadrants());
    ClassifyAll(twice.list);
    EXPECT_EQ(twice.list.FirstShownCommand(), 3u);
}

TEST(OpaqueDrawing, TheDrawerLeavesOutWhatAnOpaqueFullScreenCommandHidesButNotWhatIsOverIt) {
    BackendTest::SoftwareTarget target(100, 80);
    SdlRenderer drawer(target.Renderer());
    ListBuilder covered(100, 80);
    covered.Quad({0, 0, 100, 80}, Color(1, 0, 0));
    covered.Quad({0, 0, 100, 80}, Color(0, 1, 0));
    covered.Quad({10, 10, 20, 20}, Color(0, 0, 1));
    ClassifyAll(covered.list);
    drawer.Draw(covered.list);
    EXPECT_EQ(drawer.GetStats().hiddenCommands, 1);
    EXPECT_TRUE(Rgba::Of(target.PixelAt(60, 60)).Near({0, 255, 0, 255})) << Rgba::Of(target.PixelAt(60, 60));
    EXPECT_TRUE(Rgba::Of(target.PixelAt(20, 20)).Near({0, 0, 255, 255})) << Rgba::Of(target.PixelAt(20, 20));

    // A dim over the whole screen hides nothing: the red shows through it.
    ListBuilder dimmed(100, 80);
    dimmed.Quad({0, 0, 100, 80}, Color(1, 0, 0));
    dimmed.Quad({0, 0, 100, 80}, Color(0, 0, 0, 0.5f));
    ClassifyAll(dimmed.list);
    drawer.Draw(dimmed.list);
    // The same drawer counted 1 for the previous list, so the count has to start afresh with each
    // Draw.
    EXPECT_EQ(drawer.GetStats().hiddenCommands, 0);
    EXPECT_TRUE(Rgba::Of(target.PixelAt(60, 60)).Near({128, 0, 0, 255})) << Rgba::Of(target.PixelAt(60, 60));
}

TEST(OpaqueDrawing, AnOpaqueCommandIsDrawnWithoutBlending) {
    // Marked opaque by hand over translucent texels: unblended, they replace the red instead of mixing
    // with it. (The list's builder never marks such a command opaque.)
    auto halfWhite = Texture::Create("HalfWhite", 8, 8);
    halfWhite->Fill(Color(1, 1, 1, 0.5f));
    for (const bool opaque : {false, true}) {
        ListBuilder b(32, 32);
        b.Quad({0, 0, 32, 32}, Color(1, 0, 0));
        // ClassifyAll is left out here because it would overwrite the flag.
        b.Quad({0, 0, 32, 32}, Color::White(), halfWhite).opaque = opaque;
        const auto image = Screenshot::Render(b.list);
        ASSERT_TRUE(image);
        // Blended, half-transparent white over red keeps red at 255 and brings green and blue to
        // about 0.5 * 255 = 128.
        const Rgba expected = opaque ? Rgba{255, 255, 255, 128} : Rgba{255, 128, 128, 255};
        const Rgba seen = At(*image, 16, 16);
        const Rgba seenColour{seen.r, seen.g, seen.b, 0};
        EXPECT_TRUE(seenColour.Near(Rgba{expected.r, expected.g, expected.b, 0})) << (opaque ? "opaque: " : "blended: ")
                                                                                   << seen;
    }
}

TEST(OpaqueDrawing, TheFilterSetsHowAScaledTextureIsSampledFromFrameToFrame) {
    // The quadrants eight times over: smooth sampling mixes red into green along their border, nearest
    // keeps it hard. One drawer draws the same texture nearest, then smoothly, then nearest again.
    BackendTest::SoftwareTarget target(64, 64);
    SdlRenderer drawer(target.Renderer());
    const auto texture = Quadrants();
    // The drawer and texture outlive each pass, so a filter left over from the frame before would
    // show.
    for (const TextureFilter filter : {TextureFilter::Nearest, TextureFilter::Linear, TextureFilter::Nearest}) {
        ListBuilder b(64, 64);
        b.Quad({0, 0, 64, 64}, Color::White(), texture).filter = filter;
        drawer.Draw(b.list);
        // Each texel spans 8 pixels, so red meets green at x = 32. The centre of pixel 30 lies at
        // 30.5 / 8 = 3.81 texels: nearest picks red texel 3, while smooth sampling takes about
        // 0.31 of green texel 4, roughly 80 of 255.
        const Rgba left = Rgba::Of(target.PixelAt(30, 48));
        if (filter == TextureFilter::Nearest)
            EXPECT_TRUE(left.Near({255, 0, 0, 255})) << "nearest: " << left;
        else
            EXPECT_GT(left.g, 20) << "smooth: " << left;
    }
}

TEST(DrawClassification, TheFingerprintTellsOpacityAndFilterApart) {
    ListBuilder b(32, 32);
    b.Quad({0, 0, 8, 8}, Color::White(), Quadrants());
    // The fingerprint is taken again after each single change, so leaving either field out of it
    // fails one of the comparisons.
    const std::uint64_t plain = b.list.Fingerprint();
    b.list.commands[0].opaque = true;
    const std::uint64_t opaque = b.list.Fingerprint();
    b.list.commands[0].filter = TextureFilter::Nearest;
    EXPECT_NE(plain, opaque);
    EXPECT_NE(opaque, b.list.Fingerprint());
}
