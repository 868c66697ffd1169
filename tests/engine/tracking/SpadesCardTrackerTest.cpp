/*
 * Tests the tracker of the cards dealt and played in a round, which it learns from events on the
 * notification bus. The played cards are also written to the key-value store at the end of a
 * frame, while the hands come back from the recovery save. After a restart the tracker has to join
 * the two without counting the trick in progress twice. Most tests post events and plant stored
 * data by hand; the last one plays on real boards, quits in the middle of a trick and compares the
 * result with a game that wasn't interrupted.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "board/BoardTestSupport.h"
#include "engine/board/SpadesGameEventNames.h"
#include "engine/decks/Deck.h"
#include "engine/tracking/SpadesCardTracker.h"
#include "foundation/core/JsonExtensions.h"
#include "savedgames/SavedGamesTestSupport.h"

using namespace SavedGamesTest;
using Tarnwick::MakeContext;
using Tarnwick::NotificationManager;
using Tarnwick::Spades::SavedGame;
using Tarnwick::Spades::SpadesCardTracker;
using Tarnwick::Spades::SpadesVisualizedSaveLoad;
using Level = RecordingDebug::Level;
using Events = Tarnwick::Spades::SpadesGameEventNames;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

namespace {

const std::string PlayedKey(SpadesCardTracker::PlayedCardsKey);

Card S(std::int32_t rank) { return Card(rank, Suit::Spade); }
Card H(std::int32_t rank) { return Card(rank, Suit::Heart); }
Card D(std::int32_t rank) { return Card(rank, Suit::Diamond); }
Card Cl(std::int32_t rank) { return Card(rank, Suit::Club); }

class CardTracker : public ::testing::Test, protected SavedGamesFixture {
protected:
    // The app's start-up step, after a restart when a save store is already in the key-value store.
    std::unique_ptr<SpadesCardTracker> StartTracker() {
        // Each start gets a new save store, as after a restart. Only the tracker is initialised
        // here and the save store is loaded along with it; the last test calls Save on `saves`
        // without any further step.
        saves = std::make_shared<SpadesVisualizedSaveLoad>();
        auto tracker = std::make_unique<SpadesCardTracker>(saves, "recoverySlot");
        Await(tracker->Initialize());
        return tracker;
    }

    // Writes a recovery save whose hands are given by seat, as a game saved and restarted would.
    void StoreRecovery(std::vector<std::vector<Card>> hands) {
        SpadesGameBoardFrame frame = SampleFrame();
        // Only the players of the sample frame are replaced. What the tracker tests need from them
        // is the hand of each seat; the team is seat % 2, and the other values are filler.
        frame.playerFrames.clear();
        for (std::size_t seat = 0; seat < hands.size(); ++seat)
            frame.playerFrames.emplace_back(static_cast<std::int32_t>(seat), hands[seat], 0, 3, 0, false, 0,
                                            static_cast<std::int32_t>(seat % 2));
        // The save is made by a store of its own, and the tracker's store later reads it from the
        // key-value store. The frame has to end here, or there would be nothing to read.
        auto writer = StartedStore();
        writer->Save(frame, {"You", "A", "B", "C"}, "recoverySlot", "guid", 1.0f, 2.0f, {"A", "B", "C"});
        EndFrame();
    }

    // Plants the list as an earlier run would have left it, in the JSON form that StoredPlayed
    // reads back.
    void StorePlayed(const std::vector<Card>& cards) { store->SetString(PlayedKey, JsonExtensions::ToJson(cards)); }

    // Posting is static and names no receiver, so a test has to keep its tracker alive while it
    // posts, even where it never calls it directly.
    static void Dealt(std::int32_t seat, const Card& card) {
        NotificationManager::Post(nullptr, "CardDealt", MakeContext({{"seat", seat}, {"card", card}}));
    }
    static void Played(const Card& card) {
        NotificationManager::Post(nullptr, "CardPlayed", MakeContext({{"card", card}}));
    }

    std::vector<Card> StoredPlayed() const {
        return JsonExtensions::FromJson<std::vector<Card>>(store->GetString(PlayedKey));
    }

    std::shared_ptr<SpadesVisualizedSaveLoad> saves;
};

}  // namespace

TEST_F(CardTracker, FollowsTheDealAndThePlayOfARound) {
    auto tracker = StartTracker();
    NotificationManager::Post(nullptr, "RoundStart");
    Dealt(1, S(14));
    Dealt(1, D(3));
    Dealt(2, H(9));
    // Ignored: a seat the table lacks, no card, a card of the wrong type, no data at all.
    Dealt(4, Cl(5));
    Dealt(-1, Cl(6));
    NotificationManager::Post(nullptr, "CardDealt", MakeContext({{"seat", 2}}));
    NotificationManager::Post(nullptr, "CardDealt", MakeContext({{"seat", 2}, {"card", "Ace of spades"}}));
    NotificationManager::Post(nullptr, "CardDealt");

    for (const Card& card : {H(9), H(2), H(14), S(14)}) Played(card);
    NotificationManager::Post(nullptr, "CardPlayed", MakeContext({{"card", 12}}));

    // H(2) and H(14) were dealt to nobody and are listed all the same: the played list doesn't
    // depend on the hands. The number posted as a card is left out.
    EXPECT_THAT(tracker->GetPlayedCards(), ElementsAre(H(9), H(2), H(14), S(14)));
    EXPECT_THAT(tracker->GetHandBySeat(1), ElementsAre(S(14), D(3))) << "played cards stay in the seat's list";
    EXPECT_THAT(tracker->GetHandBySeat(2), ElementsAre(H(9)));
    EXPECT_THAT(tracker->GetHandBySeat(3), IsEmpty());
    EndFrame();
    EXPECT_THAT(StoredPlayed(), ElementsAre(H(9), H(2), H(14), S(14)));
}

TEST_F(CardTracker, TheSuperSpadeIsNotTrackedButTheCardItReplacedIs) {
    auto tracker = StartTracker();
    // The super spade's own play adds nothing; the card it stood in for, S(2), arrives with the
    // first SuperSpadeUsed event. The second one has no cardReplaced and changes nothing.
    Played(Card::SuperSpade());
    NotificationManager::Post(nullptr, "SuperSpadeUsed", MakeContext({{"cardReplaced", S(2)}}));
    NotificationManager::Post(nullptr, "SuperSpadeUsed", MakeContext({{"superSpadeCard", Card::SuperSpade()}}));
    EXPECT_THAT(tracker->GetPlayedCards(), ElementsAre(S(2)));
}

TEST_F(CardTracker, ARoundStartForgetsTheRoundEvenWhenItsLastWriteIsStillQueued) {
    auto tracker = StartTracker();
    Dealt(0, H(5));
    Played(H(5));
    EndFrame();
    ASSERT_TRUE(store->HasKey(PlayedKey));

    Played(H(6));  // queued, and the round ends within the same frame
    NotificationManager::Post(nullptr, "RoundStart");
    EXPECT_FALSE(store->HasKey(PlayedKey)) << "removed at once";
    EXPECT_THAT(tracker->GetPlayedCards(), IsEmpty());
    EXPECT_THAT(tracker->GetHandBySeat(0), IsEmpty());
    EndFrame();
    // Two outcomes are accepted: no entry, or an entry with an empty list. What must not appear is
    // H(6) from the write that was queued before the round start.
    if (store->HasKey(PlayedKey)) {
        EXPECT_THAT(StoredPlayed(), IsEmpty());
    }
}

TEST_F(CardTracker, ARestartWithARecoverySaveBringsBackTheRound) {
    // No played card below is also in one of these hands, so no trick is open and the list comes
    // back whole.
    StoreRecovery({{S(3), H(4)}, {D(5), Cl(6)}, {S(7), H(8)}, {D(9), Cl(10)}});
    StorePlayed({H(14), H(2), H(13), H(3)});
    auto tracker = StartTracker();
    EXPECT_THAT(tracker->GetPlayedCards(), ElementsAre(H(14), H(2), H(13), H(3)));
    EXPECT_THAT(tracker->GetHandBySeat(1), ElementsAre(D(5), Cl(6)));
    Played(S(3));
    EXPECT_THAT(tracker->GetPlayedCards(), ElementsAre(H(14), H(2), H(13), H(3), S(3)));
}

TEST_F(CardTracker, ARestartWithoutARecoverySaveStartsEmpty) {
    // Without a recovery save the round can't go on, so its stored cards are not taken over.
    StorePlayed({H(14), H(2)});
    auto tracker = StartTracker();
    EXPECT_THAT(tracker->GetPlayedCards(), IsEmpty());
}

// The trick in progress at the save is played again after the resume: its cards are still in the
// recovered hands, so they are taken off the restored list and come back once, as they are replayed.
TEST_F(CardTracker, NoCardIsTrackedTwiceWhenTheTrickInProgressIsReplayed) {
    StoreRecovery({{S(3), H(4)}, {D(5), H(6)}, {S(7), H(8)}, {D(9), Cl(10)}});
    // The four clubs are a finished trick. H(4) and H(6) are still in the hands of seats 0 and 1,
    // so they belong to the open trick, and six stored cards become four.
    StorePlayed({Cl(14), Cl(2), Cl(13), Cl(3), H(4), H(6)});
    auto tracker = StartTracker();
    EXPECT_THAT(tracker->GetPlayedCards(), ElementsAre(Cl(14), Cl(2), Cl(13), Cl(3)));

    // H(4) and H(6) come back here as they are replayed, and H(8) and Cl(10) complete the trick.
    // Cl(14) is listed already and adds nothing; the same goes for the replaced card Cl(2) and for
    // dealing S(3) to seat 0 again.
    for (const Card& card : {H(4), H(6), H(8), Cl(10), Cl(14)}) Played(card);
    NotificationManager::Post(nullptr, "SuperSpadeUsed", MakeContext({{"cardReplaced", Cl(2)}}));
    Dealt(0, S(3));
    EXPECT_THAT(tracker->GetPlayedCards(), ElementsAre(Cl(14), Cl(2), Cl(13), Cl(3), H(4), H(6), H(8), Cl(10)));
    EXPECT_THAT(tracker->GetHandBySeat(0), ElementsAre(S(3), H(4)));
}

TEST_F(CardTracker, AnUnreadableStoredListIsDroppedAndTheTrackerStillRuns) {
    // The recovery save is needed to reach the fault: without it the list would be empty whatever
    // the stored text held.
    StoreRecovery({{S(3)}, {D(5)}, {S(7)}, {D(9)}});
    store->SetString(PlayedKey, "[{\"rank\":");
    auto tracker = StartTracker();
    EXPECT_THAT(tracker->GetPlayedCards(), IsEmpty());
    EXPECT_THAT(debug->Find(Level::Error, "stored played cards"), testing::SizeIs(1));
    Played(S(3));
    EXPECT_THAT(tracker->GetPlayedCards(), ElementsAre(S(3)));
}

TEST_F(CardTracker, ASeatTheTableLacksHasNoHand) {
    auto tracker = StartTracker();
    for (std::int32_t seat : {4, -1}) {
        // A seat outside 0 to 3 gives an empty hand and one logged error, not an exception.
        EXPECT_THAT(tracker->GetHandBySeat(seat), IsEmpty());
        EXPECT_THAT(debug->Find(Level::Error, "SpadesCardTracker was asked for Seat " + std::to_string(seat) +
                                                  "'s hand, that seat doesn't exist"),
                    testing::SizeIs(1));
    }
}

TEST_F(CardTracker, AllPossibleCardsAreOneDeckSuitBySuit) {
    // Neither the tracker nor its save store is initialised, since the deck list depends on no
    // stored data.
    const auto cards = SpadesCardTracker(std::make_shared<SpadesVisualizedSaveLoad>(), "recoverySlot").GetAllPossibleCards();
    ASSERT_EQ(cards.size(), 52u);
    EXPECT_EQ(cards.front(), D(2));
    // Thirteen cards a suit with ranks 2 to 14: index 12 is the last diamond, 13 the first club,
    // 26 the first heart, and the spades end at index 51.
    EXPECT_EQ(cards[12], D(14));
    EXPECT_EQ(cards[13], Cl(2));
    EXPECT_EQ(cards[26], H(2));
    EXPECT_EQ(cards.back(), S(14));
}

// The whole path: a game posts its events on the bus, is saved in the middle of a trick and the app
// quits; after the restart the tracker and the resumed board finish the round. The tracker then holds
// the round's 52 cards exactly once each, in the order in which they were played.
TEST_F(CardTracker, AGameResumedInTheMiddleOfATrickEndsTheRoundWithEveryCardOnce) {
    using namespace BoardTest;
    const SpadesGameBoardConfig rules(500, 10, -10, 100, 0, 10, -100, true, -200, 1, -100);
    auto statistics = std::make_shared<FakeStatistics>();
    services.container->AddService<Tarnwick::IStatistics>(statistics);
    services.container->AddService<Tarnwick::IOfflineLeague>(std::make_shared<Tarnwick::NoOfflineLeague>());
    auto dailyGoals = std::make_shared<Tarnwick::Spades::DailyGoalsAnalyticsStrategy>();
    dailyGoals->Initialize().Result();
    services.container->AddService(dailyGoals);

    // Posts every event on the bus, as the table does, and stops the game at `stopAt`.
    struct Game {
        Table table = Table::Standard();
        std::unique_ptr<SpadesGameBoard> board;
        std::shared_ptr<RecordingHandler> handler = std::make_shared<RecordingHandler>();
        std::vector<Card> played;
        std::function<bool(const std::string&, const Context&)> stopAt;
        void Run() {
            // The hook holds a pointer to this Game, so the object has to stay where it is while
            // its board runs.
            handler->hook = [this](const std::string& name, const Context& context) {
                if (name == Events::CardPlayed) played.push_back(context.Get("card").ConvertTo<Card>("card"));
                NotificationManager::Post(nullptr, name, std::make_shared<Context>(context));
                // Asked last, when the card has been counted in `played` and the event is already
                // on the bus. The tracker therefore knows the card at which the game stops.
                if (stopAt && stopAt(name, context)) board->ForceFinish();
                return Runtime::CompletedTask();
            };
            PlayToEnd(*board, handler);
        }
    };
    // Despite its name this holds after each trick; only the count of 13 in lastTrick makes it the
    // end of the round.
    const auto roundOver = [](const std::string& name, const Context&) { return name == Events::PostPlayerTrickWon; };
    const auto lastTrick = [&](const std::string& name, const Context& context) {
        return roundOver(name, context) && context.Get("trickCount").ConvertTo<std::int32_t>("trickCount") == 13;
    };

    // The reference game, played without a break. The saved game below uses the same rules, table
    // and deck seed, so it deals and plays the same cards up to the stop.
    Game straight;
    straight.board = std::make_unique<SpadesGameBoard>(straight.table.Players(), rules,
                                                       std::make_shared<Tarnwick::Spades::Deck>(std::uint64_t{5}, 1, true));
    straight.stopAt = lastTrick;
    straight.Run();
    ASSERT_EQ(straight.played.size(), 52u);

    {
        // The block ends this tracker's life before the restart, as quitting would. If it lived
        // on, it would hear the resumed game's events as well.
        auto tracker = StartTracker();
        Game saved;
        saved.board = std::make_unique<SpadesGameBoard>(saved.table.Players(), rules,
                                                        std::make_shared<Tarnwick::Spades::Deck>(std::uint64_t{5}, 1, true));
        // 22 cards are five tricks of four and two cards of the sixth. The frame is saved inside
        // the event, and returning true then stops the game at this card.
        saved.stopAt = [&](const std::string& name, const Context&) {
            // The second card of the sixth trick: the recovery save of a focus loss.
            if (name != Events::CardPlayed || saved.played.size() != 22) return false;
            saves->Save(saved.board->GetCurrentSavedFrame(), {"You", "A", "B", "C"}, "recoverySlot", "guid", 1.0f,
                        2.0f, {"A", "B", "C"});
            return true;
        };
        saved.Run();
        // Brings both the recovery save and the played list to the key-value store; the restart
        // below has nothing else to go by.
        EndFrame();
        ASSERT_EQ(StoredPlayed().size(), 22u);
    }

    auto tracker = StartTracker();
    // The saved hands still hold the two cards of the open trick, so the 22 stored cards lose
    // those two and the first 20 remain.
    EXPECT_THAT(tracker->GetPlayedCards(), ElementsAreArray(straight.played.begin(), straight.played.begin() + 20));
    SavedGame recovery;
    ASSERT_TRUE(saves->TryLoad("recoverySlot", recovery));
    Game resumed;
    // Built from the saved frame instead of a deck, so the round goes on with the saved hands and
    // the sixth trick starts again from its first card.
    resumed.board = std::make_unique<SpadesGameBoard>(resumed.table.Players(), recovery.savedFrame);
    resumed.stopAt = lastTrick;
    resumed.Run();
    // The two replayed cards must return as the 21st and 22nd; a card missing, doubled or out of
    // place would make the lists differ.
    EXPECT_THAT(tracker->GetPlayedCards(), ElementsAreArray(straight.played));
    dailyGoals->Dispose();
}
