/*
 * Checks a deck that guarantees seat 0 a minimum number of high cards, first by dealing whole
 * rounds and then by looking at its two piles. PlayersHand holds seat 0's thirteen cards and
 * CommonCardPool the other 39. A first deal or an explicit Shuffle fills both, so a test that
 * reads the piles shuffles first. Each pile is dealt from its back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

#include "engine/decks/DeckCustomHighCards.h"

namespace {

using Tarnwick::Context;
using Tarnwick::Spades::Card;
using Tarnwick::Spades::DeckCustomHighCards;
using Tarnwick::Spades::Suit;

int HighCards(const std::vector<Card>& cards) {
    return static_cast<int>(std::count_if(cards.begin(), cards.end(), DeckCustomHighCards::IsHighValue));
}

class DeckCustomHighCardsTest : public ::testing::Test {
protected:
    // Fixes the shared generator's seed, since two of the tests build their deck without passing a
    // generator.
    DeckCustomHighCardsTest() { Runtime::Random::Shared().Seed(4242u); }
};

TEST_F(DeckCustomHighCardsTest, SeatZeroGetsThirteenCardsWithTheMinimumOfHighCards) {
    for (int minimum : {0, 4, 13, 20}) {
        DeckCustomHighCards deck(minimum, std::make_shared<Runtime::Random>(9u));
        EXPECT_EQ(deck.Count(), 0);  // prepared by the first deal
        // One deck plays twenty rounds with no Shuffle call, so each deal after an emptied round
        // has to prepare the next split.
        for (int round = 0; round < 20; ++round) {
            std::vector<Card> seatZero;
            std::vector<Card> others;
            for (int pass = 0; pass < 13; ++pass)
                for (int seat = 0; seat < 4; ++seat)
                    (seat == 0 ? seatZero : others).push_back(deck.DealCard(Context{{"seat", seat}}));
            // Seat 0 holds thirteen cards, so a minimum of 20 is checked as min(20, 13) = 13.
            EXPECT_GE(HighCards(seatZero), std::min(minimum, 13)) << minimum;
            std::set<Card> all(seatZero.begin(), seatZero.end());
            all.insert(others.begin(), others.end());
            EXPECT_EQ(all.size(), 52u);
            EXPECT_EQ(deck.Count(), 0);
        }
    }
}

TEST_F(DeckCustomHighCardsTest, TheSplitHoldsThirteenAndThirtyNine) {
    DeckCustomHighCards deck(4);
    deck.Shuffle();
    EXPECT_EQ(deck.PlayersHand().size(), 13u);
    EXPECT_EQ(deck.CommonCardPool().size(), 39u);
    EXPECT_EQ(deck.Count(), 52);
    EXPECT_GE(HighCards(deck.PlayersHand()), 4);
    for (const Card& card : deck.PlayersHand()) {
        EXPECT_GE(card.rank, 2);
        EXPECT_LE(card.rank, 14);
        EXPECT_EQ(std::count(deck.CommonCardPool().begin(), deck.CommonCardPool().end(), card), 0);
    }
}

TEST_F(DeckCustomHighCardsTest, DealsGoToTheRightPile) {
    DeckCustomHighCards deck(13);
    deck.Shuffle();
    const std::vector<Card> hand = deck.PlayersHand();
    const std::vector<Card> pool = deck.CommonCardPool();
    EXPECT_EQ(deck.DealCard(Context{}), hand.back());  // no "seat" is seat 0
    EXPECT_EQ(deck.DealCard(), pool.back());           // no context is the pool
    // The deal above already took the pool's last card, so seat 2 gets the one before it.
    EXPECT_EQ(deck.DealCard(Context{{"seat", 2}}), pool[pool.size() - 2]);
    // One card left the hand and two left the pool: 52 - 3 = 49.
    EXPECT_EQ(deck.Count(), 49);
    EXPECT_EQ(HighCards(hand), 13);
    EXPECT_THROW(deck.Remove({}), std::logic_error);
}

}  // namespace
