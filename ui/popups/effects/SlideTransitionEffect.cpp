/*
 * Slides an element in to its home position and out again, without touching its alpha. Awake
 * stores the home position, and GetPosition turns a direction and the element's current size into
 * the far end of the slide. Show jumps to that far end and tweens home; Hide tweens from wherever
 * the element is to its own far end, then puts it back home through the callback given to Play.
 */
#include "ui/popups/effects/SlideTransitionEffect.h"

#include "runtime/math/Rect.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"

namespace Tarnwick::Spades {

void SlideTransitionEffect::Awake() {
    const Runtime::Vector2 home = GetTransform().AnchoredPosition();
    originalPosition = Runtime::Vector3(home.x, home.y, 0.0f);
}

Runtime::Vector2 SlideTransitionEffect::GetPosition(const Runtime::RectTransform& rectTransform,
                                                    SlideDirection direction, bool isInverse) {
    // The size is read on each call, so a resized element still moves by its present width or
    // height.
    const Runtime::Rect rect = rectTransform.GetRect();
    const float w = rect.width;
    const float h = rect.height;
    // The sign mirrors the point for a show: with a height of 600, Up gives (0, 600) as the target
    // of a hide and (0, -600) as the start of a show.
    const float sign = isInverse ? -1.0f : 1.0f;
    switch (direction) {
        case SlideDirection::Up: return {0.0f, sign * h};
        case SlideDirection::Down: return {0.0f, -sign * h};
        case SlideDirection::Left: return {-sign * w, 0.0f};
        case SlideDirection::Right: return {sign * w, 0.0f};
    }
    return {0.0f, 0.0f};
}

Runtime::Task<> SlideTransitionEffect::Show(Runtime::RectTransform& rectTransform, float duration, Runtime::Ease ease) {
    BeginTransition();
    // The default Up therefore enters from below. Home is not added to the start, so a home of (0,
    // 50) and a height of 600 make a slide of 650 units.
    rectTransform.SetAnchoredPosition(GetPosition(rectTransform, showDirection, true));
    const Runtime::Vector2 home{originalPosition.x, originalPosition.y};
    Runtime::Sequence sequence = Runtime::Tweens::MakeSequence();
    sequence.Append(Runtime::Tweens::AnchorPos(rectTransform, home, duration).SetEase(ease));
    return Play(sequence, rectTransform.GetGameObject());
}

Runtime::Task<> SlideTransitionEffect::Hide(Runtime::RectTransform& rectTransform, float duration, Runtime::Ease ease) {
    BeginTransition();
    Runtime::Sequence sequence = Runtime::Tweens::MakeSequence();
    sequence.Append(
        Runtime::Tweens::AnchorPos(rectTransform, GetPosition(rectTransform, hideDirection, false), duration)
            .SetEase(ease));
    // The sequence targets the element, so the element is alive whenever this runs.
    Runtime::RectTransform* element = &rectTransform;
    const Runtime::Vector2 home{originalPosition.x, originalPosition.y};
    return Play(sequence, rectTransform.GetGameObject(), [element, home] { element->SetAnchoredPosition(home); });
}

}  // namespace Tarnwick::Spades
