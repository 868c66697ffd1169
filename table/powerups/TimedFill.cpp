/*
 * Moves a fill between 0 and 1 and raises the events it crosses, working on state the caller owns
 * and passes by reference. Prepare has to run before the first Step, which relies on the sorted
 * events, the next index and the previous fill set there. Step does not stop at the end by itself,
 * so the caller checks HasRunOut before stepping again. The scale helpers then take the offer away
 * and bring the fallback in.
 */
#include "table/powerups/TimedFill.h"

#include <algorithm>
#include <utility>

#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/Image.h"
#include "table/powerups/TapGuard.h"

namespace Tarnwick::Spades::TimedFill {

void Prepare(bool countDown, float& fillAmount, float& prevFillAmount, int& nextEventIndex,
             std::vector<ButtonIntervalEvent>& intervalEvents) {
    fillAmount = countDown ? 1.0f : 0.0f;
    // Step compares strictly with the previous fill. Counting down, 1.1 > 1 lets an event at 1
    // fire; with a previous fill of 1 it would not be reached, and the loop would stay stuck on
    // it.
    prevFillAmount = countDown ? 1.1f : -0.1f;
    // The sort is stable, so events at the same fraction fire in the order they were added.
    std::stable_sort(intervalEvents.begin(), intervalEvents.end(),
                     [countDown](const ButtonIntervalEvent& a, const ButtonIntervalEvent& b) {
                         return countDown ? a.fillPercentage > b.fillPercentage : a.fillPercentage < b.fillPercentage;
                     });
    nextEventIndex = 0;
}

bool HasRunOut(bool countDown, float fillAmount) { return countDown ? fillAmount <= 0 : fillAmount >= 1; }

void Step(bool countDown, float deltaTime, float fillDuration, Runtime::Image* image, float& fillAmount,
          float& prevFillAmount, int& nextEventIndex, const std::vector<ButtonIntervalEvent>& intervalEvents) {
    // A zero duration runs out at once rather than dividing by it.
    const float delta = fillDuration > 0 ? deltaTime / fillDuration : 1.0f;
    // With a duration of 5, a frame of 0.1 seconds moves the fill by 0.02. The value may pass the
    // end, so only the image gets it clamped.
    fillAmount += countDown ? -delta : delta;
    if (image) image->SetFillAmount(std::clamp(fillAmount, 0.0f, 1.0f));
    // One long frame can cross several events: a fall from 0.8 to 0.4 raises those at 0.75 and
    // 0.5, in that order.
    while (nextEventIndex >= 0 && nextEventIndex < static_cast<int>(intervalEvents.size())) {
        const ButtonIntervalEvent& next = intervalEvents[static_cast<std::size_t>(nextEventIndex)];
        const float p = next.fillPercentage;
        const bool reached = countDown ? prevFillAmount > p && fillAmount <= p : prevFillAmount < p && fillAmount >= p;
        if (!reached) break;
        // Moved on before the handler runs, so an index set by the handler is not incremented
        // afterwards.
        ++nextEventIndex;
        // A handler may rebuild the list (the button is reset): hold the event while it runs.
        auto event = next.onFillReached;
        if (event) event->Invoke();
    }
    prevFillAmount = fillAmount;
}

Runtime::Tween ScaleIn(Runtime::RectTransform& offer, Runtime::Tween& held, float seconds) {
    // A caller that passes the same handle to ScaleIn and ScaleOut has one of them running at a
    // time.
    held.Kill();
    held = Runtime::Tweens::Scale(offer, 1.0f, seconds).SetEase(Runtime::Ease::OutBack);
    return held;
}

Runtime::Tween ScaleOut(Runtime::RectTransform& offer, Runtime::Tween& held, float seconds, std::function<void()> done) {
    held.Kill();
    held = Runtime::Tweens::Scale(offer, 0.0f, seconds).SetEase(Runtime::Ease::InBack).OnComplete(std::move(done));
    return held;
}

bool BringInFallback(Runtime::GameObject* fallback, float seconds) {
    if (!fallback) return false;
    // Shrunk before it is activated, so it does not appear at full size first.
    fallback->GetTransform().SetLocalScale({0, 0, 0});
    fallback->SetActive(true);
    // It comes in where the player may be tapping the offer that just ran out.
    TapGuard::Guard(*fallback);
    Runtime::Tweens::Scale(fallback->GetTransform(), 1.0f, seconds).SetEase(Runtime::Ease::OutBack);
    return true;
}

}  // namespace Tarnwick::Spades::TimedFill
