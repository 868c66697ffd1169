#pragma once

#include "runtime/math/Vector2.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/ui/ScrollRect.h"

// Horizontal scroll-view centring and conversions of positions between rectangles. The viewport width is
// the scroll view's own rectangle width, the content width that of its content rectangle. These join
// the UIExtensions helpers of the asset folder.
namespace UIExtensions {

// Normalised position x / (content width - viewport width), clamped to 0..1. Content no wider than the
// viewport has nothing to scroll: the position goes to 0.
void SetHorizontalOffset(Runtime::ScrollRect& scrollRect, float x);
// (x - viewport width / 2) / (content width - viewport width), not clamped; 0 when nothing scrolls.
float HorizontalOffsetForCenter(Runtime::ScrollRect& scrollRect, float x);
void CenterOnHorizontalPosition(Runtime::ScrollRect& scrollRect, float x);
// Logs "Invalid child object specified" and does nothing when `child` is not a direct child of the content.
void CenterOnChild(Runtime::ScrollRect& scrollRect, const Runtime::RectTransform& child);

// The centre of `rt`'s rectangle (by its pivot) as a local point of its parent, through screen space
// without a camera.
Runtime::Vector2 LocalCenter(const Runtime::RectTransform& rt);
// The anchored position that puts `to`'s pivot point where `from`'s is.
Runtime::Vector2 switchToRectTransform(const Runtime::RectTransform& from, const Runtime::RectTransform& to);

}  // namespace UIExtensions
