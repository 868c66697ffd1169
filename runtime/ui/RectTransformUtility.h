#pragma once

#include <optional>

#include "runtime/math/Vector2.h"
#include "runtime/math/Vector3.h"

namespace Runtime {

class Camera;
class RectTransform;

// Conversions between screen pixels and the spaces of rect transforms. `camera` is the camera of the
// canvas the rectangle is on, or null for a screen-space overlay canvas (whose world is the screen).
class RectTransformUtility {
public:
    // The point of the rectangle's plane under the screen point, in its local space; nothing when the
    // plane is seen edge-on.
    static std::optional<Vector2> ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                                     const Camera* camera);
    static std::optional<Vector3> ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                                     const Camera* camera);
    static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint, const Camera* camera);
    static Vector2 WorldToScreenPoint(const Camera* camera, Vector3 world);
};

}  // namespace Runtime
