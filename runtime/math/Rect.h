/*
 * Describes a rectangle by corner and size, deriving its far edges on demand, so moving x or y
 * moves the whole rectangle. The hit and overlap tests treat the far edges as outside, which lets
 * adjacent rectangles share an edge without both claiming a point.
 */
#pragma once

#include <algorithm>

#include "runtime/math/Vector2.h"

namespace Runtime {

// An axis-aligned rectangle: its lower-left corner and its size (y grows upward).
struct Rect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
    // Expects min to be the lower corner; swapped corners give a negative size, and Contains is
    // then false for every point.
    static constexpr Rect MinMax(Vector2 min, Vector2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }

    constexpr Vector2 Position() const { return {x, y}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    constexpr bool Overlaps(const Rect& o) const {
        return o.x < XMax() && o.XMax() > x && o.y < YMax() && o.YMax() > y;
    }
    // The common part; an empty rectangle at the nearer corner when they do not overlap.
    static constexpr Rect Intersect(const Rect& a, const Rect& b) {
        const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        // The outer max keeps the size from going negative: spans 0..10 and 15..20 give x0 = 15
        // and x1 = 15, so width 0.
        const float x1 = std::max(x0, std::min(a.XMax(), b.XMax())), y1 = std::max(y0, std::min(a.YMax(), b.YMax()));
        return {x0, y0, x1 - x0, y1 - y0};
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace Runtime
