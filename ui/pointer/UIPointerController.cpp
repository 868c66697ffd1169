#include "ui/pointer/UIPointerController.h"

#include <algorithm>
#include <array>
#include <memory>

#include "runtime/render/ShapeTextures.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"

namespace Tarnwick {

namespace {

using Runtime::Vector3;

// The hand is a finger over a palm, its pivot at the fingertip so that placing it puts the tip there.
constexpr Runtime::Vector2 HandSize{110, 170};

Runtime::Image& AddShape(Runtime::GameObject& parent, const char* name, Runtime::Vector2 position,
                         Runtime::Vector2 size, float radius, Runtime::Color color) {
    auto& object = Runtime::GameObject::Create(name, &parent);
    object.GetTransform().SetAnchoredPosition(position);
    object.GetTransform().SetSizeDelta(size);
    auto& image = object.AddComponent<Runtime::Image>();
    image.SetSprite(Runtime::ShapeTextures::RoundedRect(radius));
    image.SetType(Runtime::Image::Type::Sliced);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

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
    _attentionVfx = Runtime::Ref<AttentionRing>(&ringObject.AddComponent<AttentionRing>());
    ringObject.SetActive(false);

    auto& hand = Runtime::GameObject::Create("HandPointer", &parent.GetGameObject());
    auto& transform = hand.GetTransform();
    transform.SetSizeDelta(HandSize);
    transform.SetPivot({0.5f, 1});
    transform.SetLocalPosition(position);
    transform.SetLocalEulerAngles({0, 0, 0});
    auto& canvas = hand.AddComponent<Runtime::Canvas>();
    canvas.SetOverrideSorting(true);
    canvas.SetSortingLayerName(SortingLayer);
    _pointerCanvasGroup = Runtime::Ref<Runtime::CanvasGroup>(&hand.AddComponent<Runtime::CanvasGroup>());
    _pointerCanvasGroup->SetBlocksRaycasts(false);
    _pointerCanvasGroup->SetInteractable(false);
    const Runtime::Color skin(0.98f, 0.86f, 0.72f);
    // Positions are from the hand's centre; the fingertip is at its top edge.
    AddShape(hand, "Palm", {0, -45}, {110, 80}, 30, skin);
    AddShape(hand, "Finger", {0, 30}, {34, 110}, 16, skin);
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
