#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <unistd.h>

#include "BackendTestSupport.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/backend/SdlRenderer.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/render/DrawList.h"
#include "runtime/render/Texture.h"
#include "runtime/ui/UiSystem.h"
#include "tests/runtime/ui/UiTestSupport.h"

using namespace Runtime;
using BackendTest::ListBuilder;
using BackendTest::Rgba;

namespace {

const Rgba kBlack{0, 0, 0, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};
const Rgba kBlue{0, 0, 255, 255};
const Rgba kWhite{255, 255, 255, 255};

// The screenshot's pixel at y from the bottom, as the draw list measures it.
Rgba At(const Texture& image, int x, int y) { return Rgba::Of(Screenshot::PixelAt(image, x, y)); }

struct Probe {
    int x, y;
    Rgba expected;
};

void ExpectPixels(const Texture& image, const std::vector<Probe>& probes) {
    for (const auto& p : probes) EXPECT_TRUE(At(image, p.x, p.y).Near(p.expected)) << "at (" << p.x << ", " << p.y
                                                                                   << "): " << At(image, p.x, p.y);
}

}  // namespace

TEST(Screenshot, DrawsTheListRightSideUpOnBlack) {
    ListBuilder b(100, 80);
    b.Quad({0, 0, 50, 20}, Color(1, 0, 0));     // along the bottom edge
    b.Quad({60, 70, 40, 10}, Color(0, 1, 0));   // in the top-right corner
    b.Quad({0, 40, 100, 10}, Color(1, 1, 1, 0.5f));  // half-transparent white over black
    const auto image = Screenshot::Render(b.list);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->Width(), 100);
    ASSERT_EQ(image->Height(), 80);
    ExpectPixels(*image, {{10, 10, kRed}, {49, 0, kRed}, {50, 10, kBlack}, {10, 20, kBlack}, {80, 75, kGreen},
                          {99, 79, kGreen}, {59, 75, kBlack}, {5, 60, kBlack}, {50, 45, {128, 128, 128, 255}}});
    // Row 0 of the image is the top of the screen.
    EXPECT_TRUE(Rgba::Of(image->PixelAt(80, 2)).Near(kGreen));
    EXPECT_TRUE(Rgba::Of(image->PixelAt(10, 75)).Near(kRed));
}

// Red top-left, green top-right, blue bottom-left, white bottom-right, in quadrants of 4 x 4 pixels (SDL's
// software triangles sample a 2 x 2 texture wrongly).
std::shared_ptr<Texture> Quadrants() {
    auto texture = Texture::Create("Quadrants", 8, 8);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const Color top = x < 4 ? Color(1, 0, 0) : Color(0, 1, 0);
            const Color bottom = x < 4 ? Color(0, 0, 1) : Color(1, 1, 1);
            const Color c = y < 4 ? top : bottom;
            texture->SetPixel(x, y, c.ToRgba32());
        }
    }
    return texture;
}

TEST(Screenshot, TexturesShowTheirTopRowAtTheTop) {
    const auto texture = Quadrants();
    ListBuilder b(64, 64);
    b.Quad({0, 0, 64, 64}, Color::White(), texture);
    // Vertex colours multiply the texture.
    b.Quad({0, 0, 8, 8}, Color(0, 1, 1), texture);
    const auto image = Screenshot::Render(b.list);
    ASSERT_TRUE(image);
    ExpectPixels(*image, {{4, 60, kRed}, {60, 60, kGreen}, {20, 20, kBlue}, {60, 4, kWhite}, {1, 1, kBlue},
                          {6, 6, kGreen}, {6, 1, {0, 255, 255, 255}}});
}

TEST(Screenshot, ASliverOfATextureStretchedWideShowsThatTexel) {
    // Less than a texel stretched over 40 pixels, the way a nine-slice centre stretches: the colour of the
    // texel under it, not the vertex colour.
    ListBuilder b(40, 40);
    b.Quad({0, 0, 40, 40}, Color::White(), Quadrants());
    for (auto& v : b.list.vertices) {
        v.u = 0.05f + v.u * 0.05f;
        v.v = 0.05f + v.v * 0.05f;
    }
    const auto image = Screenshot::Render(b.list);
    ASSERT_TRUE(image);
    ExpectPixels(*image, {{5, 5, kRed}, {20, 20, kRed}, {35, 35, kRed}});
}

