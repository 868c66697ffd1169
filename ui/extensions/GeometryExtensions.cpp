/*
 * Measures rectangles and pointer positions in one transform's space, so that objects under
 * different parents can be compared. A transform's world corners are converted one by one and
 * enclosed in an upright rectangle, on which the overlap tests then work. Intersects and
 * Intersection convert through GetRectInLocalCoords, which treats corners as directions, so a
 * rectangle passed in ready-made must have been measured the same way.
 */
#include "ui/extensions/GeometryExtensions.h"

#include <algorithm>

#include "runtime/ui/Camera.h"
#include "runtime/ui/RectTransformUtility.h"

// Takes the larger of the two minimums and the smaller of the two maximums on each axis. For {0,
// 0, 10, 10} and {6, 4, 10, 10} that is x 6 to 10 and y 4 to 10, giving {6, 4, 4, 6}.
Runtime::Rect GeometryExtensions::Union(const Runtime::Rect& r, const Runtime::Rect& r2) {
    const float xMin = std::max(r.x, r2.x);
    const float yMin = std::max(r.y, r2.y);
    const float width = std::min(r.XMax(), r2.XMax()) - xMin;
    const float height = std::min(r.y + r.height, r2.y + r2.height) - yMin;
    if (width < 0 || height < 0) return Runtime::Rect{0, 0, 0, 0};
    return Runtime::Rect{xMin, yMin, width, height};
}

namespace {

// The bounding rectangle (x and y) of `rt`'s world corners, each turned by `toLocal`.
template <class ToLocal>
Runtime::Rect BoundsOfCorners(const Runtime::RectTransform& rt, ToLocal toLocal) {
    const auto corners = rt.WorldCorners();
    float xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Runtime::Vector3 local = toLocal(corners[i]);
        // The first corner seeds the bounds. Growing them from the initial zeros would pull in the
        // origin: corners between x 5 and 8 would give 0 to 8.
        if (i == 0) {
            xMin = xMax = local.x;
            yMin = yMax = local.y;
            continue;
        }
        xMin = std::min(xMin, local.x);
        xMax = std::max(xMax, local.x);
        yMin = std::min(yMin, local.y);
        yMax = std::max(yMax, local.y);
    }
    // For a rectangle that is rotated in the target space, these bounds are larger than the
    // rectangle itself.
    return Runtime::Rect{xMin, yMin, xMax - xMin, yMax - yMin};
}

}  // namespace

Runtime::Rect GeometryExtensions::RectInLocalRectangle(const Runtime::RectTransform& rt,
                                                       const Runtime::RectTransform& transform) {
    // Rectangles measured against the same transform carry the same shift, so they compare
    // correctly with each other, but not with results of RectInLocalPoints.
    return BoundsOfCorners(rt,
                           [&transform](Runtime::Vector3 corner) { return transform.InverseTransformVector(corner); });
}

Runtime::Rect GeometryExtensions::RectInLocalPoints(const Runtime::RectTransform& rt,
                                                    const Runtime::RectTransform& transform) {
    return BoundsOfCorners(rt,
                           [&transform](Runtime::Vector3 corner) { return transform.InverseTransformPoint(corner); });
}

Runtime::Vector2 GeometryExtensions::PointerPosition(const Runtime::PointerEventData& eventData,
                                                     const Runtime::RectTransform& localTransform) {
    const auto local = Runtime::RectTransformUtility::ScreenPointToLocalPointInRectangle(
        localTransform, eventData.position, Runtime::Camera::Main());
    // A zero result can therefore mean either a miss or a pointer exactly on the local origin.
    return local.value_or(Runtime::Vector2::Zero());
}

bool GeometryExtensions::Overlaps(const Runtime::Rect& a, const Runtime::Rect& b) {
    // The comparisons are strict: {0, 0, 10, 10} and {10, 0, 5, 5} share the edge x = 10 and do
    // not overlap here, while Union returns {10, 0, 0, 5} for them.
    return a.x < b.XMax() && a.XMax() > b.x && a.y < b.y + b.height && a.y + a.height > b.y;
}

bool GeometryExtensions::Intersects(const Runtime::RectTransform& t1, const Runtime::RectTransform& t2,
                                    const Runtime::RectTransform& localTransform) {
    return Overlaps(GetRectInLocalCoords(t1, localTransform), GetRectInLocalCoords(t2, localTransform));
}

bool GeometryExtensions::Intersects(const Runtime::Rect& r1, const Runtime::RectTransform& t2,
                                    const Runtime::RectTransform& localTransform) {
    // `r1` is used as it is, so it must already be in `localTransform`'s space as
    // GetRectInLocalCoords gives it.
    return Overlaps(r1, GetRectInLocalCoords(t2, localTransform));
}

Runtime::Rect GeometryExtensions::Intersection(const Runtime::Rect& r1, const Runtime::RectTransform& rt2,
                                               const Runtime::RectTransform& localTransform) {
    return Union(r1, GetRectInLocalCoords(rt2, localTransform));
}
