/*
 * Checks a deck that draws ranks by weight and does not run out. Weights turns a few rank and
 * weight pairs into the 13-entry vector that the constructor takes, and seeded random sources make
 * the long counting runs repeatable. The constructor is also given vectors it must refuse.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "engine/decks/DeckWeighted.h"

namespace {

using Tarnwick::Spades::Card;
using Tarnwick::Spades::DeckWeighted;
using Tarnwick::Spades::Suit;

// Rank r sits at index r - 1, so {13, 2} sets weights[12] to 2. Ranks that are not listed keep
// weight 0.
std::vector<int> Weights(std::initializer_list<std::pair<int, int>> rankWeights) {
    std::vector<int> weights(13, 0);
    for (auto [rank, weight] : rankWeights) weights[static_cast<std::size_t>(rank - 1)] = weight;
    return weights;
}

TEST(DeckWeightedTest, OneWeightDealsOnlyThatRankInEverySuit) {
    DeckWeighted deck(Weights({{1, 1}}), std::make_shared<Runtime::Random>(3u));
    EXPECT_EQ(deck.TotalWeight(), 1);
    std::vector<int> suits(4, 0);
    for (int i = 0; i < 400; ++i) {
        const Card card = deck.DealCard(Tarnwick::Context{});
        ASSERT_EQ(card.rank, 1);
        ++suits[static_cast<std::size_t>(card.suit)];
    }
    // Even suits would get about 100 of the 400 deals each, so 60 leaves wide room for chance.
    for (int n : suits) EXPECT_GT(n, 60);
}

// Ranks come up in proportion to their weights, and a rank of weight 0 never does.
TEST(DeckWeightedTest, RanksFollowTheirWeights) {
    DeckWeighted deck(Weights({{1, 1}, {2, 1}, {13, 2}}), std::make_shared<Runtime::Random>(17u));
    std::vector<int> ranks(14, 0);
    const int deals = 40000;
    for (int i = 0; i < deals; ++i) ++ranks[static_cast<std::size_t>(deck.DealCard().rank)];
    // The three counts add up to all deals only if no other rank came up.
    EXPECT_EQ(ranks[1] + ranks[2] + ranks[13], deals);
    EXPECT_NEAR(ranks[1], deals / 4, deals / 50);
    EXPECT_NEAR(ranks[2], deals / 4, deals / 50);
    EXPECT_NEAR(ranks[13], deals / 2, deals / 50);

    DeckWeighted skipFirst(Weights({{1, 0}, {2, 1}}), std::make_shared<Runtime::Random>(5u));
    for (int i = 0; i < 200; ++i) ASSERT_EQ(skipFirst.GetRank(), 2);
}

TEST(DeckWeightedTest, NeverRunsOut) {
    DeckWeighted deck(std::vector<int>(13, 1));
    EXPECT_EQ(deck.Count(), std::numeric_limits<std::int32_t>::max());
    deck.Shuffle();
    deck.Remove({Card(1, Suit::Heart)});
    deck.DealCard();
    EXPECT_EQ(deck.Count(), std::numeric_limits<std::int32_t>::max());
}

TEST(DeckWeightedTest, RejectsBadWeights) {
    try {
        DeckWeighted deck(std::vector<int>(12, 1));
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(),
                     "DeckWeighted requested without 13 weights, only works with exactly 13 weights, was given: 12");
    }
    EXPECT_THROW(DeckWeighted(std::vector<int>(14, 1)), std::invalid_argument);
    EXPECT_THROW(DeckWeighted(std::vector<int>(13, 0)), std::invalid_argument);
    // The sum is 5 - 1 = 4, still positive, so it is the negative entry itself that must be
    // refused.
    EXPECT_THROW(DeckWeighted(Weights({{1, 5}, {2, -1}})), std::invalid_argument);
    // Each weight is valid alone, but the sum of all 13 does not fit in an int.
    EXPECT_THROW(DeckWeighted(std::vector<int>(13, std::numeric_limits<int>::max())), std::invalid_argument);
}

}  // namespace