TEST(Screenshot, QuadsTurnedOverShowTheirTextureTurned) {
    // A card turned half a turn: its corners come in the same order, each with the opposite texture corner.
    ListBuilder b(64, 64);
    b.Quad({0, 0, 64, 64}, Color::White(), Quadrants());
    for (auto& v : b.list.vertices) {
        v.u = 1 - v.u;
        v.v = 1 - v.v;
    }
    // Mirrored left to right, with its corners listed from the upper-left (split along the other diagonal).
    ListBuilder m(64, 64);
    m.Quad({0, 0, 64, 64}, Color::White(), Quadrants());
    for (auto& v : m.list.vertices) v.u = 1 - v.u;
    std::rotate(m.list.vertices.begin(), m.list.vertices.begin() + 1, m.list.vertices.end());
    const auto turned = Screenshot::Render(b.list), mirrored = Screenshot::Render(m.list);
    ASSERT_TRUE(turned && mirrored);
    ExpectPixels(*turned, {{4, 60, kWhite}, {60, 60, kBlue}, {4, 4, kGreen}, {60, 4, kRed}});
    ExpectPixels(*mirrored, {{4, 60, kGreen}, {60, 60, kRed}, {4, 4, kWhite}, {60, 4, kBlue}});
}

TEST(Screenshot, ClipRectanglesAreMeasuredFromTheBottom) {
    ListBuilder b(100, 100);
    auto& clipped = b.Quad({0, 0, 100, 100}, Color(1, 0, 0));
    clipped.clipped = true;
    clipped.clip = {20, 10, 30, 40};
    // A clip that takes everything away draws nothing (SDL would take an empty one as no clip at all).
    auto& empty = b.Quad({0, 0, 100, 100}, Color(0, 1, 0));
    empty.clipped = true;
    empty.clip = {60, 60, 0, 10};
    auto& outside = b.Quad({0, 0, 100, 100}, Color(0, 0, 1));
    outside.clipped = true;
    outside.clip = Rect::Intersect({0, 0, 10, 10}, {50, 50, 10, 10});
    // A texture stretched far past the clip keeps its place under it.
    auto& textured = b.Quad({60, 0, 40, 40}, Color::White(), Quadrants());
    textured.clipped = true;
    textured.clip = {70, 5, 25, 10};
    // Plain colour that hangs over the edges of the screen.
    b.Quad({-300, 90, 350, 20}, Color(0, 1, 0));
    const auto image = Screenshot::Render(b.list);
    ASSERT_TRUE(image);
    ExpectPixels(*image, {{20, 10, kRed}, {49, 49, kRed}, {35, 30, kRed}, {19, 30, kBlack}, {50, 30, kBlack},
                          {35, 9, kBlack}, {35, 50, kBlack}, {35, 80, kBlack}, {61, 65, kBlack}, {5, 85, kBlack},
                          {72, 7, kBlue}, {94, 14, kWhite}, {69, 7, kBlack}, {72, 16, kBlack}, {72, 4, kBlack},
                          {0, 95, kGreen}, {49, 99, kGreen}, {50, 95, kBlack}});
}

TEST(Screenshot, RendersAtTheSizeAskedForAndWritesAPng) {
    ListBuilder b(10, 10);
    b.Quad({0, 0, 10, 10}, Color(0, 0, 1));
    const auto bigger = Screenshot::Render(b.list, 20, 30);
    ASSERT_TRUE(bigger);
    EXPECT_EQ(bigger->Width(), 20);
    EXPECT_EQ(bigger->Height(), 30);
    // Positions stay pixels from the bottom-left of the target.
    ExpectPixels(*bigger, {{5, 5, kBlue}, {15, 5, kBlack}, {5, 15, kBlack}});

    const auto path = std::filesystem::temp_directory_path() / ("spades-shot-" + std::to_string(getpid()) + ".png");
    ASSERT_TRUE(Screenshot::WritePng(b.list, path));
    const auto loaded = Texture::LoadPng(path);
    std::filesystem::remove(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Width(), 10);
    EXPECT_TRUE(At(*loaded, 5, 5).Near(kBlue));
}

