#pragma once

#include "runtime/math/Rect.h"
#include "runtime/math/Vector2.h"

namespace Runtime {

// How a graphic's hand-made points are read: in its object's local space (where its rectangle is, around
// the pivot), or as fractions of its rectangle from the lower-left corner, so that the shape follows the
// rectangle as layouts resize it.
enum class PointSpace { Local, Normalized };

inline Vector2 ResolvePoint(PointSpace space, Vector2 point, const Rect& rect) {
    if (space == PointSpace::Local) return point;
    return {rect.x + point.x * rect.width, rect.y + point.y * rect.height};
}

}  // namespace Runtime
