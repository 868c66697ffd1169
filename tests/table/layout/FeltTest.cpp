#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "runtime/backend/Screenshot.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/platform/Screen.h"
#include "runtime/render/DrawList.h"
#include "runtime/render/Texture.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/UiSystem.h"
#include "table/scene/GameTableScene.h"
#include "ui/gradients/GradientFill.h"

namespace {

using Runtime::Color;

struct Rgb {
    int r, g, b;
};
Rgb RgbOf(const Color& c) { return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b)}; }
bool Near(const Rgb& a, const Rgb& b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

class FeltTest : public ::testing::Test {
protected:
    FeltTest() {
        Runtime::Screen::SetSize(540, 960);
        loop.Scenes().CreateScene("Test");
        table = &Tarnwick::Spades::GameTableScene::CreateCanvas();
        felt = table->FindInChildren("Felt")->GetComponent<GradientFill>();
    }
    ~FeltTest() override { Runtime::Screen::ResetForTests(); }

    const Runtime::DrawList& Frame() {
        loop.RunFrames(1);
        return Runtime::UiSystem::Current().GetDrawList();
    }

    Runtime::FrameLoop loop;
    Runtime::GameObject* table = nullptr;
    GradientFill* felt = nullptr;
};

// The felt is one opaque quad of a texture made at the window's size, drawn texel for pixel without
// blending, and nothing of the table needs to be drawn under it; it shades as the fan of wedges it
// replaces did, from the lit centre to the darker rim.
TEST_F(FeltTest, TheFeltIsOneOpaqueQuadThatLooksAsTheWedgesDid) {
    ASSERT_NE(felt, nullptr);
    const Runtime::DrawList& list = Frame();
    const auto commands = list.CommandsOf("Felt");
    ASSERT_EQ(commands.size(), 1u);
    const Runtime::DrawCommand& command = *commands[0];
    EXPECT_EQ(command.indexCount, 6u);
    EXPECT_TRUE(command.opaque);
    EXPECT_EQ(command.filter, Runtime::TextureFilter::Nearest);
    EXPECT_EQ(command.texture->Width(), 540);
    EXPECT_EQ(command.texture->Height(), 960);
    EXPECT_TRUE(list.CoversScreen(command));
    const auto baked = Runtime::Screenshot::Render(list);
    ASSERT_TRUE(baked);

    felt->SetPrerendered(false);
    const Runtime::DrawList& fanList = Frame();
    ASSERT_GT(fanList.CommandsOf("Felt").front()->indexCount, 6u);
    const auto fan = Runtime::Screenshot::Render(fanList);
    ASSERT_TRUE(fan);

    const Rgb centre{0x23, 0x7A, 0x4B}, rim{0x0F, 0x3D, 0x25};
    const auto at = [](const Runtime::Texture& image, int x, int y) {
        return RgbOf(Runtime::Screenshot::PixelAt(image, x, y));
    };
    EXPECT_TRUE(Near(at(*baked, 270, 480), centre, 2));
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {539, 959}, {0, 480}, {270, 959}})
        EXPECT_TRUE(Near(at(*baked, x, y), rim, 2)) << x << ", " << y;
    // Between the centre and the rim, along the axes and the diagonals, as the wedges shaded it.
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{
             {135, 480}, {405, 480}, {270, 240}, {270, 720}, {170, 300}, {400, 700}, {60, 900}, {500, 100}}) {
        const Rgb b = at(*baked, x, y), f = at(*fan, x, y);
        EXPECT_TRUE(Near(b, f, 3)) << x << ", " << y << ": " << b.r << " " << b.g << " " << b.b << " against "
                                   << f.r << " " << f.g << " " << f.b;
    }
}

// A window of another size gets a texture of that size from the frame after the canvas took the size
// on, drawn texel for pixel again.
TEST_F(FeltTest, TheFeltIsMadeAgainForANewWindowSize) {
    ASSERT_NE(felt, nullptr);
    Frame();
    Runtime::Screen::SetSize(720, 1280);
    Frame();
    const Runtime::DrawList& list = Frame();
    const Runtime::DrawCommand& command = *list.CommandsOf("Felt").front();
    EXPECT_EQ(command.texture->Width(), 720);
    EXPECT_EQ(command.texture->Height(), 1280);
    EXPECT_EQ(command.filter, Runtime::TextureFilter::Nearest);
}

}  // namespace
