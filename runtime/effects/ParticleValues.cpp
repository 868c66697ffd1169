/*
 * Checks and samples the values that particles start with and change by. Ranges draw from the
 * caller's generator, so the order of picks decides what a seed reproduces. Curves and gradients
 * clean their keys once, on construction, and evaluation relies on that order without checking it
 * again.
 */
#include "runtime/effects/ParticleValues.h"

#include <algorithm>
#include <cmath>

#include "runtime/util/Random.h"

namespace Runtime {

namespace {

bool Finite(const Color& c) { return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a); }

// Keys are searched from the front: a curve has a handful of them, fewer than a binary search pays for.
template <class Key, class Value, class Mix>
Value EvaluateKeys(const std::vector<Key>& keys, float time, Value (*get)(const Key&), Mix mix) {
    // Needs at least one key; both callers return early when there are none.
    if (time <= keys.front().time) return get(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (time > keys[i].time) continue;
        const float span = keys[i].time - keys[i - 1].time;
        // Two keys at one time make a step: with keys at 0, 0.5 (A), 0.5 (B) and 1, time 0.5 gives
        // A, and just after it the blend starts from B.
        const float t = span > 0 ? (time - keys[i - 1].time) / span : 1.0f;
        return mix(get(keys[i - 1]), get(keys[i]), t);
    }
    return get(keys.back());
}

template <class Key, class IsFinite>
int Normalise(std::vector<Key>& keys, IsFinite finite) {
    const auto before = keys.size();
    // Must come before the sort, since a NaN time would break its ordering.
    std::erase_if(keys, [&](const Key& k) { return !std::isfinite(k.time) || !finite(k); });
    for (Key& k : keys) k.time = std::clamp(k.time, 0.0f, 1.0f);
    // Stable, so keys clamped to the same time keep the order they were given in: 1.5 then 1.2
    // both become 1 and stay so.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    return static_cast<int>(before - keys.size());
}

}  // namespace

bool ParticleRange::IsFinite() const { return std::isfinite(min) && std::isfinite(max); }

// A constant takes no draw, so turning it into a range shifts every later pick of a seeded play.
float ParticleRange::Pick(Random& random) const { return IsConstant() ? min : random.Range(min, max); }

bool ParticleColorRange::IsFinite() const { return Finite(min) && Finite(max); }

Color ParticleColorRange::Pick(Random& random) const {
    if (min == max) return min;
    // One draw serves all channels, so the result lies on the blend between the two colours.
    return Color::Lerp(min, max, random.Range(0.0f, 1.0f));
}

ParticleCurve::ParticleCurve(std::vector<Key> keys) : _keys(std::move(keys)) {
    _dropped = Normalise(_keys, [](const Key& k) { return std::isfinite(k.value); });
}

float ParticleCurve::Evaluate(float time) const {
    // 1 leaves the multiplied start size unchanged.
    if (_keys.empty()) return 1;
    return EvaluateKeys(_keys, time, +[](const Key& k) { return k.value; },
                        [](float a, float b, float t) { return a + (b - a) * t; });
}

ParticleGradient::ParticleGradient(std::vector<Key> keys) : _keys(std::move(keys)) {
    _dropped = Normalise(_keys, [](const Key& k) { return Finite(k.color); });
}

Color ParticleGradient::Evaluate(float time) const {
    if (_keys.empty()) return Color::White();
    return EvaluateKeys(_keys, time, +[](const Key& k) { return k.color; },
                        [](const Color& a, const Color& b, float t) { return Color::Lerp(a, b, t); });
}

}  // namespace Runtime
