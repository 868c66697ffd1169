#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "devtools/samples/CoreGameSystems.h"
#include "devtools/samples/ExamplePlayers.h"
#include "devtools/samples/SpadesControllerSimpleExample.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/PrefsManager.h"
#include "foundation/core/ProcessState.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/store/MemoryKeyValueStore.h"

namespace {

using Tarnwick::Sample::CoreGameSystems;
using Tarnwick::Sample::ExampleSpadesFTUEDeck;
using Tarnwick::Sample::RandomPlayer;
using Tarnwick::Sample::SpadesControllerSimpleExampleSaveLoad;
using Tarnwick::Sample::SpadesHumanPlayer;
using Tarnwick::Spades::Card;
using Tarnwick::Spades::Suit;

// Unwraps a task that is expected to be finished already. No frame is run here, so it suits only
// calls that answer without waiting.
template <class T>
T Now(Runtime::Task<T> task) {
    EXPECT_TRUE(task.IsCompleted());
    return task.Result();
}

// Follows the deck through its shuffles: the first prepares the dealer draw, the second gives a
// full pack, the third the fixed order, and the fourth that order moved on by one card.
TEST(ExampleSpadesFTUEDeck, DrawsOneCardOfEachSetThenDealsTheFixedOrderRotatedFromTheFourthShuffle) {
    ExampleSpadesFTUEDeck deck;
    deck.Shuffle();
    for (std::size_t set = 0; set < 4; ++set) {
        const Card drawn = deck.DealCard();
        const auto& cards = deck.cardsForDealer[set];
        EXPECT_NE(std::find(cards.begin(), cards.end(), drawn), cards.end()) << "set " << set;
    }
    // Four sets give four draws; a fifth throws instead of falling back to the pack.
    EXPECT_THROW(deck.DealCard(), std::out_of_range);
    // Seat 0's set is the spade honours, which win every draw.
    for (const Card& card : deck.cardsForDealer[0]) EXPECT_EQ(card.suit, Suit::Spade);
    // The lowest club the pack has stands where the set names a club below the two.
    EXPECT_EQ(deck.cardsForDealer[1][0], Card(2, Suit::Club));

    deck.Shuffle();
    EXPECT_EQ(deck.Count(), 52);
    deck.Shuffle();
    // Braced initialisers are evaluated left to right, so the vector holds the cards in the order
    // they were dealt.
    const std::vector<Card> firstFour{deck.DealCard(), deck.DealCard(), deck.DealCard(), deck.DealCard()};
    EXPECT_EQ(firstFour, (std::vector<Card>{Card(14, Suit::Club), Card(14, Suit::Heart), Card(14, Suit::Diamond),
                                            Card(14, Suit::Spade)}));
    EXPECT_EQ(deck.Count(), 48);

    deck.Shuffle();
    // Rank and suit number form a key that a set can order; 52 distinct keys after 52 deals mean
    // no card came twice.
    std::set<std::pair<int, int>> seen;
    Card first, last;
    for (int i = 0; i < 52; ++i) {
        // Uses the overload that takes a context, which must deal from the same order and lower
        // the same count.
        const Card card = deck.DealCard(Tarnwick::Context());
        if (i == 0) first = card;
        last = card;
        seen.insert({card.rank, static_cast<int>(card.suit)});
    }
    // The third shuffle began with the ace of clubs, then the ace of hearts. Rotated by one,
    // hearts come first and the ace of clubs goes to the end.
    EXPECT_EQ(first, Card(14, Suit::Heart));
    EXPECT_EQ(last, Card(14, Suit::Club));
    EXPECT_EQ(seen.size(), 52u);
    EXPECT_EQ(deck.Count(), 0);
    EXPECT_THROW(deck.DealCard(), std::out_of_range);
    // Removing cards is refused with a logic error, even for an empty list.
    EXPECT_THROW(deck.Remove({}), std::logic_error);
}

TEST(ExampleSpadesFTUEDeck, EveryRoundDealsTheSameSuitToTheSameSeat) {
    // The board deals one card at a time from the seat left of the dealer; the dealer moves one seat a
    // round, and the deck's rotation follows it.
    ExampleSpadesFTUEDeck deck;
    // Uses up the first two shuffles, so that the first pass of the loop gets the unrotated order.
    deck.Shuffle();
    deck.Shuffle();
    for (int round = 0; round < 4; ++round) {
        deck.Shuffle();
        const int dealer = round % 4;
        std::vector<std::set<Suit>> suits(4);
        // In round 0 the first card, a club, goes to seat (0 + 1 + 0) % 4 = 1. In round 1 the deck
        // starts with a heart and the deal at seat 2, so seat 2 still gets hearts. If deck and
        // dealer moved by different steps, the suits would change seats.
        for (int i = 0; i < 52; ++i) suits[static_cast<std::size_t>((dealer + 1 + i) % 4)].insert(deck.DealCard().suit);
        EXPECT_EQ(suits[0], std::set<Suit>{Suit::Spade}) << round;
        EXPECT_EQ(suits[1], std::set<Suit>{Suit::Club}) << round;
        EXPECT_EQ(suits[2], std::set<Suit>{Suit::Heart}) << round;
        EXPECT_EQ(suits[3], std::set<Suit>{Suit::Diamond}) << round;
    }
}

TEST(ExampleRandomPlayers, BidWithinTheRangeBothEndsIncludedPlayAHandCardAndNeverBidBlind) {
    // The fixed seed makes every run draw the same bids and cards.
    auto random = std::make_shared<Runtime::Random>(7);
    RandomPlayer player(random, 1, 1);
    SpadesHumanPlayer human(random, 3);
    // Built with a single number, the human player reports it as its team.
    EXPECT_EQ(human.team(), 3);
    EXPECT_EQ(Now(player.Bid({}, 4, 4, nullptr)), 4);
    std::set<int> bids;
    // With 14 possible bids, 2000 draws give each about 143 chances. Fourteen distinct values with
    // ends 0 and 13 mean that the whole range occurs.
    for (int i = 0; i < 2000; ++i) bids.insert(Now(human.Bid({}, 0, 13, nullptr)));
    EXPECT_EQ(bids.size(), 14u);
    EXPECT_EQ(*bids.begin(), 0);
    EXPECT_EQ(*bids.rbegin(), 13);
    const std::vector<Card> hand{Card(3, Suit::Heart), Card(9, Suit::Club)};
    for (int i = 0; i < 20; ++i) {
        const Card card = Now(player.PlayCard(hand, {}, 0, 0, nullptr));
        EXPECT_NE(std::find(hand.begin(), hand.end(), card), hand.end());
    }
    EXPECT_FALSE(Now(player.PromptBlindRound()));
    EXPECT_FALSE(Now(human.PromptBlindRound()));
    EXPECT_NE(dynamic_cast<Tarnwick::Spades::ISpadesLocalPlayer*>(&player), nullptr);
}

// Process state is reset on both sides of a test, and the earlier store is put back, so that
// neither saves nor shared state pass between tests.
class ExampleSaves : public ::testing::Test {
protected:
    ExampleSaves() {
        Tarnwick::ProcessState::ResetForTests();
        previous = Runtime::KeyValueStore::SetShared(store);
    }
    ~ExampleSaves() override {
        Runtime::KeyValueStore::SetShared(previous);
        Tarnwick::ProcessState::ResetForTests();
    }
    // Makes a board frame with one player per score. Each seat holds a different spade, from the
    // two at seat 0 to the five at seat 3, so players in the wrong order would break the equality
    // check after loading.
    static Tarnwick::Spades::SpadesGameBoardFrame Frame(std::vector<int> scores) {
        Tarnwick::Spades::SpadesGameBoardFrame frame;
        frame.round = 3;
        for (std::size_t seat = 0; seat < scores.size(); ++seat) {
            Tarnwick::Spades::SpadesGameBoardPlayerFrame player;
            player.seat = static_cast<int>(seat);
            player.score = scores[seat];
            player.hand = {Card(static_cast<int>(seat) + 2, Suit::Spade)};
            frame.playerFrames.push_back(player);
        }
        return frame;
    }

