/*
 * Plays tricks on a dealt table and checks where the card views, counters and stored values end
 * up, also when event entries are missing, an object is destroyed midway or the Super Spade
 * replaces another card. TrickTable turns held cards into events: Play feeds CardPlayed and waits
 * for it, while Won builds the event that the tests pass to TrickWon. Order matters, because the
 * table gathers the cards played so far and puts them into each later event. A full trick is
 * therefore played seat by seat, the trick area is asked for the winner, and only then is the win
 * reported.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/core/Notification.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/store/KeyValueStore.h"
#include "table/cards/CardController.h"
#include "table/choreography/SuperSpadeAnimation.h"
#include "tests/runtime/core/LogCapture.h"
#include "tests/table/choreography/TableWorld.h"

namespace ChoreographyTests {
namespace {

using Tarnwick::Notification;
using Tarnwick::NotificationManager;
using Tarnwick::NotificationPtr;
using Tarnwick::Spades::CardController;
using Tarnwick::Spades::SuperSpadeAnimation;
using Tarnwick::Spades::CardLibrary::CardState;

// A dealt table whose trick events are built from the cards in the hands.
class TrickTable : public TableWorld {
public:
    TrickTable() {
        Prepare();
        DealAndSettle();
        // The observers are added after the deal, so anything posted while dealing is not counted.
        NotificationManager::AddObserver(TableCardChoreographer::TrickWinAnimationsCompletedNotification,
                                         [this](const NotificationPtr&) { ++trickWinCompleted; });
        NotificationManager::AddObserver(TableCardChoreographer::CardPlayerAnimationTriggerNotification,
                                         [this](const NotificationPtr&) { ++humanPlayed; });
        NotificationManager::AddObserver(TableCardChoreographer::CardsMovedToScoreboardNotification,
                                         [this](const NotificationPtr&) { ++movedToScoreboard; });
    }

    // Returns a copy, so the card can still be used after its view has left the hand. at() throws
    // when the index is past the end; in a full hand the last index is 12.
    Card HeldCard(std::int32_t seat, std::size_t index = 0) const {
        return hands[static_cast<std::size_t>(seat)]->cards.at(index)->Card().ToCard();
    }

    // Changes the table: the card is appended before the event is built, so "trick" includes it
    // and "isLead" is true for the first card only. Call it once per card, in playing order.
    Tarnwick::ContextPtr Played(std::int32_t seat, const Card& card) {
        trickSoFar.push_back(card);
        auto context = Event(seat, card);
        context->Set("trick", trickSoFar);
        context->Set("isLead", trickSoFar.size() == 1);
        return context;
    }

    // Waits for the whole task, so cards played through here follow one another and do not overlap
    // in flight.
    void Play(std::int32_t seat, const Card& card) {
        auto playing = choreographer->CardPlayed(Played(seat, card), {});
        if (!Finish(playing)) throw std::logic_error("the card was not played");
    }

    // The tests vary the team figures: 4 tricks against a bid of 3 make one bag, 1 against 3 makes
    // none. The seat's own total and bid stay at 1 and 3.
    Tarnwick::ContextPtr Won(std::int32_t seat, const Card& card, std::int32_t teamTricks, std::int32_t teamBid) const {
        auto context = Event(seat, card);
        context->Set("tricksWonTotal", 1);
        context->Set("bid", 3);
        context->Set("teamTricks", teamTricks);
        context->Set("teamBid", teamBid);
        context->Set("config", std::string("rules"));
        return context;
    }

    // Nothing clears this, so a table is good for one trick: a fifth card would go out with five
    // cards in "trick" and "isLead" false.
    std::vector<Card> trickSoFar;
    int trickWinCompleted = 0;
    int humanPlayed = 0;
    int movedToScoreboard = 0;
};

TEST(TrickChoreography, ATrickIsPlayedGatheredToItsWinnersPileAndBackToTheDeck) {
    TrickTable table;
    std::vector<CardController*> views;
    for (std::int32_t seat = 0; seat < 4; ++seat) {
        // Read before Play, which takes the card out of the hand and leaves a different one at the
        // front.
        const Card card = table.HeldCard(seat);
        views.push_back(&table.choreographer->GetCardController(card));
        table.Play(seat, card);
        EXPECT_EQ(table.hands[seat]->cards.size(), 12u);
        EXPECT_EQ(views.back()->Card().CurrentState(), CardState::FaceUp);
        // With the trick area as parent, the view's local position has the same origin as the
        // slots', which the comparison below relies on.
        EXPECT_EQ(views.back()->GetTransform().Parent(), &table.trick->GetTransform());
    }
    // Four cards were played but one notification is expected: only seat 0 holds the player's
    // hand.
    EXPECT_EQ(table.humanPlayed, 1);
    // Gives the cards 0.6 s to come to rest before their positions are measured to within half a
    // unit.
    table.loop.RunFrames(30);
    ASSERT_EQ(table.trick->cards.size(), 4u);
    for (std::size_t seat = 0; seat < 4; ++seat) {
        const auto at = views[seat]->GetTransform().LocalPosition();
        const auto slot = table.trick->_playerCardPositions[seat]->GetTransform().LocalPosition();
        EXPECT_NEAR(at.x, slot.x, 0.5f) << seat;
        EXPECT_NEAR(at.y, slot.y, 0.5f) << seat;
    }
    // The winning card stays bright; the trick area knows it.
    CardController* winner = table.trick->GetTopCard(std::nullopt);
    ASSERT_NE(winner, nullptr);
    EXPECT_EQ(table.trick->TopCard(), winner);
    // The views were added in seat order, so the winner's index is its seat.
    const std::int32_t winnerSeat =
        static_cast<std::int32_t>(std::find(views.begin(), views.end(), winner) - views.begin());

    // The winner's team passes its bid: one bag on each of its counters.
    auto winning = table.choreographer->TrickWon(table.Won(winnerSeat, winner->Card().ToCard(), 4, 3), {});
    ASSERT_TRUE(table.Finish(winning));
    EXPECT_TRUE(table.trick->cards.empty());
    EXPECT_TRUE(table.won[winnerSeat]->cards.empty());
    EXPECT_EQ(table.choreographer->PreMovedTrickCardControllers().size(), 4u);
    // Five is the Super Spade's view, left on the deck pile by the deal, plus the four cards of
    // the trick. The winner's pile is only a stop on the way, so it is empty again by now.
    EXPECT_EQ(table.deck->cards.size(), 5u);
    // Blue is the team of seats 0 and 2. If seat 1 wins, the blue counters must read 0 and the red
    // one 1. The scoreboard notification is expected for a blue win alone.
    const bool blue = winnerSeat % 2 == 0;
    auto& store = Runtime::KeyValueStore::Shared();
    EXPECT_EQ(store.GetInt("blueTeamTotalBags"), blue ? 1 : 0);
    EXPECT_EQ(store.GetInt("blueTeamRoundBags"), blue ? 1 : 0);
    EXPECT_EQ(store.GetInt("redTeamTotalBags"), blue ? 0 : 1);
    EXPECT_EQ(table.movedToScoreboard, blue ? 1 : 0);
    // Leaves 0.4 s for whatever runs on after the task before the notification, the faces and the
    // scales are checked.
    table.loop.RunFrames(20);
    EXPECT_EQ(table.trickWinCompleted, 1);
    for (CardController* view : views) {
        EXPECT_EQ(view->Card().CurrentState(), CardState::FaceDown) << view->CardIdentifier();
        EXPECT_NEAR(view->GetTransform().LocalScale().x, 0, 1e-3f) << view->CardIdentifier();
    }
    EXPECT_EQ(table.choreographer->GetCardsLeftToPlayLastTrick().size(), 4u);
}

TEST(TrickChoreography, MissingEntriesEndTheRoutinesAtOnce) {
    TrickTable table;
    auto noTrick = table.Event(1, table.HeldCard(1));
    // Completion is read without running a frame, so the routine must end before its first wait.
    // Event sets only the player and the card, and without "trick" the card has to stay in its
    // hand of thirteen.
    EXPECT_TRUE(table.choreographer->CardPlayed(noTrick, {}).IsCompleted());
    EXPECT_EQ(table.hands[1]->cards.size(), 13u);
    auto noBid = table.Event(1, table.HeldCard(1));
    // This event has a trick total but neither a bid nor team figures, and no win may be announced
    // from it.
    noBid->Set("tricksWonTotal", 1);
    EXPECT_TRUE(table.choreographer->TrickWon(noBid, {}).IsCompleted());
    EXPECT_EQ(table.trickWinCompleted, 0);
}

// A card view or a place destroyed while the trick is gathered ends the gather quietly; nothing touches
// what is gone.
TEST(TrickChoreography, AGatherEndsWithItsCardViewOrItsPlace) {
    enum class Gone { TrickCard, WinnersPile, TrickArea };
    for (Gone gone : {Gone::TrickCard, Gone::WinnersPile, Gone::TrickArea}) {
        // Each case needs a fresh table because it destroys a part of it.
        TrickTable table;
        std::vector<CardController*> views;
        for (std::int32_t seat = 0; seat < 4; ++seat) {
            const Card card = table.HeldCard(seat);
            views.push_back(&table.choreographer->GetCardController(card));
            table.Play(seat, card);
        }
        CardController* winner = table.trick->GetTopCard(std::nullopt);
        const std::int32_t seat =
            static_cast<std::int32_t>(std::find(views.begin(), views.end(), winner) - views.begin());
        // Starts after the four plays, so only what is logged from the gather onward counts.
        RuntimeTest::LogCapture log;
        auto winning = table.choreographer->TrickWon(table.Won(seat, winner->Card().ToCard(), 1, 3), {});
        // Into the gather onto the winning card (0.6 s pause, then 0.25 s).
        table.loop.RunFrames(35);
        // 35 frames are 0.7 s, which is 0.1 s into the 0.25 s move, so the object disappears while
        // the cards are still moving.
        switch (gone) {
            case Gone::TrickCard:
                // The next seat's card, with seat 3 wrapping round to 0. It is a losing card, so
                // the winning view that the others gather onto stays.
                Runtime::Destroy(views[(seat + 1) % 4]->GetGameObject());
                break;
            case Gone::WinnersPile:
                Runtime::Destroy(table.won[seat]->GetGameObject());
                break;
            case Gone::TrickArea:
                Runtime::Destroy(table.trick->GetGameObject());
                break;
        }
        // 400 frames are 8 s. A move whose card or place is gone must still end, or the task would
        // stay open and fail here.
        EXPECT_TRUE(table.Finish(winning, 400)) << static_cast<int>(gone);
        // Two more seconds let late errors reach the log before it is read.
        table.loop.RunFrames(100);
        // The test bus has no objective system, which it reports on every post; nothing else may fail.
        for (const auto& error : log.Errors())
            EXPECT_NE(error.find("objective system"), std::string::npos) << static_cast<int>(gone) << ": " << error;
        // Losing one card only shortens the trick: three views join the Super Spade's on the deck
        // pile, which makes four, and the win is still announced. Without the pile or the trick
        // area the routine completes but announces nothing.
        if (gone == Gone::TrickCard) {
            EXPECT_EQ(table.deck->cards.size(), 4u);
            EXPECT_EQ(table.trickWinCompleted, 1);
        } else {
            EXPECT_EQ(table.trickWinCompleted, 0);
        }
    }
}

// The human's Super Spade: the stored replacement card survives a restart of the table, the replaced
// card's own view morphs on its way to the trick and wins it, and the trick's collection undoes the
// morph and forgets the card.
TEST(TrickChoreography, TheSuperSpadeSwapSurvivesARestartAndIsUndoneWithItsTrick) {
    TrickTable table;
    const Card replaced = table.HeldCard(0);
    using Tarnwick::Spades::CardValue;
    // The replacement must be stored while the post is being handled, since it is read back below
    // with no frame in between.
    NotificationManager::Post(nullptr, TableCardChoreographer::SuperSpadeVisualSwapNotification,
                              Notification::Parameters("superSpadeCard", CardValue(Card::SuperSpade()), "cardReplaced",
                                                       CardValue(replaced)));
    ASSERT_EQ(TableCardChoreographer::superSpadesReplaceCard(), replaced);

    // The table restarts: a new controller reads the stored card and takes over the same views.
    auto kept = table.choreographer->cardControllerByName;
    // The map of views was copied first because the original is destroyed along with its
    // controller.
    Runtime::Destroy(table.choreographer->GetGameObject());
    table.loop.RunFrames(1);
    table.choreographer =
        &Runtime::GameObject::Create("GameController", table.table).AddComponent<TableCardChoreographer>();
    table.Wire(*table.choreographer);
    // Wire leaves this map alone, so without the copy the new controller would start without the
    // views of the old one.
    table.choreographer->cardControllerByName = kept;
    EXPECT_EQ(TableCardChoreographer::superSpadesReplaceCard(), replaced);

    CardController& view = table.choreographer->GetCardController(replaced);
    SuperSpadeAnimation* morph = view.superSpadeAnimation.Get();
    ASSERT_NE(morph, nullptr);
    // Storing the swap must not start the morph; that waits until the card is played.
    EXPECT_FALSE(morph->GetGameObject().ActiveSelf());

    // The board reports the Super Spade itself; the replaced card's view stands for it.
    auto playing = table.choreographer->CardPlayed(table.Played(0, Card::SuperSpade()), {});
    // At 0.5 s the view is caught in the middle of its morph, still enlarged. By the end of the
    // task it is back at scale 1, with the face fully revealed and the border still on.
    table.loop.RunFrames(25);
    EXPECT_TRUE(morph->GetGameObject().ActiveSelf());
    EXPECT_GT(view.GetTransform().LocalScale().x, 1.2f);
    ASSERT_TRUE(table.Finish(playing));
    EXPECT_NEAR(view.GetTransform().LocalScale().x, 1, 1e-3f);
    EXPECT_NEAR(morph->slideSliderValue, 1, 1e-3f);
    EXPECT_TRUE(morph->lightningBorder->GetGameObject().ActiveSelf());
    const auto slot = table.trick->_playerCardPositions[0]->GetTransform().LocalPosition();
    EXPECT_NEAR(view.GetTransform().LocalPosition().y, slot.y, 0.5f);

    // A higher spade of an opponent does not beat it.
    for (std::int32_t seat = 1; seat < 4; ++seat) table.Play(seat, table.HeldCard(seat, 12));
    // The other three each played index 12, the last card of a full hand, and the replaced card's
    // view must still be on top.
    EXPECT_EQ(table.trick->TopCard(), &view);

    // The win also names the Super Spade and not the replaced card, so it has to be matched to the
    // view through the stored replacement.
    auto winning = table.choreographer->TrickWon(table.Won(0, Card::SuperSpade(), 1, 4), {});
    ASSERT_TRUE(table.Finish(winning));
    EXPECT_FALSE(morph->GetGameObject().ActiveSelf());
    // Both the value and its key in the store must be gone, since a key left behind would be read
    // by the next controller.
    EXPECT_FALSE(TableCardChoreographer::superSpadesReplaceCard().has_value());
    EXPECT_FALSE(Runtime::KeyValueStore::Shared().HasKey(TableCardChoreographer::SuperSpadesReplaceCardKey));
}

TEST(TrickChoreography, AStoredReplacementThatIsNotInTheTrickStaysStored) {
    TrickTable table;
    // The sixth card of seat 0's hand. Seat 0 plays nothing in this test, so the card cannot turn
    // up in the trick.
    const Card elsewhere = table.HeldCard(0, 5);
    // Set directly here, without the swap notification that the previous test posts.
    TableCardChoreographer::SetSuperSpadesReplaceCard(elsewhere);
    // The human's own card is its replacement, so play an opponent-only trick shape through seat 1 to 3.
    for (std::int32_t seat = 1; seat < 4; ++seat) table.Play(seat, table.HeldCard(seat));
    CardController* winner = table.trick->GetTopCard(std::nullopt);
    auto winning = table.choreographer->TrickWon(table.Won(1, winner->Card().ToCard(), 1, 3), {});
    ASSERT_TRUE(table.Finish(winning));
    // Collecting a trick may clear the replacement only if that card was in it; the human still
    // holds this one and has yet to play it.
    EXPECT_EQ(TableCardChoreographer::superSpadesReplaceCard(), elsewhere);
}

}  // namespace
}  // namespace ChoreographyTests
