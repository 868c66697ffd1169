/*
 * Stores curve keys sorted by time and interpolates between them with cubic Hermite segments. The
 * key-taking constructors and both factories feed AddKey, which drops unusable keys and keeps
 * times unique; Evaluate depends on that order for its binary search and its division by the
 * segment length. Outside the keys the end values hold, and an empty curve returns the time
 * itself.
 */
#include "runtime/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include "runtime/platform/PlatformLog.h"

namespace Runtime {

namespace {
std::string Describe(const std::string& name) {
    return name.empty() ? "An animation curve" : "The animation curve '" + name + "'";
}
}  // namespace

AnimationCurve::AnimationCurve(std::vector<CurveKey> keys, std::string name) : _name(std::move(name)) {
    for (const auto& key : keys) AddKey(key);
}

AnimationCurve::AnimationCurve(std::initializer_list<CurveKey> keys) {
    for (const auto& key : keys) AddKey(key);
}

AnimationCurve::AnimationCurve(const AnimationCurve& other) : _keys(other._keys), _name(other._name) {}

// Clearing the flag lets the newly assigned contents report being empty once more.
AnimationCurve& AnimationCurve::operator=(const AnimationCurve& other) {
    _keys = other._keys;
    _name = other._name;
    _reportedEmpty = false;
    return *this;
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    // Linear(0, 0, 2, 10) gets slope 5 at both ends. With equal times the slope is 0 and the
    // second key replaces the first, leaving a constant valueEnd.
    const float slope = timeEnd != timeStart ? (valueEnd - valueStart) / (timeEnd - timeStart) : 0;
    return AnimationCurve{{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}};
}

// Zero tangents flatten both ends: from (0, 0) to (1, 1), time 0.25 gives 0.15625.
AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return AnimationCurve{{timeStart, valueStart, 0, 0}, {timeEnd, valueEnd, 0, 0}};
}

bool AnimationCurve::Accept(const CurveKey& key) const {
    // Infinite tangents pass on purpose, because Evaluate treats them as steps; only NaN is
    // refused there.
    if (std::isfinite(key.time) && std::isfinite(key.value) && !std::isnan(key.inTangent) &&
        !std::isnan(key.outTangent))
        return true;
    PlatformLog::Error(Describe(_name) + " got a key that is not a number; it is left out");
    return false;
}

void AnimationCurve::AddKey(const CurveKey& key) {
    if (!Accept(key)) return;
    auto at = std::lower_bound(_keys.begin(), _keys.end(), key.time,
                               [](const CurveKey& k, float time) { return k.time < time; });
    // A key at an existing time replaces the old one, so times stay strictly increasing and no
    // segment has zero length.
    if (at != _keys.end() && at->time == key.time) {
        *at = key;
    } else {
        _keys.insert(at, key);
    }
}

void AnimationCurve::ReportEmpty() const {
    // exchange returns the previous value, so only the first caller gets past this line and
    // repeated evaluation does not flood the log.
    if (_reportedEmpty.exchange(true)) return;
    PlatformLog::Error(Describe(_name) + " has no keys; it is evaluated as a straight line");
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) {
        ReportEmpty();
        return time;
    }
    // NaN fails both comparisons below and would send the search past the last key.
    if (std::isnan(time)) return _keys.front().value;
    if (time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    // The first key after `time`; the one before it starts the segment.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                                 [](float t, const CurveKey& k) { return t < k.time; });
    // The two clamps leave time strictly between the first and last key, so next has a predecessor
    // and is not end(). A single-key curve has already returned.
    const CurveKey& a = *(next - 1);
    const CurveKey& b = *next;
    const float span = b.time - a.time;
    const float u = (time - a.time) / span;
    const float u2 = u * u;
    const float u3 = u2 * u;
    // Infinite tangents make steps: the curve holds a value until the next key.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
    // Hermite weights for u between 0 and 1. Tangents are slopes per unit of time, so they are
    // multiplied by span to match u.
    const float h00 = 2 * u3 - 3 * u2 + 1;
    const float h10 = u3 - 2 * u2 + u;
    const float h01 = -2 * u3 + 3 * u2;
    const float h11 = u3 - u2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace Runtime
