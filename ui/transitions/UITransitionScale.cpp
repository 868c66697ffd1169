/*
 * Plays the scale tweens for both directions. Awake caches the transform and its scale, each
 * direction checks that this has happened, and both end in ScaleTo with their own target, duration
 * and ease.
 */
#include "ui/transitions/UITransitionScale.h"

#include <stdexcept>
#include <string>

#include "runtime/tween/TweenShortcuts.h"

namespace Tarnwick::Spades {

void UITransitionScale::RequireAwake(const char* what) const {
    if (!_elementRectTransform)
        throw std::logic_error(std::string("UITransitionScale::") + what + " before the component woke");
}

void UITransitionScale::Awake() {
    _elementRectTransform = &GetTransform();
    // Read before a way out can shrink the element; a later reading could take a shrunken scale as
    // the target of the way in.
    _originalScale = _elementRectTransform->LocalScale();
}

void UITransitionScale::TransitionIn(std::function<void()> onComplete) {
    RequireAwake("TransitionIn");
    ScaleTo(_originalScale, scaleInDuration, scaleInEase, std::move(onComplete));
}

void UITransitionScale::TransitionOut(std::function<void()> onComplete) {
    RequireAwake("TransitionOut");
    ScaleTo(scaleOut, scaleOutDuration, scaleOutEase, std::move(onComplete));
}

void UITransitionScale::ScaleTo(Runtime::Vector3 scale, float duration, Runtime::Ease ease,
                                std::function<void()> onComplete) {
    // Once the component is destroyed no tween starts, and onComplete is dropped uncalled.
    if (IsDestroyed()) return;
    Runtime::Tween tween = Runtime::Tweens::Scale(*_elementRectTransform, scale, duration);
    tween.SetEase(ease).SetOwner(*this);
    if (onComplete) tween.OnComplete(std::move(onComplete));
}

}  // namespace Tarnwick::Spades
