#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/backend/Screenshot.h"
#include "runtime/render/Texture.h"
#include "runtime/ui/UiSystem.h"
#include "table/cards/CardController.h"
#include "tests/table/choreography/TableWorld.h"

namespace ChoreographyTests {
namespace {

using Tarnwick::Spades::CardController;

void Write(const Runtime::DrawList& list, const char* name) {
    if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
        Runtime::Screenshot::WritePng(list, std::string(out) + "/" + name);
}

Runtime::Color At(const Runtime::Texture& image, Runtime::Vector3 world) {
    return Runtime::Screenshot::PixelAt(image, static_cast<int>(world.x), static_cast<int>(world.y));
}

// Just inside the card's top-left corner, below the rank and suit: the card's face colour.
Runtime::Vector3 FaceSpot(const CardController& card) {
    const auto corners = card.GetTransform().WorldCorners();
    return corners[1] + Runtime::Vector3(12, -100, 0);
}

class TablePictures : public TableWorld {
public:
    TablePictures() {
        Prepare();
        DealAndSettle();
    }

    Tarnwick::ContextPtr Played(std::int32_t seat, const Card& card) {
        trickSoFar.push_back(card);
        auto context = Event(seat, card);
        context->Set("trick", trickSoFar);
        return context;
    }

    std::vector<Card> trickSoFar;
};

// The dealt hand of thirteen, face up and sorted along the bottom, the partner's and opponents' hands
// face down on the other three sides, and only the Super Spade's view left on the deck pile.
TEST(TableScreenshot, AFullHandAfterTheDeal) {
    TablePictures world;
    world.loop.RunFrames(2);
    const auto& list = Runtime::UiSystem::Current().GetDrawList();
    Write(list, "table-full-hand.png");
    const auto image = Runtime::Screenshot::Render(list);
    ASSERT_TRUE(image);
    for (const auto& card : world.hands[0]->cards) {
        const Runtime::Color c = At(*image, FaceSpot(*card));
        EXPECT_GT(c.r + c.g + c.b, 2.6f) << card->CardIdentifier();
    }
    // The hand lies inside the screen, left to right.
    const auto first = world.hands[0]->cards.front()->GetTransform().WorldCorners();
    const auto last = world.hands[0]->cards.back()->GetTransform().WorldCorners();
    EXPECT_GT(first[0].x, 0);
    EXPECT_LT(last[2].x, static_cast<float>(image->Width()));
    EXPECT_LT(first[0].x, last[0].x);
}

// The opponents' cards half way to the middle: face up, between their hands and their trick slots.
TEST(TableScreenshot, ATrickInFlight) {
    TablePictures world;
    std::vector<Runtime::Task<>> plays;
    std::vector<CardController*> views;
    for (std::int32_t seat = 1; seat < 4; ++seat) {
        const Card card = world.hands[seat]->cards.front()->Card().ToCard();
        views.push_back(&world.choreographer->GetCardController(card));
        plays.push_back(world.choreographer->CardPlayed(world.Played(seat, card), {}));
        world.loop.RunFrames(4);
    }
    world.loop.RunFrames(2);
    const auto& list = Runtime::UiSystem::Current().GetDrawList();
    Write(list, "table-trick-in-flight.png");
    const auto image = Runtime::Screenshot::Render(list);
    ASSERT_TRUE(image);
    for (std::size_t i = 0; i < views.size(); ++i) {
        const auto seat = i + 1;
        const auto slot = world.trick->_playerCardPositions[seat]->GetTransform().Position();
        const auto at = views[i]->GetTransform().Position();
        const auto from = world.hands[seat]->GetTransform().Position();
        EXPECT_GT((at - slot).Magnitude(), 10) << seat;
        EXPECT_LT((at - slot).Magnitude(), (from - slot).Magnitude()) << seat;
    }
    for (auto& play : plays) EXPECT_TRUE(world.Finish(play));
}

// All four cards in their slots; the winning card bright, the other three dimmed.
TEST(TableScreenshot, TheTrickArea) {
    TablePictures world;
    for (std::int32_t seat = 0; seat < 4; ++seat) {
        auto playing =
            world.choreographer->CardPlayed(world.Played(seat, world.hands[seat]->cards.back()->Card().ToCard()), {});
        ASSERT_TRUE(world.Finish(playing));
    }
    world.loop.RunFrames(20);
    const auto& list = Runtime::UiSystem::Current().GetDrawList();
    Write(list, "table-trick-area.png");
    const auto image = Runtime::Screenshot::Render(list);
    ASSERT_TRUE(image);
    CardController* top = world.trick->TopCard();
    ASSERT_NE(top, nullptr);
    for (const auto& card : world.trick->cards) {
        // The top card is drawn last, over the others' corners, so look at each card's outer corner.
        const auto corners = card->GetTransform().WorldCorners();
        const Runtime::Vector3 centre = (corners[0] + corners[2]) * 0.5f;
        const auto slot = card->GetTransform().Position() - world.trick->GetTransform().Position();
        Runtime::Vector3 spot = centre + Runtime::Vector3(slot.x * 0.35f, slot.y * 0.35f, 0);
        const Runtime::Color c = At(*image, spot);
        if (card.Get() == top) {
            // The top card shows whole: its paper left of the middle, below the corner's suit.
            const Runtime::Color paper = At(*image, card->GetTransform().TransformPoint({-45, -60, 0}));
            EXPECT_GT(paper.r + paper.g + paper.b, 2.6f) << card->CardIdentifier();
        } else {
            EXPECT_LT(c.r + c.g + c.b, 2.0f) << card->CardIdentifier();
        }
    }
}

}  // namespace
}  // namespace ChoreographyTests
