#pragma once

#include <cstdint>

#include "runtime/tween/Ease.h"

namespace Tarnwick::Spades {

// How a win-streak flame badge fits the place it is put in.
enum class WinStreakWidgetResizeMode : std::int32_t {
    None = 0,            // keeps whatever scale it was given
    StretchAnchors = 1,  // as high as its parent
    FixedSize = 2,       // as high as the preset's fixedHeight
};

// One placement's look of the win-streak flame badge: how it is sized and which of its effects play,
// when. Delays are milliseconds on the frame loop (below 1: none); durations are seconds.
struct WinStreakWidgetPresetSO {
    WinStreakWidgetResizeMode resizeParentMode = WinStreakWidgetResizeMode::FixedSize;
    bool animateScaleIn = true;
    float fixedHeight = 80;
    bool startAnimationsOnSetup = false;
    std::int32_t animationsOnSetupDelayMs = 0;
    // A tap on the badge opens the win-streak information popup.
    bool enableButton = false;
    bool showBackgroundGlow = true;
    bool enableBurst = false;
    std::int32_t burstPlayDelayMs = 1000;
    bool enableTextPulse = true;
    std::int32_t pulsePlayDelayMs = 400;
    bool enableParticles = true;
    std::int32_t particlesPlayDelayMs = 1000;
    std::int32_t pulsateLoopsAmount = 6;
    float pulsateScale = 1.15f;
    float scaleInDuration = 0.4f;
    float pulsateDuration = 0.4f;
    Runtime::Ease scaleInEase = Runtime::Ease::OutBack;
};

}  // namespace Tarnwick::Spades
