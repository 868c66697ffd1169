/*
 * Builds the default settings of the two hints, giving each its own curves.
 */
#include "table/hand/CardAnimationSettings.h"

#include <cmath>
#include <numbers>

namespace Tarnwick::Spades {

BaseCardAnimationSettingsSO BaseCardAnimationSettingsSO::IdleHighlight() {
    BaseCardAnimationSettingsSO settings;
    settings.moveYCurve = [](float t) { return std::sin(std::numbers::pi_v<float> * t); };
    return settings;
}

LiftUpAnimationSettingsSO LiftUpAnimationSettingsSO::LiftUp() {
    LiftUpAnimationSettingsSO settings;
    settings.moveUpDuration = 0.35f;
    // Fast at first, then slowing: half-way through the time the card is already at 0.75 of its
    // lift, 22.5 of 30.
    settings.moveYCurve = [](float t) { return 1 - (1 - t) * (1 - t); };
    settings.highLightDuration = 0.6f;
    settings.highLightEase = [](float t) { return t * t * (3 - 2 * t); };
    return settings;
}

}  // namespace Tarnwick::Spades
