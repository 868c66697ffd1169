/*
 * Draws the bidding screen over a themed table, then the nil confirmation over that, and checks
 * both at two window sizes. Layout is checked through world corners, drawing through the commands
 * in the draw list, and colours through single pixels of the rendered image. The order matters:
 * the table and the screen are built, frames run until the opening has settled, and only then are
 * the list and the corners read. The nil part continues from the same open screen.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "runtime/backend/Screenshot.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiSystem.h"
#include "runtime/platform/Screen.h"
#include "runtime/ui/Button.h"
#include "table/bidding/CarouselBidNumber.h"
#include "table/bidding/NilBidConfirmationPopup.h"
#include "tests/ui/ReadableText.h"
#include "tests/table/bidding/BiddingTestSupport.h"
#include "ui/style/UiPalette.h"
#include "ui/themes/ThemeIdentifierSO.h"
#include "ui/themes/ThemeIdentifiers.h"
#include "ui/themes/ThemedGameTable.h"

namespace BiddingTests {
namespace {

// The parameter is the window size in pixels.
class BiddingScreenshotTest : public ::testing::TestWithParam<Runtime::Vector2> {};

// The bidding screen over the shipped theme's table, drawn by the SDL2 software renderer at phone and
// reference size: the dark panel sits on the felt, the selected number is large and light at the centre
// mark, the team's bid and the place-bid button read below the slider, and nothing leaves the panel.
TEST_P(BiddingScreenshotTest, TheBiddingScreenReadsOverTheTable) {
    const Runtime::Vector2 size = GetParam();
    BiddingWorld world;
    world.InstallTexts();
    // The size is set before the table canvas and the screen are made, so both are laid out for
    // it.
    Runtime::Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    // With the suggested bid of 4 preselected below, these 2 make the "Team bid: 6" expected
    // further down.
    world.model->team.bids = 2;

    auto& table = Runtime::GameObject::Create("TableCanvas");
    // Puts the table beneath the bidding canvas, which MakeScreen sorts at -10.
    table.AddComponent<Runtime::Canvas>().SetSortingOrder(-100);
    table.AddComponent<Runtime::CanvasScaler>();
    {
        // Awake is held back until this block ends, so the themed table has its identifier and all
        // five images by the time it wakes.
        Runtime::SceneManager::AwakeDeferral deferral;
        auto& felt = Runtime::GameObject::Create("Felt", &table);
        felt.GetTransform().StretchToParent();
        auto& themed = felt.AddComponent<ThemedGameTable>();
        themed.themeObjectIdentifier =
            Tarnwick::ThemeSystem::ThemeIdentifierSO::Named(Tarnwick::ThemeSystem::ThemeIdentifiers::TableFelt);
        themed.tableTop = felt.AddComponent<Runtime::Image>();
        // Pairs each child's name with the address of the field that is to hold its image, so one
        // loop body can build and wire all four parts.
        for (auto [name, field] : {std::pair{"Vignette", &themed.tableVignette}, std::pair{"Bottom", &themed.tableBottom},
                                   std::pair{"Left", &themed.tableLeft}, std::pair{"Right", &themed.tableRight}}) {
            auto& part = Runtime::GameObject::Create(name, &felt);
            part.GetTransform().StretchToParent();
            *field = part.AddComponent<Runtime::Image>();
        }
    }
    auto& screen = world.MakeScreen();
    world.Open(screen, MakeContext({{"minimum", 0}, {"maximum", 13}, {"suggestedBid", 4}}));
    world.Frames(30);

    const Runtime::DrawList& list = Runtime::UiSystem::Current().GetDrawList();
    // Pictures are written only when the variable is set, one per width, such as
    // bidding-screen-540.png. The checks below do not depend on them.
    if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
        Runtime::Screenshot::WritePng(list, std::string(out) + "/bidding-screen-" + std::to_string(int(size.x)) +
                                                ".png");
    const auto image = Runtime::Screenshot::Render(list);
    ASSERT_TRUE(image);

    // Every text of the screen lies inside the panel and inside the window.
    Runtime::GameObject* panelObject = nullptr;
    for (Runtime::GameObject* child : screen.GetGameObject().Children())
        if (child->Name() == "Panel") panelObject = child;
    ASSERT_NE(panelObject, nullptr);
    // Corner 0 holds the smallest x and y and corner 2 the largest, so these two are enough for
    // every bounds check here.
    const auto panel = panelObject->GetTransform().WorldCorners();
    EXPECT_GE(panel[0].x, 0);
    EXPECT_LE(panel[2].x, size.x);
    for (Runtime::Text* text :
         {screen._headerText.Get(), screen.currentBidBottomText.Get(), screen._bidButtonText.Get()}) {
        const auto corners = text->GetTransform().WorldCorners();
        EXPECT_GE(corners[0].x, panel[0].x) << text->GetText();
        EXPECT_LE(corners[2].x, panel[2].x) << text->GetText();
        EXPECT_GE(corners[0].y, panel[0].y) << text->GetText();
        EXPECT_LE(corners[2].y, panel[2].y) << text->GetText();
        // A text can have a well-placed rectangle and still draw nothing, so its object must also
        // have commands in the list.
        EXPECT_FALSE(list.CommandsOf(text->GetGameObject().Name()).empty()) << text->GetText();
    }
    for (Runtime::Button* arrow : {screen.leftArrowButton.Get(), screen.rightArrowButton.Get()}) {
        const auto corners = arrow->GetTransform().WorldCorners();
        EXPECT_GT(corners[0].x, panel[0].x);
        EXPECT_LT(corners[2].x, panel[2].x);
    }
    EXPECT_EQ(screen._headerText->GetText(), "How many tricks will you take?");
    EXPECT_EQ(screen.currentBidBottomText->GetText(), "Team bid: 6");
    EXPECT_EQ(screen._bidButtonText->GetText(), "Place bid");

    // The selected number is drawn at the centre mark, at the selected size.
    auto& selected = *screen.carouselElements[4];
    EXPECT_EQ(selected.bidText->GetText(), "4");
    EXPECT_NEAR(selected.bidText->FontSize(), screen.selectedFontSize, 0.5f);
    const auto mark = screen.centerMarker->GetTransform().WorldCorners();
    const auto number = selected.GetTransform().WorldCorners();
    EXPECT_NEAR((number[0].x + number[2].x) / 2, (mark[0].x + mark[2].x) / 2, 0.5f);

    // Beside the panel the felt is green; on the panel it is dark.
    const Runtime::Color felt = Runtime::Screenshot::PixelAt(*image, 4, static_cast<int>(size.y / 2));
    EXPECT_GT(felt.g, felt.r);
    // Twelve pixels in from the panel's left edge, at half its height, keeps the sample off the
    // border.
    const Runtime::Color dark =
        Runtime::Screenshot::PixelAt(*image, static_cast<int>(panel[0].x + 12), static_cast<int>((panel[0].y + panel[2].y) / 2));
    // The three channels could add up to 3, so a sum below 0.8 means a dark colour whatever its
    // tint.
    EXPECT_LT(dark.r + dark.g + dark.b, 0.8f);

    // Nil asks first, in a light panel over the dimmed screen.
    screen.MoveToIndex(0, CarouselBidPopup::MovementType::Buttons, false, false, false);
    screen.Place();
    world.Frames(40);
    auto* nil = world.Find<NilBidConfirmationPopup>(std::string(NilBidConfirmationPopup::PopupId));
    ASSERT_NE(nil, nullptr);
    const Runtime::DrawList& withNil = Runtime::UiSystem::Current().GetDrawList();
    if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
        Runtime::Screenshot::WritePng(withNil, std::string(out) + "/bidding-nil-" + std::to_string(int(size.x)) +
                                                   ".png");
    const auto text = nil->popupText->GetTransform().WorldCorners();
    EXPECT_GE(text[0].x, 0);
    EXPECT_LE(text[2].x, size.x);
    EXPECT_FALSE(withNil.CommandsOf(nil->popupText->GetGameObject().Name()).empty());
    // Its title, sentence and buttons read at least label-sized, inside its panel.
    const Runtime::GameObject* nilPanel = nil->GetGameObject().FindInChildren("Panel");
    ASSERT_NE(nilPanel, nullptr);
    const auto box = nilPanel->GetTransform().WorldCorners();
    // The rectangle takes a position and a size, so the opposite corners are turned into width and
    // height.
    const Runtime::Rect drawnPanel(box[0].x, box[0].y, box[2].x - box[0].x, box[2].y - box[0].y);
    EXPECT_TRUE(UiTest::Inside(drawnPanel, {0, 0, size.x, size.y}));
    const auto texts = UiTest::DrawnTexts(withNil, *nilPanel);
    // Without a minimum number of texts the loop below would pass on a popup that draws none.
    EXPECT_GE(texts.size(), 3u);
    for (const UiTest::DrawnText& drawn : texts) {
        // The label size is meant for a width of 1080, so it is scaled by the window: at 540
        // glyphs need only half the height.
        EXPECT_GE(drawn.tallestGlyph, UiTest::GlyphHeightFor(UiPalette::LabelSize, size.x / 1080)) << drawn.text;
        EXPECT_TRUE(UiTest::Inside(drawn.bounds, drawnPanel)) << drawn.text;
    }
}

// The width becomes the last part of the test's name, 540 or 1080. Names within a suite must be
// unique, so a further size needs a different width or a longer name.
INSTANTIATE_TEST_SUITE_P(Sizes, BiddingScreenshotTest,
                         ::testing::Values(Runtime::Vector2{540, 960}, Runtime::Vector2{1080, 1920}),
                         [](const auto& testInfo) { return std::to_string(int(testInfo.param.x)); });

}  // namespace
}  // namespace BiddingTests
