#include "ui/pointer/UIPointerController.h"

#include <algorithm>
#include <array>
#include <memory>

#include "runtime/render/ShapeTextures.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "ui/pointer/PointerTemplates.h"

namespace Tarnwick {

namespace {

using Runtime::Vector3;

std::array<Vector3, 4> CornersInPointerSpace(const Runtime::RectTransform& target,
                                             const Runtime::RectTransform& pointer) {
    auto corners = target.WorldCorners();
    if (const Runtime::RectTransform* parent = pointer.Parent())
        for (auto& corner : corners) corner = parent->InverseTransformPoint(corner);
    return corners;
}

struct Extent {
    Vector3 min, max, mean;
};

Extent Measure(const Runtime::RectTransform& target, const Runtime::RectTransform& pointer) {
    const auto corners = CornersInPointerSpace(target, pointer);
    Extent e{corners[0], corners[0], {}};
    for (const auto& c : corners) {
        e.min = {std::min(e.min.x, c.x), std::min(e.min.y, c.y), std::min(e.min.z, c.z)};
        e.max = {std::max(e.max.x, c.x), std::max(e.max.y, c.y), std::max(e.max.z, c.z)};
        e.mean = e.mean + c;
    }
    e.mean = e.mean * 0.25f;
    return e;
}

}  // namespace

UIPointerController::UIPointerController(Vector3 position, Runtime::RectTransform& parent,
                                         DestroyedCallback onDestroyed, bool isChildPointer)
    : _onDestroyed(std::move(onDestroyed)), _isChildPointer(isChildPointer) {
    auto& ringObject = Runtime::GameObject::Create("AttentionVfxCircle", &parent.GetGameObject());
    ringObject.GetTransform().SetLocalPosition(position);
    PointerTemplates::BuildAttentionVfxCircle(ringObject);
    _attentionVfx = Runtime::Ref<AttentionRing>(ringObject.GetComponent<AttentionRing>());

    auto& hand = Runtime::GameObject::Create("HandPointer", &parent.GetGameObject());
    PointerTemplates::BuildHandPointer(hand, true);
    hand.GetTransform().SetLocalPosition(position);
    hand.GetTransform().SetLocalEulerAngles({0, 0, 0});
    _pointerCanvasGroup = Runtime::Ref<Runtime::CanvasGroup>(hand.GetComponent<Runtime::CanvasGroup>());
    _pointerObject = Runtime::Ref<Runtime::GameObject>(&hand);
}

UIPointerController::~UIPointerController() {
    // Its moves call back into this controller, so none may outlive it.
    if (auto* hand = _pointerObject.Get()) Runtime::Tweens::Kill(*hand);
}

Runtime::RectTransform* UIPointerController::PointerTransform() const {
    auto* hand = _pointerObject.Get();
    return hand ? &hand->GetTransform() : nullptr;
}

void UIPointerController::Dismiss() {
    if (_dismissed) return;
    _dismissed = true;
    if (_onDestroyed) _onDestroyed(*this);
    ResetTween();
    if (auto* hand = _pointerObject.Get()) Runtime::Destroy(*hand);
    if (auto* ring = _attentionVfx.Get()) Runtime::Destroy(ring->GetGameObject());
}

void UIPointerController::ResetTween() {
    _stopAttentionVfx = true;
    if (auto* ring = _attentionVfx.Get()) {
        ring->StopCircleOutBurst();
        ring->GetGameObject().SetActive(false);
    }
    if (auto* hand = _pointerObject.Get()) Runtime::Tweens::Kill(*hand);
}

Runtime::Tween UIPointerController::FadePointerInTween(double duration) {
    auto* group = _pointerCanvasGroup.Get();
    if (!group) return {};
    group->SetAlpha(0);
    return Runtime::Tweens::Fade(*group, 1, duration).SetTarget(group->GetGameObject());
}

Runtime::Tween UIPointerController::FadePointerOut(double duration) {
    auto* group = _pointerCanvasGroup.Get();
    if (!group) return {};
    return Runtime::Tweens::Fade(*group, 0, duration).SetTarget(group->GetGameObject());
}

void UIPointerController::RotatePointer(Vector3 rotation) {
    if (auto* transform = PointerTransform()) transform->SetLocalEulerAngles(rotation);
}

Runtime::Tween UIPointerController::Bob(bool vertical) {
    auto* transform = PointerTransform();
    if (!transform) return {};
    const Vector3 from = transform->LocalPosition();
    auto tween = vertical ? Runtime::Tweens::LocalMoveY(*transform, from.y - BobDistance, HalfBobSeconds)
                          : Runtime::Tweens::LocalMoveX(*transform, from.x + BobDistance, HalfBobSeconds);
    tween.SetEase(Runtime::Ease::InOutSine).SetLoops(-1, Runtime::LoopType::Yoyo);
    return tween;
}

Runtime::Tween UIPointerController::MoveHandVertically() { return Bob(true); }

Runtime::Tween UIPointerController::MoveHandHorizontally() { return Bob(false); }

Runtime::Tween UIPointerController::MoveHandVerticallyAttentionVFX(Runtime::RectTransform& target) {
    auto* transform = PointerTransform();
    if (!transform) return {};
    _stopAttentionVfx = false;
    const float top = transform->LocalPosition().y;
    const float halfway = (top + (top - BobDistance)) / 2;
    auto tween = Bob(true);
    Runtime::Ref<Runtime::GameObject> targetRef(&target.GetGameObject());
    // The tween dies with the hand, and the controller kills the hand's tweens when it goes, so `this`
    // is alive whenever this runs.
    tween.OnStepComplete([this, targetRef, halfway] {
        auto* hand = PointerTransform();
        if (!hand || _stopAttentionVfx) return;
        if (hand->LocalPosition().y > halfway) Pulse(targetRef);
    });
    return tween;
}

void UIPointerController::Pulse(const Runtime::Ref<Runtime::GameObject>& target) {
    auto* ring = _attentionVfx.Get();
    auto* targetObject = target.Get();
    if (!ring || !targetObject) return;
    auto& ringObject = ring->GetGameObject();
    if (!ringObject.ActiveSelf()) {
        ringObject.GetTransform().SetPosition(targetObject->GetTransform().Position());
        ringObject.SetActive(true);
    }
    ring->StartCircleOutBurst();
}

Vector3 UIPointerController::GetBottomEdgeCenter(const Runtime::RectTransform& target,
                                                 const Runtime::RectTransform& pointer) {
    const Extent e = Measure(target, pointer);
    return {e.mean.x, e.min.y, e.mean.z};
}

Vector3 UIPointerController::GetLeftEdgeCenter(const Runtime::RectTransform& target,
                                               const Runtime::RectTransform& pointer) {
    const Extent e = Measure(target, pointer);
    return {e.min.x, e.mean.y, e.mean.z};
}

Vector3 UIPointerController::GetRightEdgeCenter(const Runtime::RectTransform& target,
                                                const Runtime::RectTransform& pointer) {
    const Extent e = Measure(target, pointer);
    return {e.max.x, e.mean.y, e.mean.z};
}

Vector3 UIPointerController::GetCenter(const Runtime::RectTransform& target, const Runtime::RectTransform& pointer) {
    return Measure(target, pointer).mean;
}

}  // namespace Tarnwick
