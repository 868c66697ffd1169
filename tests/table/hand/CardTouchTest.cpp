/*
 * Plays whole touches through the input queue, the event system and CardSelectController, and
 * checks which cards are handed over, which events are raised and where the cards end up. The
 * fixture lays out a hand of three cards, two of them registered as playable, with a play point
 * and a play line above. Each input event gets a frame of 10 ms, so the number of steps in a
 * gesture also sets its duration. Callbacks gather the results in `played`, `events` and `tapped`,
 * which the tests compare in order. Locks and the external context are static and are reached
 * through their classes, not through the fixture.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/core/ProcessState.h"
#include "runtime/core/ManualClock.h"
#include "runtime/input/Input.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/Image.h"
#include "table/CardSelectController.h"
#include "table/GameController.h"
#include "table/hand/CardSelect.h"
#include "table/layout/LayersManager.h"
#include "tests/table/cards/CardTestSupport.h"

namespace CardTests {
namespace {

using Tarnwick::Spades::CardSelectController;
using Tarnwick::Spades::CardSelectControllerLock;
using Tarnwick::Spades::GameController;
using Tarnwick::Spades::LayersManager;

// The hand lies along the bottom of a 1080 x 1920 screen; the play point is in the middle and the play
// line 500 pixels above the resting cards' bottom edge.
class CardTouchTest : public ::testing::Test {
protected:
    static constexpr float HandY = 260;  // world y of the cards' centres
    static constexpr float LineY = 650;  // world y of the play line
    static constexpr Runtime::Vector2 PlayPoint{540, 1000};

    CardTouchTest() {
        world.InstallBusAndStore();
        world.loop.GetManualClock().SetStep(std::chrono::milliseconds(10));
        Runtime::GameObject::Create("LayersManager").AddComponent<LayersManager>();

        auto& target = Runtime::GameObject::Create("PlayPoint", world.table);
        target.GetTransform().SetPosition({PlayPoint.x, PlayPoint.y, 0});
        auto& marker = Runtime::GameObject::Create("PlayLine", world.table);
        marker.GetTransform().SetSizeDelta({1080, 20});
        // The line is the marker's upper edge: its centre lies at 640 and half of its height of 20
        // brings the edge to 650, the value ParentTopBound reports.
        marker.GetTransform().SetPosition({540, LineY - 10, 0});

        // On the table's root, where every card view of the table finds it.
        auto& controllerObject = Runtime::GameObject::Create("CardSelectController", world.table);
        controller = &controllerObject.AddComponent<CardSelectController>();
        controller->selectedCardTargetPosition = target;
        controller->slowDragPositionMarker = marker;
        controller->isPlayerTurn = true;
        subscriptions.push_back(controller->onTap.Subscribe([this] { events.push_back("tap"); }));
        subscriptions.push_back(controller->onThrow.Subscribe([this] { events.push_back("throw"); }));
        subscriptions.push_back(controller->onSnapBack.Subscribe([this] { events.push_back("snapBack"); }));
        subscriptions.push_back(controller->onDragToTopPosition.Subscribe([this] { events.push_back("dragToTop"); }));
        subscriptions.push_back(controller->onDragStarted.Subscribe([this] { events.push_back("dragStarted"); }));
        subscriptions.push_back(controller->onDragEnded.Subscribe([this] { events.push_back("dragEnded"); }));

        auto& hand = Runtime::GameObject::Create("Hand", world.table);
        hand.GetTransform().SetSizeDelta({1000, 210});
        hand.GetTransform().SetPosition({540, HandY, 0});
        // The cards lie 300 apart, at -300, 0 and 300 from the middle of the hand, so a press on
        // one centre cannot land on a neighbour.
        float x = -300;
        for (const char* id : {"AH", "9C", "QS"}) {
            auto& view = world.MakeCard(CardWorld::FaceUp(id), &hand);
            view.GetTransform().SetLocalPosition({x, 0, 0});
            x += 300;
            views.push_back(&view);
        }
        // The ace and the nine may be played; the queen may not.
        for (int i = 0; i < 2; ++i) {
            // Registering makes a card playable, and CardSelected is who takes it. A card needs
            // both to be played; the queen gets neither.
            controller->RegisterCard(views[i]->GetGameObject(), *views[i]);
            views[i]->CardSelected = [this](CardController& view) { played.push_back(view.CardIdentifier()); };
        }
        // This counts presses, not plays: a press on the unplayable queen is counted as well.
        Tarnwick::NotificationManager::AddObserver(CardSelectController::CardTappedNotification,
                                                   [this](const Tarnwick::NotificationPtr&) { ++tapped; });
        world.loop.RunFrames(2);
    }

    static Runtime::Vector2 At(const CardController* view) {
        const auto p = view->GetTransform().Position();
        return {p.x, p.y};
    }
    // The event is queued first and then one frame runs, so it is handled before the call returns
    // and exactly 10 ms pass for each event.
    void Frame(Runtime::InputEvent event) {
        Runtime::Input::Queue(event);
        world.loop.RunFrames(1);
    }
    void Press(Runtime::Vector2 at) { Frame(Runtime::InputEvent::Down(at)); }
    void MoveTo(Runtime::Vector2 at) { Frame(Runtime::InputEvent::Move(at)); }
    void Release(Runtime::Vector2 at) { Frame(Runtime::InputEvent::Up(at)); }
    // A gesture from `from` by `by` in `steps` frames of 10 ms, released at once after the last step.
    void Gesture(Runtime::Vector2 from, Runtime::Vector2 by, int steps) {
        // The release comes `steps` + 1 frames after the press, since it takes a frame of its own.
        // The duration is therefore (steps + 1) x 10 ms: 20 steps last 0.21 s and 40 steps 0.41 s.
        Press(from);
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            MoveTo({from.x + by.x * t, from.y + by.y * t});
        }
        Release({from.x + by.x, from.y + by.y});
    }
    // A lifted card carries a canvas on the pointer's sorting layer; a card without a canvas lies
    // in the hand and counts as not lifted.
    bool Lifted(const CardController* view) const {
        auto* canvas = view->GetGameObject().GetComponent<Runtime::Canvas>();
        return canvas && canvas->SortingLayerName() == "HandPointer";
    }
    void Seconds(double s) { world.loop.RunFrames(static_cast<int>(s / 0.01 + 0.5)); }

    CardWorld world;
    CardSelectController* controller = nullptr;
    std::vector<CardController*> views;
    std::vector<std::string> played;
    std::vector<std::string> events;
    int tapped = 0;
    // Declared last and so destroyed first: the subscriptions end while the lists their callbacks
    // write to, and the world, still exist.
    std::vector<Runtime::Subscription> subscriptions;
};

// The card is only handed to the player here: it leaves the hand once the board has taken it, and
// the table moves it then.
TEST_F(CardTouchTest, ATapPlaysTheCardWhereItLies) {
    const Runtime::Vector2 ace = At(views[0]);
    Press(ace);
    Release(ace);
    EXPECT_EQ(played, std::vector<std::string>{"AH"});
    EXPECT_EQ(events, std::vector<std::string>{"tap"});
    // A card on its way back to the hand lands within 0.25 s, so by now a move started by the tap
    // would show as a changed position.
    Seconds(0.25);
    EXPECT_NEAR(At(views[0]).x, ace.x, 1e-2);
    EXPECT_NEAR(At(views[0]).y, ace.y, 1e-2);
    EXPECT_EQ(views[0]->GetGameObject().GetComponent<Runtime::Canvas>(), nullptr) << "nothing is lifted";

    // The context names the engine's card: the ace is 14 there.
    Tarnwick::Spades::Card card;
    ASSERT_TRUE(GameController::externalContext()->TryGetAs("card", card));
    EXPECT_EQ(card, Tarnwick::Spades::Card(14, Suit::Heart));
    bool playable = false;
    ASSERT_TRUE(GameController::externalContext()->TryGetAs("cardIsHumanPlayable", playable));
    EXPECT_TRUE(playable);
    EXPECT_EQ(tapped, 1);
}

TEST_F(CardTouchTest, AShortFlickIsATap) {
    const Runtime::Vector2 nine = At(views[1]);
    // 25 px is too short to start a drag, so neither dragStarted nor dragEnded surrounds the tap,
    // although the finger did move.
    Gesture(nine, {0, 25}, 10);
    EXPECT_EQ(played, std::vector<std::string>{"9C"});
    EXPECT_EQ(events, std::vector<std::string>{"tap"});
}

TEST_F(CardTouchTest, AQuickFlickAtFortyFiveDegreesIsAThrowAndASlowOneIsJudgedByTheLine) {
    const Runtime::Vector2 ace = At(views[0]);
    const Runtime::Vector2 flick{40 * std::cos(0.785398163f), 40 * std::sin(0.785398163f)};
    // Pressed, moved for 28 frames, released: 0.29 s.
    Gesture(ace, flick, 28);
    EXPECT_EQ(played, std::vector<std::string>{"AH"});
    EXPECT_EQ(events, (std::vector<std::string>{"dragStarted", "throw", "dragEnded"}));

    events.clear();
    const Runtime::Vector2 nine = At(views[1]);
    // One more step makes 30 frames, or 0.30 s, which is no longer under the limit for a throw.
    // The card's bottom edge rises only from 155 to about 183, far below 650, so the card goes
    // back.
    Gesture(nine, flick, 29);
    EXPECT_EQ(played, std::vector<std::string>{"AH"}) << "0.3 s is no throw, and the card is below the line";
    EXPECT_EQ(events, (std::vector<std::string>{"dragStarted", "snapBack", "dragEnded"}));
    Seconds(0.25);
    EXPECT_NEAR(At(views[1]).x, nine.x, 1e-2);
    EXPECT_NEAR(At(views[1]).y, nine.y, 1e-2);
    EXPECT_FALSE(Lifted(views[1]));
}

TEST_F(CardTouchTest, ADragPlaysTheCardOnlyWhenItsBottomIsOverThePlayLine) {
    const Runtime::Vector2 ace = At(views[0]);
    // At 0.21 s this is quick enough for a throw, but it points sideways and its bottom edge stays
    // at 155, so neither way of playing applies.
    Gesture(ace, {200, 0}, 20);
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(events, (std::vector<std::string>{"dragStarted", "snapBack", "dragEnded"}));
    Seconds(0.1);
    EXPECT_GT(At(views[0]).x, ace.x) << "still on its way back";
    Seconds(0.15);
    EXPECT_NEAR(At(views[0]).x, ace.x, 1e-2);

    // The bottom edge is half a card below the finger: just under the line, then just over it.
    events.clear();
    // The move is 650 + 105 - 2 - 260 = 493 px, which puts the centre at 753 and the bottom edge
    // at 648, two below the line. Its 0.41 s rule out a throw, so the line alone decides.
    Gesture(ace, {0, LineY + 105 - 2 - ace.y}, 40);
    EXPECT_TRUE(played.empty());
    EXPECT_LT(controller->CurrentTouchedObjectBottomPosition(), 1) << "the touch is forgotten after a release";
    // The card has to be back at rest before the next gesture, which presses at `ace` again and
    // counts its travel from there.
    Seconds(0.3);
    events.clear();
    // Now the move is 497 px and the bottom edge ends at 652, two above the line.
    Gesture(ace, {0, LineY + 105 + 2 - ace.y}, 40);
    EXPECT_EQ(played, std::vector<std::string>{"AH"});
    EXPECT_EQ(events, (std::vector<std::string>{"dragStarted", "dragToTop", "dragEnded"}));
    EXPECT_FLOAT_EQ(controller->ParentTopBound(), LineY);
}

TEST_F(CardTouchTest, WithDraggingOffTheCardStaysAndEveryReleaseIsATap) {
    Tarnwick::NotificationManager::Post(nullptr, CardSelectController::DraggingChangeNotification,
                                        Tarnwick::MakeContext({{CardSelectController::DraggingEnabledKey, false}}));
    // The choice is also stored. Reading with a default of 1 means that a 0 can only come from a
    // written value.
    EXPECT_EQ(world.store->GetInt(CardSelectController::cardDraggingEnabledPrefsKey, 1), 0);
    const Runtime::Vector2 nine = At(views[1]);
    Press(nine);
    // With dragging on, a move this long would be a drag; here it leaves no trace, and the release
    // far from the card still counts as a tap on it.
    MoveTo({nine.x + 200, nine.y + 400});
    EXPECT_NEAR(At(views[1]).x, nine.x, 1e-3) << "the card does not follow the finger";
    Release({nine.x + 200, nine.y + 400});
    EXPECT_EQ(played, std::vector<std::string>{"9C"});
    EXPECT_EQ(events, std::vector<std::string>{"tap"});
}

TEST_F(CardTouchTest, AnUnplayableCardOnlyReportsThePress) {
    const Runtime::Vector2 queen = At(views[2]);
    Press(queen);
    Release(queen);
    EXPECT_EQ(tapped, 1);
    // Starts as the opposite of the expected value, so the check below passes only if the context
    // really supplied false.
    bool playable = true;
    ASSERT_TRUE(GameController::externalContext()->TryGetAs("cardIsHumanPlayable", playable));
    EXPECT_FALSE(playable);
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(controller->CurrentTouchedObject(), nullptr);
}

TEST_F(CardTouchTest, PlayWaitsForEveryHeldReasonAndThenTakesTheWaitingRelease) {
    const Runtime::Vector2 ace = At(views[0]);
    // The press comes before the locks, so the controller already holds the ace as touched when
    // play closes. The release then arrives while locked and has to wait.
    Press(ace);
    CardSelectController::LockPlaying(CardSelectControllerLock::ActivePopup);
    CardSelectController::LockPlaying(CardSelectControllerLock::GamesBar);
    Release(ace);
    CardSelectController::UnlockPlaying(CardSelectControllerLock::ActivePopup);
    world.loop.RunFrames(3);
    EXPECT_TRUE(played.empty()) << "one reason is still held";
    // This second touch begins and ends while a reason is still held. It must neither play the
    // nine nor take the place of the waiting ace.
    Press(At(views[1]));
    Release(At(views[1]));
    CardSelectController::UnlockPlaying(CardSelectControllerLock::GamesBar);
    world.loop.RunFrames(1);
    EXPECT_EQ(played, std::vector<std::string>{"AH"}) << "the press from before the lock is released now";
}

TEST_F(CardTouchTest, ASceneLoadOpensPlayWhateverTheLastSceneHeld) {
    // The same reason is taken twice, so the reset has to clear it completely; giving back a
    // single hold would leave play closed.
    CardSelectController::LockPlaying(CardSelectControllerLock::ActivePopup);
    CardSelectController::LockPlaying(CardSelectControllerLock::ActivePopup);
    ASSERT_FALSE(CardSelectController::CanPlay());
    Tarnwick::ProcessState::ResetForScene();
    EXPECT_TRUE(CardSelectController::CanPlay());
    EXPECT_EQ(CardSelectController::CanPlayLock()[CardSelectControllerLock::ActivePopup], 0u);
}

// The event system gives a press to what is drawn on top: a popup over the hand takes it.
TEST_F(CardTouchTest, APopupOverTheHandStopsThePress) {
    auto& popup = Runtime::GameObject::Create("Popup");
    auto& canvas = popup.AddComponent<Runtime::Canvas>();
    // The popup's layer is drawn above the hand, and its stretched image covers the whole screen,
    // so a press on the ace meets the image first even though it is half transparent.
    canvas.SetSortingLayerName("StandardPopups");
    popup.AddComponent<Runtime::CanvasScaler>();
    auto& dim = Runtime::GameObject::Create("Dim", &popup);
    dim.GetTransform().StretchToParent();
    dim.AddComponent<Runtime::Image>().SetColor(Runtime::Color(0, 0, 0, 0.5f));
    world.loop.RunFrames(1);

    const Runtime::Vector2 ace = At(views[0]);
    // Straight up for 600 px in 0.11 s would be a throw if the hand heard it, so empty lists show
    // that the press itself was stopped.
    Gesture(ace, {0, 600}, 10);
    Press(ace);
    Release(ace);
    EXPECT_EQ(tapped, 0);
    EXPECT_TRUE(played.empty());
    EXPECT_TRUE(events.empty());
    EXPECT_NEAR(At(views[0]).y, ace.y, 1e-2) << "the card never followed the finger";

    Runtime::Destroy(popup);
    world.loop.RunFrames(1);
    Press(ace);
    Release(ace);
    EXPECT_EQ(played, std::vector<std::string>{"AH"}) << "with the popup gone the hand hears presses again";
}

// A card of the prompt that has no one to take it is not played: dragged over the line, it goes back.
TEST_F(CardTouchTest, ACardNobodyTakesGoesBackFromTheLine) {
    // The nine stays registered and so can still be dragged; only its taker is gone.
    views[1]->CardSelected = nullptr;
    const Runtime::Vector2 nine = At(views[1]);
    // The bottom edge ends at 670, 20 above the line, after 0.41 s. With a taker this would play
    // the card, so the snap back comes from the missing callback alone.
    Gesture(nine, {0, LineY + 105 + 20 - nine.y}, 40);
    EXPECT_TRUE(played.empty());
    EXPECT_EQ(events, (std::vector<std::string>{"dragStarted", "snapBack", "dragEnded"}));
    Seconds(0.25);
    EXPECT_NEAR(At(views[1]).y, nine.y, 1e-2);
    EXPECT_FALSE(Lifted(views[1]));
}

TEST_F(CardTouchTest, AnActionBarPressSendsTheDraggedCardBackAndForgetsTheTouch) {
    const Runtime::Vector2 ace = At(views[0]);
    Press(ace);
    for (int i = 1; i <= 10; ++i) MoveTo({ace.x + 10.0f * i, ace.y + 40.0f * i});
    EXPECT_TRUE(Lifted(views[0]));
    Tarnwick::NotificationManager::Post(CardSelectController::DraggingEndNotification);
    // The card returns to the hand's layer at once, while its flight back still takes some frames;
    // the position is checked only after 0.25 s.
    EXPECT_FALSE(Lifted(views[0]));
    EXPECT_EQ(controller->CurrentTouchedObject(), nullptr);
    Release({ace.x + 100, ace.y + 400});
    Seconds(0.25);
    EXPECT_TRUE(played.empty());
    EXPECT_NEAR(At(views[0]).y, ace.y, 1e-2);
    // There is no dragEnded: the touch was forgotten before the finger came up, so the release has
    // no drag to finish.
    EXPECT_EQ(events, (std::vector<std::string>{"dragStarted", "snapBack"}));
}

// The older reader knows no lock, no turn and no card play: whatever lies under the pointer flies.
TEST_F(CardTouchTest, TheUngatedReaderFliesWhateverItHitsAndOnlyRaisesItsEvents) {
    // With the turn over and a lock held, the gated controller stays out of the way, and whatever
    // happens next comes from the reader alone.
    controller->isPlayerTurn = false;
    CardSelectController::LockPlaying(CardSelectControllerLock::ActivePopup);
    auto& reader = Runtime::GameObject::Create("CardSelect").AddComponent<Tarnwick::Spades::CardSelect>();
    reader.selectedCardTargetPosition = controller->selectedCardTargetPosition;
    reader.slowDragPositionMarker = controller->slowDragPositionMarker;
    // These go into the same list as the controller's events, so a single "tap" below also shows
    // that the controller did not raise its own.
    subscriptions.push_back(reader.onTap.Subscribe([this] { events.push_back("tap"); }));
    subscriptions.push_back(reader.onDragEnded.Subscribe([this] { events.push_back("dragEnded"); }));

    const Runtime::Vector2 queen = At(views[2]);
    Press(queen);
    // Taken between press and release, while the reader still holds it. The flight is checked on
    // this object, because the reader moves what it hit rather than a registered card view.
    Runtime::GameObject* touched = reader.CurrentTouchedObject();
    ASSERT_NE(touched, nullptr);
    Release(queen);
    Seconds(0.25);
    EXPECT_NEAR(touched->GetTransform().Position().y, PlayPoint.y, 1e-2);
    EXPECT_EQ(events, (std::vector<std::string>{"tap", "dragEnded"}));
    EXPECT_EQ(tapped, 0) << "it posts nothing";
    EXPECT_TRUE(played.empty());

    events.clear();
    // The upper left corner is empty, so nothing is touched: no tap is raised and no object flies.
    Press({5, 1900});
    Release({5, 1900});
    EXPECT_EQ(events, std::vector<std::string>{"dragEnded"}) << "a release over nothing still ends the drag";
}

}  // namespace
}  // namespace CardTests
