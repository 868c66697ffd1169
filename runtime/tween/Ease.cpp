/*
 * Turns a tween's progress into an eased fraction, by an authored curve if one is set and by a
 * built-in formula otherwise. The built-in path settles the ends and the default parameters first
 * and then switches to a formula, so the helpers meet progress from 0 to 1. None of the formulas
 * keeps state.
 */
#include "runtime/tween/Ease.h"

#include <numbers>

#include "runtime/tween/AnimationCurve.h"

namespace Runtime {

namespace {

constexpr float Pi = std::numbers::pi_v<float>;

// Four equally steep parabolas that meet at 1. Since n is d squared, the first reaches n / d² = 1
// at t = 1/d, where the second starts at 0.25 + 0.75 = 1 before it dips to 0.75. Changing one
// constant alone breaks the joins.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The phase shift that makes an elastic swing of amplitude `a` start at zero.
float ElasticShift(float a, float p) { return a <= 1 ? p / 4 : p / (2 * Pi) * std::asin(1 / a); }

float InElastic(float t, float a, float p) {
    // A swing of amplitude below 1 would miss the value 1 at the end.
    a = std::max(a, 1.0f);
    const float s = ElasticShift(a, p);
    t -= 1;
    return -(a * std::exp2(10 * t) * std::sin((t - s) * (2 * Pi) / p));
}

float OutElastic(float t, float a, float p) {
    a = std::max(a, 1.0f);
    const float s = ElasticShift(a, p);
    return a * std::exp2(-10 * t) * std::sin((t - s) * (2 * Pi) / p) + 1;
}

float Power(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i) r *= t;
    return r;
}

float InPower(float t, int n) { return Power(t, n); }
float OutPower(float t, int n) { return 1 - Power(1 - t, n); }
float InOutPower(float t, int n) {
    if (t < 0.5f) return Power(2 * t, n) / 2;
    return 1 - Power(2 - 2 * t, n) / 2;
}

}  // namespace

float Easing::Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
    // Written as a negation so that NaN progress gives 0 too. The early returns make the ends
    // exact: InExpo at 0 would otherwise give 2^-10, about 0.001.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    const float overshoot = std::isnan(overshootOrAmplitude) ? DefaultOvershoot : overshootOrAmplitude;
    const float amplitude = std::isnan(overshootOrAmplitude) ? DefaultAmplitude : overshootOrAmplitude;
    // A period of 0 would divide by zero, so 0 and below count as not given.
    const bool defaultPeriod = std::isnan(period) || period <= 0;
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1 - std::cos(t * Pi / 2);
        case Ease::OutSine: return std::sin(t * Pi / 2);
        case Ease::InOutSine: return (1 - std::cos(Pi * t)) / 2;
        case Ease::InQuad: return InPower(t, 2);
        case Ease::OutQuad: return OutPower(t, 2);
        case Ease::InOutQuad: return InOutPower(t, 2);
        case Ease::InCubic: return InPower(t, 3);
        case Ease::OutCubic: return OutPower(t, 3);
        case Ease::InOutCubic: return InOutPower(t, 3);
        case Ease::InQuart: return InPower(t, 4);
        case Ease::OutQuart: return OutPower(t, 4);
        case Ease::InOutQuart: return InOutPower(t, 4);
        case Ease::InExpo: return std::exp2(10 * t - 10);
        case Ease::OutExpo: return 1 - std::exp2(-10 * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(10 - 20 * t)) / 2;
        case Ease::InBack: return t * t * ((overshoot + 1) * t - overshoot);
        case Ease::OutBack: {
            const float u = t - 1;
            return 1 + u * u * ((overshoot + 1) * u + overshoot);
        }
        case Ease::InOutBack: {
            // Each half is scaled to half its height, and the larger overshoot makes up for it:
            // the default still dips to about -0.1, not -0.05.
            const float s = overshoot * 1.525f;
            if (t < 0.5f) {
                const float u = 2 * t;
                return u * u * ((s + 1) * u - s) / 2;
            }
            const float u = 2 * t - 2;
            return (u * u * ((s + 1) * u + s) + 2) / 2;
        }
        case Ease::InBounce: return 1 - OutBounce(1 - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
        case Ease::InElastic: return InElastic(t, amplitude, defaultPeriod ? DefaultPeriod : period);
        case Ease::OutElastic: return OutElastic(t, amplitude, defaultPeriod ? DefaultPeriod : period);
        case Ease::InOutElastic: {
            const float p = defaultPeriod ? DefaultInOutPeriod : period;
            if (t < 0.5f) return InElastic(2 * t, amplitude, p) / 2;
            return (OutElastic(2 * t - 1, amplitude, p) + 1) / 2;
        }
    }
    return t;
}

std::string_view Easing::Name(Ease ease) {
    // Indexed by the enumerator's value, so the order must stay that of Ease.
    static constexpr std::string_view names[] = {
        "Linear",    "InSine",     "OutSine",      "InOutSine",  "InQuad",    "OutQuad",     "InOutQuad",
        "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",    "OutQuart",  "InOutQuart",  "InExpo",
        "OutExpo",   "InOutExpo",  "InBack",       "OutBack",    "InOutBack", "InBounce",    "OutBounce",
        "InOutBounce", "InElastic", "OutElastic",  "InOutElastic",
    };
    const auto index = static_cast<std::size_t>(ease);
    return index < std::size(names) ? names[index] : "Unknown";
}

float EaseSettings::Evaluate(float t) const {
    // A curve takes precedence and gets t unclamped, so it starts at 0 and ends at 1 only if its
    // keys say so.
    if (curve) return curve->Evaluate(t);
    return Easing::Evaluate(ease, t, overshootOrAmplitude, period);
}

}  // namespace Runtime
