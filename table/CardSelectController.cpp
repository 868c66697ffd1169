/*
 * Follows one press on a hand card from touch to release and decides whether it plays the card or
 * sends it back. The card views call OnCardPressed, OnCardMoved and OnCardReleased; the press
 * remembers the card and its home position, moves drag it and extend the path, and the release has
 * the whole path classified. A release heard while play is closed is kept and taken by Update
 * later. A gesture that plays goes through PlayCard to the view's CardSelected handler. Press,
 * moves and release share the touch state, which ClearTouchState wipes at the end of each gesture.
 */
#include "table/CardSelectController.h"

#include <cmath>
#include <numbers>

#include "rules/cards/Card.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Time.h"
#include "runtime/scene/GameObject.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/Camera.h"
#include "runtime/ui/Canvas.h"
#include "table/GameController.h"
#include "table/cards/CardController.h"
#include "table/layout/LayersManager.h"

namespace Tarnwick::Spades {

namespace {

std::string Describe(Runtime::Vector2 v) { return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")"; }
std::string Describe(Runtime::Vector3 v) {
    return "(" + std::to_string(v.x) + ", " + std::to_string(v.y) + ", " + std::to_string(v.z) + ")";
}

// Every sample of a press must use this one clock, since gestures are judged by time differences.
// It is scaled time, so a changed time scale changes how long a press seems to last.
double Now() { return Runtime::FrameLoop::Current().GetTime().ScaledTime(); }

}  // namespace

void CardSelectController::Awake() {
    ClearTouchState();
    iDebug = GameSystems::TryGet<IDebug>();
}

Runtime::Task<> CardSelectController::Start() {
    ComputePlayLine();
    // Dragging is on by default: without a store, or with the key never written, the value counts
    // as 1.
    ableToDrag = !Runtime::KeyValueStore::HasShared() ||
                 Runtime::KeyValueStore::Shared().GetInt(cardDraggingEnabledPrefsKey, 1) != 0;
    // A notification without the boolean is ignored. A valid one takes effect at once and is saved
    // immediately, so the choice is there at the next Start.
    NotificationManager::AddObserver(DraggingChangeNotification, *this, [this](const NotificationPtr& notification) {
        bool enabled = false;
        if (!notification->data || !notification->data->TryGetAs(DraggingEnabledKey, enabled)) return;
        ableToDrag = enabled;
        if (Runtime::KeyValueStore::HasShared()) {
            auto& store = Runtime::KeyValueStore::Shared();
            store.SetInt(cardDraggingEnabledPrefsKey, enabled ? 1 : 0);
            store.Save();
        }
    });
    // Ends a drag from outside. SnapBack reads the stored home position, so the state may be
    // cleared only after it. The finger may still be down: later moves and the release then find
    // no touched card and do nothing to it.
    NotificationManager::AddObserver(DraggingEndNotification, *this, [this](const NotificationPtr&) {
        Runtime::GameObject* card = currentTouchedObject.Get();
        if (!card) return;
        RestoreLayer(*card);
        SnapBack(*card);
        onSnapBack.Invoke();
        ClearTouchState();
    });
    co_return;
}

// The observers added in Start capture this component and must not outlive it.
void CardSelectController::OnDestroy() { NotificationManager::RemoveObserver(this); }

void CardSelectController::Debug(const std::string& text) {
    if (showDebug && iDebug) iDebug->Log(text);
}

// Half the vertical distance between the first two corners: corner heights of 2 and 5 give 1.5.
// The absolute value keeps it positive whichever corner is higher.
float CardSelectController::WorldHalfHeight(const Runtime::GameObject& object) {
    const auto corners = object.GetTransform().WorldCorners();
    return std::abs(corners[1].y - corners[0].y) / 2;
}

// The line is the marker's top edge, provided its position is its centre: a marker at y 1 with
// half height 0.5 puts it at 1.5. Without a marker the last value stays, 0 at first.
void CardSelectController::ComputePlayLine() {
    // In world units, like the dragged card's edge it is compared with.
    if (auto* marker = slowDragPositionMarker.Get())
        parentTopBound = marker->GetTransform().Position().y + WorldHalfHeight(*marker);
}

// Forgets the card and its path but leaves mousePressed and releasePending alone, because those
// follow the pointer and not the card.
void CardSelectController::ClearTouchState() {
    currentTouchedObject.Reset();
    startTime = 0;
    dragDetected = false;
    mouseStartPosition = {};
    currentTouchedObjectOriginalPosition = {};
    currentTouchedObjectBottomPosition = 0;
    path.clear();
}

// Three independent gates: no lock held, touch enabled and the human's turn. Press, move and
// release all ask here, so closing any one of them halts a gesture midway.
bool CardSelectController::Reading() const { return !CanPlayLock().IsLocked() && ableToTouch && isPlayerTurn; }

// Built anew for each use, so a threshold changed at run time counts from the next move or
// release.
CardGestureThresholds CardSelectController::Thresholds() const {
    return {minimumSwipeTriggerDistance, throwTimeThreshold, upwardSwipeMinAngle, upwardSwipeMaxAngle};
}

void CardSelectController::Update() {
    // A lock or the end of the turn freezes a press without forgetting it: its release is taken once
    // play is open again.
    if (!releasePending || !Reading()) return;
    releasePending = false;
    Release();
}

void CardSelectController::OnCardPressed(CardController& view, const Runtime::PointerEventData& data) {
    if (!Reading()) return;
    mousePressed = true;
    // A new press discards a release still waiting from an earlier one, which would otherwise end
    // this press in the next open frame.
    releasePending = false;
    mouseStartPosition = currentMousePosition = data.position;
    ProcessMouseButtonDown(view);
    Debug("Mouse/Touch Button is active");
}

void CardSelectController::OnCardMoved(CardController&, const Runtime::PointerEventData& data) {
    if (!mousePressed || releasePending || !Reading()) return;
    currentMousePosition = data.position;
    // An event at exactly the press point does not move the card, so a still finger leaves it in
    // place.
    if (ableToDrag && (currentMousePosition.x != mouseStartPosition.x || currentMousePosition.y != mouseStartPosition.y))
        ProcessMouseMoved();
}

void CardSelectController::OnCardReleased(CardController&, const Runtime::PointerEventData& data) {
    if (!mousePressed) return;
    // Stored before the gate is checked, so a postponed release still ends where the finger was
    // lifted and not at the last move seen.
    releasePosition = data.position;
    if (!Reading()) {
        releasePending = true;
        return;
    }
    Release();
}

void CardSelectController::Release() {
    mousePressed = false;
    currentMousePosition = releasePosition;
    ProcessTouchEnded();
    Debug("Mouse/Touch Button is released");
}

// Announces every accepted press, on playable cards or not; cardIsHumanPlayable tells listeners
// which it was. Only a card in cardsList becomes the touched card, so for others the later moves
// and release find nothing to act on.
void CardSelectController::ProcessMouseButtonDown(CardController& view) {
    startTime = Now();
    Runtime::GameObject* cardObject = &view.GetGameObject();
    const auto& context = GameController::externalContext();
    context->Set("card", view.Card().ToCard());
    context->Set("cardTransform", Runtime::Ref<Runtime::GameObject>(cardObject));
    context->Set("cardIsHumanPlayable", cardsList.contains(cardObject));
    NotificationManager::Post(this, CardTappedNotification, context);
    if (!cardsList.contains(cardObject)) {
        ClearTouchState();
        return;
    }
    currentTouchedObject = Runtime::Ref<Runtime::GameObject>(cardObject);
    // Kept in local space because SnapBack tweens the local position: the card returns to its
    // place in its parent even if the parent has moved.
    currentTouchedObjectOriginalPosition = cardObject->GetTransform().LocalPosition();
    // The path starts over with the press itself as its first sample, so nothing of an earlier
    // gesture is left in it.
    path.assign(1, CardPointerSample{mouseStartPosition, startTime});
    Debug("Current Touched Object : " + cardObject->Name());
    Debug("Touch Start Position : " + Describe(mouseStartPosition));
    Debug("currentTouchedObjectOriginalPosition : " + Describe(currentTouchedObjectOriginalPosition));
}

// The card follows the finger from the first move, even before the movement is long enough to
// count as a drag.
void CardSelectController::ProcessMouseMoved() {
    Runtime::GameObject* card = currentTouchedObject.Get();
    if (!card) return;
    path.push_back({currentMousePosition, Now()});
    auto& transform = card->GetTransform();
    const Runtime::Vector3 screen{currentMousePosition.x, currentMousePosition.y, 0};
    // Without a camera the screen coordinates are used directly as world coordinates.
    transform.SetPosition(mainCamera ? mainCamera->ScreenToWorldPoint(screen) : screen);
    Runtime::Vector3 local = transform.LocalPosition();
    // The converted point has a depth of its own; zeroing local z keeps the card in its parent's
    // plane.
    local.z = 0;
    transform.SetLocalPosition(local);
    // Measured after the card has moved, so the edge matches what the player sees when it is
    // compared with the play line.
    currentTouchedObjectBottomPosition = transform.Position().y - WorldHalfHeight(*card);
    // Detection happens once per press: onDragStarted fires and the card is lifted a single time,
    // and moving back towards the start does not undo it.
    if (dragDetected) return;
    const float dx = currentMousePosition.x - mouseStartPosition.x, dy = currentMousePosition.y - mouseStartPosition.y;
    Debug("dragDistance : " + std::to_string(std::sqrt(dx * dx + dy * dy)));
    if (IsCardDrag(mouseStartPosition, currentMousePosition, Thresholds())) {
        onDragStarted.Invoke();
        LiftToTopLayer(*card);
        dragDetected = true;
    }
}

void CardSelectController::ProcessTouchEnded() {
    const float dx = currentMousePosition.x - mouseStartPosition.x, dy = currentMousePosition.y - mouseStartPosition.y;
    // The angle serves the log only, for example 90 for a swipe straight up; the classifier works
    // from the path and thresholds.
    const double angle = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
    // Computed again at each release, so a marker moved by a layout change since Start is taken
    // into account.
    ComputePlayLine();
    Debug("swipeAngle : " + std::to_string(angle));
    if (auto* target = selectedCardTargetPosition.Get())
        Debug("selectedCardTargetPosition.transform.position : " + Describe(target->GetTransform().Position()));
    Debug("parentTopBound (slow drag edge position) : " + std::to_string(parentTopBound));

    Runtime::GameObject* card = currentTouchedObject.Get();
    if (!card) {
        ClearTouchState();
        return;
    }
    // The release is passed separately from the path, with the time at which it is processed; for
    // a postponed release that is the later frame, not the moment the finger was lifted.
    const CardPointerPath press{path, {currentMousePosition, Now()}, ableToDrag, currentTouchedObjectBottomPosition,
                                parentTopBound};
    const CardGestureKind gesture = ClassifyCardGesture(press, Thresholds());
    switch (gesture) {
        case CardGestureKind::Throw:
        case CardGestureKind::DragToLine: {
            const bool thrown = gesture == CardGestureKind::Throw;
            // Held over the table, the card waits there for the board; one it may not play goes back.
            if (PlayCard(*card)) {
                // A played card gets no flight home, so its layer is restored at once; SnapBack
                // keeps the card lifted until it has landed. In both cases onDragEnded comes after
                // the event that tells the outcome.
                RestoreLayer(*card);
                (thrown ? onThrow : onDragToTopPosition).Invoke();
                Debug(thrown ? "Throwing Card" : "Dragged Card To Position");
            } else {
                SnapBack(*card);
                onSnapBack.Invoke();
                Debug("Snapping Card Back");
            }
            onDragEnded.Invoke();
            break;
        }
        case CardGestureKind::SnapBack:
            SnapBack(*card);
            onSnapBack.Invoke();
            Debug("Snapping Card Back");
            onDragEnded.Invoke();
            break;
        case CardGestureKind::Tap:
            // A tap that cannot play the card fires no event at all, and taps never fire
            // onDragEnded.
            if (PlayCard(*card)) {
                onTap.Invoke();
                Debug("Tapped Card");
            }
            break;
        case CardGestureKind::None:
            break;
    }
    ClearTouchState();
}

void CardSelectController::SnapBack(Runtime::GameObject& card) {
    auto move = Runtime::Tweens::LocalMove(card.GetTransform(), currentTouchedObjectOriginalPosition, FlightDuration);
    // The flight runs detached and holds the card by Ref, so a card destroyed on its way home is
    // simply skipped when the tween ends.
    RestoreLayerAfter(Runtime::Ref<Runtime::GameObject>(card), move).Forget();
}

Runtime::Task<> CardSelectController::RestoreLayerAfter(Runtime::Ref<Runtime::GameObject> card,
                                                        Runtime::Detail::TweenHandle move) {
    auto moving = move.Wait();
    co_await moving;
    if (auto* object = card.Get()) RestoreLayer(*object);
}

// Gives the card a canvas of its own so that it can be drawn on the hand-pointer layer. Without a
// LayersManager the drag goes on in the card's normal layer.
void CardSelectController::LiftToTopLayer(Runtime::GameObject& card) {
    auto* layers = LayersManager::Instance();
    if (!layers) {
        Debug("No LayersManager to lift " + card.Name() + " with");
        return;
    }
    layers->ChangeLayer(card.GetOrAddComponent<Runtime::Canvas>(), UILayerName::HandPointer, 0);
}

// Does nothing when there is no canvas, so cards that were never lifted can be passed too. The
// default state is restored first, since that needs the canvas. Any canvas on the card is
// destroyed, so a card must not rely on a permanent one.
void CardSelectController::RestoreLayer(Runtime::GameObject& card) {
    auto* canvas = card.GetComponent<Runtime::Canvas>();
    if (!canvas) return;
    if (auto* layers = LayersManager::Instance()) layers->RestoreDefaultState(*canvas);
    Runtime::Destroy(*canvas);
}

// A registered view that has since been destroyed leaves an empty Ref and counts as not legal.
// Locks are not checked here; the pointer events check them through Reading.
bool CardSelectController::IsLegal(const Runtime::GameObject& cardObject) const {
    auto it = cardsList.find(&cardObject);
    return isPlayerTurn && it != cardsList.end() && it->second.Get();
}

// True means the handler was called, not that the board accepted the card. False, for an illegal
// card or a view without a handler, makes a throw or drag snap back.
bool CardSelectController::PlayCard(Runtime::GameObject& card) {
    if (!IsLegal(card)) {
        Debug("No CardController found for card : " + card.Name());
        return false;
    }
    // IsLegal has just proved that the entry exists and its view is alive, so neither is checked
    // again.
    CardController* view = cardsList.find(&card)->second.Get();
    if (!view->CardSelected) return false;
    // The human player answers the board with it; the table moves the card once the board took it.
    const CardController::Handler selected = view->CardSelected;
    // Calls the copy, so the handler may replace or clear the view's CardSelected while it runs.
    selected(*view);
    return true;
}

// Registering the same object again replaces its view. The view is also pointed at this
// controller, which is how its pointer events arrive here.
void CardSelectController::RegisterCard(Runtime::GameObject& cardObject, CardController& cardController) {
    cardsList[&cardObject] = Runtime::Ref<CardController>(cardController);
    cardController.SetTouchInput(*this);
    Debug("Registered Card : " + cardObject.Name());
}

// A card unregistered in mid-drag stays the touched card, but it is no longer legal, so a throw or
// a drag over the line sends it back.
void CardSelectController::UnregisterCard(Runtime::GameObject& cardObject) {
    cardsList.erase(&cardObject);
    Debug("Unregistered Card : " + cardObject.Name());
}

// Null covers both an object never registered and one whose view is gone, so callers must check
// the result.
CardController* CardSelectController::GetCardController(const Runtime::GameObject& cardObject) {
    auto it = cardsList.find(&cardObject);
    CardController* view = it == cardsList.end() ? nullptr : it->second.Get();
    if (!view) Debug("No CardController found for card : " + cardObject.Name());
    return view;
}

}  // namespace Tarnwick::Spades
