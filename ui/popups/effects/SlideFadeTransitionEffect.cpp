/*
 * Shows an element by sliding it from a fixed low position to its home while its alpha rises to 1,
 * and hides it by running both the other way. Awake records the home position and the canvas
 * group, so it has to run before either transition reads them. Show and Hide each call
 * BeginTransition, build one sequence with the slide and the fade side by side, and hand it to
 * Play, whose task they return.
 */
#include "ui/popups/effects/SlideFadeTransitionEffect.h"

#include "runtime/math/Vector2.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"

namespace Tarnwick::Spades {

void SlideFadeTransitionEffect::Awake() {
    // Home is read from this component's own transform, while Show and Hide move the element they
    // are given.
    const Runtime::Vector2 home = GetTransform().AnchoredPosition();
    originalPosition = Runtime::Vector3(home.x, home.y, 0.0f);
    canvasGroup = GetGameObject().GetOrAddComponent<Runtime::CanvasGroup>();
}

Runtime::CanvasGroup& SlideFadeTransitionEffect::Group() {
    // The group lives on this object; one removed since creation is put back rather than written freed.
    if (!canvasGroup) canvasGroup = GetGameObject().GetOrAddComponent<Runtime::CanvasGroup>();
    return *canvasGroup;
}

Runtime::Task<> SlideFadeTransitionEffect::Show(Runtime::RectTransform& rectTransform, float /*duration*/,
                                                Runtime::Ease ease) {
    BeginTransition();
    Runtime::CanvasGroup& group = Group();
    // Position and alpha are set before the tweens are built, so the slide starts from below
    // whatever state the element was left in. With a home of (0, 100) it covers 500 units, from
    // -400 to 100.
    rectTransform.SetAnchoredPosition(OffscreenPosition);
    group.SetAlpha(0.0f);
    const Runtime::Vector2 home{originalPosition.x, originalPosition.y};
    Runtime::Sequence sequence = Runtime::Tweens::MakeSequence();
    sequence.Append(Runtime::Tweens::AnchorPos(rectTransform, home, slideDuration).SetEase(ease));
    // Join runs the fade alongside the slide rather than after it: with the default durations the
    // element is opaque at 0.2 and still moving until 0.3.
    sequence.Join(Runtime::Tweens::Fade(group, 1.0f, fadeDuration).SetEase(ease));
    return Play(sequence, rectTransform.GetGameObject());
}

Runtime::Task<> SlideFadeTransitionEffect::Hide(Runtime::RectTransform& rectTransform, float /*duration*/,
                                                Runtime::Ease ease) {
    BeginTransition();
    Runtime::CanvasGroup& group = Group();
    Runtime::Sequence sequence = Runtime::Tweens::MakeSequence();
    sequence.Append(Runtime::Tweens::AnchorPos(rectTransform, OffscreenPosition, slideDuration).SetEase(ease));
    sequence.Join(Runtime::Tweens::Fade(group, 0.0f, fadeDuration).SetEase(ease));
    // The sequence targets the element, so the element is alive whenever this runs.
    Runtime::RectTransform* element = &rectTransform;
    // Copied by value, so the callback needs nothing from this component when it runs.
    const Runtime::Vector2 home{originalPosition.x, originalPosition.y};
    return Play(sequence, rectTransform.GetGameObject(), [element, home] { element->SetAnchoredPosition(home); });
}

}  // namespace Tarnwick::Spades
