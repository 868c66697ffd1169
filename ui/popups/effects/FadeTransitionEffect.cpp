/*
 * Animates the alpha of a canvas group with a single tween, adding the group when the object has
 * none. Show and Hide both begin by killing this effect's earlier transition, then pass the new
 * sequence to Play with the object that owns the group as its target.
 */
#include "ui/popups/effects/FadeTransitionEffect.h"

#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"

namespace Tarnwick::Spades {

Runtime::Task<> FadeTransitionEffect::Show(Runtime::RectTransform& /*rectTransform*/, float duration,
                                           Runtime::Ease ease) {
    BeginTransition();
    Runtime::CanvasGroup& group = GetGameObject().GetOrAddComponent<Runtime::CanvasGroup>();
    canvasGroup = group;
    group.SetAlpha(0.0f);
    Runtime::Sequence sequence = Runtime::Tweens::MakeSequence();
    sequence.Append(Runtime::Tweens::Fade(group, 1.0f, duration).SetEase(ease));
    return Play(sequence, GetGameObject());
}

Runtime::Task<> FadeTransitionEffect::Hide(Runtime::RectTransform& rectTransform, float duration, Runtime::Ease ease) {
    BeginTransition();
    Runtime::GameObject& element = rectTransform.GetGameObject();
    Runtime::CanvasGroup& group = element.GetOrAddComponent<Runtime::CanvasGroup>();
    Runtime::Sequence sequence = Runtime::Tweens::MakeSequence();
    // No starting alpha is set: a hide that interrupts a show of the same group at 0.4 fades from
    // 0.4 and does not jump to 1 first.
    sequence.Append(Runtime::Tweens::Fade(group, 0.0f, duration).SetEase(ease));
    return Play(sequence, element);
}

}  // namespace Tarnwick::Spades
