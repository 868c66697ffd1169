/*
 * Checks a deck that deals scripted cards, found by round and seat, and turns to an overflow deck
 * when neither the asked round nor round 0 is scripted. The context names seat and round; a
 * counter for each seat picks the position in its list, wraps at the end and is cleared by
 * Shuffle. The tests pass in a counting overflow deck, so they can tell from the card and from the
 * counters which source served a deal.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/decks/Deck.h"
#include "engine/decks/DeckCustom.h"

namespace {

using Tarnwick::Context;
using Tarnwick::CustomDeckData;
using Tarnwick::Spades::Card;
using Tarnwick::Spades::Deck;
using Tarnwick::Spades::DeckCustom;
using Tarnwick::Spades::Suit;

// Counts what reaches the overflow deck.
class CountingDeck : public Tarnwick::Spades::IDeck {
public:
    // Ranks start at 100, far outside the scripts' ranks, so a card shows at once that it came
    // from here and how many were dealt before it.
    Card DealCard() override { return Card(100 + deals++, Suit::Club); }
    Card DealCard(const Context&) override { return DealCard(); }
    std::int32_t Count() const override { return 52; }
    void Shuffle() override { ++shuffles; }
    void Remove(const std::vector<Card>&) override {}

    int deals = 0;
    int shuffles = 0;
};

std::vector<Card> Hearts(std::initializer_list<int> ranks) {
    std::vector<Card> cards;
    for (int rank : ranks) cards.emplace_back(rank, Suit::Heart);
    return cards;
}

// Round 0 for every round the row does not name, round 2 of its own; four seats each.
std::shared_ptr<CustomDeckData> TwoRoundRow() {
    auto row = std::make_shared<CustomDeckData>();
    row->name = "deal1";
    for (int seat = 0; seat < 4; ++seat) {
        // Seat 1, for example, gets hearts 3 and 7 in round 0 and only the spade 3 in round 2, so
        // rank and suit together identify round, seat and position.
        row->cardByDealBySeatByRound[0][seat] = Hearts({2 + seat, 6 + seat});
        row->cardByDealBySeatByRound[2][seat] = {Card(2 + seat, Suit::Spade)};
    }
    return row;
}

Context At(int seat, std::optional<int> round = std::nullopt) {
    // The "round" key is left out when no round is given, which lets a test reach the deck's own
    // default.
    Context context{{"seat", seat}};
    if (round) context.Set("round", *round);
    return context;
}

// Hands back the message so that a test can compare its exact text; an action that doesn't throw
// gives "no error", which then shows up in the failed comparison.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "no error";
}

class DeckCustomTest : public ::testing::Test {
protected:
    // Shared with the deck under test, so the counters can be read after the deals; each test gets
    // a new fixture and starts from zero.
    std::shared_ptr<CountingDeck> overflow = std::make_shared<CountingDeck>();
};

TEST_F(DeckCustomTest, DealsTheScriptedRoundOrRoundZero) {
    DeckCustom deck(TwoRoundRow(), overflow);
    EXPECT_EQ(deck.DealCard(At(1, 1)), Card(3, Suit::Heart));  // no round 1: round 0
    EXPECT_EQ(deck.DealCard(At(1)), Card(7, Suit::Heart));     // no "round" is round 1
    // Round 2 is in the row, so its own list is used: seat 3 holds the spade 2 + 3 = 5.
    EXPECT_EQ(deck.DealCard(At(3, 2)), Card(5, Suit::Spade));
    // Counters run across rounds: seat 1 has had two deals, so round 0 wraps to its first card.
    EXPECT_EQ(deck.DealCard(At(1, 5)), Card(3, Suit::Heart));
    EXPECT_EQ(overflow->deals, 0);
    // All four deals came from the script, and each takes one off the 52.
    EXPECT_EQ(deck.Count(), 48);
}

TEST_F(DeckCustomTest, AScriptOfFiveCardsWrapsToTheFirst) {
    auto row = std::make_shared<CustomDeckData>();
    row->name = "short";
    row->cardByDealBySeatByRound[1][0] = Hearts({2, 3, 4, 5, 6});
    DeckCustom deck(row, overflow);
    std::vector<Card> dealt;
    // The sixth deal has counter 5, and 5 mod 5 = 0 leads back to the first card.
    for (int i = 0; i < 6; ++i) dealt.push_back(deck.DealCard(At(0, 1)));
    EXPECT_EQ(dealt, Hearts({2, 3, 4, 5, 6, 2}));
}

TEST_F(DeckCustomTest, AnUnscriptedRoundDealsFromTheOverflowDeck) {
    auto row = std::make_shared<CustomDeckData>();
    row->name = "round2only";
    // With no round 0 in the row there is nothing to fall back on, so rounds 1 and 3 both have to
    // reach the overflow deck.
    row->cardByDealBySeatByRound[2][0] = Hearts({9});
    DeckCustom deck(row, overflow);
    EXPECT_EQ(deck.DealCard(At(0, 3)), Card(100, Suit::Club));
    EXPECT_EQ(deck.DealCard(At(0)), Card(101, Suit::Club));
    EXPECT_EQ(overflow->deals, 2);
    EXPECT_EQ(deck.Count(), 52);  // overflow deals are not counted
}

TEST_F(DeckCustomTest, ShuffleRestartsTheScriptAndTheOverflowDeck) {
    DeckCustom deck(TwoRoundRow(), overflow);
    // The counters for the four seats exist before the first deal.
    EXPECT_EQ(deck.DealsBySeat().size(), 4u);
    deck.DealCard(At(0, 1));
    deck.DealCard(At(2, 1));
    EXPECT_EQ(deck.Count(), 50);
    deck.Shuffle();
    EXPECT_EQ(deck.Count(), 52);
    EXPECT_EQ(overflow->shuffles, 1);
    // Without the restart seat 0's counter would stand at 1 and this deal would give heart 6.
    EXPECT_EQ(deck.DealCard(At(0, 1)), Card(2, Suit::Heart));
}

TEST_F(DeckCustomTest, ASeatThatOnlyALaterRoundScriptsGetsItsOwnCounter) {
    auto row = std::make_shared<CustomDeckData>();
    row->name = "growing";
    row->cardByDealBySeatByRound[1][0] = Hearts({2});
    row->cardByDealBySeatByRound[2][0] = Hearts({3});
    // Seat 3 appears in round 2 alone; counters set up from round 1's seats would have no entry
    // for it.
    row->cardByDealBySeatByRound[2][3] = Hearts({10, 11});
    DeckCustom deck(row, overflow);
    EXPECT_EQ(deck.DealCard(At(3, 2)), Card(10, Suit::Heart));
    EXPECT_EQ(deck.DealCard(At(3, 2)), Card(11, Suit::Heart));
    EXPECT_EQ(deck.Count(), 50);
}

TEST_F(DeckCustomTest, Errors) {
    auto row = TwoRoundRow();
    // Clears the list but keeps the key, so the lookup for round 2 finds seat 1 and then an empty
    // script.
    row->cardByDealBySeatByRound[2][1].clear();
    DeckCustom deck(row, overflow);
    EXPECT_EQ(ErrorOf([&] { deck.DealCard(Context{{"round", 1}}); }),
              "Custom Deck [deal1] was asked to Deal a card but with a context missing a 'seat' key");
    EXPECT_EQ(ErrorOf([&] { deck.DealCard(At(4, 1)); }), "Custom Deck [deal1] is missing seat data! For seat: 4");
    EXPECT_EQ(ErrorOf([&] { deck.DealCard(At(-1, 1)); }), "Custom Deck [deal1] is missing seat data! For seat: -1");
    // A seat with an empty list has nothing to deal either.
    EXPECT_EQ(ErrorOf([&] { deck.DealCard(At(1, 2)); }), "Custom Deck [deal1] is missing seat data! For seat: 1");
    EXPECT_EQ(ErrorOf([&] { deck.DealCard(); }), "Custom Decks only support Context supported deals");
    EXPECT_EQ(ErrorOf([&] { deck.Remove({Card(2, Suit::Heart)}); }),
              "the remove cards feature is incompatable with the concept of a strict custom deck");
    EXPECT_THROW(DeckCustom(nullptr), std::invalid_argument);
}

TEST_F(DeckCustomTest, TheDefaultOverflowIsOneShuffledPackAcesHigh) {
    auto row = std::make_shared<CustomDeckData>();
    row->name = "empty";
    DeckCustom deck(row);
    std::set<Card> dealt;
    // The row scripts nothing, so all 52 deals reach the default overflow deck, and 52 distinct
    // cards mean that none came twice.
    for (int i = 0; i < 52; ++i) dealt.insert(deck.DealCard(At(i % 4, 1)));
    EXPECT_EQ(dealt.size(), 52u);
    EXPECT_EQ(dealt.begin()->rank, 2);
    EXPECT_EQ(dealt.rbegin()->rank, 14);
}

}  // namespace
