/*
 * Maps a screen point onto a rectangle by following a line from the screen to the rectangle's
 * plane. The world point is the base; the local point and the containment test build on it and
 * pass on its empty result. Without a camera, screen and world coordinates are taken as equal and
 * the line runs along z.
 */
#include "runtime/ui/RectTransformUtility.h"

#include <cmath>

#include "runtime/scene/RectTransform.h"
#include "runtime/ui/Camera.h"

namespace Runtime {

std::optional<Vector3> RectTransformUtility::ScreenPointToWorldPointInRectangle(const RectTransform& rect,
                                                                               Vector2 screenPoint,
                                                                               const Camera* camera) {
    if (!screenPoint.IsFinite()) return std::nullopt;
    const Vector3 origin = camera ? camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0})
                                  : Vector3(screenPoint.x, screenPoint.y, 0);
    // One direction serves all screen points, so the lines are parallel.
    const Vector3 direction = camera ? camera->Forward() : Vector3(0, 0, 1);
    const Vector3 normal = rect.Rotation().Rotate({0, 0, 1});
    const float denominator = Vector3::Dot(direction, normal);
    if (std::abs(denominator) < 1e-6f) return std::nullopt;
    // Distance along the line to the plane. Without a camera, an unrotated rectangle at z 5 gives
    // 5 / 1, so the point keeps its x and y and gets z 5. A plane behind the origin gives a
    // negative distance and still counts.
    const float distance = Vector3::Dot(rect.Position() - origin, normal) / denominator;
    return origin + direction * distance;
}

std::optional<Vector2> RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                                               Vector2 screenPoint,
                                                                               const Camera* camera) {
    const auto world = ScreenPointToWorldPointInRectangle(rect, screenPoint, camera);
    if (!world) return std::nullopt;
    return rect.InverseTransformPoint(*world).XY();
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
    const auto local = ScreenPointToLocalPointInRectangle(rect, screenPoint, camera);
    if (!local) return false;
    const Rect r = rect.GetRect();
    // Points exactly on an edge count as inside, so two rectangles that touch both contain their
    // common edge.
    return local->x >= r.x && local->x <= r.XMax() && local->y >= r.y && local->y <= r.YMax();
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, Vector3 world) {
    return camera ? camera->WorldToScreenPoint(world).XY() : world.XY();
}

}  // namespace Runtime
