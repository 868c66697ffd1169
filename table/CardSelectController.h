#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "foundation/core/MultiLock.h"
#include "runtime/core/Event.h"
#include "runtime/core/Task.h"
#include "runtime/math/Vector2.h"
#include "runtime/math/Vector3.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "runtime/util/EnumNames.h"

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
// drag over the play line or a drag that snaps back. Card play is shared state: any part of the game
// may hold it locked for a reason, and it stays locked until every hold of every reason is released.
class CardSelectController : public Runtime::Component {
public:
    static constexpr const char* cardDraggingEnabledPrefsKey = "cardDraggingEnabled";
    static constexpr const char* DraggingChangeNotification = "playerCardDraggingChange";
    static constexpr const char* DraggingEnabledKey = "playerCardDraggingEnabled";
    static constexpr const char* DraggingEndNotification = "playerCardDraggingEnd";
    static constexpr const char* CardTappedNotification = "CardTapped";
    static constexpr float FlightDuration = 0.2f;

    // One more hold of the reason.
    static void LockPlaying(CardSelectControllerLock lock) { CanPlayLock.Lock(lock); }
    // One hold less; releasing a reason nobody holds only logs a warning.
    static void UnlockPlaying(CardSelectControllerLock lock) { CanPlayLock.Unlock(lock); }
    static bool IsLocked() { return CanPlayLock.IsLocked(); }
    static bool CanPlay() { return !CanPlayLock.IsLocked(); }

    static inline MultiLock<CardSelectControllerLock> CanPlayLock;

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
    void ProcessMouseButtonDown();
    void ProcessMouseMoved();
    void ProcessTouchEnded();
    void ClearTouchState();
    void ComputePlayLine();
    void FlyToPlayPoint(Runtime::GameObject& card);
    void SnapBack(Runtime::GameObject& card);
    Runtime::Task<> RestoreLayerAfter(Runtime::Ref<Runtime::GameObject> card, Runtime::Detail::TweenHandle move);
    void LiftToTopLayer(Runtime::GameObject& card);
    void RestoreLayer(Runtime::GameObject& card);
    void PlayCard(Runtime::GameObject& card);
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
    std::shared_ptr<IDebug> iDebug;
};

}  // namespace Tarnwick::Spades
