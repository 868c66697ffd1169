/*
 * Checks how the daily deck splits 52 cards into a thirteen-card hand for the player and a common
 * pool of 39, and how that hand is kept so the same day deals the same cards. A deck is
 * initialised against a hand storage under a deck id: it takes a stored hand of the right length
 * or draws a new one with a minimum of high cards and saves it. Several decks share one storage to
 * stand for retries within a run, and a new storage over the same saved text stands for a restart.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "DailyDealTestSupport.h"
#include "dailydeal/DailyDealDeck.h"
#include "dailydeal/DailyDealPlayerHandStorage.h"
#include "foundation/core/Context.h"
#include "foundation/core/JsonExtensions.h"

namespace DailyDealTests {
namespace {

using Tarnwick::DailyDealDeck;
using Tarnwick::DailyDealPlayerHandStorage;
using Tarnwick::Spades::Card;
using Tarnwick::Spades::Suit;
using Level = TestSupport::RecordingDebug::Level;

// The key hands are stored under. Decks made with the same id and storage find each other's hand.
constexpr const char* DeckId = "DailyDealDeck_2024-05-03";

std::vector<Card> Hand(std::initializer_list<Card> cards) { return std::vector<Card>(cards); }

// Thirteen cards with the spade 8, spade 7, heart queen and club jack among them: two of those four
// are high, and so are the spade ace and the diamond king of the rest.
std::vector<Card> KnownHand() {
    // The order matters to the tests: cards are dealt from the back, so the diamond king comes
    // first and the spade ace, listed two places before the end, comes second.
    return Hand({Card(8, Suit::Spade), Card(7, Suit::Spade), Card(12, Suit::Heart), Card(11, Suit::Club),
                 Card(2, Suit::Diamond), Card(3, Suit::Diamond), Card(4, Suit::Club), Card(5, Suit::Club),
                 Card(6, Suit::Heart), Card(9, Suit::Heart), Card(10, Suit::Diamond), Card(14, Suit::Spade),
                 Card(13, Suit::Diamond)});
}

class DailyDealDeckTest : public ::testing::Test {
protected:
    DailyDealDeckTest() { world.store->SetInt("DailyDealPlayerHandDataMigratedKey", 1); }

    // A new storage has nothing in memory, so whatever it knows after Initialize was read back
    // from what an earlier one saved.
    std::shared_ptr<DailyDealPlayerHandStorage> NewStorage() {
        auto made = std::make_shared<DailyDealPlayerHandStorage>(world.folder / "legacy");
        world.Await(made->Initialize());
        return made;
    }
    std::unique_ptr<DailyDealDeck> NewDeck(std::int32_t minimum = 4, bool reshuffle = false) {
        auto deck = std::make_unique<DailyDealDeck>(minimum, DeckId, storage, reshuffle);
        world.Await(deck->Initialize());
        return deck;
    }
    // Takes the cards one at a time through the deck and so uses it up; going past the thirteenth
    // makes the deck rebuild itself.
    static std::vector<Card> DealSeat(DailyDealDeck& deck, std::int32_t seat, int count) {
        std::vector<Card> cards;
        for (int i = 0; i < count; ++i) cards.push_back(deck.DealCard(seat));
        return cards;
    }

    // The world comes before the storage because NewStorage already uses its folder and its loop
    // while the members are being built.
    DailyDealWorld world;
    std::shared_ptr<DailyDealPlayerHandStorage> storage = NewStorage();
};

TEST_F(DailyDealDeckTest, ANewDaysHandHasTheMinimumOfHighCardsAndIsDealtAgainAfterARestart) {
    auto deck = NewDeck();
    EXPECT_EQ(deck->Count(), 52);
    const std::vector<Card> hand = deck->PlayersHand();
    ASSERT_EQ(hand.size(), 13u);
    EXPECT_EQ(std::set<Card>(hand.begin(), hand.end()).size(), 13u);
    EXPECT_GE(std::ranges::count_if(hand, DailyDealDeck::IsHighValue), 4);
    // Compared with a fresh count over the hand, since the number the deck reports may not drift
    // from the cards it really holds.
    EXPECT_EQ(deck->GetHighValueCardsInLocalHand(), std::ranges::count_if(hand, DailyDealDeck::IsHighValue));
    std::set<Card> all(hand.begin(), hand.end());
    // An insert that reports false would mean a card in both piles or twice in the pool. Together
    // with the total of 52 this proves that the piles split the full deck.
    for (const Card& card : deck->CommonCardPool()) EXPECT_TRUE(all.insert(card).second);
    EXPECT_EQ(all.size(), 52u);

    const std::vector<Card> dealt = DealSeat(*deck, 0, 13);
    EXPECT_EQ(deck->Count(), 39);
    // Saving finishes some time after the deck is ready, so the loop runs until the key appears.
    // Without the wait the later restart might find nothing to read.
    world.loop.RunUntil([&] { return world.store->HasKey("DailyDealPlayerHandDataKey"); }, 100000);
    EXPECT_EQ(storage->TryGetHand(DeckId), hand);

    // The same run: the hand's first game dealt it all, the retry still finds the full hand.
    EXPECT_EQ(DealSeat(*NewDeck(), 0, 13), dealt);
    // A restart reads the stored text.
    storage = NewStorage();
    auto restarted = NewDeck();
    EXPECT_EQ(DealSeat(*restarted, 0, 13), dealt);
    // Two loads are logged, one by the retry and one by the restarted deck. The first deck drew
    // its hand and had nothing to load.
    EXPECT_EQ(world.debug->Find(Level::Log, "successfully loaded the players hand data for key: " +
                                                std::string(DeckId)).size(), 2u);
}

TEST_F(DailyDealDeckTest, ReshufflingDrawsANewHandAtEveryStartAndStoresNone) {
    auto first = NewDeck(4, true);
    auto second = NewDeck(4, true);
    // Gives a pending save the time to land. Without it, finding nothing stored would prove
    // little.
    world.Settle();
    const std::vector<Card> a = first->PlayersHand();
    const std::vector<Card> b = second->PlayersHand();
    // Compared as sets, so that the same thirteen cards in another order would not pass for a new
    // hand.
    EXPECT_NE(std::set<Card>(a.begin(), a.end()), std::set<Card>(b.begin(), b.end()));
    EXPECT_TRUE(storage->TryGetHand(DeckId).empty());
    EXPECT_FALSE(world.store->HasKey("DailyDealPlayerHandDataKey"));
    // Within one deck the hand stays.
    DealSeat(*first, 0, 13);
    // Another thirteen from a used-up hand forces a rebuild. The order may change, the thirteen
    // cards may not.
    const std::vector<Card> again = DealSeat(*first, 0, 13);
    EXPECT_EQ(std::set<Card>(again.begin(), again.end()), std::set<Card>(a.begin(), a.end()));
}

TEST_F(DailyDealDeckTest, DealingPastTheHandRebuildsBothPilesFromTheSameThirteen) {
    world.Await(storage->Save(DeckId, KnownHand()));
    auto deck = NewDeck();
    EXPECT_EQ(deck->GetHighValueCardsInLocalHand(), 4);
    // The hand is dealt from its end.
    EXPECT_EQ(deck->DealCard(0), Card(13, Suit::Diamond));
    // A context that names no seat is served from the player's hand, while the call without an
    // argument further down draws from the common pool.
    Tarnwick::Context noSeat;
    EXPECT_EQ(deck->DealCard(noSeat), Card(14, Suit::Spade));
    const Card fromPool = deck->DealCard();
    EXPECT_FALSE(std::ranges::count(KnownHand(), fromPool));
    // Empties the hand: 1 + 1 + 11 = 13. With the one pool card gone as well, 38 cards are left.
    DealSeat(*deck, 0, 11);
    EXPECT_EQ(deck->Count(), 52 - 13 - 1);
    // The fourteenth card asked of the hand rebuilds both piles to 52 before dealing, so 51
    // remain. Were the hand alone refilled, the count would be 38 + 13 - 1 = 50.
    const Card rebuilt = deck->DealCard(0);
    EXPECT_EQ(rebuilt, Card(13, Suit::Diamond));
    EXPECT_EQ(deck->Count(), 51);
}

TEST_F(DailyDealDeckTest, AStoredHandOfAnotherLengthIsReplacedByANewOne) {
    const std::vector<Card> damaged = Hand({Card(14, Suit::Spade), Card(13, Suit::Spade)});
    world.Await(storage->Save(DeckId, damaged));
    auto deck = NewDeck();
    world.Settle();
    EXPECT_EQ(deck->PlayersHand().size(), 13u);
    // The new hand has to overwrite the damaged one in the storage, or the next start would load
    // two cards again.
    EXPECT_EQ(storage->TryGetHand(DeckId), deck->PlayersHand());
}

TEST_F(DailyDealDeckTest, MinimumsBeyondTheHandAreCappedByTheSixteenHighCards) {
    for (std::int32_t minimum : {0, 13, 20}) {
        SCOPED_TRACE(minimum);
        // Each minimum gets an id of its own; with a shared one the second deck would load the
        // hand stored for the first and its minimum would go untested.
        auto deck = std::make_unique<DailyDealDeck>(minimum, "DailyDealDeck_x" + std::to_string(minimum), storage);
        world.Await(deck->Initialize());
        const auto highs = std::ranges::count_if(deck->PlayersHand(), DailyDealDeck::IsHighValue);
        EXPECT_EQ(deck->PlayersHand().size(), 13u);
        // A hand has room for thirteen cards, so a minimum of 20 can ask for no more than 13 high
        // ones.
        EXPECT_GE(highs, std::min(minimum, 13));
    }
}

TEST_F(DailyDealDeckTest, RemovingIsRefusedAndTheHighCardsAreTheSixteen) {
    auto deck = NewDeck();
    EXPECT_THROW(deck->Remove({Card(2, Suit::Club)}), std::logic_error);
    int highs = 0;
    for (Suit suit : {Suit::Diamond, Suit::Club, Suit::Heart, Suit::Spade})
        for (int rank = 2; rank <= 14; ++rank) highs += DailyDealDeck::IsHighValue(Card(rank, suit));
    // Jack, queen, king and ace, ranks 11 to 14, in four suits.
    EXPECT_EQ(highs, 16);
    // This deck is left uninitialised on purpose: without a hand the count has no answer, and the
    // call must throw instead of returning 0.
    DailyDealDeck fresh(4, "DailyDealDeck_y", storage);
    EXPECT_THROW(fresh.GetHighValueCardsInLocalHand(), std::logic_error);
}

}  // namespace
}  // namespace DailyDealTests
