/*
 * Checks how Shadow and Glow add batches to an image's mesh, and how those batches and the image's
 * draw effect reach the draw list. Effects go in front of the image's own batch in the list, so
 * they are drawn behind it, and their commands still belong to the image's object. Tests either
 * read Mesh() directly, which brings the geometry up to date by itself, or run stage.Frame() and
 * look at the commands, with Rebuilds() giving the count for the latest frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GraphicsTestSupport.h"
#include "core/LogCapture.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/ui/Glow.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Shadow.h"

using namespace Runtime;
using namespace GraphicsTest;

namespace {

// Reads only the command's first vertex, so it suits commands of one colour. Red is in the lowest
// byte and alpha in the highest: opaque red is 0xFF0000FF.
Color VertexColor(const DrawList& list, const DrawCommand& command) {
    const std::uint32_t c = list.vertices[list.indices[command.firstIndex]].color;
    return Color::FromRgba8(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF, c >> 24);
}

// A 300 x 200 rounded panel in the middle of a 1080 x 1920 screen.
Image& MakePanel(PixelStage& stage, const Color& color = Color::White()) {
    auto& image = stage.Object("Panel", {300, 200}).AddComponent<Image>();
    image.SetSprite(ShapeTextures::RoundedRect(24));
    image.SetType(Image::Type::Sliced);
    image.SetColor(color);
    return image;
}

}  // namespace

// The shadow is drawn first, is the panel's rectangle moved by the offset and blurred across the softness
// (half of it inside the panel's outline, half outside), and keeps its own colour: only the panel's alpha
// reaches it.
TEST(GraphicsEffects, ASoftShadowIsASoftNineSliceDrawnBehindTheGraphic) {
    PixelStage stage;
    auto& panel = MakePanel(stage, Color(0, 0, 1, 0.5f));
    auto& shadow = panel.GetGameObject().AddComponent<Shadow>();
    shadow.SetOffset({6, -10});
    shadow.SetColor(Color(0, 0, 0, 0.6f));
    shadow.SetSoftness(16);
    shadow.SetCornerRadius(24);
    const DrawList& list = stage.Frame();
    const auto commands = list.CommandsOf("Panel");
    ASSERT_EQ(commands.size(), 2u);
    // The solid core is drawn in by half the softness, its corners with it.
    EXPECT_EQ(commands[0]->texture->Name(), "SoftRoundedRect(16, 16)");
    EXPECT_EQ(commands[1]->texture, panel.GetSprite()->GetTexture());
    // Each side grows by half the softness, 8, so 300 x 200 becomes 316 x 216, moved by (6, -10).
    EXPECT_EQ(list.Bounds(*commands[0]), Rect(540 - 150 + 6 - 8, 960 - 100 - 10 - 8, 316, 216));
    // Alpha is 0.6 times the panel's 0.5; a full tint would also have multiplied the colour by the
    // panel's blue.
    EXPECT_TRUE(Near(VertexColor(list, *commands[0]), Color(0, 0, 0, 0.3f), 0.01f));
    EXPECT_TRUE(Near(VertexColor(list, *commands[1]), Color(0, 0, 1, 0.5f), 0.01f));
    // Nine-sliced with a border of radius + softness (32), so the soft corners keep their size.
    const UiMeshBatch& batch = panel.Mesh().Batches()[0];
    EXPECT_TRUE(batch.tintAlphaOnly);
    // Nine patches with four vertices each.
    EXPECT_EQ(batch.vertices.size(), 36u);
    bool innerLine = false;
    // The shadow's left edge is at -150 + 6 - 8 = -152, so the first inner line must be at -120.
    for (const auto& v : batch.vertices) innerLine = innerLine || std::abs(v.position.x - (-152 + 32)) < 1e-3f;
    EXPECT_TRUE(innerLine);
}

TEST(GraphicsEffects, AHardShadowCopiesTheGeometryInItsColour) {
    PixelStage stage;
    auto& image = stage.Object("Dial", {100, 100}).AddComponent<Image>();
    // A partly filled image has a shape that no plain rectangle could stand in for, so the test
    // shows that the shadow really copies the geometry. The softness is left at its default of 0,
    // which selects this hard copy.
    image.SetType(Image::Type::Filled);
    image.SetFillAmount(0.6f);
    image.SetCornerColors(std::array{Color(1, 0, 0, 0.5f), Color::White(), Color::White(), Color::White()});
    auto& shadow = image.GetGameObject().AddComponent<Shadow>();
    shadow.SetOffset({5, -5});
    shadow.SetColor(Color(0.1f, 0.2f, 0.3f, 0.8f));
    const UiMesh& mesh = image.Mesh();
    ASSERT_EQ(mesh.Batches().size(), 2u);
    const UiMeshBatch& copy = mesh.Batches()[0];
    const UiMeshBatch& own = mesh.Batches()[1];
    EXPECT_TRUE(copy.tintAlphaOnly);
    EXPECT_FALSE(own.tintAlphaOnly);
    EXPECT_EQ(copy.texture, own.texture);
    // Indices count from the start of their own batch, so the copy can use the same ones
    // unchanged.
    EXPECT_EQ(copy.indices, own.indices);
    ASSERT_EQ(copy.vertices.size(), own.vertices.size());
    for (std::size_t i = 0; i < own.vertices.size(); ++i) {
        EXPECT_TRUE(Near(copy.vertices[i].position, own.vertices[i].position + Vector2(5, -5)));
        // Vertex alpha is multiplied in while the colour is replaced: where the image's alpha is
        // 0.5, the copy has 0.8 x 0.5 = 0.4, with none of the red.
        EXPECT_TRUE(Near(copy.vertices[i].color, Color(0.1f, 0.2f, 0.3f, 0.8f * own.vertices[i].color.a)));
    }
}

TEST(GraphicsEffects, AGlowSurroundsTheGraphicInItsOwnColour) {
    PixelStage stage;
    auto& panel = MakePanel(stage, Color(0, 0, 1));
    auto& glow = panel.GetGameObject().AddComponent<Glow>();
    glow.SetColor(Color(1, 0.8f, 0));
    glow.SetSize(20);
    glow.SetCornerRadius(24);
    const DrawList& list = stage.Frame();
    const auto commands = list.CommandsOf("Panel");
    ASSERT_EQ(commands.size(), 2u);
    // The core keeps the full radius of 24, unlike the shadow's, because a glow lies wholly
    // outside the panel's outline.
    EXPECT_EQ(commands[0]->texture->Name(), "SoftRoundedRect(24, 20)");
    // The size of 20 is added on every side, giving 340 x 240.
    EXPECT_EQ(list.Bounds(*commands[0]), Rect(540 - 170, 960 - 120, 340, 240));
    EXPECT_TRUE(Near(VertexColor(list, *commands[0]), Color(1, 0.8f, 0), 0.01f)) << "not darkened by the blue";

    // Fading the panel fades its glow, without a rebuild.
    panel.SetAlpha(0.5f);
    const DrawList& faded = stage.Frame();
    // The panel's alpha is applied when the draw list is made, not stored in the mesh, so fading
    // costs no geometry.
    EXPECT_EQ(stage.Rebuilds(), 0);
    EXPECT_TRUE(Near(VertexColor(faded, *faded.CommandsOf("Panel")[0]), Color(1, 0.8f, 0, 0.5f), 0.01f));
}

// Each effect goes behind what is there; a soft shadow takes the graphic's own bounds, not the glow's, and a
// hard one copies the graphic, not the glow.
TEST(GraphicsEffects, EffectsStackBehindTheGraphicInTheOrderAdded) {
    PixelStage stage;
    auto& panel = MakePanel(stage);
    auto& glow = panel.GetGameObject().AddComponent<Glow>();
    glow.SetSize(30);
    auto& shadow = panel.GetGameObject().AddComponent<Shadow>();
    shadow.SetOffset({0, 0});
    shadow.SetSoftness(10);
    const UiMesh& mesh = panel.Mesh();
    ASSERT_EQ(mesh.Batches().size(), 3u);
    // Added last, so it lies furthest back. Half the softness, 5, widens the panel's 300 x 200 to
    // 310 x 210; from the glow's bounds it would have been 370 x 270.
    EXPECT_EQ(Bounds(mesh.Batches()[0]), Rect(-155, -105, 310, 210)) << "the shadow";
    EXPECT_EQ(Bounds(mesh.Batches()[1]), Rect(-180, -130, 360, 260)) << "the glow";
    EXPECT_EQ(mesh.Batches()[2].texture, panel.GetSprite()->GetTexture());

    // Zero softness switches from the soft texture to a copy of the graphic, with the panel's own
    // sprite.
    shadow.SetSoftness(0);
    const UiMesh& hard = panel.Mesh();
    ASSERT_EQ(hard.Batches().size(), 3u);
    EXPECT_EQ(hard.Batches()[0].texture, panel.GetSprite()->GetTexture());
    // With no offset, the copy matches the panel exactly; a copy of the glow would be 360 x 260.
    EXPECT_EQ(Bounds(hard.Batches()[0]), Rect(-150, -100, 300, 200));
}

TEST(GraphicsEffects, ChangesRebuildTheGraphicOnlyWhenTheyChangeSomething) {
    PixelStage stage;
    auto& panel = MakePanel(stage);
    stage.Frame();
    auto& glow = panel.GetGameObject().AddComponent<Glow>();
    EXPECT_EQ(stage.Frame().CommandsOf("Panel").size(), 2u) << "added after the graphic was built";
    EXPECT_EQ(stage.Rebuilds(), 1);

    // Setting a value to what it already is must not mark the mesh as changed.
    glow.SetSize(glow.Size());
    glow.SetColor(glow.GetColor());
    stage.Frame();
    EXPECT_EQ(stage.Rebuilds(), 0);
    glow.SetSize(25);
    stage.Frame();
    EXPECT_EQ(stage.Rebuilds(), 1);
    // The glow's own colour is stored in its vertices, so changing it does rebuild, unlike the
    // panel's alpha.
    glow.SetColor(Color(0, 1, 0));
    stage.Frame();
    EXPECT_EQ(stage.Rebuilds(), 1);

    glow.SetEnabled(false);
    EXPECT_EQ(stage.Frame().CommandsOf("Panel").size(), 1u);
    glow.SetEnabled(true);
    EXPECT_EQ(stage.Frame().CommandsOf("Panel").size(), 2u);
    Destroy(glow);
    EXPECT_EQ(stage.Frame().CommandsOf("Panel").size(), 1u);
    stage.Frame();
    // A destroyed effect must also leave the transform's list of modifiers, not just stop drawing.
    EXPECT_TRUE(panel.GetTransform().Slots().meshModifiers.empty());
    EXPECT_EQ(panel.Mesh().Batches().size(), 1u);
}

TEST(GraphicsEffects, SizesThatAreNotSizesAreRefusedNamingTheObject) {
    // Made before the stage, so it is still capturing while the stage is torn down.
    RuntimeTest::LogCapture log;
    PixelStage stage;
    auto& panel = MakePanel(stage);
    auto& glow = panel.GetGameObject().AddComponent<Glow>();
    auto& shadow = panel.GetGameObject().AddComponent<Shadow>();
    glow.SetSize(-3);
    glow.SetCornerRadius(std::nanf(""));
    shadow.SetSoftness(-1);
    // One bad component refuses the whole offset: y stays at -4 and does not become 0.
    shadow.SetOffset({std::nanf(""), 0});
    // A refused value leaves the earlier one in place, which here is the default.
    EXPECT_EQ(glow.Size(), 16);
    EXPECT_EQ(glow.CornerRadius(), 0);
    EXPECT_EQ(shadow.Softness(), 0);
    EXPECT_EQ(shadow.Offset(), Vector2(4, -4));
    // One error for each of the four refused calls.
    EXPECT_EQ(log.ErrorCount(), 4);
    for (const auto& e : log.Errors()) EXPECT_NE(e.find("'Panel'"), std::string::npos) << e;
    // Both effects still draw after the refusals: shadow, glow and panel.
    EXPECT_EQ(stage.Frame().CommandsOf("Panel").size(), 3u);
}

// Parameters reach the draw command, and changing one is not a change of geometry.
TEST(GraphicsEffects, DrawEffectParametersReachTheDrawListWithoutARebuild) {
    PixelStage stage;
    auto& panel = MakePanel(stage);
    panel.SetEffect(DrawEffect::Reveal);
    panel.SetEffectParameter("_Progress", 0.25f);
    panel.SetEffectParameter("_Edge", 0.1f);
    const DrawList& first = stage.Frame();
    // A draw effect changes how the panel's own command is drawn and adds no command, unlike
    // Shadow and Glow.
    ASSERT_EQ(first.CommandsOf("Panel").size(), 1u);
    EXPECT_EQ(first.CommandsOf("Panel")[0]->effect, DrawEffect::Reveal);
    EXPECT_FLOAT_EQ(first.CommandsOf("Panel")[0]->parameters.Get("_Progress"), 0.25f);
    EXPECT_FLOAT_EQ(first.CommandsOf("Panel")[0]->parameters.Get("_Edge"), 0.1f);

    panel.SetEffectParameter("_Progress", 0.5f);
    const DrawList& second = stage.Frame();
    EXPECT_EQ(stage.Rebuilds(), 0);
    EXPECT_FLOAT_EQ(second.CommandsOf("Panel")[0]->parameters.Get("_Progress"), 0.5f);

    panel.SetEffect(DrawEffect::Crack);
    panel.SetEffectParameter("_Seed", 3);
    const DrawList& third = stage.Frame();
    // Switching to another effect leaves the geometry alone, just as changing a parameter does.
    EXPECT_EQ(stage.Rebuilds(), 0);
    EXPECT_EQ(third.CommandsOf("Panel")[0]->effect, DrawEffect::Crack);
    EXPECT_FLOAT_EQ(third.CommandsOf("Panel")[0]->parameters.Get("_Seed"), 3);

    panel.SetEffect(DrawEffect::None);
    const DrawList& plain = stage.Frame();
    EXPECT_EQ(plain.CommandsOf("Panel")[0]->effect, DrawEffect::None);
    // Without an effect, the command carries no parameters, although several were set before.
    EXPECT_TRUE(plain.CommandsOf("Panel")[0]->parameters.Values().empty());
}
