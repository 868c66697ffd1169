#include <gtest/gtest.h>

#include <cstdlib>

#include "GraphicsTestSupport.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/ui/Glow.h"
#include "runtime/ui/MeshGraphic.h"
#include "runtime/ui/Polyline.h"
#include "runtime/ui/Shadow.h"

using namespace Runtime;
using namespace GraphicsTest;

namespace {

const Color Felt(0.08f, 0.3f, 0.2f);
const Color Gold(1, 0.78f, 0.2f);
const Color Blue(0.2f, 0.45f, 0.9f);

// From canvas units (around the centre of the 1080 x 1920 canvas) to the pixels of the 540 x 960 screen.
Color At(const Texture& image, float x, float y) {
    return Screenshot::PixelAt(image, static_cast<int>(270 + x / 2), static_cast<int>(480 + y / 2));
}

float Brightness(const Color& c) { return c.r + c.g + c.b; }

}  // namespace

// The shapes the screens are made of, drawn through the software renderer: a rounded panel with a soft
// shadow, a radial fill, a nine-sliced button, a glowing badge, a graph and a gradient. With
// SPADES_GRAPHICS_SAMPLE set, the picture is also written there as a PNG.
TEST(GraphicsSample, TheShapesDrawAsTheyShould) {
    UiTest::Stage stage(540, 960);
    auto& root = stage.MakeCanvas().GetGameObject();
    auto& felt = UiTest::Stage::MakeImage(root, "Felt", {0, 0}, {1080, 1920}, Felt);
    felt.SetRaycastTarget(false);

    auto& sky = GameObject::Create("Sky", &root).AddComponent<MeshGraphic>();
    sky.GetTransform().SetSizeDelta({1080, 240});
    sky.GetTransform().SetAnchoredPosition({0, 840});
    sky.SetGradient(GradientDirection::Vertical, Felt, Color(0.15f, 0.2f, 0.45f));

    auto& panel = UiTest::Stage::MakeImage(root, "Panel", {0, 380}, {800, 420}, Color(0.95f, 0.95f, 0.97f));
    panel.SetSprite(ShapeTextures::RoundedRect(24));
    panel.SetType(Image::Type::Sliced);
    auto& shadow = panel.GetGameObject().AddComponent<Shadow>();
    shadow.SetOffset({0, -16});
    shadow.SetSoftness(28);
    shadow.SetCornerRadius(24);
    shadow.SetColor(Color(0, 0, 0, 0.6f));

    auto& dial = UiTest::Stage::MakeImage(root, "Dial", {-250, -120}, {300, 300}, Gold);
    dial.SetSprite(ShapeTextures::Circle(300));
    dial.SetType(Image::Type::Filled);
    dial.SetFillMethod(Image::FillMethod::Radial360);
    dial.SetFillOrigin(Image::FillOrigin::Top);
    dial.SetFillAmount(0.6f);

    auto& button = UiTest::Stage::MakeImage(root, "Button", {230, -60}, {420, 130}, Blue);
    button.SetSprite(ShapeTextures::RoundedRect(12));
    button.SetType(Image::Type::Sliced);

    auto& badge = UiTest::Stage::MakeImage(root, "Badge", {300, -280}, {120, 120}, Color(0.9f, 0.2f, 0.25f));
    badge.SetSprite(ShapeTextures::Circle(120));
    auto& glow = badge.GetGameObject().AddComponent<Glow>();
    glow.SetColor(Gold);
    glow.SetSize(40);
    glow.SetCornerRadius(60);

    auto& graph = GameObject::Create("Graph", &root).AddComponent<Polyline>();
    graph.GetTransform().SetSizeDelta({800, 300});
    graph.GetTransform().SetAnchoredPosition({0, -620});
    graph.SetSpace(PointSpace::Normalized);
    graph.SetPoints({{0, 0.2f}, {0.17f, 0.5f}, {0.33f, 0.35f}, {0.5f, 0.9f}, {0.67f, 0.6f}, {0.83f, 0.75f}, {1, 0.1f}});
    graph.SetThickness(8);
    graph.SetDotDiameter(22);

    stage.loop.RunFrames(1);
    const DrawList& list = UiSystem::Current().GetDrawList();
    const auto image = Screenshot::Render(list);
    ASSERT_TRUE(image);
    if (const char* path = std::getenv("SPADES_GRAPHICS_SAMPLE")) {
        EXPECT_TRUE(image->SavePng(path));
    }

    const Color felt0 = At(*image, -480, 0);
    EXPECT_TRUE(Near(felt0, Felt, 0.02f));
    // Below the panel the shadow darkens the felt, and fades out further down.
    const Color underPanel = At(*image, 0, 380 - 210 - 10);
    EXPECT_LT(Brightness(underPanel), Brightness(felt0) - 0.05f);
    EXPECT_LT(Brightness(underPanel), Brightness(At(*image, 0, 380 - 210 - 30)));
    EXPECT_TRUE(Near(At(*image, 0, 380), Color(0.95f, 0.95f, 0.97f), 0.02f));
    // The panel's very corner is cut round: shadow or felt shows there, not the panel.
    EXPECT_LT(Brightness(At(*image, -399, 380 + 209)), 1.5f);

    // 0.6 of the dial from the top, clockwise: the right half and on to 36 degrees past the bottom.
    EXPECT_TRUE(Near(At(*image, -250 + 70, -120 + 70), Gold, 0.05f));
    EXPECT_TRUE(Near(At(*image, -250 - 30, -120 - 80), Gold, 0.05f));
    EXPECT_TRUE(Near(At(*image, -250 - 70, -120 + 70), Felt, 0.02f));

    EXPECT_TRUE(Near(At(*image, 230, -60), Blue, 0.02f));
    EXPECT_TRUE(Near(At(*image, 230 - 209, -60 - 64), Felt, 0.05f)) << "the button's corner is round";

    // Gold light around the badge, none far from it.
    const Color glowing = At(*image, 300 + 72, -280);
    EXPECT_GT(glowing.r, Felt.r + 0.2f);
    EXPECT_TRUE(Near(At(*image, 300 + 150, -280), Felt, 0.02f));

    // The graph's line passes through its points, and a dot sits on each.
    EXPECT_GT(Brightness(At(*image, 0, -620 - 150 + 0.9f * 300)), 2.8f);
    EXPECT_GT(Brightness(At(*image, -400 + 0.17f * 800 + 1, -620 - 150 + 0.5f * 300 + 8)), 2.8f) << "a dot";
}
