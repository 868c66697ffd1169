/*
 * Checks a deck that leans the deal, giving seats 0 and 2 lower cards and seats 1 and 3 higher
 * ones. A seated deal picks among the first cards left, as many as the search depth; a deal
 * without a context takes the front card. The depth comes from a callback that is read at
 * construction and again on Shuffle. Seeded generators make each test repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "ai/AiTestSupport.h"
#include "engine/decks/DeckStacked.h"
#include "foundation/support/ScopedServices.h"

namespace {

using Tarnwick::Context;
using Tarnwick::Spades::Card;
using Tarnwick::Spades::DeckStacked;

Context Seat(std::int32_t seat) { return Context{{"seat", seat}, {"round", 1}}; }

class DeckStackedTest : public ::testing::Test {
protected:
    DeckStackedTest() {
        services.container->AddService<IDebug>(std::make_shared<AiTests::RecordingDebug>());
        services.container->AddService<Tarnwick::IConditionSystem>(std::make_shared<AiTests::ScriptedConditionSystem>());
    }

    DeckStacked MakeDeck(std::uint64_t seed, std::int32_t depth) {
        // The lambda holds its own copy of depth, since the deck may call it again on a later
        // shuffle, after this function has returned.
        return DeckStacked(true, std::make_shared<Runtime::Random>(seed), [depth] { return depth; });
    }

    TestSupport::ScopedServices services;
};

TEST_F(DeckStackedTest, BuildsOneShuffledPackWithTheShippedDepth) {
    // No depth callback is passed here, so the deck has to use its default depth.
    DeckStacked deck(true, std::make_shared<Runtime::Random>(1u));
    EXPECT_EQ(deck.SearchDepth(), DeckStacked::defaultSearchDepth);
    EXPECT_EQ(deck.Count(), 52);
    const std::set<std::pair<int, int>> distinct = [&] {
        std::set<std::pair<int, int>> cards;
        for (const Card& card : deck.Cards()) cards.insert({card.rank, static_cast<int>(card.suit)});
        return cards;
    }();
    EXPECT_EQ(distinct.size(), 52u);
    // Pairs sort by rank first, so the two ends of the set are the lowest and highest rank: 2, and
    // 14 for the ace.
    EXPECT_EQ(distinct.begin()->first, 2);
    EXPECT_EQ(distinct.rbegin()->first, 14);

    // A seed means the same deal.
    DeckStacked again(true, std::make_shared<Runtime::Random>(1u));
    EXPECT_EQ(again.Cards(), deck.Cards());
    // Equal packs alone wouldn't show that the picks agree, so the whole deal is compared as well.
    for (int i = 0; i < 52; ++i) ASSERT_EQ(deck.DealCard(Seat(i % 4)), again.DealCard(Seat(i % 4)));
}

TEST_F(DeckStackedTest, DepthOneDealsInShuffledOrder) {
    DeckStacked deck = MakeDeck(9u, 1);
    const std::vector<Card> order = deck.Cards();
    // With depth 1 the front card is the only candidate, so the lean can't change the order
    // whatever the seat.
    for (std::size_t i = 0; i < order.size(); ++i) ASSERT_EQ(deck.DealCard(Seat(static_cast<int>(i % 4))), order[i]);
    EXPECT_EQ(deck.Count(), 0);
}

// Every seated deal takes one of the first four cards left, a whole deal hands out each card once,
// and dealing on past the end starts the next deal rather than failing.
TEST_F(DeckStackedTest, SeatedDealsChooseAmongTheFirstCardsLeft) {
    DeckStacked deck = MakeDeck(11u, 4);
    std::set<std::pair<int, int>> dealt;
    for (int i = 0; i < 52; ++i) {
        // Cards() shrinks with each deal, so the copy is taken first; the position found in it is
        // the card's place among those still left.
        const std::vector<Card> before = deck.Cards();
        const Card card = deck.DealCard(Seat(i % 4));
        const auto position = std::find(before.begin(), before.end(), card) - before.begin();
        ASSERT_LT(position, 4) << "deal " << i;
        dealt.insert({card.rank, static_cast<int>(card.suit)});
        ASSERT_EQ(deck.Count(), 51 - i);
    }
    EXPECT_EQ(dealt.size(), 52u);
    // The 53rd deal starts a new pack and takes one card from it, hence 51 left.
    deck.DealCard(Seat(0));
    EXPECT_EQ(deck.Count(), 51);
}

TEST_F(DeckStackedTest, LocalTeamGetsLowCardsAndOpponentsHighOnes) {
    DeckStacked deck = MakeDeck(2024u, 4);
    std::int64_t rankSum[4] = {};
    const int rounds = 200;
    for (int round = 0; round < rounds; ++round) {
        // Starts each round from a full pack, so rounds don't run into each other.
        deck.Shuffle();
        for (int i = 0; i < 52; ++i) rankSum[i % 4] += deck.DealCard(Seat(i % 4)).rank;
    }
    // Each pair of seats gets 2 x 13 = 26 cards a round, so both averages are taken over 200 x 26
    // = 5,200 cards.
    const double local = static_cast<double>(rankSum[0] + rankSum[2]) / (rounds * 26);
    const double opponents = static_cast<double>(rankSum[1] + rankSum[3]) / (rounds * 26);
    // Unleaned, both would average 8.
    EXPECT_LT(local, 7.5);
    EXPECT_GT(opponents, 8.5);
}

TEST_F(DeckStackedTest, ShuffleRereadsTheDepthAndKeepsItUsable) {
    std::int32_t depth = 3;
    // Captured by reference, so that the change to depth below reaches the deck at its next
    // shuffle.
    DeckStacked deck(true, std::make_shared<Runtime::Random>(4u), [&depth] { return depth; });
    EXPECT_EQ(deck.SearchDepth(), 3);
    // A depth of 0 would leave no card to choose from; the deck raises it to 1, so seat 1 gets the
    // front card instead of a high one.
    depth = 0;
    deck.Shuffle();
    EXPECT_EQ(deck.SearchDepth(), 1);
    const std::vector<Card> order = deck.Cards();
    EXPECT_EQ(deck.DealCard(Seat(1)), order.front());
}

TEST_F(DeckStackedTest, PlainDealsGoInOrderAndReshuffleWhenOut) {
    DeckStacked deck = MakeDeck(5u, 4);
    const std::vector<Card> order = deck.Cards();
    for (int i = 0; i < 51; ++i) ASSERT_EQ(deck.DealCard(), order[static_cast<std::size_t>(i)]);
    // A deal without a context reshuffles as soon as it hands out the last card, so Count is 52
    // again straight away. A seated deal leaves Count at 0 and reshuffles on the next call.
    EXPECT_EQ(deck.DealCard(), order.back());
    EXPECT_EQ(deck.Count(), 52);
}

TEST_F(DeckStackedTest, RefusesDealsWithoutSeatAndRemoval) {
    DeckStacked deck = MakeDeck(6u, 4);
    // A missing seat and a seat that isn't a number fail in different ways, so callers can tell
    // the two apart.
    EXPECT_THROW(deck.DealCard(Context{{"round", 1}}), std::invalid_argument);
    EXPECT_THROW(deck.DealCard(Context{{"seat", "north"}}), Tarnwick::ConversionError);
    try {
        deck.Remove({deck.Cards().front()});
        FAIL() << "Remove did not throw";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Stacked Decks need support for card removal");
    }
    // None of the refused calls took a card.
    EXPECT_EQ(deck.Count(), 52);
}

}  // namespace
