/*
 * Checks the table's card as a plain value: parsing, copying, ids, equality, ordering and
 * conversion to the engine's card. No scene or frame loop is needed. The two card types number the
 * ace differently, 1 on the table and 14 in the engine, while the Super Spade is 15 in both. The
 * ids come from a static counter in HaldruneCard, the state that cards share across tests.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "rules/cards/Card.h"
#include "table/cards/PlayingCard.h"

namespace {

using Tarnwick::Spades::Card;
using Tarnwick::Spades::Suit;
using Tarnwick::Spades::CardLibrary::CardState;
using Tarnwick::Spades::CardLibrary::HaldruneCard;
using Tarnwick::Spades::CardLibrary::PlayingCard;

struct ParseCase {
    const char* text;
    int rank;
    Suit suit;
};

// "QX" is the case that is not plain: X names no suit, so the card becomes the queen of spades,
// rank 12, without an error.
TEST(PlayingCard, ParsesIdentifiersAndAnyOtherSuitLetterMeansSpades) {
    for (const ParseCase& c :
         {ParseCase{"10S", 10, Suit::Spade}, ParseCase{"AH", 1, Suit::Heart}, ParseCase{"QX", 12, Suit::Spade},
          ParseCase{"KD", 13, Suit::Diamond}, ParseCase{"JC", 11, Suit::Club}, ParseCase{"15S", 15, Suit::Spade}}) {
        const PlayingCard card(c.text);
        EXPECT_EQ(card.Rank(), c.rank) << c.text;
        EXPECT_EQ(card.GetSuit(), c.suit) << c.text;
        // A new card has no place in a sorted hand yet, which -1 stands for.
        EXPECT_EQ(card.CardSortIndex(), -1);
        EXPECT_EQ(card.CurrentState(), CardState::FaceDown);
    }
    // Unlike the suit, the rank has to be valid: "ZS" has an unknown one and "S" leaves none
    // before the suit letter, and both throw.
    EXPECT_THROW(PlayingCard("ZS"), std::invalid_argument);
    EXPECT_THROW(PlayingCard("S"), std::invalid_argument);
}

TEST(PlayingCard, IdentifierRoundTripsForEveryCardOfTheDeckAndTheSuperSpade) {
    EXPECT_EQ(PlayingCard(15, Suit::Spade).Identifier(), "15S");
    EXPECT_EQ(PlayingCard(1, Suit::Club).Identifier(), "AC");
    EXPECT_EQ(PlayingCard(10, Suit::Heart).Identifier(), "10H");
    // The loop casts 0 to 3 to Suit, so it covers the deck only while the enum numbers its four
    // suits from 0.
    for (int suit = 0; suit < 4; ++suit)
        for (int rank = 1; rank <= 13; ++rank) {
            const PlayingCard card(rank, static_cast<Suit>(suit));
            const PlayingCard parsed(card.Identifier());
            EXPECT_EQ(parsed.Rank(), rank);
            EXPECT_EQ(parsed.GetSuit(), card.GetSuit());
        }
}

TEST(PlayingCard, ACopySharesTheIdButNotTheSortIndex) {
    PlayingCard source(12, Suit::Heart);
    // Each value set here differs from that of a new card, so a copied field can be told from a
    // fresh one; a copied sort index would read 7 instead of -1.
    source.SetCardSortIndex(7);
    source.SetGroup(3);
    source.SetPlayed(true);
    source.SetCurrentState(CardState::FaceUp);
    const PlayingCard copy = source.Copy();
    EXPECT_EQ(copy.UniqueId(), source.UniqueId());
    EXPECT_EQ(copy.CardSortIndex(), -1);
    EXPECT_EQ(copy.Group(), 3);
    EXPECT_TRUE(copy.Played());
    EXPECT_EQ(copy.CurrentState(), CardState::FaceUp);
    // The card has an id of its own when it is made, and assignment replaces it with the source's.
    // The sort index 7 must not come along, just as with Copy.
    PlayingCard assigned;
    assigned = source;
    EXPECT_EQ(assigned.CardSortIndex(), -1);
    EXPECT_EQ(assigned.UniqueId(), source.UniqueId());
}

TEST(PlayingCard, IdsCountUpByOneFromTheRandomStart) {
    // No other card may be made between these two, because each new one moves the shared counter.
    // If the first id is 500, the second is 501 and lastSeed() is 501 as well.
    const PlayingCard first;
    const PlayingCard second;
    EXPECT_NE(HaldruneCard::lastSeed(), 0);
    EXPECT_EQ(std::stoll(second.UniqueId()), std::stoll(first.UniqueId()) + 1);
    EXPECT_EQ(std::to_string(HaldruneCard::lastSeed()), second.UniqueId());
}

TEST(PlayingCard, EqualityIgnoresSideAndIdButNotTheType) {
    PlayingCard up(5, Suit::Club);
    up.SetCurrentState(CardState::FaceUp);
    const PlayingCard down(5, Suit::Club);
    EXPECT_TRUE(up.Equals(&down));
    EXPECT_FALSE(up.Equals(nullptr));
    const PlayingCard other(5, Suit::Heart);
    EXPECT_FALSE(up.Equals(&other));
    // Same rank and suit as the card it is compared with, so only the type can make the two
    // unequal.
    struct Marked : PlayingCard {
        Marked() : PlayingCard(5, Suit::Club) {}
    };
    const Marked derived;
    EXPECT_FALSE(up.Equals(&derived)) << "a derived card is not exactly a PlayingCard";
    const HaldruneCard base;
    EXPECT_FALSE(up.Equals(&base));
}

TEST(PlayingCard, PrintsItsFields) {
    // The ace prints as its raw rank 1 and not as "A".
    EXPECT_EQ(PlayingCard(1, Suit::Spade).ToString(), "[PlayingCard: Rank=1, Suit=Spade, Group=0, Played=False]");
}

TEST(PlayingCard, ComparesRawRanksSoTheAceSortsLowest) {
    const PlayingCard ace(1, Suit::Spade), two(2, Suit::Diamond), twoSpades(2, Suit::Spade);
    // By rank first, 1 is below 2 whatever the suits; with equal ranks, spades rank above
    // diamonds.
    EXPECT_EQ(PlayingCard::CompareCardsRankSuit(ace, two), -1);
    EXPECT_EQ(PlayingCard::CompareCardsRankSuit(twoSpades, two), 1);
    // By suit first, the ace of spades beats the two of diamonds although its rank is 1; within
    // spades the ranks decide, and 1 is below 2.
    EXPECT_EQ(PlayingCard::CompareCardsSuitRank(ace, two), 1);
    EXPECT_EQ(PlayingCard::CompareCardsSuitRank(ace, twoSpades), -1);
    EXPECT_EQ(PlayingCard::CompareCardsSuitRank(ace, ace), 0);
}

TEST(PlayingCard, ConvertsWithTheEngineCardTurningTheAceBetween1And14) {
    const PlayingCard ace = PlayingCard::FromCard(Card(14, Suit::Diamond));
    EXPECT_EQ(ace.Rank(), 1);
    EXPECT_EQ(ace.GetSuit(), Suit::Diamond);
    EXPECT_EQ(ace.ToCard(), Card(14, Suit::Diamond));
    EXPECT_EQ(PlayingCard::FromCard(Card::SuperSpade()).Rank(), 15);
    EXPECT_EQ(PlayingCard(15, Suit::Spade).ToCard(), Card::SuperSpade());
    // IsSame takes the engine's numbering into account, so rank 1 here matches rank 14 there; the
    // suit has to match too.
    EXPECT_TRUE(ace.IsSame(Card(14, Suit::Diamond)));
    EXPECT_FALSE(ace.IsSame(Card(14, Suit::Heart)));
    EXPECT_TRUE(PlayingCard(9, Suit::Club).IsSame(Card(9, Suit::Club)));
}

}  // namespace
