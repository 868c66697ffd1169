/*
 * Renders the Change Bid widget and popup at two phone sizes and checks the picture as well as the
 * layout. Each test builds a world, sets the screen size, lays a green ground behind the HUD,
 * brings the offer up and runs frames until it has settled; only then is the draw list rendered.
 * Corner checks work on the laid-out rectangles, colour checks on single pixels of the rendered
 * image, so both have to use the same screen size.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "runtime/backend/Screenshot.h"
#include "runtime/render/Texture.h"
#include "runtime/platform/Screen.h"
#include "runtime/ui/UiSystem.h"
#include "tests/hud/powerups/ChangeBidTestSupport.h"
#include "tests/ui/ReadableText.h"
#include "ui/style/UiPalette.h"

namespace ChangeBidTests {
namespace {

class ChangeBidScreenshot : public ::testing::TestWithParam<Runtime::Vector2> {};

// Compares red, green and blue one by one and leaves alpha out. The default tolerance of 0.08 is
// about 20 steps of 255, which takes up small blending differences.
bool Near(Runtime::Color a, Runtime::Color b, float tolerance = 0.08f) {
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance && std::abs(a.b - b.b) < tolerance;
}

// Corner 0 is taken as the lower left and corner 2 as the upper right, which holds for an
// unrotated rectangle. A rectangle that touches the window's edge still passes.
void ExpectInside(const Runtime::RectTransform& rect, Runtime::Vector2 size) {
    const auto corners = rect.WorldCorners();
    EXPECT_GE(corners[0].x, 0) << rect.GetGameObject().Name();
    EXPECT_GE(corners[0].y, 0) << rect.GetGameObject().Name();
    EXPECT_LE(corners[2].x, size.x) << rect.GetGameObject().Name();
    EXPECT_LE(corners[2].y, size.y) << rect.GetGameObject().Name();
}

// Being the first child of the HUD layer puts the felt behind the widget, which is added to the
// same layer after it.
void MakeFelt(ChangeBidWorld& world) {
    auto& felt = Runtime::GameObject::Create("Felt", world.hud);
    felt.GetTransform().StretchToParent();
    felt.GetTransform().SetAsFirstSibling();
    felt.AddComponent<Runtime::Image>().SetColor(Runtime::Color::FromRgba8(0x1B, 0x5E, 0x3A));
}

// The PNG is written only when the environment variable is set; the returned image is rendered
// from the same draw list either way. The width goes into the file name, such as
// change-bid-widget-540.png, so the two sizes do not overwrite each other.
std::shared_ptr<Runtime::Texture> Shoot(const std::string& name, Runtime::Vector2 size) {
    const Runtime::DrawList& list = Runtime::UiSystem::Current().GetDrawList();
    if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
        Runtime::Screenshot::WritePng(list, std::string(out) + "/" + name + "-" + std::to_string(int(size.x)) + ".png");
    return Runtime::Screenshot::Render(list);
}

Runtime::Color Pixel(const Runtime::Texture& image, Runtime::Vector3 at) {
    return Runtime::Screenshot::PixelAt(image, static_cast<int>(at.x), static_cast<int>(at.y));
}

// The widget slid in for the last trick, with its video badge: it lies inside the window, below the
// middle, its button gold and its badge dark.
TEST_P(ChangeBidScreenshot, TheWidgetOnTheTable) {
    const Runtime::Vector2 size = GetParam();
    ChangeBidWorld world;
    Runtime::Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    MakeFelt(world);
    world.model->player = {5, 3, 0};
    auto& widget = world.MakeWidget();
    world.Post("ChangeBidButtonShow");
    world.Seconds(1.2);
    const auto image = Shoot("change-bid-widget", size);
    ASSERT_TRUE(image);

    ExpectInside(widget.GetGameObject().GetTransform(), size);
    const auto corners = widget.GetGameObject().GetTransform().WorldCorners();
    EXPECT_LT(corners[2].y, size.y / 2) << "below the trick";
    // Screen pixels per unit of the 1080-wide reference canvas: 0.5 at 540 pixels, so the 14 units
    // below mean 7 pixels in from the button's edge.
    const float unit = size.x / 1080;
    const auto button = widget._button.Get()->GetGameObject().GetTransform().WorldCorners();
    EXPECT_TRUE(Near(Pixel(*image, {button[0].x + 14 * unit, (button[0].y + button[2].y) / 2, 0}), UiPalette::Accent));
    const auto badge = widget._rvIcon.Get()->GetGameObject().GetTransform().WorldCorners();
    EXPECT_TRUE(Near(Pixel(*image, {badge[0].x + 10 * unit, (badge[0].y + badge[2].y) / 2, 0}), UiPalette::PanelDark,
                     0.12f));
    EXPECT_EQ(widget._buttonText.Get()->GetText(), "Bid 3 instead");
}

// The round-end popup: -40 at stake with 3 tricks of 4. The panel lies inside the window and its texts
// inside the panel; the points read in red on the figures' panel.
TEST_P(ChangeBidScreenshot, ThePopupAtTheEndOfTheRound) {
    const Runtime::Vector2 size = GetParam();
    ChangeBidWorld world;
    Runtime::Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    MakeFelt(world);
    world.model->player = {4, 3, 0};
    world.model->prediction = -40;
    ChangeBidPopup& popup = world.ShowPopup();
    world.Seconds(0.5);
    const auto image = Shoot("change-bid-popup", size);
    ASSERT_TRUE(image);

    Runtime::GameObject* panel = popup.GetGameObject().FindChild("Panel");
    ASSERT_NE(panel, nullptr);
    ExpectInside(panel->GetTransform(), size);
    const auto box = panel->GetTransform().WorldCorners();
    for (Runtime::Text* text : panel->GetComponentsInChildren<Runtime::Text>(true)) {
        SCOPED_TRACE(text->GetGameObject().Name() + ": " + text->GetText());
        const auto corners = text->GetGameObject().GetTransform().WorldCorners();
        // One pixel of slack on each side takes up rounding.
        EXPECT_GE(corners[0].x, box[0].x - 1);
        EXPECT_LE(corners[2].x, box[2].x + 1);
        EXPECT_GE(corners[0].y, box[0].y - 1);
        EXPECT_LE(corners[2].y, box[2].y + 1);
        EXPECT_FALSE(text->GetText().empty());
    }
    // What the player reads on it is drawn at least label-sized, and inside the panel.
    const float unit = size.x / 1080;
    const Runtime::Rect drawnPanel(box[0].x, box[0].y, box[2].x - box[0].x, box[2].y - box[0].y);
    const auto texts = UiTest::DrawnTexts(Runtime::UiSystem::Current().GetDrawList(), *panel);
    // Without a minimum count, an empty list would let the loop below pass with nothing checked.
    EXPECT_GE(texts.size(), 6u);
    for (const UiTest::DrawnText& text : texts) {
        EXPECT_GE(text.tallestGlyph, UiTest::GlyphHeightFor(UiPalette::LabelSize, unit)) << text.text;
        EXPECT_TRUE(UiTest::Inside(text.bounds, drawnPanel)) << text.text;
    }
    const auto score = ChangeBidWorld::ButtonOf(popup)._scoreWidget.Get()->GetTransform().WorldCorners();
    EXPECT_TRUE(Near(Pixel(*image, {score[0].x + 12 * unit, score[0].y + 12 * unit, 0}),
                     Runtime::Color::FromRgba8(0xE3, 0xE7, 0xEA)));
}

// Both sizes have the 9:16 shape of the reference canvas, so one unit covers as many pixels across
// as it does upwards.
INSTANTIATE_TEST_SUITE_P(PhoneSizes, ChangeBidScreenshot,
                         ::testing::Values(Runtime::Vector2{540, 960}, Runtime::Vector2{1080, 1920}));

}  // namespace
}  // namespace ChangeBidTests
