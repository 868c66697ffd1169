/*
 * Moves an element by tweening its anchored position. Awake records the resting position,
 * CalculateTargetPosition turns a direction into an end point, and SlideTo starts the tween toward
 * it. Both end points come from the recorded position and not the current one, so repeated or
 * interrupted slides do not add up to a drift.
 */
#include "ui/transitions/UITransitionSlide.h"

#include <stdexcept>
#include <string>

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/Canvas.h"

namespace Tarnwick::Spades {

void UITransitionSlide::RequireAwake(const char* what) const {
    if (!_elementRectTransform)
        throw std::logic_error(std::string("UITransitionSlide::") + what + " before the component woke");
}

void UITransitionSlide::Awake() {
    _elementRectTransform = &GetTransform();
    _originalPosition = _elementRectTransform->AnchoredPosition();
}

void UITransitionSlide::TransitionIn(std::function<void()> onComplete) {
    RequireAwake("TransitionIn");
    SlideTo(CalculateTargetPosition(*_elementRectTransform, slideDirection, true), slideInDuration, slideInEase,
            std::move(onComplete));
}

void UITransitionSlide::TransitionOut(std::function<void()> onComplete) {
    RequireAwake("TransitionOut");
    SlideTo(CalculateTargetPosition(*_elementRectTransform, slideDirection, false), slideOutDuration, slideOutEase,
            std::move(onComplete));
}

Runtime::Vector2 UITransitionSlide::CalculateTargetPosition(const Runtime::RectTransform& uiElement,
                                                            SlideDirection direction, bool slideIn) const {
    // The way in needs neither size nor canvas, so it leaves before the lookup and cannot log the
    // missing-canvas error.
    if (slideIn) return _originalPosition;
    const Runtime::Vector2 own = uiElement.GetRect().Size();
    Runtime::Vector2 canvasSize{0, 0};
    const Runtime::RectTransform* parent = uiElement.Parent();
    // The search begins at the parent, so an element that carries a canvas itself is still
    // measured against the one above it.
    const Runtime::Canvas* canvas =
        parent ? parent->GetGameObject().GetComponentInParent<Runtime::Canvas>(true) : nullptr;
    if (canvas)
        canvasSize = canvas->GetTransform().GetRect().Size();
    else
        Runtime::PlatformLog::Error("UITransitionSlide on '" + uiElement.GetGameObject().Name() +
                                    "' has no canvas above it: it slides by its own size only");
    // With a resting x of 100, an element 200 wide and a canvas 1080 wide, Left gives 100 - (200 +
    // 1080) = -1180 and Right gives 1380, while y stays at rest. Without a canvas, Left gives only
    // -100.
    const Runtime::Vector2 o = _originalPosition;
    switch (direction) {
        case SlideDirection::Up: return {o.x, o.y + (own.y + canvasSize.y)};
        case SlideDirection::Down: return {o.x, o.y - (own.y + canvasSize.y)};
        case SlideDirection::Left: return {o.x - (own.x + canvasSize.x), o.y};
        case SlideDirection::Right: return {o.x + (own.x + canvasSize.x), o.y};
    }
    return o;
}

void UITransitionSlide::SlideTo(Runtime::Vector2 target, float duration, Runtime::Ease ease,
                                std::function<void()> onComplete) {
    if (IsDestroyed()) return;
    Runtime::Tween tween = Runtime::Tweens::AnchorPos(*_elementRectTransform, target, duration);
    tween.SetEase(ease).SetOwner(*this);
    if (onComplete) tween.OnComplete(std::move(onComplete));
}

}  // namespace Tarnwick::Spades
