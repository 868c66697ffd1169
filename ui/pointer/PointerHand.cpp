/*
 * Moves the hand in endless tweens and ties ring bursts to the vertical one. Both bobs share a
 * helper that records the start position; the pulsing variant adds a step callback that triggers
 * the ring when the hand is in the upper half. PointerHand::ResetTween ends the motions and
 * pulses, and Pointer::ResetTween also kills tweens on the canvas group's object.
 */
#include "ui/pointer/PointerHand.h"

#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"

namespace Tarnwick {

void PointerHand::ResetTween() {
    _stopAttentionVfx = true;
    if (AttentionVfxCircle* ring = _attentionVfxCircle.Get()) {
        ring->StopCircleOutBurst();
        // Deactivating hides the ring at once, and makes the next TriggerAttentionVFX place it on
        // its target again.
        ring->GetGameObject().SetActive(false);
    }
    Runtime::Tweens::Kill(GetGameObject());
    Runtime::Tweens::KillByOwner(*this);
}

Runtime::Tween PointerHand::Bob(bool vertical) {
    Runtime::RectTransform& transform = GetTransform();
    // Measured afresh on each call, so a bob begun after a mid-motion reset swings from where the
    // hand stopped.
    _startPosition = transform.LocalPosition();
    auto tween = vertical ? Runtime::Tweens::LocalMoveY(transform, _startPosition.y - BobDistance, HalfBobSeconds)
                          : Runtime::Tweens::LocalMoveX(transform, _startPosition.x + BobDistance, HalfBobSeconds);
    tween.SetEase(Runtime::Ease::InOutSine).SetLoops(-1, Runtime::LoopType::Yoyo);
    return tween;
}

Runtime::Tween PointerHand::MoveHandVertically() { return Bob(true); }

Runtime::Tween PointerHand::MoveHandHorizontally() { return Bob(false); }

Runtime::Tween PointerHand::MoveHandVerticallyAttentionVFX(Runtime::RectTransform& target) {
    _stopAttentionVfx = false;
    auto tween = Bob(true);
    // From a start y of 100 the bob turns at 50 and halfway is 75, so a step ending at 100 pulses
    // and one ending at 50 does not.
    const float halfway = (_startPosition.y + (_startPosition.y - BobDistance)) / 2;
    Runtime::Ref<Runtime::GameObject> targetRef(&target.GetGameObject());
    // The tween is the hand's own (it dies with the hand), so this component is alive whenever it runs.
    tween.OnStepComplete([this, targetRef, halfway] {
        Runtime::GameObject* targetObject = targetRef.Get();
        if (!targetObject || _stopAttentionVfx) return;
        if (GetTransform().LocalPosition().y > halfway) TriggerAttentionVFX(targetObject->GetTransform());
    });
    return tween;
}

void PointerHand::TriggerAttentionVFX(Runtime::RectTransform& target) {
    AttentionVfxCircle* ring = _attentionVfxCircle.Get();
    if (!ring) return;
    ring->StopCircleOutBurst();
    Runtime::GameObject& ringObject = ring->GetGameObject();
    if (!ringObject.ActiveSelf()) {
        ringObject.GetTransform().SetPosition(target.Position());
        ringObject.SetActive(true);
    }
    ring->StartCircleOutBurst();
}

void Pointer::ResetTween() const {
    if (Runtime::CanvasGroup* group = canvasGroup.Get()) Runtime::Tweens::Kill(group->GetGameObject());
    if (Runtime::GameObject* transform = pointerTransform.Get()) Runtime::Tweens::Kill(*transform);
    if (PointerHand* hand = pointerHand.Get()) hand->ResetTween();
}

}  // namespace Tarnwick
