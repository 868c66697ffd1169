/*
 * Checks how a suggested bid is worked out from a hand. One form of the call takes the counting
 * type and offset as given; the other takes a set of inputs and first settles which type and
 * offset apply. The tables share the sample hands below, so changing a card shifts the expected
 * values of several rows.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/bidding/BidSuggestionUtility.h"

namespace {

using Tarnwick::Spades::BidSuggestionInputs;
using Tarnwick::Spades::BidSuggestionUtility;
using Tarnwick::Spades::Card;
using Tarnwick::Spades::Suit;
using Type = Tarnwick::Spades::VorlundVariables::SuggestedBidCountType;

// Two aces and two kings make 4, and the 10 of spades makes 5 once high spades count too. The 4 of
// spades and the 2 of clubs add nothing.
const std::vector<Card> StrongSpades{{14, Suit::Spade}, {13, Suit::Spade}, {10, Suit::Spade}, {4, Suit::Spade},
                                     {14, Suit::Heart}, {13, Suit::Diamond}, {2, Suit::Club}};
// Counts 0 under both card-counting types: the spade is too low, and the queen and jack are in
// other suits.
const std::vector<Card> Weak{{9, Suit::Spade}, {12, Suit::Heart}, {11, Suit::Club}, {2, Suit::Diamond}};
const std::vector<Card> SuperSpadeAndQueenOfSpades{Card::SuperSpade(), {12, Suit::Spade}, {9, Suit::Heart}};

// Eight aces and kings, the 10, jack and queen of spades, the Super Spade and a second king of
// clubs add up to 13. The repeated king just fills the count; with an offset of 2 the sum of 15
// has to come back as 13.
std::vector<Card> ThirteenAcesAndKings() {
    std::vector<Card> hand;
    for (Suit suit : {Suit::Spade, Suit::Heart, Suit::Diamond, Suit::Club}) {
        hand.emplace_back(14, suit);
        hand.emplace_back(13, suit);
    }
    for (int rank = 10; rank <= 12; ++rank) hand.emplace_back(rank, Suit::Spade);
    hand.emplace_back(Card::SuperSpade());
    hand.emplace_back(13, Suit::Club);
    return hand;
}

struct CountCase {
    const char* name;
    std::vector<Card> hand;
    Type type;
    int offset;
    int expected;
};

TEST(BidSuggestionTest, EachCountingTypeCountsItsCardsAddsTheOffsetAndStaysBetweenOneAndThirteen) {
    const std::vector<CountCase> cases{
        {"kings, aces and high spades", StrongSpades, Type::KingsAcesAndSpades, 0, 5},
        {"the same one lower", StrongSpades, Type::KingsAcesAndSpades, -1, 4},
        {"kings and aces only", StrongSpades, Type::KingsAndAces, 0, 4},
        {"one plus the offset", StrongSpades, Type::One, 2, 3},
        {"no counted card still suggests 1", Weak, Type::KingsAcesAndSpades, 0, 1},
        {"a negative offset never reaches 0", Weak, Type::KingsAndAces, -3, 1},
        {"13 counted cards and 2 more stop at 13", ThirteenAcesAndKings(), Type::KingsAcesAndSpades, 2, 13},
        {"the Super Spade counts as a high spade", SuperSpadeAndQueenOfSpades, Type::KingsAcesAndSpades, 0, 2},
        {"and as a card above the king", SuperSpadeAndQueenOfSpades, Type::KingsAndAces, 0, 1},
        {"an empty hand", {}, Type::KingsAndAces, 0, 1},
    };
    for (const CountCase& c : cases)
        EXPECT_EQ(BidSuggestionUtility::GetSuggestedBid(c.hand, c.type, c.offset), c.expected) << c.name;
}

struct ChoiceCase {
    const char* name;
    BidSuggestionInputs inputs;
    int expected;  // for StrongSpades
};

// With the switch on, the remote type and its offset of 3 are both ignored, so the hand gives 5
// and not 4 or 8. With the manual hint the offset does apply: 5 - 1 = 4.
TEST(BidSuggestionTest, ThePlayersSwitchTheRemoteChoiceAndTheManualHintDecideTheCounting) {
    const std::vector<ChoiceCase> cases{
        {"remote choice with its offset", {.remoteType = Type::KingsAndAces, .remoteAdditive = 1}, 5},
        {"the default counting is one", {}, 1},
        {"switch offered and on: kings, aces and spades without the remote offset",
         {.toggleOffered = true, .playerEnabled = true, .remoteType = Type::One, .remoteAdditive = 3},
         5},
        {"switch offered and off: one, no offset",
         {.toggleOffered = true, .playerEnabled = false, .remoteType = Type::KingsAndAces, .remoteAdditive = 3},
         1},
        {"manual hint over a switch that is off: counts and adds the remote offset",
         {.toggleOffered = true, .playerEnabled = false, .remoteAdditive = -1, .manualHintActive = true},
         4},
        {"manual hint over the remote choice", {.remoteType = Type::One, .manualHintActive = true}, 5},
    };
    for (const ChoiceCase& c : cases)
        EXPECT_EQ(BidSuggestionUtility::GetSuggestedBid(StrongSpades, c.inputs), c.expected) << c.name;
}

TEST(BidSuggestionTest, AnUnknownCountingTypeCountsOne) {
    // The 7 matches no named type, so the count falls back to 1 and the offset still applies: 1 +
    // 2 = 3.
    EXPECT_EQ(BidSuggestionUtility::GetSuggestedBid(StrongSpades, static_cast<Type>(7), 2), 3);
}

}  // namespace
