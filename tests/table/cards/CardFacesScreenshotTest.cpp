#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "runtime/backend/Screenshot.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/UiSystem.h"
#include "table/cards/CardBacks.h"
#include "tests/table/cards/CardTestSupport.h"

namespace CardTests {
namespace {

// A hand of faces overlapped as the fan holds them, a row of every card back and the Super Spade, on the
// felt, drawn through the SDL2 software renderer: the faces are white with their corners readable, the
// backs carry their own colour, and every card drops a shadow on the felt.
TEST(CardFacesScreenshot, FacesAndBacksReadOnTheFelt) {
    CardWorld world;
    auto& felt = Runtime::GameObject::Create("Felt", world.canvasObject);
    felt.GetTransform().StretchToParent();
    felt.GetTransform().SetAsFirstSibling();
    felt.AddComponent<Runtime::Image>().SetColor(Runtime::Color::FromRgba8(0x1B, 0x5E, 0x3A));

    const char* hand[] = {"AS", "KS", "QH", "JD", "10C", "9H", "7S", "2D"};
    float x = -420;
    for (const char* id : hand) {
        auto& view = world.MakeCard(CardWorld::FaceUp(id));
        view.GetTransform().SetAnchoredPosition({x, -700});
        x += 90;  // 60 % of the card shows, as in a full hand
    }
    auto& superSpade = world.MakeCard(CardWorld::FaceUp("15S"));
    superSpade.GetTransform().SetAnchoredPosition({380, -700});
    auto& dimmed = world.MakeCard(CardWorld::FaceUp("8H"));
    dimmed.GetTransform().SetAnchoredPosition({380, -420});
    dimmed.SetSelectableVisualState(false);
    auto& selected = world.MakeCard(CardWorld::FaceUp("4C"));
    selected.GetTransform().SetAnchoredPosition({200, -420});
    selected.SetSelected(true);

    float backX = -400;
    for (const auto& style : Tarnwick::Spades::CardBacks::All()) {
        auto& back = world.MakeCard(PlayingCard(2, Suit::Club));
        back.cardBack->SetSprite(Tarnwick::Spades::CardBacks::Get(style.id));
        back.GetTransform().SetAnchoredPosition({backX, 300});
        backX += 200;
    }
    world.loop.RunFrames(20);

    const Runtime::DrawList& list = Runtime::UiSystem::Current().GetDrawList();
    if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
        Runtime::Screenshot::WritePng(list, std::string(out) + "/card-faces.png");
    const auto image = Runtime::Screenshot::Render(list);
    ASSERT_TRUE(image);

    // The canvas is 1080 x 1920 with its centre at (540, 960).
    const Runtime::Color face = Runtime::Screenshot::PixelAt(*image, 540 + 210 + 40, 960 - 700 - 60);
    EXPECT_GT(face.r, 0.95f);
    EXPECT_GT(face.b, 0.95f) << "the last face of the hand is white";
    const Runtime::Color dim = Runtime::Screenshot::PixelAt(*image, 540 + 380 + 40, 960 - 420 - 80);
    EXPECT_LT(dim.r, 0.7f) << "an unplayable card is dimmed";
    const Runtime::Color back = Runtime::Screenshot::PixelAt(*image, 540 - 400 + 40, 960 + 300 + 60);
    EXPECT_LT(back.r, 0.45f);
    EXPECT_GT(back.b, back.r) << "the default back is blue";
    const Runtime::Color shadowed = Runtime::Screenshot::PixelAt(*image, 540 - 400 + 79, 960 + 300 - 20);
    const Runtime::Color feltColor = Runtime::Screenshot::PixelAt(*image, 540, 960);
    EXPECT_LT(shadowed.g, feltColor.g - 0.03f) << "the shadow falls on the felt below the card";
    EXPECT_EQ(world.shadows->Shadows().size(), 16u);
}

}  // namespace
}  // namespace CardTests
