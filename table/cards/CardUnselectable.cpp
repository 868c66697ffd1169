/*
 * Tweens the overlay's alpha, ending the fade under way first so that two never pull at one canvas
 * group.
 */
#include "table/cards/CardUnselectable.h"

#include "runtime/tween/TweenShortcuts.h"

namespace Tarnwick::Spades {

void CardUnselectable::FadeTo(float alpha) {
    if (!_canvasGroup) return;
    _fade.Kill();
    _fade = Runtime::Tweens::Fade(*_canvasGroup, alpha, _duration);
}

}  // namespace Tarnwick::Spades
