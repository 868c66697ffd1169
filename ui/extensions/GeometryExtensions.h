#pragma once

#include "runtime/math/Rect.h"
#include "runtime/math/Vector2.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/ui/EventHandlers.h"

// Rectangle geometry in another transform's space; the card fans measure how much cards overlap with it.
class GeometryExtensions {
public:
    // The overlapping part of the two rectangles (despite the name); the zero rectangle at the origin
    // when they do not overlap. Touching rectangles give a zero width or height.
    static Runtime::Rect Union(const Runtime::Rect& r, const Runtime::Rect& r2);
    static float Area(const Runtime::Rect& r) { return r.width * r.height; }

    // The bounding rectangle of `rt`'s world corners, each turned into `transform`'s space as a
    // direction: `transform`'s position is not subtracted.
    static Runtime::Rect RectInLocalRectangle(const Runtime::RectTransform& rt,
                                              const Runtime::RectTransform& transform);
    // The same bounds with each corner turned into `transform`'s space as a point (its position
    // subtracted): where `rt` stands among `transform`'s children.
    static Runtime::Rect RectInLocalPoints(const Runtime::RectTransform& rt, const Runtime::RectTransform& transform);
    static Runtime::Rect GetRectInLocalCoords(const Runtime::RectTransform& t,
                                              const Runtime::RectTransform& localTransform) {
        return RectInLocalRectangle(t, localTransform);
    }
    // The pointer's screen position as a local point of `localTransform` through the main camera; the
    // origin when the rectangle's plane cannot be hit.
    static Runtime::Vector2 PointerPosition(const Runtime::PointerEventData& eventData,
                                            const Runtime::RectTransform& localTransform);
    // Whether the two rectangles overlap with a positive area (touching edges do not count).
    static bool Intersects(const Runtime::RectTransform& t1, const Runtime::RectTransform& t2,
                           const Runtime::RectTransform& localTransform);
    static bool Intersects(const Runtime::Rect& r1, const Runtime::RectTransform& t2,
                           const Runtime::RectTransform& localTransform);
    static Runtime::Rect Intersection(const Runtime::Rect& r1, const Runtime::RectTransform& rt2,
                                      const Runtime::RectTransform& localTransform);

    static bool Overlaps(const Runtime::Rect& a, const Runtime::Rect& b);
};
