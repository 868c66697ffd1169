#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <type_traits>
#include <utility>

#include "runtime/math/Color.h"
#include "runtime/math/Vector2.h"
#include "runtime/math/Vector3.h"
#include "runtime/tween/TweenRecord.h"
#include "runtime/tween/Wiggle.h"

namespace Runtime::Detail {

// Arithmetic of the values tweens can move. Integers are worked out in double and rounded to the
// nearest, sticking at the ends of their range.
template <class T>
struct TweenMath;

template <>
struct TweenMath<float> {
    static float Add(float a, float b) { return a + b; }
    static float At(float start, float end, double f) { return start + (end - start) * static_cast<float>(f); }
    static double Distance(float a, float b) { return std::fabs(static_cast<double>(b) - a); }
    static float Offset(float base, float amount, Vector3 wave) { return base + amount * wave.x; }
};

template <class I>
    requires std::is_integral_v<I> && std::is_signed_v<I>
struct TweenIntegerMath {
    static I Clamp(double v) {
        if (std::isnan(v)) return 0;
        // The largest int64 is not a double: compare against the power of two just above it.
        constexpr double top = static_cast<double>(std::numeric_limits<I>::max()) + 1.0;
        constexpr double bottom = static_cast<double>(std::numeric_limits<I>::min());
        if (v >= top) return std::numeric_limits<I>::max();
        if (v <= bottom) return std::numeric_limits<I>::min();
        return static_cast<I>(v);
    }
    static I Add(I a, I b) { return Clamp(static_cast<double>(a) + static_cast<double>(b)); }
    static I At(I start, I end, double f) {
        const double from = static_cast<double>(start);
        return Clamp(std::round(from + (static_cast<double>(end) - from) * f));
    }
    static double Distance(I a, I b) { return std::fabs(static_cast<double>(b) - static_cast<double>(a)); }
};
template <>
struct TweenMath<std::int32_t> : TweenIntegerMath<std::int32_t> {};
template <>
struct TweenMath<std::int64_t> : TweenIntegerMath<std::int64_t> {};

template <>
struct TweenMath<Vector2> {
    static Vector2 Add(Vector2 a, Vector2 b) { return a + b; }
    static Vector2 At(Vector2 start, Vector2 end, double f) { return start + (end - start) * static_cast<float>(f); }
    static double Distance(Vector2 a, Vector2 b) { return (b - a).Magnitude(); }
    static Vector2 Offset(Vector2 base, Vector2 amount, Vector3 wave) {
        return base + Vector2(amount.x * wave.x, amount.y * wave.y);
    }
};

template <>
struct TweenMath<Vector3> {
    static Vector3 Add(Vector3 a, Vector3 b) { return a + b; }
    static Vector3 At(Vector3 start, Vector3 end, double f) { return start + (end - start) * static_cast<float>(f); }
    static double Distance(Vector3 a, Vector3 b) { return (b - a).Magnitude(); }
    static Vector3 Offset(Vector3 base, Vector3 amount, Vector3 wave) { return base + Vector3::Scale(amount, wave); }
};

template <>
struct TweenMath<Color> {
    static Color Add(Color a, Color b) { return a + b; }
    // Not clamped: eases that overshoot overshoot the colour too, and the drawing clamps.
    static Color At(Color start, Color end, double f) { return start + (end + start * -1.0f) * static_cast<float>(f); }
    static double Distance(Color a, Color b) {
        const Color d = b + a * -1.0f;
        return std::sqrt(d.r * d.r + d.g * d.g + d.b * d.b + d.a * d.a);
    }
};

// A value read and written through two functions of the game's.
template <class T>
struct FunctionAccess {
    std::function<T()> get;
    std::function<void(T)> set;
    T Get() const { return get(); }
    void Set(const T& v) const { set(v); }
};

// A value of a scene object or component, read and written through plain functions.
template <class T, class Target>
struct TargetAccess {
    Target* target;
    T (*get)(Target&);
    void (*set)(Target&, T);
    T Get() const { return get(*target); }
    void Set(const T& v) const { set(*target, v); }
};

enum class WiggleKind : std::uint8_t { None, Punch, Shake };

// Values that can be punched and shaken (numbers and vectors, not colours or counters).
template <class T>
concept Wiggles = requires(T a, Vector3 wave) { TweenMath<T>::Offset(a, a, wave); };

// A value going from its start to an end; or punched or shaken around its start.
template <class T, class Access>
class ValueTween final : public TweenValue {
    using Math = TweenMath<T>;

public:
    ValueTween(Access access, T endValue) : _access(std::move(access)), _given(endValue) {}
    // A punch towards `amount` or a shake of up to `amount` either way.
    ValueTween(Access access, T amount, WiggleKind kind, PunchOptions punch, ShakeOptions shake, int segments)
        : _access(std::move(access)),
          _given(amount),
          _wiggle(kind),
          _punch(punch),
          _shake(shake),
          _segments(segments) {}

    void Capture(bool relative) override {
        if (_captured) return;
        _captured = true;
        _start = _access.Get();
        if (_wiggle != WiggleKind::None) {
            _end = _start;
        } else {
            _end = relative ? Math::Add(_start, _given) : _given;
        }
    }

    bool MakeFrom(bool relative) override {
        if (_wiggle != WiggleKind::None) return false;
        const T current = _access.Get();
        _end = current;
        _start = relative ? Math::Add(current, _given) : _given;
        _captured = true;
        _access.Set(_start);
        return true;
    }

    void Apply(float eased, std::int64_t loopOffset) override {
        if constexpr (Wiggles<T>) {
            if (_wiggle == WiggleKind::Punch) {
                const float wave = PunchWave(eased, _punch);
                _access.Set(Math::Offset(_start, _given, Vector3(wave, wave, wave)));
                return;
            }
            if (_wiggle == WiggleKind::Shake) {
                _access.Set(Math::Offset(_start, _given, ShakeOffset(eased, _segments, _shake)));
                return;
            }
        }
        _access.Set(Math::At(_start, _end, static_cast<double>(loopOffset) + eased));
    }

    double Distance() const override { return Math::Distance(_start, _end); }

private:
    Access _access;
    T _given;
    T _start{};
    T _end{};
    bool _captured = false;
    WiggleKind _wiggle = WiggleKind::None;
    PunchOptions _punch;
    ShakeOptions _shake;
    int _segments = 1;
};

}  // namespace Runtime::Detail
