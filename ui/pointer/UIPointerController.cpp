/*
 * Builds a hand and its ring as two sibling objects under one parent, forwards moves to the hand's
 * PointerHand, and tears both down on dismissal. The scene objects can vanish first, so they are
 * looked up again on use, and a missing one gives null, an empty tween or no action. Dismissal
 * takes effect once, whether it comes from the owner, a Handle or the destructor. The static
 * functions just measure a target and return a point to use as the hand's local position.
 */
#include "ui/pointer/UIPointerController.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string_view>

#include "runtime/render/ShapeTextures.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "ui/pointer/PointerTemplates.h"

namespace Tarnwick {

namespace {

using Runtime::Vector3;

// The pointer serves only to find its parent; without one the corners stay in world space.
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

// Min and max start from a real corner, since starting from zero would stretch the bounds of a
// target away from the origin. Corners (10,20), (110,20), (110,60) and (10,60) give min (10,20),
// max (110,60) and mean (60,40).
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
                                         DestroyedCallback onDestroyed, bool isChildPointer, const char* handTemplate)
    : _onDestroyed(std::move(onDestroyed)),
      _self(std::make_shared<UIPointerController*>(this)),
      _isChildPointer(isChildPointer) {
    // Compares the text, not the address, so handTemplate must not be null. Its one effect is this
    // choice: an id other than the any-layer one puts hand and ring on canvases of their own.
    const bool onOwnLayer = std::string_view(handTemplate) != PointerTemplates::HandPointerAnyLayerId;
    auto& ringObject = Runtime::GameObject::Create("AttentionVfxCircle", &parent.GetGameObject());
    ringObject.GetTransform().SetLocalPosition(position);
    PointerTemplates::BuildAttentionVfxCircle(ringObject);
    if (onOwnLayer) {
        // The ring bursts on the target, which may be lifted over the dim: it draws just under the hand.
        auto& ringCanvas = ringObject.AddComponent<Runtime::Canvas>();
        ringCanvas.SetOverrideSorting(true);
        ringCanvas.SetSortingLayerName(SortingLayer);
        ringCanvas.SetSortingOrder(HandSortingOrder - 1);
    }
    _attentionVfx = Runtime::Ref<AttentionVfxCircle>(ringObject.GetComponent<AttentionVfxCircle>());

    auto& hand = Runtime::GameObject::Create("HandPointer", &parent.GetGameObject());
    PointerTemplates::BuildHandPointer(hand, onOwnLayer);
    hand.GetTransform().SetLocalPosition(position);
    hand.GetTransform().SetLocalEulerAngles({0, 0, 0});
    _pointerCanvasGroup = Runtime::Ref<Runtime::CanvasGroup>(hand.GetComponent<Runtime::CanvasGroup>());
    _pointerObject = Runtime::Ref<Runtime::GameObject>(&hand);
    _pointer.canvasGroup = _pointerCanvasGroup;
    _pointer.pointerObject = _pointerObject;
    _pointer.pointerTransform = _pointerObject;
    _pointer.pointerHand = Runtime::Ref<PointerHand>(hand.GetComponent<PointerHand>());
    // Without this link TriggerAttentionVFX finds no ring, and the pulsing bob moves without
    // bursts.
    if (PointerHand* pointerHand = _pointer.pointerHand.Get()) pointerHand->_attentionVfxCircle = _attentionVfx;
}

UIPointerController::~UIPointerController() {
    // An owner that went without dismissing its pointer (its popup closed, its scene unloaded) still
    // takes the hand, the ring and its count away with it.
    Dismiss();
}

// The handle holds a weak pointer to _self, so it expires when the controller is destroyed; after
// a mere dismissal Alive still returns true.
UIPointerController::Handle UIPointerController::MakeHandle() const {
    Handle handle;
    handle._controller = _self;
    return handle;
}

void UIPointerController::Handle::Dismiss() const {
    if (auto controller = _controller.lock()) (*controller)->Dismiss();
}

Runtime::RectTransform* UIPointerController::PointerTransform() const {
    auto* hand = _pointerObject.Get();
    return hand ? &hand->GetTransform() : nullptr;
}

void UIPointerController::Dismiss() {
    if (_dismissed) return;
    // Set before the callback, so a callback that calls Dismiss again returns at the check above.
    // The callback runs before this call destroys the hand and the ring.
    _dismissed = true;
    if (_onDestroyed) _onDestroyed(*this);
    ResetTween();
    if (auto* hand = _pointerObject.Get()) Runtime::Destroy(*hand);
    if (auto* ring = _attentionVfx.Get()) Runtime::Destroy(ring->GetGameObject());
}

void UIPointerController::ResetTween() { _pointer.ResetTween(); }

Runtime::Tween UIPointerController::FadePointerInTween(double duration) {
    auto* group = _pointerCanvasGroup.Get();
    if (!group) return {};
    group->SetAlpha(0);
    // Targeting the hand's object lets ResetTween end the fade, as it kills tweens by that object.
    return Runtime::Tweens::Fade(*group, 1, duration).SetTarget(group->GetGameObject());
}

Runtime::Tween UIPointerController::FadePointerOut(double duration) {
    auto* group = _pointerCanvasGroup.Get();
    if (!group) return {};
    return Runtime::Tweens::Fade(*group, 0, duration).SetTarget(group->GetGameObject());
}

// Sets the angles outright, so repeated calls do not add up; the hand turns about its pivot at the
// fingertip.
void UIPointerController::RotatePointer(Vector3 rotation) {
    if (auto* transform = PointerTransform()) transform->SetLocalEulerAngles(rotation);
}

Runtime::Tween UIPointerController::MoveHandVertically() {
    PointerHand* hand = Hand();
    return hand ? hand->MoveHandVertically() : Runtime::Tween{};
}

Runtime::Tween UIPointerController::MoveHandHorizontally() {
    PointerHand* hand = Hand();
    return hand ? hand->MoveHandHorizontally() : Runtime::Tween{};
}

Runtime::Tween UIPointerController::MoveHandVerticallyAttentionVFX(Runtime::RectTransform& target) {
    PointerHand* hand = Hand();
    return hand ? hand->MoveHandVerticallyAttentionVFX(target) : Runtime::Tween{};
}

// Takes y from the lowest corner and x from the average: the corners in Measure's example give
// (60,20), while the left edge, right edge and centre give (10,40), (110,40) and (60,40). For a
// rotated target this is the edge of its bounding box, not of the rectangle itself.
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
