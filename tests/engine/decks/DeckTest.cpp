/*
 * Checks the plain deck: how packs are built, dealt, shuffled, thinned out and saved. The deck
 * keeps its full card list and an index; a deal takes the card at the index and moves it on, and
 * Count tells how many cards lie beyond it. When none are left, the next deal reshuffles the whole
 * list and starts again at the front. Fixed seeds keep the statistical tests repeatable, so their
 * limits can't fail by chance from one run to the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "engine/cards/GameplayModelExtensions.h"
#include "engine/decks/Deck.h"
#include "foundation/core/JsonExtensions.h"

namespace {

using Tarnwick::Context;
using Tarnwick::Spades::Card;
using Tarnwick::Spades::Deck;
using Tarnwick::Spades::DeckSaveState;
using Tarnwick::Spades::Suit;

// A count above the cards left is allowed: the deck reshuffles on the way, and the result runs on
// into the new order.
std::vector<Card> DealAll(Deck& deck, int count) {
    std::vector<Card> dealt;
    for (int i = 0; i < count; ++i) dealt.push_back(deck.DealCard());
    return dealt;
}

// Pearson's statistic of observed counts against one common expectation.
double ChiSquare(const std::vector<int>& counts, double expected) {
    double sum = 0;
    // Counts of 10 and 14 against an expected 12 give 4/12 + 4/12, about 0.67; equal counts give
    // 0, and larger values mean a less even spread.
    for (int observed : counts) sum += (observed - expected) * (observed - expected) / expected;
    return sum;
}

TEST(DeckTest, PacksAreBuiltInTheStandardOrder) {
    const auto high = Deck::StandardPack(true);
    ASSERT_EQ(high.size(), 52u);
    // Suits follow each other in blocks of thirteen, hearts from 0, diamonds from 13, spades from
    // 26 and clubs from 39, with ranks rising inside each block.
    EXPECT_EQ(high[0], Card(2, Suit::Heart));
    EXPECT_EQ(high[12], Card(14, Suit::Heart));
    EXPECT_EQ(high[13], Card(2, Suit::Diamond));
    EXPECT_EQ(high[26], Card(2, Suit::Spade));
    EXPECT_EQ(high[51], Card(14, Suit::Club));

    const auto low = Deck::StandardPack(false);
    // With aces low the ace is rank 1 and opens its suit, so the last club is the king, 13.
    EXPECT_EQ(low[0], Card(1, Suit::Heart));
    EXPECT_EQ(low[51], Card(13, Suit::Club));
}

TEST(DeckTest, HoldsEveryCardOfItsPacks) {
    struct Case {
        int packs;
        bool acesHigh;
        int lowest;
        int highest;
    };
    for (const Case c : {Case{1, true, 2, 14}, Case{1, false, 1, 13}, Case{3, true, 2, 14}}) {
        Deck deck(11u, c.packs, c.acesHigh);
        EXPECT_EQ(deck.Count(), 52 * c.packs);
        // Three packs hold 156 cards but still 52 distinct ones, so the map shows both that no
        // card is missing and that each has one copy per pack.
        std::map<Card, int> copies;
        for (const Card& card : deck.Cards()) {
            EXPECT_GE(card.rank, c.lowest);
            EXPECT_LE(card.rank, c.highest);
            ++copies[card];
        }
        EXPECT_EQ(copies.size(), 52u);
        for (const auto& [card, n] : copies) EXPECT_EQ(n, c.packs) << card.ToString();
    }
    EXPECT_THROW(Deck(0, true), std::invalid_argument);
    EXPECT_THROW(Deck(std::shared_ptr<Runtime::Random>(), 1, true), std::invalid_argument);
}

TEST(DeckTest, DealsInOrderAndReshufflesWhenExhausted) {
    Deck deck(5u, 1, true);
    // A copy, because the reshuffle at the end reorders the deck's own list.
    const auto order = deck.Cards();
    const Context context{{"seat", 2}, {"round", 3}};
    std::vector<Card> dealt;
    for (int i = 0; i < 52; ++i) {
        EXPECT_EQ(deck.Count(), 52 - i);
        // Switches between the two ways of dealing to show that this deck ignores seat and round:
        // both take the next card of the same order.
        dealt.push_back(i % 2 ? deck.DealCard(context) : deck.DealCard());
    }
    EXPECT_EQ(dealt, order);
    EXPECT_EQ(deck.Count(), 0);

    const Card fifthyThird = deck.DealCard();
    EXPECT_NE(deck.Cards(), order);
    // The reshuffle comes before the card is taken, so card 53 is the front of the new order and
    // the index already stands at 1.
    EXPECT_EQ(fifthyThird, deck.Cards().front());
    EXPECT_EQ(deck.Index(), 1);
    EXPECT_EQ(deck.Count(), 51);
}

TEST(DeckTest, SeededDecksDealTheSameGame) {
    Deck a(1234u, 1, true);
    Deck b(1234u, 1, true);
    Deck c(1235u, 1, true);
    // A deck given a seed must match one given a generator with that seed.
    auto generator = std::make_shared<Runtime::Random>(1234u);
    Deck d(generator, 1, true);
    EXPECT_EQ(a.Cards(), b.Cards());
    EXPECT_EQ(a.Cards(), d.Cards());
    EXPECT_NE(a.Cards(), c.Cards());
    a.Shuffle();
    b.Shuffle();
    EXPECT_EQ(DealAll(a, 60), DealAll(b, 60));  // across the reshuffle too
}

// Every order of a small hand must be equally likely: 5 cards, 120 orders, 1,000 expected of each.
TEST(DeckTest, SwapShuffleIsUniform) {
    const std::vector<Card> start{Card(2, Suit::Club), Card(3, Suit::Club), Card(4, Suit::Club), Card(5, Suit::Club),
                                  Card(6, Suit::Club)};
    std::vector<Card> sorted = start;
    std::map<std::vector<Card>, int> index;
    // Gives each order a number from 0 to 119, as the size is read before the insertion.
    // next_permutation stops after the last order in sequence, so it reaches all 120 only because
    // the start is sorted.
    do index.emplace(sorted, static_cast<int>(index.size()));
    while (std::next_permutation(sorted.begin(), sorted.end()));
    ASSERT_EQ(index.size(), 120u);

    Runtime::Random random(99u);
    std::vector<int> counts(120, 0);
    const int shuffles = 120000;
    for (int i = 0; i < shuffles; ++i) {
        std::vector<Card> cards = start;
        Deck::SwapShuffle(cards, random);
        // at() throws for an unknown order, so a shuffle that lost or doubled a card would fail
        // here instead of adding a new entry.
        ++counts[static_cast<std::size_t>(index.at(cards))];
    }
    EXPECT_GT(*std::min_element(counts.begin(), counts.end()), 0);
    // 119 degrees of freedom: 168 is the 0.1% tail.
    EXPECT_LT(ChiSquare(counts, shuffles / 120.0), 168.0);
}

// The card at the front may stay there: about one shuffle in 52, and it lands anywhere uniformly.
TEST(DeckTest, ShuffleCanLeaveTheFirstCardInPlace) {
    Deck deck(2024u, 1, true);
    std::vector<int> landing(52, 0);
    const int shuffles = 26000;
    for (int i = 0; i < shuffles; ++i) {
        // Copied, since Shuffle moves the cards and a reference would then show a different one.
        const Card first = deck.Cards().front();
        deck.Shuffle();
        const auto& cards = deck.Cards();
        ++landing[static_cast<std::size_t>(std::find(cards.begin(), cards.end(), first) - cards.begin())];
    }
    // 26,000 / 52 = 500 shuffles should leave the card in front; half of that, 250, is the lower
    // limit. A shuffle that always moved the first card would give 0.
    EXPECT_GT(landing[0], shuffles / 52 / 2);
    // 51 degrees of freedom: 87 is the 0.1% tail.
    EXPECT_LT(ChiSquare(landing, shuffles / 52.0), 87.0);
}

TEST(DeckTest, RemoveKeepsTheOtherCardsAndThePosition) {
    Deck deck(3u, 2, true);
    DealAll(deck, 10);
    // Rank 99 is in no pack, and asking to remove it has no effect.
    const std::vector<Card> gone{Card(14, Suit::Spade), Card(2, Suit::Heart), Card(99, Suit::Club)};
    auto expected = deck.Cards();
    std::erase_if(expected, [&](const Card& c) { return std::find(gone.begin(), gone.end(), c) != gone.end(); });

    deck.Remove(gone);
    EXPECT_EQ(deck.Cards(), expected);
    // Two packs hold 104 cards, less two copies each of two cards.
    EXPECT_EQ(deck.Cards().size(), 100u);  // both copies of both cards
    // The index stays at 10 even if some of the removed cards had been dealt already, so the next
    // card is entry 10 of the shortened list.
    EXPECT_EQ(deck.Index(), 10);
    EXPECT_EQ(deck.Count(), 90);
    EXPECT_EQ(deck.DealCard(), expected[10]);
}

TEST(DeckTest, RemovingPastThePositionLeavesNothingToCountAndEverythingGoneIsAnError) {
    Deck deck(3u, 1, true);
    DealAll(deck, 50);
    std::vector<Card> all = Deck::StandardPack(true);
    deck.Remove(std::vector<Card>(all.begin(), all.begin() + 10));
    // The index, 50, is now beyond the 42 cards left; Count stops at 0 instead of going to 42 - 50
    // = -8.
    EXPECT_EQ(deck.Count(), 0);
    deck.DealCard();  // reshuffles the 42 that are left
    EXPECT_EQ(deck.Count(), 41);

    deck.Remove(all);
    EXPECT_EQ(deck.Count(), 0);
    // With an empty list a reshuffle can't supply a card, so the deal throws.
    EXPECT_THROW(deck.DealCard(), std::logic_error);
}

TEST(DeckTest, SaveStateResumesTheDeal) {
    Deck deck(77u, 1, true);
    DealAll(deck, 20);
    const DeckSaveState state = deck.GetSaveState();
    EXPECT_EQ(state.index, 20);
    EXPECT_EQ(state.cards, deck.Cards());

    // Goes through JSON and back, so the test covers the stored form and not just the struct in
    // memory.
    const auto restored = JsonExtensions::FromJson<DeckSaveState>(JsonExtensions::ToJson(state));
    EXPECT_EQ(restored, state);
    Deck resumed(restored);
    EXPECT_EQ(resumed.Count(), 32);
    // Compares exactly the 32 cards left, because one more deal would make each deck reshuffle.
    EXPECT_EQ(DealAll(resumed, 32), DealAll(deck, 32));

    // A state with no cards and one with a negative index are both refused at construction, before
    // a deal could use them.
    EXPECT_THROW(Deck(DeckSaveState{}), std::invalid_argument);
    EXPECT_THROW(Deck(DeckSaveState{-1, Deck::StandardPack(true)}), std::invalid_argument);
}

TEST(DeckTest, RandomPrintShowsPositionAndCards) {
    Deck deck(8u, 1, true);
    deck.DealCard();
    const std::string text = deck.RandomPrint();
    EXPECT_NE(text.find("index: 1"), std::string::npos) << text;
    EXPECT_NE(text.find(Tarnwick::Spades::GameplayModelExtensions::ToSmallString(deck.Cards())), std::string::npos);
}

TEST(DeckTest, HighValueCards) {
    int spades = 0, others = 0;
    for (const Card& card : Deck::StandardPack(true))
        if (Deck::IsHighValue(card)) ++(card.suit == Suit::Spade ? spades : others);
    EXPECT_EQ(spades, 7);
    EXPECT_EQ(others, 9);
    EXPECT_TRUE(Deck::IsHighValue(Card(8, Suit::Spade)));
    EXPECT_FALSE(Deck::IsHighValue(Card(7, Suit::Spade)));
    EXPECT_TRUE(Deck::IsHighValue(Card(12, Suit::Heart)));
    EXPECT_FALSE(Deck::IsHighValue(Card(11, Suit::Diamond)));
    EXPECT_TRUE(Deck::IsHighValue(Card::SuperSpade()));
}

}  // namespace
