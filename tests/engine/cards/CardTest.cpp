/*
 * Checks the card value type and the helpers around it: text and JSON forms, comparison, hashing,
 * conversion to a visual card, which card beats another, and moving cards between hands. Most
 * tests are small tables or direct comparisons that need no board. Two different orders are
 * covered, and they must not be mixed up: the comparison operators rank any two cards, while Beats
 * follows the trick rules. The hand tests also fix what happens to the source, the target and the
 * index list, including when a call is refused.
 */
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "rules/cards/Card.h"
#include "engine/cards/CardExtensions.h"
#include "engine/cards/GameplayModelExtensions.h"
#include "engine/decks/Deck.h"
#include "foundation/core/JsonExtensions.h"

namespace {

using Tarnwick::Spades::Card;
using Tarnwick::Spades::CardExtensions;
using Tarnwick::Spades::GameplayModelExtensions;
using Tarnwick::Spades::Suit;

// The table's visual card: the ace is 1, the suit an enumeration of its own with the same numbers.
enum class VisualSuit { Diamond = 0, Club = 1, Heart = 2, Spade = 3 };
// Stands in for the table's card type in the conversion templates. Having no default constructor,
// it has to be built with its rank and suit together.
struct VisualCard {
    int rank;
    VisualSuit suit;
    VisualCard(int cardRank, VisualSuit cardSuit) : rank(cardRank), suit(cardSuit) {}
};

// The two forms differ in order and case: the first puts the suit before a lower-case face letter,
// the second puts the rank first in capitals. Ranks above 15 and unknown suits still give text
// instead of throwing.
TEST(CardTest, TextForms) {
    struct Case {
        Card card;
        std::string text;
        std::string rankSuit;
    };
    const std::vector<Case> cases = {
        {Card(10, Suit::Spade), "(S10)", "10S"},
        {Card(12, Suit::Heart), "(Hq)", "QH"},
        {Card(14, Suit::Diamond), "(Da)", "AD"},
        {Card(11, Suit::Club), "(Cj)", "JC"},
        {Card(13, Suit::Club), "(Ck)", "KC"},
        {Card(2, Suit::Club), "(C2)", "2C"},
        {Card::SuperSpade(), "(Sx)", "XS"},
        {Card(1, Suit::Heart), "(H1)", "1H"},  // the ace of an aces-low deck
        {Card(16, Suit::Club), "(CImpossible?)", "IMPOSSIBLE?C"},
        {Card(5, static_cast<Suit>(7)), "(5)", "5"},  // a suit outside the enumeration gives no letter
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.card.ToString(), c.text);
        EXPECT_EQ(c.card.ToStringRankSuit(), c.rankSuit) << c.text;
    }
}

TEST(CardTest, SuitIconTokens) {
    EXPECT_EQ(Card(2, Suit::Diamond).GetSuitIconToken(), "<size=45><sprite=27></size>");
    EXPECT_EQ(Card(2, Suit::Club).GetSuitIconToken(), "<size=45><sprite=28></size>");
    EXPECT_EQ(Card(2, Suit::Heart).GetSuitIconToken(), "<size=45><sprite=26></size>");
    EXPECT_EQ(Card(2, Suit::Spade).GetSuitIconToken(), "<size=45><sprite=25></size>");
    // The suits are numbered 0 to 3, so 4 is the first value outside them and gets the fallback
    // text.
    EXPECT_EQ(Card(2, static_cast<Suit>(4)).GetSuitIconToken(), "Well this shouldn't be possible");
}

// Comparison goes by rank and then suit, with no trump: a 3 of diamonds is greater than a 2 of
// spades, though it would not beat it in a trick.
TEST(CardTest, EqualityOrderingAndHash) {
    EXPECT_EQ(Card(10, Suit::Spade), Card(10, Suit::Spade));
    EXPECT_NE(Card(10, Suit::Spade), Card(10, Suit::Heart));
    EXPECT_NE(Card(10, Suit::Spade), Card(11, Suit::Spade));

    EXPECT_TRUE(Card(3, Suit::Diamond) > Card(2, Suit::Spade));   // rank first
    EXPECT_TRUE(Card(7, Suit::Spade) > Card(7, Suit::Heart));     // then suit: D < C < H < S
    EXPECT_TRUE(Card(7, Suit::Club) > Card(7, Suit::Diamond));
    EXPECT_FALSE(Card(7, Suit::Club) > Card(7, Suit::Club));
    EXPECT_TRUE(Card(7, Suit::Heart) < Card(7, Suit::Spade));
    EXPECT_FALSE(Card(7, Suit::Spade) < Card(7, Suit::Heart));
    EXPECT_TRUE(Card::SuperSpade() > Card(14, Suit::Spade));
    EXPECT_TRUE(Card::SuperSpade().IsSuperSpade());
    // Rank 15 alone is not enough; the suit must be spades too.
    EXPECT_FALSE(Card(15, Suit::Heart).IsSuperSpade());

    std::unordered_set<Card> set;
    for (const Card& card : Tarnwick::Spades::Deck::StandardPack(true)) set.insert(card);
    // A card the pack already holds. The count stays at 52 only if equal cards also hash alike.
    set.insert(Card(2, Suit::Heart));
    EXPECT_EQ(set.size(), 52u);
    EXPECT_TRUE(set.contains(Card(14, Suit::Club)));
    // The ace is stored as 14 in this pack, and a card of rank 1 is a different value.
    EXPECT_FALSE(set.contains(Card(1, Suit::Club)));
}

