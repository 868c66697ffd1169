#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/backend/Screenshot.h"
#include "runtime/core/ManualClock.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/UiSystem.h"
#include "table/hand/SpadesCardFanController.h"
#include "tests/table/cards/CardTestSupport.h"

namespace CardTests {
namespace {

using Tarnwick::Spades::SpadesCardFanController;

// A sorted thirteen-card hand on the felt, re-spaced for a prompt where only the hearts may be played:
// the playable cards stand apart at full brightness, the others are dimmed and closer, and every card's
// top-left corner still shows its rank.
TEST(HandFanScreenshot, APromptedHandSpacesAndDimsItsCards) {
    CardWorld world;
    world.InstallBusAndStore();
    world.loop.GetManualClock().SetStep(std::chrono::milliseconds(50));
    auto& felt = Runtime::GameObject::Create("Felt", world.canvasObject);
    felt.GetTransform().StretchToParent();
    felt.GetTransform().SetAsFirstSibling();
    felt.AddComponent<Runtime::Image>().SetColor(Runtime::Color::FromRgba8(0x1B, 0x5E, 0x3A));

    auto& handObject = Runtime::GameObject::Create("PlayerHand", world.table);
    handObject.GetTransform().SetSizeDelta({1000, 210});
    handObject.GetTransform().SetAnchoredPosition({-25, -800});
    auto& hand = handObject.AddComponent<SpadesCardFanController>();
    hand._isPlayerHand = true;
    hand.legalSpacing = 1.6f;
    hand.illegalSpacing = 1;
    for (const char* id : {"KS", "2D", "9H", "AS", "4C", "JH", "10D", "7S", "QC", "3H", "AH", "8D", "5S"})
        hand.cards.emplace_back(world.MakeCard(CardWorld::FaceUp(id), &handObject));
    hand.SortAndRearrange();
    ASSERT_TRUE(world.loop.RunUntil([&hand] { return !hand.IsArranging(); }, 100));
    std::vector<float> arcX;
    for (auto& card : hand.cards) arcX.push_back(card->GetTransform().LocalPosition().x);
    for (auto& card : hand.cards) {
        const bool heart = card->Card().GetSuit() == Suit::Heart;
        if (heart) hand.legalCards.push_back(card);
        card->SetSelectableVisualState(heart);
    }
    auto respacing = hand.AdjustCardSpacing();
    ASSERT_TRUE(world.loop.RunUntil([&respacing] { return respacing.IsCompleted(); }, 100));
    world.loop.RunFrames(10);

    const Runtime::DrawList& list = Runtime::UiSystem::Current().GetDrawList();
    if (const char* out = std::getenv("SPADES_SCREENSHOT_DIR"))
        Runtime::Screenshot::WritePng(list, std::string(out) + "/hand-fan.png");
    const auto image = Runtime::Screenshot::Render(list);
    ASSERT_TRUE(image);

    // The hand reads left to right diamonds, clubs, hearts, spades.
    EXPECT_EQ(hand.cards.front()->CardIdentifier(), "2D");
    EXPECT_EQ(hand.cards.back()->CardIdentifier(), "AS");
    EXPECT_NEAR(hand.cards.back()->GetTransform().LocalPosition().x, arcX.back() + 50, 1e-2);

    // Just inside each card's top-left corner, below its rank: white on a playable card, dimmed otherwise.
    for (auto& card : hand.cards) {
        const auto corners = card->GetTransform().WorldCorners();
        const Runtime::Color c = Runtime::Screenshot::PixelAt(*image, static_cast<int>(corners[1].x + 12),
                                                              static_cast<int>(corners[1].y - 100));
        if (card->Card().GetSuit() == Suit::Heart)
            EXPECT_GT(c.r, 0.95f) << card->CardIdentifier();
        else
            EXPECT_LT(c.r, 0.7f) << card->CardIdentifier();
    }
}

}  // namespace
}  // namespace CardTests
