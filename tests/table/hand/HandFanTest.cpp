/*
 * Checks how a fan of cards lays itself out on an arc or in slots, widens gaps by playability,
 * takes in and gives up cards, and sorts; the last test covers the trick pile. The fan tests share
 * a fixture that steps a manual clock, so a move's progress can be worked out from the number of
 * frames run. They deal cards into the fan's list, ask for an arrangement, run the loop until it
 * ends, and read local positions. The sorter and trick tests build their own world instead, and
 * the sorter also needs the notification bus and the store installed first.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/core/ProcessState.h"
#include "runtime/core/ManualClock.h"
#include "table/hand/GameBoardArea.h"
#include "table/hand/SpadesCardFanController.h"
#include "table/hand/SpadesPlayerCardSorter.h"
#include "tests/table/cards/CardTestSupport.h"

namespace CardTests {
namespace {

using Tarnwick::Spades::CardAlignment;
using Tarnwick::Spades::GameBoardArea;
using Tarnwick::Spades::SpadesCardFanController;
using Tarnwick::Spades::SpadesPlayerCardSorter;

// The spread divides this width by the card count plus one and keeps the result within 50..130.
// Thirteen cards give 1000 / 14 = 71.4, while hands of six or fewer hit the upper limit of 130.
// Changing the width moves those break points and the expected numbers below.
constexpr float FanWidth = 1000;

class HandFanTest : public ::testing::Test {
protected:
    // The 50 ms step is what the frame counts in the tests rest on: a 0.35 s arrangement takes
    // seven frames. The fan starts as the player's own hand, and tests for other layouts clear
    // _isPlayerHand before they arrange anything.
    HandFanTest() {
        world.loop.GetManualClock().SetStep(std::chrono::milliseconds(50));
        auto& object = Runtime::GameObject::Create("PlayerHand", world.table);
        object.GetTransform().SetSizeDelta({FanWidth, 210});
        object.GetTransform().SetAnchoredPosition({0, -700});
        fan = &object.AddComponent<SpadesCardFanController>();
        fan->_isPlayerHand = true;
    }

    // Card i gets rank 2 + i % 13 and suit i / 13, so up to 52 cards are all different; card 12
    // has rank 14 and card 13 starts the next suit at 2. Nothing is arranged here. The returned
    // pointers keep the deal order even after a test erases entries from fan->cards, but they do
    // not keep the cards alive.
    std::vector<CardController*> Deal(int count) {
        std::vector<CardController*> made;
        for (int i = 0; i < count; ++i) {
            auto& view =
                world.MakeCard(CardWorld::FaceUp(PlayingCard(2 + i % 13, static_cast<Suit>(i / 13)).Identifier()),
                               &fan->GetGameObject());
            fan->cards.emplace_back(view);
            made.push_back(&view);
        }
        return made;
    }
    // Waits for a running arrangement to finish before positions are read. A failed ASSERT returns
    // from this helper only, so the calling test still runs its own checks.
    void Settle() {
        ASSERT_TRUE(world.loop.RunUntil([this] { return !fan->IsArranging(); }, 100));
    }
    static float X(const CardController* c) { return c->GetTransform().LocalPosition().x; }
    static float Y(const CardController* c) { return c->GetTransform().LocalPosition().y; }
    // Turns the engine's 0..360 angle into a signed one, so that a card leaning right at 357.5
    // reads as -2.5 and can be compared with the left card's +2.5.
    static float Tilt(const CardController* c) {
        float z = c->GetTransform().LocalEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }

    CardWorld world;
    // A plain pointer to a component owned by its game object; once a test destroys that object it
    // must not be used again.
    SpadesCardFanController* fan = nullptr;
};

// What one hand size should give: heightStep is the rise of the arc, and edgeTilt the leftmost
// card's tilt, which the rightmost card mirrors with the sign changed.
struct ArcCase {
    int cards;
    float heightStep;
    float edgeTilt;
};

// The arc of the human's hand for hand sizes from one card to thirteen: the step follows the fan's
// width within 50..130, the ends lie at height 0 and the middle at the arc's height, and the tilt
// goes from +a at the left to -a at the right.
TEST_F(HandFanTest, TheArcSpreadsEveryHandSize) {
    // The height is a factor times sqrt(cards / 13), with factor 5 for the two and four card hands
    // and 15 for five and thirteen. Five cards give 15 * 0.62 = 9.3. The tilt is 1.75 + 0.75 *
    // (cards - 2) / 11, so it grows from 1.75 at two cards to 2.5 at thirteen.
    const ArcCase cases[] = {{13, 15, 2.5f},
                             {5, 15 * std::sqrt(5.0f / 13), (3.0f / 11) * 0.75f + 1.75f},
                             {4, 5 * std::sqrt(4.0f / 13), (2.0f / 11) * 0.75f + 1.75f},
                             {2, 5 * std::sqrt(2.0f / 13), 1.75f}};
    for (const ArcCase& c : cases) {
        SCOPED_TRACE(c.cards);
        for (auto& card : fan->cards) Runtime::Destroy(card->GetGameObject());
        fan->ClearCards();
        const auto hand = Deal(c.cards);
        fan->SpaceCards();
        Settle();
        // Only the thirteen-card case lands between the limits, with its ends at 6 * 71.4 = 428.6
        // either side. Five cards would want 166.7, are held to 130 and end at 260.
        const float step = std::clamp(FanWidth / (c.cards + 1), 50.0f, 130.0f);
        EXPECT_NEAR(fan->_heightStep, c.heightStep, 1e-4);
        EXPECT_NEAR(X(hand.front()), -(c.cards - 1) * step / 2, 1e-3);
        EXPECT_NEAR(X(hand.back()), (c.cards - 1) * step / 2, 1e-3);
        EXPECT_NEAR(X(hand[1]) - X(hand[0]), step, 1e-3);
        EXPECT_NEAR(Y(hand.front()), 0, 1e-3);
        EXPECT_NEAR(Y(hand.back()), 0, 1e-3);
        EXPECT_NEAR(Tilt(hand.front()), c.edgeTilt, 1e-3);
        EXPECT_NEAR(Tilt(hand.back()), -c.edgeTilt, 1e-3);
        // Only an odd hand has a card exactly in the middle, such as index 6 of thirteen; with an
        // even count the centre falls between two cards.
        if (c.cards % 2 == 1) {
            EXPECT_NEAR(Y(hand[c.cards / 2]), c.heightStep, 1e-3) << "the middle card is the arc's height up";
            EXPECT_NEAR(Tilt(hand[c.cards / 2]), 0, 1e-3);
        }
    }
    for (auto& card : fan->cards) Runtime::Destroy(card->GetGameObject());
    fan->ClearCards();
    const auto one = Deal(1);
    // The lone card is first put off centre and tilted, so the zeros below can only come from the
    // arrangement. One card lies flat and does not follow the edge tilt of larger hands.
    one[0]->GetTransform().SetLocalPosition({300, 40, 0});
    one[0]->GetTransform().SetLocalEulerAngles({0, 0, 20});
    fan->SpaceCards();
    Settle();
    EXPECT_NEAR(X(one[0]), 0, 1e-3);
    EXPECT_NEAR(Y(one[0]), 0, 1e-3);
    EXPECT_NEAR(Tilt(one[0]), 0, 1e-3);
}

TEST_F(HandFanTest, ANewerArrangementTakesTheCardsFromWhereTheyStopped) {
    const auto hand = Deal(6);
    fan->SpaceCards();
    // Four frames are 0.2 of the 0.35 s, so the move is still under way when the second
    // arrangement replaces it.
    world.loop.RunFrames(4);
    ASSERT_TRUE(fan->IsArranging());
    const float stopped = X(hand.back());
    EXPECT_GT(stopped, 0);
    EXPECT_LT(stopped, 2.5f * 1000 / 7);
    // Five cards remain in the fan while hand still holds six, so hand[1] is now the leftmost.
    // Both ends therefore aim at two steps of 130, or 260, from the middle.
    fan->cards.erase(fan->cards.begin());
    fan->SpaceCards();
    world.loop.RunFrames(1);
    // One frame (0.05 of 0.35 s) of the new arrangement, from where the old one left the card.
    const float target = 2 * 130.0f;
    // Moves are linear, so one frame covers a seventh of the way left: a card stopped at 190 would
    // stand at 200. Starting again from the old origin or jumping to the target would miss this
    // value.
    EXPECT_NEAR(X(hand.back()), stopped + (target - stopped) / 7, 1e-2);
    Settle();
    EXPECT_NEAR(X(hand.back()), target, 1e-3);
    EXPECT_NEAR(X(hand[1]), -target, 1e-3);
}

TEST_F(HandFanTest, MovesEndWithTheirCardOrTheirFan) {
    const auto hand = Deal(5);
    fan->SpaceCards();
    world.loop.RunFrames(3);
    // The card goes after three of seven frames, while its move is still running. The remaining
    // moves must neither stop nor fail because of it.
    Runtime::Destroy(hand[2]->GetGameObject());
    world.loop.RunFrames(2);
    Settle();
    EXPECT_NEAR(X(hand.back()), 2 * 130.0f, 1e-3) << "the other cards finish their move";

    // The destroyed card's entry is taken out by hand before the next arrangement, which then has
    // four live cards to place.
    fan->cards.erase(fan->cards.begin() + 2);
    fan->SpaceCards();
    world.loop.RunFrames(3);
    // The fan goes with its cards mid-move; its moves end quietly.
    Runtime::Ref<CardController> last(hand.back());
    // The cards are children of the fan's object and are destroyed with it, which is why a Ref is
    // kept to test for that. Ten frames outlast the whole 0.35 s move, so a step that still
    // reached for the fan or a card would have had time to report an error.
    Runtime::Destroy(fan->GetGameObject());
    world.loop.RunFrames(10);
    EXPECT_FALSE(last);
    EXPECT_TRUE(world.Errors().empty()) << world.Errors().front();
}

// An opponent's hand on its arc, a card played from the middle of it: the others close up round the
// middle again, evenly spaced, and the played card is left where the play takes it.
TEST_F(HandFanTest, AnOpponentsHandClosesTheGapOfAPlayedCard) {
    fan->_isPlayerHand = false;
    const auto hand = Deal(7);
    // Deal has already listed these cards, and adding them again must not count them twice: the
    // check below expects an arc of seven, with the first card at -3 * 125 = -375.
    for (CardController* view : hand)
        fan->AddCard(view->cardRectTransform ? *view->cardRectTransform : view->GetGameObject(), false, false);
    fan->ArrangeCards();
    Settle();
    const float step = std::clamp(FanWidth / 8, 50.0f, 130.0f);
    ASSERT_NEAR(X(hand[0]), -3 * step, 1e-3);
    // The card is moved away before Remove, so a closing arrangement that still included it would
    // pull its height back from 500 and be caught at the end.
    hand[3]->GetTransform().SetLocalPosition({0, 500, 0});  // on its way to the trick
    fan->Remove(*hand[3]);
    Settle();
    // Six cards would take 1000 / 7 = 142.9 each and are held to 130, so the ends close up at 325
    // either side.
    const float closed = std::clamp(FanWidth / 7, 50.0f, 130.0f);
    const std::vector<CardController*> left = {hand[0], hand[1], hand[2], hand[4], hand[5], hand[6]};
    EXPECT_NEAR(X(left.front()), -2.5f * closed, 1e-3);
    EXPECT_NEAR(X(left.back()), 2.5f * closed, 1e-3);
    for (std::size_t i = 1; i < left.size(); ++i) EXPECT_NEAR(X(left[i]) - X(left[i - 1]), closed, 1e-3) << i;
    EXPECT_NEAR(Y(hand[3]), 500, 1e-3) << "the played card is not pulled back";
}

// One hand for the re-spacing test: playable holds indexes in deal order, and moves tells whether
// the gaps are expected to change at all.
struct RespaceCase {
    int cards;
    std::vector<int> playable;
    bool moves;
};

// Re-spacing by playability: small hands and hands that are all playable keep the arc; otherwise the
// first card stays, the last ends 50 further right, and the gap after a playable card is legalSpacing /
// illegalSpacing times the gap after an unplayable one.
TEST_F(HandFanTest, ReSpacingWidensTheGapsAfterPlayableCards) {
    fan->legalSpacing = 3;
    fan->illegalSpacing = 1;
    // Eight cards are too few to re-space and the nine are all playable, so neither moves. With
    // thirteen, the playable last card has no gap after it, so one wide gap faces eleven narrow
    // ones: the span of 857.1 + 50 divides into 3 + 11 = 14 parts of 64.8, and the wide gap is
    // 194.4.
    const RespaceCase cases[] = {
        {8, {0, 1}, false}, {9, {0, 1, 2, 3, 4, 5, 6, 7, 8}, false}, {10, {2, 3, 7}, true}, {13, {0, 12}, true}};
    for (const RespaceCase& c : cases) {
        SCOPED_TRACE(c.cards);
        for (auto& card : fan->cards) Runtime::Destroy(card->GetGameObject());
        fan->ClearCards();
        const auto hand = Deal(c.cards);
        fan->SpaceCards();
        Settle();
        std::vector<float> before;
        for (auto* card : hand) before.push_back(X(card));
        for (int i : c.playable) fan->legalCards.emplace_back(*hand[static_cast<std::size_t>(i)]);
        auto respacing = fan->AdjustCardSpacing();
        ASSERT_TRUE(world.loop.RunUntil([&respacing] { return respacing.IsCompleted(); }, 100));
        Settle();
        if (!c.moves) {
            // Compared exactly, because these hands must not be moved at all, not even away and
            // back.
            for (std::size_t i = 0; i < hand.size(); ++i) EXPECT_EQ(X(hand[i]), before[i]);
            continue;
        }
        EXPECT_EQ(X(hand.front()), before.front());
        EXPECT_NEAR(X(hand.back()), before.back() + 50, 1e-3);
        // A gap belongs to the card on its left, so the loop stops one short of the last card.
        // Each variable ends up with the last gap of its kind, and their ratio must equal
        // legalSpacing / illegalSpacing.
        float legalGap = 0, illegalGap = 0;
        for (std::size_t j = 0; j + 1 < hand.size(); ++j) {
            const bool playable =
                std::find(c.playable.begin(), c.playable.end(), static_cast<int>(j)) != c.playable.end();
            (playable ? legalGap : illegalGap) = X(hand[j + 1]) - X(hand[j]);
        }
        EXPECT_NEAR(legalGap / illegalGap, 3, 1e-3);
    }
}

TEST_F(HandFanTest, SlotsRowUpInTheRectangleAndRearrangingMovesOnlyAMisplacedRow) {
    fan->_isPlayerHand = false;
    fan->alignment = CardAlignment::Center;
    fan->spacing = 40;
    const auto row = Deal(3);
    // Called without a duration, it places the cards at once, so the positions are read without
    // running a frame.
    fan->RearrangeCards();
    EXPECT_NEAR(X(row[0]), -40, 1e-3);
    EXPECT_NEAR(X(row[1]), 0, 1e-3);
    EXPECT_NEAR(X(row[2]), 40, 1e-3);
    EXPECT_NEAR(Y(row[0]), 0, 1e-3);

    // In place: nothing is touched, not even the scale.
    row[0]->GetTransform().SetLocalScale({2, 2, 2});
    // The new scale serves as a marker: it would show on row[1] if the fan touched a row that is
    // already in place.
    fan->cardScale = 0.5f;
    fan->RearrangeCards();
    EXPECT_EQ(row[1]->GetTransform().LocalScale().x, 1);
    // One card elsewhere: all of them are put back, scaled.
    row[2]->GetTransform().SetLocalPosition({300, 0, 0});
    // A move of 0.2 s takes four frames; the six run here leave room for it to end.
    fan->RearrangeCards(0.2f);
    world.loop.RunFrames(6);
    EXPECT_NEAR(X(row[2]), 40, 1e-3);
    EXPECT_EQ(row[1]->GetTransform().LocalScale().x, 0.5f);

    // Slot choice: equal overlaps pick the earlier slot, none appends.
    fan->UpdateLayout(4);
    // Four slots 40 apart centre on -60, -20, 20 and 60, so the probe below spans -40..0.
    const float left = fan->cardLayout[1].x;
    EXPECT_EQ(fan->GetPositionIndexForRect(Runtime::Rect(left - 20, -50, 40, 100)), 0);
    EXPECT_EQ(fan->GetPositionIndexForRect(Runtime::Rect(2000, 0, 10, 10)), -1);

    fan->alignment = CardAlignment::CenterVertical;
    // The old slots are dropped so that the checks read only positions laid out for the new
    // alignment.
    fan->cardLayout.clear();
    fan->UpdateLayout(3);
    EXPECT_FLOAT_EQ(fan->cardLayout[0].y, 0) << "the column starts at the vertical centre";
    EXPECT_FLOAT_EQ(fan->cardLayout[2].y, 80);
    fan->adjustInBounds = true;
    fan->alignment = CardAlignment::Left;
    // Four slots 500 apart would need far more than the width of 1000, so keeping them in bounds
    // cuts the gap to 1000 / 4 = 250.
    fan->spacing = 500;
    fan->cardLayout.clear();
    fan->UpdateLayout(4);
    EXPECT_FLOAT_EQ(fan->cardLayout[1].x - fan->cardLayout[0].x, FanWidth / 4);
}

TEST_F(HandFanTest, AddingACardPutsItAtTheSlotItIsDroppedOn) {
    fan->_isPlayerHand = false;
    const auto row = Deal(3);
    fan->RearrangeCards();
    auto& extra = world.MakeCard(CardWorld::FaceUp("KH"));
    extra.GetTransform().SetParent(&fan->GetTransform(), false);
    extra.GetTransform().SetLocalPosition({-18, 0, 0});
    extra.GetTransform().SetLocalScale({0.1f, 0.1f, 0.1f});
    // The rectangle includes the card's scale: at 0.1 a card 150 wide measures 15. The small size
    // keeps the drop close to one slot.
    const Runtime::Rect dropped = fan->RectOf(extra);
    EXPECT_NEAR(dropped.width, 15, 1e-3);
    fan->AddCard(extra, dropped, 0);
    ASSERT_EQ(fan->cards.size(), 4u);
    EXPECT_EQ(fan->cards[1].Get(), &extra);
    // With the fourth card in, the slots are laid out anew and the second one is at -20. No frame
    // is run, as a duration of 0 places the card immediately.
    EXPECT_NEAR(X(&extra), -20, 1e-3);
    EXPECT_EQ(extra.GetGameObject().Parent(), &fan->GetGameObject());
}

TEST_F(HandFanTest, PlaceholdersShowOneByOneAndReset) {
    std::vector<Runtime::GameObject*> placeholders;
    for (int i = 0; i < 2; ++i) {
        auto& p = Runtime::GameObject::Create("Placeholder", &fan->GetGameObject());
        p.SetActive(false);
        fan->_tempCards.emplace_back(p);
        placeholders.push_back(&p);
    }
    fan->ActivateNextChild();
    EXPECT_TRUE(placeholders[0]->ActiveSelf());
    EXPECT_FALSE(placeholders[1]->ActiveSelf());
    fan->ActivateNextChild();
    // A third call with only two placeholders must do no harm.
    fan->ActivateNextChild();
    EXPECT_TRUE(placeholders[1]->ActiveSelf());
    fan->ResetTempCards();
    EXPECT_FALSE(placeholders[0]->ActiveSelf());
    // Resetting also starts the count again, so the next one shown is the first.
    fan->ActivateNextChild();
    EXPECT_TRUE(placeholders[0]->ActiveSelf());
}

TEST(HandSorter, SortsBySuitThenRankWithTheAceHighInEitherDirection) {
    CardWorld world;
    world.InstallBusAndStore();
    int posted = 0;
    Tarnwick::NotificationManager::AddObserver(SpadesPlayerCardSorter::ChangedNotification,
                                               [&posted](const Tarnwick::NotificationPtr&) { ++posted; });
    auto& object = Runtime::GameObject::Create("Hand", world.table);
    auto& fan = object.AddComponent<SpadesCardFanController>();
    for (const char* id : {"2D", "AS", "KS", "3C"})
        fan.cards.emplace_back(world.MakeCard(CardWorld::FaceUp(id), &object));
    const auto order = [&fan] {
        std::string text;
        for (auto& card : fan.cards) text += card->CardIdentifier() + " ";
        return text;
    };
    fan.SortAndRearrange();
    EXPECT_EQ(order(), "2D 3C KS AS ");
    // Sorting reorders the child objects along with the list, which keeps the drawing order in
    // step with the hand.
    EXPECT_EQ(fan.cards[3]->GetGameObject().SiblingIndex(), 3u);
    SpadesPlayerCardSorter::SetCurrentStyle(SpadesPlayerCardSorter::Style::inverted);
    EXPECT_EQ(world.store->GetInt(SpadesPlayerCardSorter::PrefsKey), 1);
    EXPECT_EQ(posted, 1);
    fan.SortAndRearrangeWithoutForcingVisualState();
    EXPECT_EQ(order(), "2D 3C AS KS ");
    // The store is changed behind the sorter's back to disagree with the current choice. Still
    // getting inverted after the scene reset shows that the style was not read from the store
    // again.
    world.store->SetInt(SpadesPlayerCardSorter::PrefsKey, 0);
    Tarnwick::ProcessState::ResetForScene();
    EXPECT_EQ(SpadesPlayerCardSorter::CurrentStyle(), SpadesPlayerCardSorter::Style::inverted)
        << "a scene load keeps the choice";
    world.store->SetInt(SpadesPlayerCardSorter::PrefsKey, 1);
    Tarnwick::ProcessState::ResetForTests();
    EXPECT_EQ(SpadesPlayerCardSorter::CurrentStyle(), SpadesPlayerCardSorter::Style::inverted) << "read back";
}

TEST(TrickArea, TheWinnerFollowsSuitAndTrumpsAndTheSuperSpadeBeatsAll) {
    CardWorld world;
    world.loop.GetManualClock().SetStep(std::chrono::milliseconds(50));
    auto& object = Runtime::GameObject::Create("Trick", world.table);
    object.GetTransform().SetSizeDelta({400, 400});
    auto& trick = object.AddComponent<GameBoardArea>();
    std::vector<CardController*> played;
    // The cards start at -150, -50, 50 and 150, so meeting at the winner's position later requires
    // real movement.
    float x = -150;
    for (const char* id : {"10H", "AH", "2S", "KH"}) {
        auto& view = world.MakeCard(CardWorld::FaceUp(id), &object);
        view.GetTransform().SetLocalPosition({x, 0, 0});
        x += 100;
        trick.AddCardToTrickArea(view, Runtime::Rect(), 0);
        played.push_back(&view);
    }
    EXPECT_EQ(trick.cards.size(), 4u);
    EXPECT_EQ(trick.cards.front().Get(), played[0]) << "the led card stays first";
    // With no Super Spade named, the two of spades wins as trump over the higher hearts, although
    // hearts were led.
    EXPECT_EQ(trick.GetTopCard(std::nullopt), played[2]);
    EXPECT_EQ(trick.GetTopCard(Tarnwick::Spades::Card(13, Suit::Heart)), played[3]) << "the Super Spade's stand-in";

    trick.TrickCardHighlighting(std::nullopt);
    EXPECT_EQ(trick.TopCard(), played[2]);
    // Ten frames, or 0.5 s, let the fade finish: the overlay is then fully shown on a losing card
    // and gone from the winner.
    world.loop.RunFrames(10);
    EXPECT_FLOAT_EQ(played[0]->unselectedWidget->_canvasGroup->Alpha(), 1);
    EXPECT_FLOAT_EQ(played[2]->unselectedWidget->_canvasGroup->Alpha(), 0);

    auto gathered = trick.TrickCompleteAnimation(0.3f);
    EXPECT_FALSE(gathered.IsCompleted());
    ASSERT_TRUE(world.loop.RunUntil([&gathered] { return gathered.IsCompleted(); }, 20));
    for (auto* card : played)
        EXPECT_NEAR(card->GetTransform().Position().x, played[2]->GetTransform().Position().x, 1e-2);
    // The last sibling is drawn on top, so the winner covers the cards gathered under it.
    EXPECT_EQ(played[2]->GetGameObject().SiblingIndex(), object.ChildCount() - 1);

    trick.cards.pop_back();
    auto small = trick.TrickCompleteAnimation(0.3f);
    EXPECT_TRUE(small.IsCompleted()) << "three cards are no trick to gather";
}

}  // namespace
}  // namespace CardTests