    Runtime::FrameLoop loop;
    std::shared_ptr<Runtime::MemoryKeyValueStore> store = std::make_shared<Runtime::MemoryKeyValueStore>();
    std::shared_ptr<Runtime::IKeyValueStore> previous;
};

TEST_F(ExampleSaves, AnUnnamedSaveIsNamedBySeatsAndScoresAndComesBackAfterARestart) {
    SpadesControllerSimpleExampleSaveLoad saves;
    saves.Initialize();
    EXPECT_EQ(store->GetString("testPrefsString"), "Test success!");
    EXPECT_EQ(store->GetInt("testPrefsInt"), 1337);
    const std::vector<std::string> names{"P1", "P2", "P3", "P4"};
    const auto frame = Frame({120, 80, 120, 80});
    // An empty name asks for a generated one: a line of name and score for each seat, joined by
    // line breaks and returned to the caller.
    EXPECT_EQ(saves.Save(frame, names, ""), "P1:120\nP2:80\nP3:120\nP4:80");
    saves.Save(Frame({1, 2, 3, 4}), names, "named");
    // The same name replaces the save in its place.
    saves.Save(frame, names, "P1:120\nP2:80\nP3:120\nP4:80");
    EXPECT_EQ(saves.GetAllSavedNames(), (std::vector<std::string>{"P1:120\nP2:80\nP3:120\nP4:80", "named"}));
    // The store is written at the end of the frame, so the key can be expected only after this.
    loop.RunFrames(1);
    ASSERT_TRUE(store->HasKey(SpadesControllerSimpleExampleSaveLoad::StoreKey));

    // Shares nothing with the first object but the store, so whatever it lists was read back from
    // the saved text.
    SpadesControllerSimpleExampleSaveLoad restarted;
    restarted.Initialize();
    EXPECT_EQ(restarted.GetAllSavedNames(), saves.GetAllSavedNames());
    std::optional<Tarnwick::Spades::SpadesGameBoardFrame> loaded;
    std::vector<std::string> loadedNames;
    ASSERT_TRUE(restarted.TryLoad("P1:120\nP2:80\nP3:120\nP4:80", loaded, loadedNames));
    EXPECT_EQ(*loaded, frame);
    EXPECT_EQ(loadedNames, names);
    // Both outputs still hold the earlier load, so the checks below show that a failed load
    // empties them.
    EXPECT_FALSE(restarted.TryLoad("missing", loaded, loadedNames));
    EXPECT_FALSE(loaded.has_value());
    EXPECT_TRUE(loadedNames.empty());
}

TEST_F(ExampleSaves, DeletingRightAfterASaveLeavesNothingStoredAndUnreadableTextLeavesNoSaves) {
    SpadesControllerSimpleExampleSaveLoad saves;
    saves.Initialize();
    saves.Save(Frame({10, 20, 30, 40}), {"A", "B", "C", "D"}, "");
    // The save is still queued for the end of the frame when the saves are deleted.
    saves.DestroyAllSaves();
    // Gives the queued write its chance to run; the key must stay absent even so.
    loop.RunFrames(2);
    EXPECT_FALSE(store->HasKey(SpadesControllerSimpleExampleSaveLoad::StoreKey));
    EXPECT_TRUE(saves.GetAllSavedNames().empty());

    // Text that does not parse must leave an empty list and must not throw out of Initialize.
    store->SetString(SpadesControllerSimpleExampleSaveLoad::StoreKey, "{not json");
    SpadesControllerSimpleExampleSaveLoad broken;
    broken.Initialize();
    EXPECT_TRUE(broken.GetAllSavedNames().empty());
}

// The fraction has seven digits, in steps of 100 ns: 1500 ms gives 5000000 steps after the second,
// and 700 ns gives 7. 26 hours become one day and two hours. 99 ns is less than a step, so it is
// cut off and no fraction is written.
TEST(CoreGameSystems, WritesStageTimesInTheConstantTimeSpanForm) {
    using namespace std::chrono;
    struct Case {
        nanoseconds elapsed;
        const char* text;
    };
    for (const Case& c : {Case{nanoseconds(0), "00:00:00"}, Case{milliseconds(1500), "00:00:01.5000000"},
                          Case{hours(26) + minutes(3) + seconds(4) + nanoseconds(700), "1.02:03:04.0000007"},
                          Case{nanoseconds(99), "00:00:00"}})
        EXPECT_EQ(CoreGameSystems::TimeSpanText(c.elapsed), c.text);
}

// Before loading, the two lookups fail differently: TryGet returns false and leaves the pointer
// null, while Get throws.
TEST(CoreGameSystems, AnswersNothingBeforeItsLoad) {
    auto systems = std::make_shared<CoreGameSystems>();
    std::shared_ptr<IDebug> debug;
    EXPECT_FALSE(systems->TryGet(debug));
    EXPECT_EQ(debug, nullptr);
    EXPECT_THROW(systems->Get<IDebug>(), std::out_of_range);
}

}  // namespace
