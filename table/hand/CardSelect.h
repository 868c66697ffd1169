#pragma once

#include <memory>
#include <string>
#include <vector>

#include "runtime/core/Event.h"
#include "runtime/math/Vector2.h"
#include "runtime/math/Vector3.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "table/hand/CardGesture.h"

class IDebug;

namespace Runtime {
class Camera;
}

namespace Tarnwick::Spades {

class CardsTouchController;

// The older gesture reader of the card tools: whatever the pointer lands on can be tapped, thrown or
// dragged to the play point, with no lock, no turn and no card play, only the events.
class CardSelect : public Runtime::Component {
public:
    static constexpr float FlightDuration = 0.2f;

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
    Runtime::Ref<CardsTouchController> cardsTouchController;

    Runtime::GameObject* CurrentTouchedObject() const { return currentTouchedObject.Get(); }

protected:
    void Awake() override;
    void Update() override;

private:
    void Press();
    void Moved();
    void Released();
    void Fly(Runtime::GameObject& object);
    void Log(const std::string& text) const;
    void Clear();
    CardGestureThresholds Thresholds() const;

    double startTime = 0;
    bool dragDetected = false;
    bool mousePressed = false;
    Runtime::Ref<Runtime::GameObject> currentTouchedObject;
    Runtime::Vector3 currentTouchedObjectOriginalPosition{};
    float currentTouchedObjectBottomPosition = 0;
    Runtime::Vector2 mouseStartPosition{};
    Runtime::Vector2 currentMousePosition{};
    std::vector<CardPointerSample> path;
    std::shared_ptr<IDebug> iDebug;
};

}  // namespace Tarnwick::Spades
