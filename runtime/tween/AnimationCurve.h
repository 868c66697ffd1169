#pragma once

#include <atomic>
#include <initializer_list>
#include <string>
#include <vector>

namespace Runtime {

// One key of an authored curve: the value at a time, and the slopes (value per unit of time) the curve
// arrives with and leaves with.
struct CurveKey {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// A curve authored as keys, evaluated between them by cubic Hermite interpolation; before the first
// key it holds the first value, after the last the last value. Used as an ease (time and value 0..1)
// or for any value over time. A curve without keys is a logged error (once per curve, naming it) and
// evaluates as linear; keys that are not numbers are logged and left out.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<CurveKey> keys, std::string name = {});
    AnimationCurve(std::initializer_list<CurveKey> keys);
    AnimationCurve(const AnimationCurve& other);
    AnimationCurve& operator=(const AnimationCurve& other);

    // A straight line between two keys (their tangents the line's slope).
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // Flat at both ends: eases in and out between the keys.
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // Kept sorted by time; a key at the time of an existing one replaces it.
    void AddKey(const CurveKey& key);
    const std::vector<CurveKey>& Keys() const { return _keys; }
    std::size_t KeyCount() const { return _keys.size(); }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    float Evaluate(float time) const;

private:
    bool Accept(const CurveKey& key) const;
    void ReportEmpty() const;

    std::vector<CurveKey> _keys;
    std::string _name;
    mutable std::atomic<bool> _reportedEmpty{false};
};

}  // namespace Runtime
