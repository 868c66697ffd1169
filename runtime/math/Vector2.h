/*
 * Provides 2D arithmetic by value, with the compound operators as the only methods that modify
 * their object. Length-based helpers build on Magnitude, which needs a square root and so is not
 * constexpr, unlike the plain arithmetic.
 */
#pragma once

#include <cmath>

namespace Runtime {

// A 2D point or offset in canvas units (y grows upward).
struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    static constexpr Vector2 Zero() { return {0, 0}; }
    static constexpr Vector2 One() { return {1, 1}; }
    static constexpr Vector2 Half() { return {0.5f, 0.5f}; }

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    // No check for zero: dividing by it yields infinities or NaN, which IsFinite can detect.
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    // Exact comparison without tolerance; a vector holding NaN is not equal even to itself.
    constexpr bool operator==(const Vector2&) const = default;

    // Component-wise product.
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
    // t is not clamped, so values outside 0..1 extrapolate: from 2 to 6 with t = 1.5 gives 8.
    static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    float Magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrMagnitude() const { return x * x + y * y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
    Vector2 Normalized() const {
        const float m = Magnitude();
        // (3, 4) has length 5 and becomes (0.6, 0.8). Lengths up to 1e-6 give zero instead of a
        // division by almost nothing, and so does a NaN length, since the comparison is then
        // false.
        return m > 1e-6f ? *this / m : Zero();
    }
    bool IsFinite() const { return std::isfinite(x) && std::isfinite(y); }
};

constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

}  // namespace Runtime
