#pragma once

#include <functional>
#include <vector>

#include "table/powerups/ButtonIntervalEvent.h"

#include "runtime/tween/Tween.h"

namespace Runtime {
class GameObject;
class Image;
class RectTransform;
}

namespace Tarnwick::Spades {

// The fill of a timed button, shared by TimedButton and TimedMultiplierButton: the values live on the
// component (they are its fields), these steps move them.
namespace TimedFill {

// Puts the fill at its start (1 counting down, 0 up) and the previous fill just outside the range, so an
// event at exactly the start fires on the first step; sorts the events in the order the fill meets them.
void Prepare(bool countDown, float& fillAmount, float& prevFillAmount, int& nextEventIndex,
             std::vector<ButtonIntervalEvent>& intervalEvents);

// True when the fill has run out.
bool HasRunOut(bool countDown, float fillAmount);

// Moves the fill by `deltaTime` of `fillDuration`, shows it on `image` (when given) and raises, in order,
// every event the step crossed.
void Step(bool countDown, float deltaTime, float fillDuration, Runtime::Image* image, float& fillAmount,
          float& prevFillAmount, int& nextEventIndex, const std::vector<ButtonIntervalEvent>& intervalEvents);

// The offer's own scale in (to full size) and out (to nothing, then `done`), over `seconds`; each
// replaces the tween held in `held`, which it returns.
Runtime::Tween ScaleIn(Runtime::RectTransform& offer, Runtime::Tween& held, float seconds);
Runtime::Tween ScaleOut(Runtime::RectTransform& offer, Runtime::Tween& held, float seconds, std::function<void()> done);

// Brings the fallback in where the offer was: from nothing to full size over `seconds`, taking no taps
// for TapGuard::DefaultSeconds. Without a fallback nothing happens (false).
bool BringInFallback(Runtime::GameObject* fallback, float seconds);

}  // namespace TimedFill
}  // namespace Tarnwick::Spades
