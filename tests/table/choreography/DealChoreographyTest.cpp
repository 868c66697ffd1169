/*
 * Plays rounds on a headless table and checks both where the card views end up and how long they
 * take. Prepare piles one view per card on the deck; CardDealt counts the cards and with the 52nd
 * sets off the deal into the four fans; MoveAllCards and ResetCards clear the fans again. The
 * choreographer returns tasks, so a test runs frames until a task completes, or a fixed number of
 * frames to look at a move halfway. Each test calls Prepare before it deals or moves anything.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/core/Notification.h"
#include "table/cards/CardController.h"
#include "table/hand/SpadesPlayerCardSorter.h"
#include "tests/runtime/core/LogCapture.h"
#include "ui/transitions/UIElementsTransitionManager.h"
#include "ui/transitions/UITransitionSlide.h"
#include "tests/table/choreography/TableWorld.h"

namespace ChoreographyTests {
namespace {

using Tarnwick::Notification;
using Tarnwick::Spades::CardController;
using Tarnwick::Spades::SpadesPlayerCardSorter;
using Tarnwick::Spades::CardLibrary::CardState;

// A view that is gone is listed as "?", so the list keeps its length and a failed comparison shows
// the gap.
std::vector<std::string> Identifiers(const SpadesCardFanController& fan) {
    std::vector<std::string> ids;
    for (const auto& card : fan.cards) ids.push_back(card ? card->CardIdentifier() : "?");
    return ids;
}

// Compares neighbours with the sorter the hands use, so the result follows the sort style in
// force. Equal neighbours are accepted, and a fan with no card or one card counts as sorted.
bool SortedBySuitAndRank(const SpadesCardFanController& fan) {
    for (std::size_t i = 1; i < fan.cards.size(); ++i)
        if (SpadesPlayerCardSorter::CompareCardsSuitRank(*fan.cards[i - 1], *fan.cards[i]) > 0) return false;
    return true;
}

TEST(DealChoreography, PreparationPilesOneViewPerCardAndTheSuperSpadeInOrder) {
    TableWorld world;
    world.Prepare();
    // The 52 cards of the deck and the Super Spade.
    ASSERT_EQ(world.deck->cards.size(), 53u);
    EXPECT_EQ(world.choreographer->cardControllerByName.size(), 53u);
    EXPECT_TRUE(SortedBySuitAndRank(*world.deck));
    // Views are looked up by the engine's card, where the ace is 14, although the view's own
    // identifier is "AS".
    EXPECT_EQ(world.choreographer->GetCardController(Card(14, Suit::Spade)).GetGameObject().Name(), "Card ((Sa))");
    EXPECT_EQ(world.choreographer->GetCardController(Card(14, Suit::Spade)).CardIdentifier(), "AS");
    EXPECT_EQ(world.choreographer->GetCardController(Card::SuperSpade()).GetGameObject().Name(), "Card (SuperSpade!)");
    // The Super Spade outranks the ace, so it closes the pile.
    EXPECT_EQ(world.deck->cards.back()->CardIdentifier(), "15S");
    // A card that has no view throws instead of giving a null.
    EXPECT_THROW(world.choreographer->GetCardController(Card(16, Suit::Heart)), std::out_of_range);
}

// Nothing moves for the first 51 cards; the 52nd plays the deal, which reaches every seat's fan.
TEST(DealChoreography, TheFiftySecondCardDealsEveryHand) {
    TableWorld world;
    world.Prepare();
    Runtime::Task<> last;
    for (int i = 0; i < 52; ++i) {
        // i % 4 goes round the seats, so each gets 13 cards. Only the last task is kept, since it
        // is the one that carries the deal.
        last = world.choreographer->CardDealt(world.Event(i % 4, world.dealDeck->DealCard()), {});
        if (i < 51) {
            EXPECT_TRUE(last.IsCompleted()) << i;
            EXPECT_EQ(world.deck->cards.size(), 53u) << i;
        }
    }
    EXPECT_EQ(world.choreographer->CardsDealt(), 52);
    // The task is still running although the fans are already filled: the views change hands at
    // once and the motion follows.
    EXPECT_FALSE(last.IsCompleted());
    // All views are in their fans at once; the human's come face up one by one.
    for (auto* hand : world.hands) EXPECT_EQ(hand->cards.size(), 13u);
    // 53 views less the 52 dealt leave the Super Spade, which is not dealt in this round.
    EXPECT_EQ(world.deck->cards.size(), 1u);
    ASSERT_TRUE(world.Finish(last));
    world.loop.RunFrames(30);

    for (std::size_t seat = 0; seat < 4; ++seat) {
        const auto& fan = *world.hands[seat];
        ASSERT_EQ(fan.cards.size(), 13u) << seat;
        // The fan holds a second list, _cards, which has to keep the same length as cards.
        EXPECT_EQ(fan._cards.size(), 13u) << seat;
        EXPECT_TRUE(SortedBySuitAndRank(fan)) << seat;
        for (const auto& card : fan.cards) {
            EXPECT_EQ(card->GetTransform().Parent(), &fan.GetTransform()) << card->CardIdentifier();
            // Only seat 0, the human's, may show its cards; the comparison also fails if an
            // opponent's card is face up.
            EXPECT_EQ(card->Card().CurrentState() == CardState::FaceUp, seat == 0) << card->CardIdentifier();
        }
        // Each fan holds exactly the views the board dealt to its seat.
        std::vector<std::string> dealt;
        // playerHands is filled as the cards are dealt while the fan is sorted, so both lists are
        // put in the same text order before they are compared.
        for (const auto& view : world.choreographer->playerHands[seat]) dealt.push_back(view->CardIdentifier());
        auto held = Identifiers(fan);
        std::sort(dealt.begin(), dealt.end());
        std::sort(held.begin(), held.end());
        EXPECT_EQ(held, dealt) << seat;
    }
    EXPECT_EQ(world.deck->cards.front()->CardIdentifier(), "15S");
    EXPECT_EQ(world.choreographer->GetPlayerHandCards(2).size(), 13u);
}

TEST(DealChoreography, BlindNilKeepsTheHumansCardsDownUnlessTheRoundIsDealtAgain) {
    struct Case {
        std::int32_t blindBonus;
        bool isReDeal;
        bool faceUp;
    };
    // Without a blind bonus the cards turn up; with a bonus of 100 they stay down on a first deal
    // and turn up on a repeated one.
    for (const Case& c : {Case{0, false, true}, Case{100, false, false}, Case{100, true, true}}) {
        TableWorld world;
        // Set before Prepare and the deal, so that it is in force for the whole round.
        world.choreographer->nilBidBlindBonus = c.blindBonus;
        world.Prepare();
        world.DealAndSettle(c.isReDeal);
        for (const auto& card : world.hands[0]->cards)
            EXPECT_EQ(card->Card().CurrentState() == CardState::FaceUp, c.faceUp)
                << c.blindBonus << " " << c.isReDeal << " " << card->CardIdentifier();
    }
}

// The deal's pace: 13 pauses of the deal delay for the human, a frame per opponent's card, four settle
// pauses; a game speed divides the delays, and a speed that is not positive is refused.
TEST(DealChoreography, GameSpeedScalesTheDealAndRejectsSpeedsThatAreNotPositive) {
    // The multiplier is the inverse of the speed, so speed 2 halves the delays and speed 0.5
    // doubles them. A refused speed leaves it at 1.
    struct Case {
        float speed;
        float multiplier;
        bool refused;
    };
    // Counts the frames until the deal's task completes. The limit of 5000 turns a deal that never
    // ends into a failed comparison instead of an endless loop.
    const auto framesToDeal = [](TableWorld& world) {
        auto dealing = world.DealRound();
        int frames = 0;
        while (!dealing.IsCompleted() && frames < 5000) {
            world.loop.RunFrames(1);
            ++frames;
        }
        return frames;
    };
    int normalFrames = 0;
    {
        // The block ends this world before the loop makes the next one, so that no two worlds are
        // alive together.
        TableWorld world;
        world.Prepare();
        normalFrames = framesToDeal(world);
    }
    for (const Case& c : {Case{2, 0.5f, false}, Case{0.5f, 2, false}, Case{0, 1, true}, Case{-3, 1, true}}) {
        TableWorld world;
        world.Prepare();
        RuntimeTest::LogCapture log;
        Tarnwick::NotificationManager::Post(nullptr, TableCardChoreographer::SetSpadesGameSpeedNotification,
                                            Notification::Parameters("value", c.speed));
        EXPECT_FLOAT_EQ(world.choreographer->timingMultiplier, c.multiplier) << c.speed;
        const auto errors = log.Errors();
        // Only errors that name the notification count, so exactly one is expected for a refused
        // speed and none for an accepted one.
        EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                                [](const std::string& e) { return e.find("SetSpadesGameSpeed") != std::string::npos; }),
                  c.refused ? 1 : 0)
            << c.speed;
        const int frames = framesToDeal(world);
        // 13 human pauses and 4 settle pauses of 0.1 s (5 frames each) against 39 fixed frames.
        const int delayFrames = static_cast<int>(std::lround(17 * 0.1f * c.multiplier / TableWorld::StepSeconds));
        // The 39 frames are one for each of the 13 cards of three opponents. Speed 0.5 adds 170
        // frames of delay, 209 in all; speed 1 gives 124 and speed 2 about 81. These lie more than
        // 40 apart, so a tolerance of 20 still tells them from each other.
        EXPECT_NEAR(frames, 39 + delayFrames, 20) << c.speed;
        if (c.refused) {
            // A refused speed has to keep the normal pace, so it is held much closer to the
            // measured count than to the computed one.
            EXPECT_NEAR(frames, normalFrames, 2) << c.speed;
        }
    }
}

TEST(DealChoreography, ADealWithoutAPlayerOrACardIsNotCounted) {
    TableWorld world;
    world.Prepare();
    // Each context lacks one of the two values. Neither may be counted, or the deal would start
    // before 52 real cards had arrived.
    auto noCard = Tarnwick::MakeContext();
    noCard->Set("player", Tarnwick::Value(world.players[1]));
    auto noPlayer = Tarnwick::MakeContext();
    noPlayer->Set("card", Tarnwick::Spades::CardValue(Card(5, Suit::Club)));
    EXPECT_TRUE(world.choreographer->CardDealt(noCard, {}).IsCompleted());
    EXPECT_TRUE(world.choreographer->CardDealt(noPlayer, {}).IsCompleted());
    EXPECT_EQ(world.choreographer->CardsDealt(), 0);
}

TEST(DealChoreography, MoveAllCardsCallsItsHandlerOnceForTheFirstViewAfterTheDuration) {
    TableWorld world;
    world.Prepare();
    world.DealAndSettle();
    auto& from = *world.hands[1];
    // Remembered here because the move empties the fan they are read from.
    std::vector<CardController*> four;
    for (std::size_t i = 0; i < 4; ++i) four.push_back(from.cards[i].Get());
    while (from.cards.size() > 4) world.choreographer->MoveCard(from, *world.deck, *from.cards.back(), 0, {}, false);
    std::vector<CardController*> handled;
    world.choreographer->MoveAllCards(from, *world.won[1], 0.5f, false, true,
                                      [&handled](CardController& card) { handled.push_back(&card); });
    EXPECT_TRUE(from.cards.empty());
    ASSERT_EQ(world.won[1]->cards.size(), 4u);
    // Moved from the last view down, so the pile holds them reversed.
    EXPECT_EQ(world.won[1]->cards.front().Get(), four.back());
    // Shrunk to nothing from a quarter to a half of the move.
    world.loop.RunFrames(5);
    // A frame is 0.02 s, so 5 frames are 0.1 s, before the quarter mark at 0.125 s, and the view
    // still has the pile's scale.
    EXPECT_NEAR(four[0]->GetTransform().LocalScale().x, world.won[1]->cardScale, 1e-3f);
    world.loop.RunFrames(10);
    EXPECT_TRUE(handled.empty());
    // 15 frames are 0.3 s, past the half mark at 0.25 s: the view has shrunk to nothing, but the
    // handler waits for the full 0.5 s.
    EXPECT_NEAR(four[0]->GetTransform().LocalScale().x, 0, 1e-3f);
    world.loop.RunFrames(15);
    // 30 frames are 0.6 s, so the move is over. The handler ran once for four cards, with the
    // fan's first view, although that one was moved last.
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_EQ(handled.front(), four.front());
    EXPECT_NEAR(four[0]->GetTransform().LocalScale().x, 0, 1e-3f);
    // An empty origin does nothing.
    world.choreographer->MoveAllCards(from, *world.won[1], 0, false, false,
                                      [&handled](CardController& card) { handled.push_back(&card); });
    // Gives a late call of the handler the chance to show up before the count is checked again.
    world.loop.RunFrames(3);
    EXPECT_EQ(handled.size(), 1u);
}

// The hands slide out, every card turns down under the holder, and the empty hands slide back. Without
// the transition manager the reset is reported and made in place, so that the round can go on; hands
// without a slide of their own (the manager would never call back for them) are reset in place quietly.
TEST(DealChoreography, ResetBetweenRoundsTurnsEveryCardDownUnderTheHolderWithTheHandsEmpty) {
    enum class Setup { Slides, NoManager, ManagerWithoutSlides };
    for (const Setup setup : {Setup::Slides, Setup::NoManager, Setup::ManagerWithoutSlides}) {
        const bool withTransitions = setup == Setup::Slides;
        TableWorld world;
        world.Prepare();
        world.DealAndSettle();
        std::vector<Runtime::Vector2> homes;
        if (setup != Setup::NoManager)
            Runtime::GameObject::Create("Transitions").AddComponent<Tarnwick::Spades::UIElementsTransitionManager>();
        if (withTransitions) {
            for (auto* hand : world.hands) {
                // Taken before anything slides, since the hands have to come back to these
                // positions.
                homes.push_back(hand->GetTransform().AnchoredPosition());
                hand->GetGameObject().AddComponent<Tarnwick::Spades::UITransitionSlide>();
            }
        }
        RuntimeTest::LogCapture log;
        auto resetting = world.choreographer->ResetCards();
        if (withTransitions) {
            // Halfway out: the task has to be running still, and the human's hand has to have left
            // its place.
            world.loop.RunFrames(10);
            EXPECT_FALSE(resetting.IsCompleted());
            EXPECT_NE(world.hands[0]->GetTransform().AnchoredPosition().x, homes[0].x);
        }
        ASSERT_TRUE(world.Finish(resetting)) << withTransitions;
        world.loop.RunFrames(20);
        // Four hands, each reported once on the way out and once on the way in, make 8 errors.
        EXPECT_EQ(log.ErrorCount(), setup == Setup::NoManager ? 8 : 0);  // each hand, out and in
        for (std::size_t seat = 0; seat < 4; ++seat) {
            const auto* hand = world.hands[seat];
            EXPECT_TRUE(hand->cards.empty());
            EXPECT_FALSE(hand->IsOffScreen());
            if (withTransitions) {
                EXPECT_NEAR(hand->GetTransform().AnchoredPosition().x, homes[seat].x, 0.5f);
            }
        }
        // Goes through all 53 views, so it covers the Super Spade, which was never in a hand, as
        // well.
        for (const auto& [name, view] : world.choreographer->cardControllerByName) {
            EXPECT_EQ(view->Card().CurrentState(), CardState::FaceDown) << name;
            EXPECT_EQ(view->GetTransform().Parent(), &world.holder->GetTransform()) << name;
        }
        // The next round's deal takes the views from wherever they lie.
        world.choreographer->ResetDeal();
        // The first deck has already given out its cards, so the second round needs a new one.
        world.dealDeck = std::make_unique<Tarnwick::Spades::Deck>(99, 1, true);
        world.dealDeck->Shuffle();
        world.DealAndSettle();
        for (auto* hand : world.hands) EXPECT_EQ(hand->cards.size(), 13u);
        for (const auto& card : world.hands[0]->cards) EXPECT_EQ(card->Card().CurrentState(), CardState::FaceUp);
    }
}

TEST(DealChoreography, ANewSortStyleResortsTheHumansHand) {
    TableWorld world;
    world.Prepare();
    world.DealAndSettle();
    // The change of style is all it takes: no deal and no frame comes between it and the checks.
    SpadesPlayerCardSorter::SetCurrentStyle(SpadesPlayerCardSorter::Style::inverted);
    EXPECT_TRUE(SortedBySuitAndRank(*world.hands[0]));
    const auto& cards = world.hands[0]->cards;
    // The table's ace has rank 1 but sorts above the king; without lifting it to 14, an ace
    // followed by a king would fail the check below.
    const auto high = [](const CardController& card) { return card.Card().Rank() == 1 ? 14 : card.Card().Rank(); };
    for (std::size_t i = 1; i < cards.size(); ++i)
        if (cards[i]->Card().GetSuit() == cards[i - 1]->Card().GetSuit()) {
            // Only neighbours of one suit are compared, with the higher card first; the order of
            // the suits is left to the sorter's own check above.
            EXPECT_GT(high(*cards[i - 1]), high(*cards[i])) << cards[i]->CardIdentifier();
        }
    // The style is static and outlives this world, so it is set back for the tests that follow.
    SpadesPlayerCardSorter::SetCurrentStyle(SpadesPlayerCardSorter::Style::standard);
}

}  // namespace
}  // namespace ChoreographyTests
