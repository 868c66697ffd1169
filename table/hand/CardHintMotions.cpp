/*
 * Moves and tints one card per coroutine, a step each frame, until its token is cancelled. The two
 * hint motions loop over a pause and an active phase and measure both from one elapsed time;
 * Settle runs once and brings the card back to rest. A cancelled motion writes nothing more, so
 * Settle picks up from whatever height and glow it finds.
 */
#include "table/hand/CardHintMotions.h"

#include <algorithm>

#include "runtime/core/Awaitables.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/Time.h"
#include "runtime/scene/GameObject.h"
#include "table/cards/CardController.h"

namespace Tarnwick::Spades {

namespace {

float Delta() { return Runtime::FrameLoop::Current().GetTime().DeltaTime(); }

// A duration of zero or less counts as finished, which also avoids dividing by zero.
float Progress(float elapsed, float duration) {
    return duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
}

float Eased(const BaseCardAnimationSettingsSO::Curve& curve, float t) { return curve ? curve(t) : t; }

Runtime::Color Mix(const Runtime::Color& a, const Runtime::Color& b, float t) {
    return Runtime::Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

// Changes y alone, so the container's x and z stay as they are; a card without a container is
// skipped.
void SetY(CardController& card, float y) {
    if (!card.container) return;
    auto& transform = card.container->GetTransform();
    Runtime::Vector3 p = transform.LocalPosition();
    p.y = y;
    transform.SetLocalPosition(p);
}

void SetGlow(CardController& card, const Runtime::Color& color) {
    if (card.containerGlow) card.containerGlow->SetColor(color);
}

}  // namespace

float CardHintMotions::ContainerY(const CardController& card) {
    return card.container ? card.container->GetTransform().LocalPosition().y : 0;
}

Runtime::Color CardHintMotions::GlowColor(const CardController& card) {
    return card.containerGlow ? card.containerGlow->GetColor() : Runtime::Color(1, 1, 1, 0);
}

Runtime::Task<> CardHintMotions::IdleHighlight(CardController& card, BaseCardAnimationSettingsSO settings,
                                               float delayBetweenRepetitions, Runtime::CancellationToken token) {
    // Every run starts again from the values the card had when the hint began.
    const Runtime::Color built = GlowColor(card);
    const float baseY = ContainerY(card);
    const float glowUp = settings.moveUpDuration * 0.5f;
    // With a delay of 3, a move of 1 and a reset of 0.2, a run lasts 4.2 s. At 3.5 s u is 0.5: the
    // sine curve is at its peak, 30 above baseY, and the glow has just reached its full colour.
    const float run = delayBetweenRepetitions + settings.moveUpDuration + settings.resetDuration;
    float elapsed = 0;
    while (!token.IsCancellationRequested()) {
        elapsed += Delta();
        // Subtracting keeps the overshoot, so 4.25 s becomes 0.05 and the rhythm does not drift
        // with the frame rate.
        if (elapsed >= run) elapsed -= run;
        const float u = elapsed - delayBetweenRepetitions;
        // Below zero the pause is still running and the card is left alone. The first run begins
        // with this pause too.
        if (u >= 0) {
            SetY(card, baseY + settings.moveUpBy * Eased(settings.moveYCurve, Progress(u, settings.moveUpDuration)));
            if (u < settings.moveUpDuration)
                SetGlow(card, Mix(built, settings.highlightColor, Progress(u, glowUp)));
            else
                SetGlow(card, Mix(built, settings.highlightEndColor,
                                  Progress(u - settings.moveUpDuration, settings.resetDuration)));
        }
        auto next = Runtime::NextFrame();
        co_await next;
    }
}

Runtime::Task<> CardHintMotions::LiftUpAndPulse(CardController& card, LiftUpAnimationSettingsSO settings,
                                                float delayBetweenRepetitions, Runtime::CancellationToken token) {
    const float baseY = ContainerY(card);
    float elapsed = 0;
    // The step that passes the duration is clamped to full progress, so an uncancelled lift ends
    // exactly moveUpBy above baseY.
    while (!token.IsCancellationRequested() && elapsed < settings.moveUpDuration) {
        elapsed += Delta();
        SetY(card, baseY + settings.moveUpBy * Eased(settings.moveYCurve, Progress(elapsed, settings.moveUpDuration)));
        auto next = Runtime::NextFrame();
        co_await next;
    }
    // Lifted, the card stays up while its glow pulses.
    const Runtime::Color built = GlowColor(card);
    const float pulse = settings.highLightDuration;
    // The glow takes one pulse length for each of its two halves: a delay of 3 and a pulse of 0.6
    // make a run of 4.2 s.
    const float run = delayBetweenRepetitions + 2 * pulse;
    elapsed = 0;
    while (!token.IsCancellationRequested()) {
        elapsed += Delta();
        if (elapsed >= run) elapsed -= run;
        const float u = elapsed - delayBetweenRepetitions;
        if (u >= 0) {
            if (u < pulse)
                SetGlow(card, Mix(built, settings.highlightColor, Eased(settings.highLightEase, Progress(u, pulse))));
            else
                SetGlow(card, Mix(built, settings.highlightEndColor, Progress(u - pulse, pulse)));
        }
        auto next = Runtime::NextFrame();
        co_await next;
    }
}

Runtime::Task<> CardHintMotions::Settle(CardController& card, Runtime::Color endColor, float duration,
                                        Runtime::CancellationToken token) {
    const float fromY = ContainerY(card);
    const Runtime::Color fromGlow = GlowColor(card);
    float elapsed = 0;
    while (!token.IsCancellationRequested() && elapsed < duration) {
        elapsed += Delta();
        const float t = Progress(elapsed, duration);
        // The target is local y 0, not the height at which the hint began. From 30 with a duration
        // of 0.2, the card is at 22.5 after 0.05 s.
        SetY(card, fromY * (1 - t));
        SetGlow(card, Mix(fromGlow, endColor, t));
        auto next = Runtime::NextFrame();
        co_await next;
    }
    // Without a positive duration the loop above never runs, so the resting values are set here in
    // one go.
    if (!token.IsCancellationRequested() && duration <= 0) {
        SetY(card, 0);
        SetGlow(card, endColor);
    }
}

}  // namespace Tarnwick::Spades
