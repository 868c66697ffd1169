/*
 * Runs an offer through two flags, _filling and _firstStep. SetupTimedButton prepares the fill and
 * StartFill arms it, after the scale-in when transitions are on; Update then raises onStart,
 * advances the fill and raises onFinish once it has run out. With transitions on, the scale-out
 * follows and leads to the fallback object. The fill steps and the scaling are handed to
 * TimedFill, which works on this component's fields.
 */
#include "table/powerups/TimedButton.h"

#include "foundation/core/GameSystems.h"
#include "rules/values/IStatistics.h"
#include "runtime/core/Time.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/Image.h"
#include "table/powerups/TimedFill.h"

namespace Tarnwick::Spades {

void TimedButton::Awake() {
    // Transitions scale in from nothing; the button is not seen before its first offer.
    if (enableTransitions) GetTransform().SetLocalScale({0, 0, 0});
}

void TimedButton::SetupTimedButton(bool isRvIconActive, float targetDuration) {
    if (rvIcon) rvIcon->SetActive(isRvIconActive);
    fillDuration = targetDuration;
    // Stops a run still in progress, so Update does not advance the newly prepared fill while the
    // button scales in.
    _filling = false;
    TimedFill::Prepare(countDown, fillAmount, prevFillAmount, nextEventIndex, intervalEvents);
    if (targetImage) targetImage->SetFillAmount(fillAmount);
    if (enableTransitions) {
        TransitionIn().OnComplete([this] { StartFill(); });
    } else {
        StartFill();
    }
}

void TimedButton::SetCallbackObject(Runtime::GameObject* callbackButton, std::shared_ptr<Runtime::Event<>> invoked) {
    _callbackButton = callbackButton;
    onCallbackButtonInvoked = std::move(invoked);
}

void TimedButton::StartFill() {
    _filling = true;
    _firstStep = true;
}

bool TimedButton::StatisticGateHolds() const {
    // An empty name means no gate. A missing statistics service counts as a closed gate, so the
    // offer then waits.
    if (BoostUsedStatistic.empty()) return true;
    auto statistics = GameSystems::TryGet<IStatistics>();
    return statistics && statistics->Get(BoostUsedStatistic) > 0;
}

void TimedButton::Update() {
    if (!_filling) return;
    if (_firstStep) {
        _firstStep = false;
        onStart.Invoke();
        // Checked once per run, after onStart has gone out: a statistic that rises later does not
        // set a waiting fill going until the next SetupTimedButton.
        if (!StatisticGateHolds()) {
            // Held full: the offer waits for a tap instead of running out.
            _filling = false;
            return;
        }
    }
    // Tested before the step, so the step that reaches the end still draws its frame and onFinish
    // comes on the next Update.
    if (TimedFill::HasRunOut(countDown, fillAmount)) {
        _filling = false;
        onFinish.Invoke();
        if (enableTransitions) TransitionOut();
        return;
    }
    TimedFill::Step(countDown, Runtime::Time::Current().DeltaTime(), fillDuration, targetImage.Get(), fillAmount,
                    prevFillAmount, nextEventIndex, intervalEvents);
}

void TimedButton::OnEnable() { Reset(); }

void TimedButton::OnDisable() {
    // Enabling the button again does not by itself resume the interrupted countdown.
    _filling = false;
    Reset();
}

void TimedButton::StartFlashing() {
    // Kills an earlier flash and restores green first, so the new tween swings between green and
    // red and not from a half-blended colour.
    Reset();
    if (!targetImage) return;
    flashingTween = Runtime::Tweens::ColorTo(*targetImage, redColor.ToColor(), flashingSpeed)
                        .SetLoops(-1, Runtime::LoopType::Yoyo)
                        .SetEase(Runtime::Ease::InOutSine)
                        .SetOwner(*this);
}

Runtime::Tween TimedButton::TransitionIn() { return TimedFill::ScaleIn(GetTransform(), _scaleTween, scaleInSpeed); }

void TimedButton::TransitionOut() {
    TimedFill::ScaleOut(GetTransform(), _scaleTween, scaleOutSpeed, [this] { TransitionCallbackButtonIn(); });
}

void TimedButton::TransitionCallbackButtonIn() {
    // When no fallback was brought in, the event stays silent too.
    if (!TimedFill::BringInFallback(_callbackButton.Get(), scaleInSpeed)) return;
    // Held in case a handler replaces the event.
    if (auto invoked = onCallbackButtonInvoked) invoked->Invoke();
}

void TimedButton::KillTween() { flashingTween.Kill(); }

void TimedButton::Reset() {
    KillTween();
    if (targetImage) targetImage->SetColor(greenColor.ToColor());
}

}  // namespace Tarnwick::Spades
