#include "table/hand/CardSelect.h"

#include <cmath>
#include <numbers>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Time.h"
#include "runtime/input/Input.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/Camera.h"
#include "runtime/ui/UiSystem.h"

namespace Tarnwick::Spades {

namespace {

double Now() { return Runtime::FrameLoop::Current().GetTime().ScaledTime(); }

float WorldHalfHeight(const Runtime::GameObject& object) {
    const auto corners = object.GetTransform().WorldCorners();
    return std::abs(corners[1].y - corners[0].y) / 2;
}

}  // namespace

void CardSelect::Awake() {
    Clear();
    iDebug = GameSystems::TryGet<IDebug>();
}

void CardSelect::Log(const std::string& text) const {
    if (iDebug) iDebug->Log(text);
}

void CardSelect::Clear() {
    currentTouchedObject.Reset();
    startTime = 0;
    dragDetected = false;
    mouseStartPosition = {};
    currentTouchedObjectOriginalPosition = {};
    currentTouchedObjectBottomPosition = 0;
    path.clear();
}

CardGestureThresholds CardSelect::Thresholds() const {
    return {minimumSwipeTriggerDistance, throwTimeThreshold, upwardSwipeMinAngle, upwardSwipeMaxAngle};
}

void CardSelect::Update() {
    currentMousePosition = Runtime::Input::MousePosition();
    if (Runtime::Input::GetMouseButtonDown(0)) {
        mousePressed = true;
        mouseStartPosition = currentMousePosition;
        Press();
        Log("Mouse/Touch Button is active");
    }
    if (!mousePressed) return;
    if (!Runtime::Input::GetMouseButton(0)) {
        mousePressed = false;
        Released();
        Log("Mouse/Touch Button is released");
    } else if (currentMousePosition.x != mouseStartPosition.x || currentMousePosition.y != mouseStartPosition.y) {
        Moved();
    }
}

void CardSelect::Press() {
    startTime = Now();
    const auto hits = Runtime::UiSystem::Current().RaycastAll(mouseStartPosition);
    if (hits.empty() || !hits.front().gameObject) {
        Clear();
        return;
    }
    currentTouchedObject = Runtime::Ref<Runtime::GameObject>(hits.front().gameObject);
    currentTouchedObjectOriginalPosition = currentTouchedObject->GetTransform().LocalPosition();
    path.assign(1, CardPointerSample{mouseStartPosition, startTime});
    Log("Current Touched Object : " + currentTouchedObject->Name());
}

void CardSelect::Moved() {
    Runtime::GameObject* object = currentTouchedObject.Get();
    if (!object) return;
    path.push_back({currentMousePosition, Now()});
    const Runtime::Vector3 screen{currentMousePosition.x, currentMousePosition.y, 0};
    object->GetTransform().SetPosition(mainCamera ? mainCamera->ScreenToWorldPoint(screen) : screen);
    currentTouchedObjectBottomPosition = object->GetTransform().Position().y - WorldHalfHeight(*object);
    if (dragDetected) return;
    const float dx = currentMousePosition.x - mouseStartPosition.x, dy = currentMousePosition.y - mouseStartPosition.y;
    Log("dragDistance : " + std::to_string(std::sqrt(dx * dx + dy * dy)));
    if (IsCardDrag(mouseStartPosition, currentMousePosition, Thresholds())) {
        onDragStarted.Invoke();
        dragDetected = true;
    }
}

void CardSelect::Fly(Runtime::GameObject& object) {
    if (auto* target = selectedCardTargetPosition.Get())
        Runtime::Tweens::Move(object.GetTransform(), target->GetTransform().Position(), FlightDuration);
}

void CardSelect::Released() {
    const float dx = currentMousePosition.x - mouseStartPosition.x, dy = currentMousePosition.y - mouseStartPosition.y;
    const double angle = std::atan2(dy, dx) * 180.0 / std::numbers::pi;
    float line = 0;
    if (auto* marker = slowDragPositionMarker.Get())
        line = marker->GetTransform().Position().y + WorldHalfHeight(*marker);
    Log("swipeAngle : " + std::to_string(angle));
    Log("parentTopBound (slow drag edge position) : " + std::to_string(line));
    Runtime::GameObject* object = currentTouchedObject.Get();
    const CardPointerPath press{path, {currentMousePosition, Now()}, true, currentTouchedObjectBottomPosition, line};
    switch (object ? ClassifyCardGesture(press, Thresholds()) : CardGestureKind::None) {
        case CardGestureKind::Throw:
            Fly(*object);
            onThrow.Invoke();
            if (showDebug) Log("Throwing Card");
            break;
        case CardGestureKind::DragToLine:
            Fly(*object);
            onDragToTopPosition.Invoke();
            if (showDebug) Log("Dragged Card To Position");
            break;
        case CardGestureKind::SnapBack:
            Runtime::Tweens::LocalMove(object->GetTransform(), currentTouchedObjectOriginalPosition, FlightDuration);
            onSnapBack.Invoke();
            if (showDebug) Log("Snapping Card Back");
            break;
        case CardGestureKind::Tap:
            Fly(*object);
            onTap.Invoke();
            if (showDebug) Log("Tapped Card");
            break;
        case CardGestureKind::None:
            break;
    }
    onDragEnded.Invoke();
    Clear();
}

}  // namespace Tarnwick::Spades