// Diamond is the suit with value 0 and is left out when writing, so a missing suit must be read as
// Diamond. Changing the suit numbers would change what such JSON means.
TEST(CardTest, JsonLeavesOutTheDiamondSuitAndReadsItBack) {
    EXPECT_EQ(JsonExtensions::ToJson(Card(5, Suit::Diamond)), R"({"rank":5})");
    EXPECT_EQ(JsonExtensions::FromJson<Card>(R"({"rank":5})"), Card(5, Suit::Diamond));
    EXPECT_EQ(JsonExtensions::ToJson(Card(10, Suit::Spade)), R"({"rank":10,"suit":"Spade"})");
    EXPECT_EQ(JsonExtensions::FromJson<Card>(R"({"rank":12,"suit":"Heart"})"), Card(12, Suit::Heart));
    // Suits are written as names but may also be read as numbers; 1 is Club.
    EXPECT_EQ(JsonExtensions::FromJson<Card>(R"({"rank":12,"suit":1})"), Card(12, Suit::Club));

    // The middle and last cards cover the special rank 15 and the omitted suit inside a list.
    const std::vector<Card> hand{Card(2, Suit::Club), Card::SuperSpade(), Card(9, Suit::Diamond)};
    EXPECT_EQ(JsonExtensions::FromJson<std::vector<Card>>(JsonExtensions::ToJson(hand)), hand);
}

// Only the ace changes its number: 1 becomes 14 on the way in and 14 becomes 1 on the way out,
// while 15 and the ordinary ranks pass through unchanged.
TEST(CardTest, VisualCardConversionsCountTheAceAsOne) {
    EXPECT_EQ(CardExtensions::ToCard(VisualCard(1, VisualSuit::Spade)), Card(14, Suit::Spade));
    EXPECT_EQ(CardExtensions::ToCard(VisualCard(15, VisualSuit::Spade)), Card::SuperSpade());
    EXPECT_EQ(CardExtensions::ToCard(VisualCard(9, VisualSuit::Heart)), Card(9, Suit::Heart));

    const VisualCard ace = CardExtensions::ToPlayingCard<VisualCard>(Card(14, Suit::Spade));
    EXPECT_EQ(ace.rank, 1);
    EXPECT_EQ(ace.suit, VisualSuit::Spade);
    EXPECT_EQ(CardExtensions::ToPlayingCard<VisualCard>(Card::SuperSpade()).rank, 15);

    EXPECT_TRUE(GameplayModelExtensions::IsSame(Card(14, Suit::Club), VisualCard(1, VisualSuit::Club)));
    EXPECT_TRUE(GameplayModelExtensions::IsSame(Card(7, Suit::Club), VisualCard(7, VisualSuit::Club)));
    EXPECT_FALSE(GameplayModelExtensions::IsSame(Card(7, Suit::Club), VisualCard(7, VisualSuit::Heart)));
    // The ace rule does not work in reverse: a rank 1 card and a visual 14 are not the same ace.
    EXPECT_FALSE(GameplayModelExtensions::IsSame(Card(1, Suit::Club), VisualCard(14, VisualSuit::Club)));
}

