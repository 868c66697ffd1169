/*
 * Checks a deck that sets high cards aside for seat 0 and deals them to it before any others. How
 * many it sets aside comes from a weighted row in the game data, held between a minimum passed to
 * the constructor and the thirteen cards a seat can take. The fixture registers the services
 * first; a test then files the row with RowSays before it calls MakeDeck, because the set-aside
 * cards are read right after construction.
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
#include "engine/decks/Deck.h"
#include "engine/decks/DeckHotHand.h"
#include "foundation/support/ScopedServices.h"
#include "rules/data/WeightedContentData.h"

namespace {

using Tarnwick::Context;
using Tarnwick::DataWeight;
using Tarnwick::WeightedContentData;
using Tarnwick::Spades::Card;
using Tarnwick::Spades::Deck;
using Tarnwick::Spades::DeckHotHand;

Context Seat(std::int32_t seat) { return Context{{"seat", seat}}; }

bool Contains(const std::vector<Card>& cards, const Card& card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

// One round dealt seat by seat, as the board does it.
std::vector<std::vector<Card>> DealRound(DeckHotHand& deck) {
    std::vector<std::vector<Card>> hands(4);
    // Cards go round the table one at a time, so hands[0][i] is the card seat 0 got on its turn i,
    // which lets a test check the order within a hand.
    for (int i = 0; i < 52; ++i) hands[static_cast<std::size_t>(i % 4)].push_back(deck.DealCard(Seat(i % 4)));
    return hands;
}

class DeckHotHandTest : public ::testing::Test {
protected:
    DeckHotHandTest() {
        services.container->AddService<IDebug>(std::make_shared<AiTests::RecordingDebug>());
        services.container->AddService<Tarnwick::IConditionSystem>(std::make_shared<AiTests::ScriptedConditionSystem>());
        // Members are initialised before this body runs, so gameData already exists; keeping the
        // same pointer lets RowSays add rows to the registered service.
        services.container->AddService<Tarnwick::IGameData>(gameData);
    }

    // The row draws its one entry's text.
    void RowSays(const std::string& text) {
        // A single entry with weight 1 is the only possible draw, so the count doesn't depend on
        // the deck's seed.
        gameData->File(std::string(DeckHotHand::hotHandMinimumCardsDataName),
                       WeightedContentData::FromRawWeights(std::vector<std::pair<std::string, int>>{{text, 1}}));
    }

    DeckHotHand MakeDeck(std::int32_t minimum, std::uint64_t seed = 3u, Tarnwick::ContextPtr external = nullptr) {
        return DeckHotHand(true, minimum, std::make_shared<Runtime::Random>(seed), std::move(external));
    }

    TestSupport::ScopedServices services;
    std::shared_ptr<AiTests::FakeGameData> gameData = std::make_shared<AiTests::FakeGameData>();
};

TEST_F(DeckHotHandTest, SeatZeroTakesTheSetAsideHighCardsFirst) {
    RowSays("5");
    DeckHotHand deck = MakeDeck(2);
    // Copied before dealing, because the deck's own list shrinks as its cards go out.
    const std::vector<Card> reserved = deck.HotHandCards();
    ASSERT_EQ(reserved.size(), 5u);
    EXPECT_TRUE(std::all_of(reserved.begin(), reserved.end(), Deck::IsHighValue));
    // The set-aside cards are part of the 52, not extra to them.
    EXPECT_EQ(deck.Count(), 52);

    const auto hands = DealRound(deck);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_TRUE(Contains(reserved, hands[0][i])) << i;
    // Once the five are gone, seat 0 draws from the rest like the other seats; those cards may be
    // high too, but can't be reserved ones.
    for (std::size_t i = 5; i < 13; ++i) EXPECT_FALSE(Contains(reserved, hands[0][i])) << i;
    for (std::size_t seat = 1; seat < 4; ++seat)
        for (const Card& card : hands[seat]) EXPECT_FALSE(Contains(reserved, card)) << seat << card.ToString();

    std::set<std::pair<int, int>> all;
    for (const auto& hand : hands)
        for (const Card& card : hand) all.insert({card.rank, static_cast<int>(card.suit)});
    EXPECT_EQ(all.size(), 52u);
    EXPECT_EQ(deck.Count(), 0);
}

// The count is the row's number, never below the power-up's minimum, never above seat 0's thirteen.
TEST_F(DeckHotHandTest, HotCountComesFromTheRowWithinItsBounds) {
    struct Case {
        std::optional<std::string> rowText;
        std::int32_t minimum;
        std::int32_t expected;
    };
    // Spaces around a number are accepted, so " 4 " gives 4. Text that isn't a whole number in
    // 32-bit range ("lots", "", "5.5", "99999999999") leaves the minimum to decide, as does a
    // missing row. The bounds then apply: "2" with minimum 4 rises to 4, "0" with minimum -2 stays
    // 0, and "20", or a minimum of 40, ends at 13.
    const Case cases[] = {
        {"5", 2, 5},         {" 4 ", 0, 4},      {"2", 4, 4},         {"lots", 3, 3},      {"", 3, 3},
        {"5.5", 1, 1},       {"-3", 0, 0},       {"0", -2, 0},        {"20", 0, 13},       {"3", 40, 13},
        {"99999999999", 2, 2}, {std::nullopt, 3, 3},
    };
    for (const Case& c : cases) {
        // Each case gets empty game data, registered in place of the last, so a row from an
        // earlier case can't answer for the one that has none.
        gameData = std::make_shared<AiTests::FakeGameData>();
        services.container->AddService<Tarnwick::IGameData>(gameData);
        if (c.rowText) RowSays(*c.rowText);
        DeckHotHand deck = MakeDeck(c.minimum);
        EXPECT_EQ(deck.GetHotHandCardNum(), c.expected) << c.rowText.value_or("(no row)") << " min " << c.minimum;
        EXPECT_EQ(static_cast<std::int32_t>(deck.HotHandCards().size()), c.expected);
        if (!c.rowText) {
            // A recorded miss shows that the deck did ask for the row, rather than using the
            // minimum without looking.
            EXPECT_GT(gameData->misses, 0);
        }
    }
}

// Setting aside more than thirteen would strand cards and leave the other seats short mid-round.
TEST_F(DeckHotHandTest, FullHotHandStillDealsEveryCardOnce) {
    // The pack has 16 high cards: spades 8 to 14 and the top three of each other suit. Thirteen
    // are set aside and three stay among the 39 for the other seats; with all 16 set aside, only
    // 36 would remain for 39 deals.
    RowSays("16");
    DeckHotHand deck = MakeDeck(0, 8u);
    const auto hands = DealRound(deck);
    EXPECT_TRUE(std::all_of(hands[0].begin(), hands[0].end(), Deck::IsHighValue));
    std::set<std::pair<int, int>> all;
    for (const auto& hand : hands) {
        EXPECT_EQ(hand.size(), 13u);
        for (const Card& card : hand) all.insert({card.rank, static_cast<int>(card.suit)});
    }
    EXPECT_EQ(all.size(), 52u);
}

// "6" weighs the external context's boost, "2" one minus it.
TEST_F(DeckHotHandTest, RowWeightsSeeTheExternalContext) {
    WeightedContentData row;
    DataWeight boosted;
    boosted.value = 1;
    boosted.valueContextKey = "boost";
    boosted.valueContextOperation = "divide";
    DataWeight plain = boosted;
    plain.valueContextOperation = "difference";
    row.weightedContent = {{boosted, "6"}, {plain, "2"}};
    gameData->File(std::string(DeckHotHand::hotHandMinimumCardsDataName), row);

    // With boost 1 the two weights come to 1 and 1 - 1 = 0, so only "6" can be drawn; without the
    // external context the draw has to give "2".
    EXPECT_EQ(MakeDeck(0, 1u, Tarnwick::MakeContext({{"boost", 1}})).HotHandCards().size(), 6u);
    EXPECT_EQ(MakeDeck(0, 1u).HotHandCards().size(), 2u);
}

TEST_F(DeckHotHandTest, DealsAfterTheRoundStartANewSplit) {
    RowSays("3");
    DeckHotHand deck = MakeDeck(0, 12u);
    DealRound(deck);
    ASSERT_EQ(deck.Count(), 0);
    // The 53rd deal finds the deck empty and splits a new pack: three high cards are set aside and
    // one goes out at once, leaving two of them and 51 cards in all.
    const Card next = deck.DealCard(Seat(0));
    EXPECT_TRUE(Deck::IsHighValue(next));
    EXPECT_EQ(deck.HotHandCards().size(), 2u);
    EXPECT_EQ(deck.Count(), 51);

    // Without a seat the set-aside cards still go first; a context without seat 0 never gets them.
    DeckHotHand plain = MakeDeck(0, 13u);
    const std::vector<Card> reserved = plain.HotHandCards();
    // An empty context doesn't count as seat 0 here, unlike in the custom high cards deck.
    EXPECT_FALSE(Contains(reserved, plain.DealCard(Context{})));
    EXPECT_FALSE(Contains(reserved, plain.DealCard(Seat(2))));
    // The two deals before left the set-aside cards alone, so the last of them is still at the
    // back, where dealing starts.
    EXPECT_EQ(plain.DealCard(), reserved.back());
}

TEST_F(DeckHotHandTest, RefusesRemoval) {
    RowSays("1");
    DeckHotHand deck = MakeDeck(0);
    try {
        // Even an empty list is refused, so the call itself is the error and not its contents.
        deck.Remove({});
        FAIL() << "Remove did not throw";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "Remove not supported by HotHand Deck right now");
    }
}

}  // namespace