TEST(SdlRenderer, BatchesNeighboursThatShareTextureAndClip) {
    BackendTest::SoftwareTarget target(64, 64);
    SdlRenderer renderer(target.Renderer());
    const auto other = Texture::Create("Other", 1, 1);
    other->SetPixel(0, 0, 0xFFFFFFFFu);
    struct Case {
        const char* name;
        std::vector<int> clipOf;  // per quad: 0 none, 1 or 2 a clip rectangle
        std::vector<bool> other;  // per quad: the second texture
        std::vector<bool> glow;   // per quad: an effect
        int calls;
    };
    const std::vector<Case> cases = {
        {"same texture, no clip", {0, 0, 0, 0}, {false, false, false, false}, {false, false, false, false}, 1},
        {"same clip", {1, 1, 1, 0}, {false, false, false, false}, {false, false, false, false}, 2},
        {"clip between", {0, 2, 0, 0}, {false, false, false, false}, {false, false, false, false}, 3},
        {"texture between", {0, 0, 0, 0}, {false, true, false, false}, {false, false, false, false}, 3},
        {"effect between", {0, 0, 0, 0}, {false, false, false, false}, {false, true, false, false}, 3},
    };
    for (const auto& c : cases) {
        ListBuilder b(64, 64);
        for (std::size_t i = 0; i < c.clipOf.size(); ++i) {
            auto& command = b.Quad({static_cast<float>(i) * 10, 0, 8, 8}, Color::White(),
                                   c.other[i] ? other : Texture::White());
            if (c.clipOf[i]) {
                command.clipped = true;
                command.clip = c.clipOf[i] == 1 ? Rect(0, 0, 40, 40) : Rect(0, 0, 30, 30);
            }
            if (c.glow[i]) command.effect = DrawEffect::Glow;
        }
        renderer.Draw(b.list);
        EXPECT_EQ(renderer.GetStats().geometryCalls, c.calls) << c.name;
    }
}

TEST(SdlRenderer, BatchesGraphicsWhoseIndexRangesAreApart) {
    // Two commands whose index ranges are not adjacent in the list still go as one call, each drawn.
    ListBuilder b(40, 20);
    b.Quad({0, 0, 10, 10}, Color(1, 0, 0));
    b.Quad({20, 0, 10, 10}, Color(0, 1, 0));
    std::swap(b.list.commands[0].firstIndex, b.list.commands[1].firstIndex);
    BackendTest::SoftwareTarget target(40, 20);
    SdlRenderer renderer(target.Renderer());
    renderer.Draw(b.list);
    EXPECT_EQ(renderer.GetStats().geometryCalls, 1);
    EXPECT_TRUE(Rgba::Of(target.PixelAt(5, 5)).Near(kRed));
    EXPECT_TRUE(Rgba::Of(target.PixelAt(25, 5)).Near(kGreen));
    EXPECT_TRUE(Rgba::Of(target.PixelAt(15, 5)).Near(kBlack));
}

TEST(SdlRenderer, SkipsCommandsThatReachPastTheList) {
    ListBuilder b(20, 20);
    b.Quad({0, 0, 10, 10}, Color(1, 0, 0)).indexCount = 600;
    b.Quad({10, 10, 10, 10}, Color(0, 1, 0));
    b.list.indices.push_back(9999);  // a vertex that does not exist
    b.list.commands.push_back(b.list.commands.back());
    b.list.commands.back().firstIndex = static_cast<std::uint32_t>(b.list.indices.size() - 3);
    b.list.commands.back().indexCount = 3;
    b.list.commands.back().texture = Texture::Create("Apart", 1, 1);
    std::vector<std::string> errors;
    auto previous = PlatformLog::SetSink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Error) errors.emplace_back(text);
    });
    const auto image = Screenshot::Render(b.list);
    PlatformLog::SetSink(std::move(previous));
    ASSERT_TRUE(image);
    ExpectPixels(*image, {{5, 5, kBlack}, {15, 15, kGreen}});
    EXPECT_EQ(errors.size(), 2u);
}

TEST(DrawEffects, RevealShowsTheLeftPartUpToTheProgress) {
    ListBuilder b(100, 20);
    auto& command = b.Quad({20, 0, 60, 20}, Color(1, 0, 0));
    command.effect = DrawEffect::Reveal;
    command.parameters.Set("_Progress", 0.5f);
    auto& hidden = b.Quad({0, 0, 10, 10}, Color(0, 1, 0));
    hidden.effect = DrawEffect::Reveal;
    hidden.parameters.Set("_Progress", 0);
    const auto image = Screenshot::Render(b.list);
    ASSERT_TRUE(image);
    ExpectPixels(*image, {{21, 10, kRed}, {49, 10, kRed}, {50, 10, kBlack}, {79, 10, kBlack}, {5, 5, kBlack}});
}

TEST(DrawEffects, GlowAddsTheGraphicOnTopByItsIntensity) {
    const Color grey(0.25f, 0.25f, 0.25f);
    ListBuilder b(60, 10);
    b.Quad({0, 0, 20, 10}, grey);
    auto& full = b.Quad({20, 0, 20, 10}, grey);
    full.effect = DrawEffect::Glow;
    full.parameters.Set("_Intensity", 1);
    auto& half = b.Quad({40, 0, 20, 10}, grey);
    half.effect = DrawEffect::Glow;
    half.parameters.Set("_Intensity", 0.5f);
    const auto image = Screenshot::Render(b.list);
    ASSERT_TRUE(image);
    const Rgba plain = At(*image, 10, 5), bright = At(*image, 30, 5), softer = At(*image, 50, 5);
    EXPECT_TRUE(plain.Near({64, 64, 64, 255})) << plain;
    EXPECT_TRUE(bright.Near({128, 128, 128, 255})) << bright;
    EXPECT_TRUE(softer.Near({96, 96, 96, 255}, 4)) << softer;
}