// A card beats another if it is higher in the same suit, or a spade against a non-spade. False
// does not mean that the other card wins: the ace of hearts and the 2 of diamonds fail to beat
// each other, and neither do equal cards.
TEST(CardTest, Beats) {
    struct Case {
        Card card;
        Card other;
        bool beats;
    };
    const std::vector<Case> cases = {
        {Card(14, Suit::Heart), Card(2, Suit::Spade), false},
        {Card(2, Suit::Spade), Card(14, Suit::Heart), true},
        {Card(14, Suit::Heart), Card(13, Suit::Heart), true},
        {Card(13, Suit::Heart), Card(14, Suit::Heart), false},
        {Card(14, Suit::Heart), Card(2, Suit::Diamond), false},  // different non-spade suits never beat
        {Card(2, Suit::Diamond), Card(14, Suit::Heart), false},
        {Card::SuperSpade(), Card(14, Suit::Spade), true},
        {Card(14, Suit::Spade), Card::SuperSpade(), false},
        {Card(5, Suit::Club), Card(5, Suit::Club), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameplayModelExtensions::Beats(c.card, c.other), c.beats) << c.card.ToString() << c.other.ToString();
}

TEST(CardTest, SmallStringOfCards) {
    const std::vector<Card> cards{Card(10, Suit::Spade), Card(12, Suit::Heart), Card(2, Suit::Club)};
    EXPECT_EQ(GameplayModelExtensions::ToSmallString(cards), "(S10)(Hq)(C2)");
    // An empty hand gives an empty string, without brackets or a placeholder.
    EXPECT_EQ(GameplayModelExtensions::ToSmallString(std::vector<Card>{}), "");
}

// The card at position p has rank p + 2, which makes the moves easy to follow. The target starts
// with a heart, so the tests can see that cards are added behind what is there.
class PassCardsTest : public ::testing::Test {
protected:
    std::vector<Card> hand{Card(2, Suit::Club), Card(3, Suit::Club), Card(4, Suit::Club), Card(5, Suit::Club),
                           Card(6, Suit::Club)};
    std::vector<Card> target{Card(14, Suit::Heart)};
};

TEST_F(PassCardsTest, MovesHighestPositionFirst) {
    // Deliberately unsorted, because the call sorts the caller's own list in descending order.
    std::vector<std::int32_t> indexes{1, 4, 2};
    // Going from the highest position down keeps the lower ones valid. Positions 4, 2 and 1 take
    // the 6, 4 and 3; going upwards, removing position 1 first would slide the 5 into position 2.
    const auto moved = GameplayModelExtensions::PassCardsByIndex(hand, target, indexes);
    EXPECT_EQ(indexes, (std::vector<std::int32_t>{4, 2, 1}));
    EXPECT_EQ(moved, (std::vector<Card>{Card(6, Suit::Club), Card(4, Suit::Club), Card(3, Suit::Club)}));
    EXPECT_EQ(hand, (std::vector<Card>{Card(2, Suit::Club), Card(5, Suit::Club)}));
    EXPECT_EQ(target, (std::vector<Card>{Card(14, Suit::Heart), Card(6, Suit::Club), Card(4, Suit::Club),
                                         Card(3, Suit::Club)}));

    // Works on the two cards left over, so position 0 is the 2 and only the 5 remains.
    EXPECT_EQ(GameplayModelExtensions::PassCardByIndex(hand, target, 0), Card(2, Suit::Club));
    EXPECT_EQ(hand, (std::vector<Card>{Card(5, Suit::Club)}));
    EXPECT_EQ(target.back(), Card(2, Suit::Club));
}

// A refused call must be all or nothing: in {1, 5} position 1 is valid, yet its card must stay,
// because five cards only have positions 0 to 4.
TEST_F(PassCardsTest, BadPositionsMoveNothing) {
    const auto before = hand;
    std::vector<std::int32_t> outside{1, 5};
    EXPECT_THROW(GameplayModelExtensions::PassCardsByIndex(hand, target, outside), std::out_of_range);
    std::vector<std::int32_t> negative{-1};
    EXPECT_THROW(GameplayModelExtensions::PassCardsByIndex(hand, target, negative), std::out_of_range);
    // Twice position 2 would move the 4 and then whatever slid into its place.
    std::vector<std::int32_t> repeated{2, 2};
    // Repeats raise a different exception from positions out of range, so callers can tell the two
    // apart.
    EXPECT_THROW(GameplayModelExtensions::PassCardsByIndex(hand, target, repeated), std::invalid_argument);
    EXPECT_THROW(GameplayModelExtensions::PassCardByIndex(hand, target, 5), std::out_of_range);
    EXPECT_EQ(hand, before);
    EXPECT_EQ(target.size(), 1u);
}

TEST(CardTest, DealToHandTakesTheDecksNextCards) {
    Tarnwick::Spades::Deck deck(7u, 1, true);
    // Copied before dealing, so the expected cards come from the deck itself and the test does not
    // depend on a particular shuffle.
    const std::vector<Card> order = deck.Cards();
    std::vector<Card> hand{Card::SuperSpade()};
    GameplayModelExtensions::DealToHand(deck, hand, 3);
    EXPECT_EQ(hand, (std::vector<Card>{Card::SuperSpade(), order[0], order[1], order[2]}));
    // The three dealt cards leave the deck: 52 - 3 = 49.
    EXPECT_EQ(deck.Count(), 49);
}

}  // namespace
