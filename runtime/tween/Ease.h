#pragma once

#include <cmath>
#include <limits>
#include <memory>
#include <string_view>

namespace Runtime {

class AnimationCurve;

// How a tween's progress (0 at the start, 1 at the end) becomes the fraction of the way it has gone.
// In eases start slowly, Out eases end slowly, InOut do both. Back overshoots (by `overshoot`), Elastic
// swings past the end and settles (by `amplitude` and `period`), Bounce bounces off the end.
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InExpo, OutExpo, InOutExpo,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
    InElastic, OutElastic, InOutElastic,
};

namespace Easing {

inline constexpr float DefaultOvershoot = 1.70158f;
inline constexpr float DefaultAmplitude = 1.0f;
// Elastic InOut swings over a longer period than In and Out when none is given.
inline constexpr float DefaultPeriod = 0.3f;
inline constexpr float DefaultInOutPeriod = 0.45f;

// Progress 0 gives 0 and 1 gives 1 exactly for every ease, so a tween lands on its end value.
// `overshootOrAmplitude` is the overshoot of Back and the amplitude of Elastic; `period` is Elastic's.
// A NaN parameter means the default.
float Evaluate(Ease ease, float t, float overshootOrAmplitude = std::numeric_limits<float>::quiet_NaN(),
               float period = std::numeric_limits<float>::quiet_NaN());

std::string_view Name(Ease ease);

}  // namespace Easing

// What a tween or sequence eases by: one of the eases above or an authored curve.
struct EaseSettings {
    Ease ease = Ease::OutQuad;
    float overshootOrAmplitude = std::numeric_limits<float>::quiet_NaN();
    float period = std::numeric_limits<float>::quiet_NaN();
    std::shared_ptr<const AnimationCurve> curve;

    static EaseSettings Of(Ease ease) {
        EaseSettings settings;
        settings.ease = ease;
        return settings;
    }
    float Evaluate(float t) const;
};

}  // namespace Runtime