TEST(DrawEffects, CracksDarkenTheGraphicOnlyAndFollowTheirSeed) {
    const auto render = [](float progress, float seed) {
        ListBuilder b(120, 120);
        auto& command = b.Quad({20, 20, 80, 80}, Color::White());
        command.effect = DrawEffect::Crack;
        command.parameters.Set("_Progress", progress);
        command.parameters.Set("_Seed", seed);
        return Screenshot::Render(b.list);
    };
    const auto darkInside = [](const Texture& image) {
        int dark = 0;
        for (int y = 20; y < 100; ++y)
            for (int x = 20; x < 100; ++x) dark += Rgba::Of(Screenshot::PixelAt(image, x, y)).Brightness() < 300;
        return dark;
    };
    const auto litOutside = [](const Texture& image) {
        int lit = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 120; ++x)
                if (x < 20 || x >= 100 || y < 20 || y >= 100)
                    lit += Rgba::Of(Screenshot::PixelAt(image, x, y)).Brightness() > 0;
        return lit;
    };
    const auto none = render(0, 3), some = render(0.2f, 3), many = render(1, 3), again = render(1, 3),
               otherSeed = render(1, 4);
    ASSERT_TRUE(none && some && many && again && otherSeed);
    EXPECT_EQ(darkInside(*none), 0);
    EXPECT_GT(darkInside(*some), 0);
    EXPECT_GT(darkInside(*many), darkInside(*some));
    EXPECT_EQ(litOutside(*many), 0);
    EXPECT_EQ(again->Pixels(), many->Pixels());
    EXPECT_NE(otherSeed->Pixels(), many->Pixels());
}

TEST(Screenshot, ShowsACanvasSceneWhereItsImagesAre) {
    UiTest::Stage stage(540, 960);
    auto& canvas = stage.MakeCanvas();
    // Canvas units are half a pixel on this screen (the reference is 1080 x 1920).
    UiTest::Stage::MakeImage(canvas.GetGameObject(), "Back", {0, 0}, {1080, 1920}, Color::FromRgba8(0x26, 0x32, 0x38));
    auto& top = UiTest::Stage::MakeImage(canvas.GetGameObject(), "Top", {0, 0}, {200, 100}, Color(1, 0, 0));
    top.GetTransform().SetAnchors({0.5f, 1}, {0.5f, 1});
    top.GetTransform().SetPivot({0.5f, 1});
    UiTest::Stage::MakeImage(canvas.GetGameObject(), "Middle", {0, 0}, {200, 100}, Color(0, 0, 1));
    stage.loop.RunFrames(1);

    const auto image = Screenshot::Render(UiSystem::Current().GetDrawList());
    ASSERT_TRUE(image);
    ASSERT_EQ(image->Width(), 540);
    ASSERT_EQ(image->Height(), 960);
    const Rgba back{0x26, 0x32, 0x38, 255};
    // The top image hangs from the top edge: 100 x 50 pixels, rows 910..959 from the bottom.
    ExpectPixels(*image, {{270, 959, kRed}, {270, 911, kRed}, {270, 905, back}, {215, 930, back}, {270, 480, kBlue},
                          {221, 456, kBlue}, {270, 430, back}, {5, 5, back}});
    // In the image's own rows, the top of the screen comes first.
    EXPECT_TRUE(Rgba::Of(image->PixelAt(270, 10)).Near(kRed));
}

TEST(Screenshot, TexturedRectanglesThatMeetBetweenPixelsLeaveNoGap) {
    // Side by side like the cells of a sliced panel under a scaled parent: the first ends, and the
    // second starts, at x = 20.4; the first starts at 10.9, so its width has a fraction of its own.
    auto texture = Texture::Create("White8", 8, 8);
    texture->Fill(Color::White());
    ListBuilder b(40, 8);
    b.Quad({10.9f, 0, 9.5f, 8}, Color::White(), texture);
    b.Quad({20.4f, 0, 9.6f, 8}, Color::White(), texture);
    const auto image = Screenshot::Render(b.list);
    ASSERT_TRUE(image);
    for (int x = 11; x <= 29; ++x) EXPECT_TRUE(At(*image, x, 4).Near(kWhite)) << "a gap at x = " << x;
}
