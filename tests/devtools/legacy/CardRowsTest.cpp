/*
 * Checks card rows from the cells they compute, through the order of the cards they hold, to a lab
 * that deals cards into a fan. The row tests build a row with RowAtOrigin, add views made by the
 * fixture and compare corners, centres or identifiers with numbers worked out by hand. The lab
 * tests put text into input fields, wait for an asynchronous deal and compare the lab's card list
 * with the fan's. Scene objects live in each fixture's world, whose loop runs frames when a test
 * asks for them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/legacy/CardFanController.h"
#include "devtools/legacy/PlayerCardLab.h"
#include "runtime/ui/InputField.h"
#include "table/hand/SpadesCardFanController.h"
#include "tests/table/cards/CardTestSupport.h"

namespace {

using CardTests::CardWorld;
using Tarnwick::Spades::CardAlignment;
using Tarnwick::Spades::CardController;
using Tarnwick::Spades::CardFanController;
using Tarnwick::Spades::PlayerCardLab;
using Tarnwick::Spades::SpadesCardFanController;
using Tarnwick::Spades::Suit;
using Tarnwick::Spades::CardLibrary::PlayingCard;

// A row whose rectangle starts at the parent's origin: x from 0 to the width, y from 0 to the height.
CardFanController& RowAtOrigin(Runtime::GameObject& parent, Runtime::Vector2 size, CardAlignment alignment,
                               float spacing, bool fit = false) {
    auto& object = Runtime::GameObject::Create("Row", &parent);
    object.GetTransform().SetPivot({0, 0});
    object.GetTransform().SetSizeDelta(size);
    object.GetTransform().SetAnchoredPosition({0, 0});
    auto& row = object.AddComponent<CardFanController>();
    row.alignment = alignment;
    row.spacing = spacing;
    row.adjustInBounds = fit;
    return row;
}

class CardRowsTest : public ::testing::Test {
protected:
    std::vector<CardController*> Views(const std::vector<const char*>& ids) {
        std::vector<CardController*> views;
        for (const char* id : ids) views.push_back(&world.MakeCard(CardWorld::FaceUp(id), world.table));
        return views;
    }
    static std::vector<std::string> Order(const CardFanController& row) {
        std::vector<std::string> ids;
        for (const auto& ref : row.cards) ids.push_back(ref->Card().Identifier());
        return ids;
    }

    CardWorld world;
};

TEST_F(CardRowsTest, CellsFollowTheAlignmentSpacingAndFit) {
    struct Case {
        const char* name;
        CardAlignment alignment;
        Runtime::Vector2 size;
        float spacing;
        bool fit;
        int count;
        // The first two cells' corners and the first cell's size.
        float x0, y0, x1, y1, width, height;
    };
    // Five cells of 40 take 200, so the right-aligned row starts at 400 - 200 = 200. Thirteen take
    // 520 and, centred in 600, start at (600 - 520) / 2 = 40. The column stacks four cells of 30
    // along y, starting at (200 - 120) / 2 = 40. With fitting on, thirteen cells would need 520 in
    // a width of 300 and shrink to 300 / 13, about 23.08; five need 200 and keep their 40.
    const std::vector<Case> cases = {
        {"left", CardAlignment::Left, {400, 200}, 40, false, 5, 0, 0, 40, 0, 40, 200},
        {"right", CardAlignment::Right, {400, 200}, 40, false, 5, 200, 0, 240, 0, 40, 200},
        {"centre", CardAlignment::Center, {600, 200}, 40, false, 13, 40, 0, 80, 0, 40, 200},
        {"column", CardAlignment::CenterVertical, {100, 200}, 30, false, 4, 0, 40, 0, 70, 100, 30},
        {"fitted 13", CardAlignment::Left, {300, 200}, 40, true, 13, 0, 0, 300.0f / 13, 0, 300.0f / 13, 200},
        {"fitted 5", CardAlignment::Left, {300, 200}, 40, true, 5, 0, 0, 40, 0, 40, 200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& row = RowAtOrigin(*world.table, c.size, c.alignment, c.spacing, c.fit);
        row.UpdateLayout(c.count);
        // Stops on a wrong size, because the checks below index cells 0 and 1.
        ASSERT_EQ(row.cardLayout.size(), static_cast<std::size_t>(c.count));
        EXPECT_NEAR(row.cardLayout[0].x, c.x0, 1e-3);
        EXPECT_NEAR(row.cardLayout[0].y, c.y0, 1e-3);
        EXPECT_NEAR(row.cardLayout[1].x, c.x1, 1e-3);
        EXPECT_NEAR(row.cardLayout[1].y, c.y1, 1e-3);
        EXPECT_NEAR(row.cardLayout[0].width, c.width, 1e-3);
        EXPECT_NEAR(row.cardLayout[0].height, c.height, 1e-3);
        Runtime::Destroy(row.GetGameObject());
    }
}

TEST_F(CardRowsTest, CardsRestAtTheCellCentresAndARowInPlaceStartsNoAnimation) {
    auto& row = RowAtOrigin(*world.table, {400, 200}, CardAlignment::Left, 40);
    for (CardController* view : Views({"2H", "3H", "4H", "5H", "6H"})) row.Add(*view, -1);
    row.RearrangeCards();
    // Cell i starts at 40 * i, so its centre is at 40 * i + 20: the third is at 80 + 20 = 100.
    // Half the height of 200 gives y = 100.
    const std::vector<float> xs = {20, 60, 100, 140, 180};
    for (std::size_t i = 0; i < xs.size(); ++i) {
        EXPECT_FLOAT_EQ(row.cardPositions()[i].x, xs[i]);
        EXPECT_FLOAT_EQ(row.cardPositions()[i].y, 100);
    }
    // A view in its place keeps its odd scale: nothing is out of place, so nothing moves.
    row.cards[2]->GetTransform().SetLocalScale({2, 2, 2});
    row.RearrangeCards(0.5f);
    world.loop.RunFrames(60);
    EXPECT_FLOAT_EQ(row.cardScales()[2].x, 2);
}

TEST_F(CardRowsTest, AddingByRectangleChoosesTheCellOfMostOverlap) {
    auto& row = RowAtOrigin(*world.table, {400, 200}, CardAlignment::Left, 40);
    const auto views = Views({"2S", "3S", "4S", "5S"});
    // The first card meets an empty row. The second covers x from 0 to 40, which is the first
    // cell, so 3S goes in at index 0 and pushes 2S to index 1.
    row.AddCard(*views[0], {0, 0, 40, 200}, 0);
    row.AddCard(*views[1], {0, 0, 40, 200}, 0);
    EXPECT_EQ(Order(row), (std::vector<std::string>{"3S", "2S"})) << "a card over the first cell goes first";
    row.AddCard(*views[2], {1000, 1000, 40, 40}, 0);
    EXPECT_EQ(Order(row).back(), "4S") << "a card over no cell is appended";
    // Over two cells equally (the cells of 4 positions are 40 wide from x = 0): the earlier one wins.
    row.AddCard(*views[3], {60, 0, 40, 200}, 0);
    // The rectangle spans x from 60 to 100, sharing 20 with the cell from 40 to 80 and 20 with the
    // cell from 80 to 120. The tie goes to index 1, between 3S and 2S.
    EXPECT_EQ(Order(row), (std::vector<std::string>{"3S", "5S", "2S", "4S"}));
}

TEST_F(CardRowsTest, ADraggedCardOpensAGapAndDropsWhereItWasLetGo) {
    auto& row = RowAtOrigin(*world.table, {400, 200}, CardAlignment::Left, 40);
    const auto views = Views({"2D", "3D", "4D", "5D"});
    for (CardController* view : views) row.Add(*view, -1);
    row.RearrangeCards();
    views[0]->SetDragging(true);
    // Held over the third cell: the others make room there.
    row.OnCardDrag(*views[0], {80, 0, 40, 200}, true);
    // With the gap at index 2, the other cards take the centres of cells 0, 1 and 3, and 100 stays
    // free. No frame has run, so the drag has to place them at once.
    EXPECT_FLOAT_EQ(views[1]->GetTransform().LocalPosition().x, 20);
    EXPECT_FLOAT_EQ(views[2]->GetTransform().LocalPosition().x, 60);
    EXPECT_FLOAT_EQ(views[3]->GetTransform().LocalPosition().x, 140);
    views[0]->SetDragging(false);
    row.OnCardDragEnded(*views[0], {80, 0, 40, 200});
    // The drop puts 2D at index 2, whose centre is 2 * 40 + 20 = 100. The card gets some frames to
    // arrive before its position is checked.
    EXPECT_EQ(Order(row), (std::vector<std::string>{"3D", "4D", "2D", "5D"}));
    world.loop.RunFrames(30);
    EXPECT_NEAR(views[0]->GetTransform().LocalPosition().x, 100, 1e-3);
    // A drop that may not happen lays the row out as it stands.
    row.OnCardDrag(*views[3], {0, 0, 40, 200}, false);
    // 5D is held over the first cell, but with the last argument false no gap opens there. It is
    // placed by its own index 3, at 3 * 40 + 20 = 140.
    EXPECT_NEAR(views[3]->GetTransform().LocalPosition().x, 140, 1e-3);
}

// The expected order fixes the suits as diamonds, clubs, hearts, spades, whatever the order of
// adding. Within a suit the ace comes last, as KH, AH and QS, AS show.
TEST_F(CardRowsTest, SortingPutsSuitsInOrderAndTheAceAboveTheKing) {
    auto& row = RowAtOrigin(*world.table, {600, 200}, CardAlignment::Center, 40);
    for (CardController* view : Views({"AS", "KH", "AH", "2C", "10D", "QS"})) row.Add(*view, -1);
    row.SortAndRearrange();
    EXPECT_EQ(Order(row), (std::vector<std::string>{"10D", "2C", "KH", "AH", "QS", "AS"}));
}

TEST_F(CardRowsTest, ControllerForCardFindsTheViewOfThatCardOnly) {
    auto& row = RowAtOrigin(*world.table, {400, 200}, CardAlignment::Left, 40);
    const auto views = Views({"7C", "8C"});
    for (CardController* view : views) row.Add(*view, -1);
    EXPECT_EQ(row.ControllerForCard(PlayingCard("8C")), views[1]);
    EXPECT_EQ(row.ControllerForCard(PlayingCard("9C")), nullptr);
    EXPECT_EQ(row.RemoveFirstCard(), views[0]);
    EXPECT_FALSE(row.Contains(*views[0]));
}

class CardFanLabTest : public ::testing::Test {
protected:
    CardFanLabTest() {
        auto& hand = Runtime::GameObject::Create("PlayerHand", world.table);
        hand.GetTransform().SetSizeDelta({1000, 210});
        fan = &hand.AddComponent<SpadesCardFanController>();
        lab = &Runtime::GameObject::Create("Lab", world.table).AddComponent<PlayerCardLab>();
        lab->_playerHandTransform = Runtime::Ref<Runtime::GameObject>(hand);
        lab->_cardFanController = Runtime::Ref<SpadesCardFanController>(*fan);
        lab->_discardPile = Runtime::Ref<Runtime::GameObject>(Runtime::GameObject::Create("Discard", world.table));
        const auto input = [this](const char* name) {
            return Runtime::Ref<Runtime::InputField>(
                Runtime::GameObject::Create(name, world.table).AddComponent<Runtime::InputField>());
        };
        lab->_numberOfCardsInput = input("Count");
        lab->_numberOfCardsToDeleteInput = input("Remove");
        lab->_setLegalSuitInput = input("Suit");
        lab->random = std::make_shared<Runtime::Random>(7);
        world.loop.RunFrames(1);
    }
    // Runs frames until the deal's task completes, with 120 as the limit. The assertion returns
    // from this helper alone, so the test body goes on even after a deal that did not finish.
    void Deal() {
        auto dealing = lab->GivePlayerCards();
        world.loop.RunUntil([&dealing] { return dealing.IsCompleted(); }, 120);
        ASSERT_TRUE(dealing.IsCompleted());
    }

    CardWorld world;
    SpadesCardFanController* fan = nullptr;
    PlayerCardLab* lab = nullptr;
};

TEST_F(CardFanLabTest, AnEmptyCountDealsThirteenAndAFilledSuitMarksItsCardsLegal) {
    lab->_setLegalSuitInput->SetText("7");
    Deal();
    EXPECT_EQ(lab->_numberOfCardsInput->GetText(), "13");
    EXPECT_EQ(lab->_cards.size(), 13u);
    EXPECT_EQ(fan->cards.size(), 13u);
    for (const auto& ref : fan->legalCards) EXPECT_EQ(ref->Card().GetSuit(), Suit::Spade) << "7 is held at spades";
    std::size_t spades = 0;
    for (const auto& ref : lab->_cards) spades += ref->Card().GetSuit() == Suit::Spade ? 1 : 0;
    // The loop above shows that the legal cards are spades; the equal count shows that none of the
    // hand's spades was left out, whichever cards the seed yields.
    EXPECT_EQ(fan->legalCards.size(), spades);
}

TEST_F(CardFanLabTest, RemovalAndDealingIgnoreInputsThatAreNotUsable) {
    struct Case {
        const char* count;
        const char* removeIndex;
        std::size_t dealt;
        std::size_t afterRemoval;
    };
    // Index 2 exists in a hand of 5 and leaves 4. Index 9 is past the end, x is no number and -1
    // is negative, so those hands stay whole. The word five deals nothing, and index 0 then meets
    // an empty hand.
    const std::vector<Case> cases = {
        {"5", "2", 5, 4}, {"5", "9", 5, 5}, {"5", "x", 5, 5}, {"five", "0", 0, 0}, {"3", "-1", 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.count) + " / " + c.removeIndex);
        lab->_numberOfCardsInput->SetText(c.count);
        lab->_numberOfCardsToDeleteInput->SetText(c.removeIndex);
        // A deal replaces the hand before it: the first case leaves 4 cards, yet the second counts
        // 5 and not 9. An unreadable count also clears the earlier hand.
        Deal();
        EXPECT_EQ(lab->_cards.size(), c.dealt);
        lab->RemoveRandomCard();
        EXPECT_EQ(lab->_cards.size(), c.afterRemoval);
        EXPECT_EQ(fan->cards.size(), c.afterRemoval);
    }
}

}  // namespace
