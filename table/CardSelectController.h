#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/MultiLock.h"
#include "foundation/core/ProcessState.h"
#include "runtime/core/Event.h"
#include "runtime/core/Task.h"
#include "runtime/math/Vector2.h"
#include "runtime/math/Vector3.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "runtime/ui/EventHandlers.h"
#include "runtime/util/EnumNames.h"
#include "table/hand/CardGesture.h"

class IDebug;

namespace Runtime {
class Camera;
}

namespace Tarnwick::Spades {

// Why the human player may not play a card right now.
enum class CardSelectControllerLock : std::int32_t {
    ActivePopup = 0,
    ActiveTutorial = 1,
    GamesBar = 2,
};

}  // namespace Tarnwick::Spades

RUNTIME_ENUM_NAMES(Tarnwick::Spades::CardSelectControllerLock, "Tarnwick.Spades.CardSelectControllerLock", ActivePopup,
                   ActiveTutorial, GamesBar)

namespace Tarnwick::Spades {

class CardController;

// Reads the human's touches on the hand and turns a press on a playable card into a tap, a throw, a
// drag over the play line or a drag that snaps back. The presses come from the card views, which hear
// them from the event system only when nothing above the hand took them (a popup, a scroll view, a
// control). A gesture that plays asks at its end whether the card may be played and hands it to the
// human player; the card leaves the hand only when the board has taken it, and the table moves it
// there. Card play is shared state: any part of the game may hold it locked for a reason, and it
// stays locked until every hold of every reason is released.
class CardSelectController : public Runtime::Component {
    // The holds are the running game scene's: every game scene starts with play open, whatever an
    // earlier scene left held.
    struct PlayLockState {
        static constexpr std::string_view Name = "CardSelectController.CanPlayLock";
        static constexpr StateLifetime Lifetime = StateLifetime::Scene;
        MultiLock<CardSelectControllerLock> lock;
    };

public:
    static constexpr const char* cardDraggingEnabledPrefsKey = "cardDraggingEnabled";
    static constexpr const char* DraggingChangeNotification = "playerCardDraggingChange";
    static constexpr const char* DraggingEnabledKey = "playerCardDraggingEnabled";
    static constexpr const char* DraggingEndNotification = "playerCardDraggingEnd";
    static constexpr const char* CardTappedNotification = "CardTapped";
    static constexpr float FlightDuration = 0.2f;

    // One more hold of the reason.
    static void LockPlaying(CardSelectControllerLock lock) { CanPlayLock().Lock(lock); }
    // One hold less; releasing a reason nobody holds only logs a warning.
    static void UnlockPlaying(CardSelectControllerLock lock) { CanPlayLock().Unlock(lock); }
    static bool IsLocked() { return CanPlayLock().IsLocked(); }
    static bool CanPlay() { return !CanPlayLock().IsLocked(); }

    static MultiLock<CardSelectControllerLock>& CanPlayLock() { return ProcessState::Of<PlayLockState>().lock; }

    bool isPlayerTurn = false;
    Runtime::Ref<Runtime::Camera> mainCamera;
    Runtime::Ref<Runtime::GameObject> selectedCardTargetPosition;
    Runtime::Ref<Runtime::GameObject> slowDragPositionMarker;
    float minimumSwipeTriggerDistance = 30;
    float throwTimeThreshold = 0.3f;
    float upwardSwipeMinAngle = 45;
    float upwardSwipeMaxAngle = 135;
    bool showDebug = true;
    bool showSlowDragGizmo = true;
    Runtime::Event<> onTap;
    Runtime::Event<> onSnapBack;
    Runtime::Event<> onThrow;
    Runtime::Event<> onDragToTopPosition;
    Runtime::Event<> onDragStarted;
    Runtime::Event<> onDragEnded;
    // The human's playable cards of the current prompt, by the card view's object.
    std::map<const Runtime::GameObject*, Runtime::Ref<CardController>> cardsList;
    bool ableToTouch = true;
    bool ableToDrag = true;

    void RegisterCard(Runtime::GameObject& cardObject, CardController& cardController);
    void UnregisterCard(Runtime::GameObject& cardObject);
    CardController* GetCardController(const Runtime::GameObject& cardObject);

    // The card views' pointer events.
    void OnCardPressed(CardController& view, const Runtime::PointerEventData& data);
    void OnCardMoved(CardController& view, const Runtime::PointerEventData& data);
    void OnCardReleased(CardController& view, const Runtime::PointerEventData& data);
    // Whether the card may be played now: one of the prompt's playable cards, on the human's turn.
    bool IsLegal(const Runtime::GameObject& cardObject) const;

    Runtime::GameObject* CurrentTouchedObject() const { return currentTouchedObject.Get(); }
    bool DragDetected() const { return dragDetected; }
    // The play line and the dragged card's bottom edge, both in world units.
    float ParentTopBound() const { return parentTopBound; }
    float CurrentTouchedObjectBottomPosition() const { return currentTouchedObjectBottomPosition; }

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool Reading() const;
    void ProcessMouseButtonDown(CardController& view);
    void ProcessMouseMoved();
    void ProcessTouchEnded();
    void Release();
    void ClearTouchState();
    void ComputePlayLine();
    CardGestureThresholds Thresholds() const;
    void SnapBack(Runtime::GameObject& card);
    Runtime::Task<> RestoreLayerAfter(Runtime::Ref<Runtime::GameObject> card, Runtime::Detail::TweenHandle move);
    void LiftToTopLayer(Runtime::GameObject& card);
    void RestoreLayer(Runtime::GameObject& card);
    bool PlayCard(Runtime::GameObject& card);
    void Debug(const std::string& text);
    static float WorldHalfHeight(const Runtime::GameObject& object);

    double startTime = 0;
    bool dragDetected = false;
    Runtime::Ref<Runtime::GameObject> currentTouchedObject;
    Runtime::Vector3 currentTouchedObjectOriginalPosition{};
    float currentTouchedObjectBottomPosition = 0;
    float parentTopBound = 0;
    bool mousePressed = false;
    Runtime::Vector2 mouseStartPosition{};
    Runtime::Vector2 currentMousePosition{};
    // The moves the touched card followed since the press.
    std::vector<CardPointerSample> path;
    // A release heard while play was closed, taken in the first frame it opens again.
    bool releasePending = false;
    Runtime::Vector2 releasePosition{};
    std::shared_ptr<IDebug> iDebug;
};

}  // namespace Tarnwick::Spades
