#pragma once

#include <functional>

#include "runtime/math/Color.h"

namespace Tarnwick::Spades {

// The timings and colours of a playable-card hint. A curve maps the move's progress (0..1) to the share
// of the lift shown.
struct BaseCardAnimationSettingsSO {
    using Curve = std::function<float(float)>;

    Curve moveYCurve;
    Runtime::Color highlightColor = Runtime::Color(1, 0.92156863f, 0.015686275f, 1);
    Runtime::Color highlightEndColor = Runtime::Color(1, 1, 1, 0);
    float moveUpDuration = 1;
    float resetDuration = 0.2f;
    float moveUpBy = 30;

    const Curve& MoveYCurve() const { return moveYCurve; }
    const Runtime::Color& HighlightColor() const { return highlightColor; }
    const Runtime::Color& HighlightEndColor() const { return highlightEndColor; }
    float MoveUpDuration() const { return moveUpDuration; }
    float ResetDuration() const { return resetDuration; }
    float MoveUpBy() const { return moveUpBy; }

    // The bob of the glow-and-bob hint: up and back down, so each repetition starts where the last ended.
    static BaseCardAnimationSettingsSO IdleHighlight();
};

struct LiftUpAnimationSettingsSO : BaseCardAnimationSettingsSO {
    float highLightDuration = 0.5f;
    Curve highLightEase;

    float HighLightDuration() const { return highLightDuration; }
    const Curve& HighLightEase() const { return highLightEase; }

    // The lift of the lift-up hint eases out and stays up while the glow pulses.
    static LiftUpAnimationSettingsSO LiftUp();
};

}  // namespace Tarnwick::Spades
