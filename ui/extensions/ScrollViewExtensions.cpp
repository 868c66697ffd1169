/*
 * Moves a horizontal scroll view to an offset or centre, and converts positions between
 * rectangles. The centring functions end in SetHorizontalOffset, which turns a distance in content
 * units into the scroll view's 0 to 1 position. The conversions go through a screen point made
 * without a camera, so two rectangles need no common parent. Errors go to the registered IDebug,
 * or to the platform log when there is none.
 */
#include "ui/extensions/ScrollViewExtensions.h"

#include <algorithm>
#include <string_view>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/RectTransformUtility.h"

namespace UIExtensions {

namespace {

void LogScrollError(std::string_view text) {
    if (auto debug = Tarnwick::GameSystems::TryGet<IDebug>())
        debug->LogError(text);
    else
        Runtime::PlatformLog::Error(text);
}

// The scroll view's own rectangle serves as the viewport width; a separate viewport object is not
// consulted.
float ViewportWidth(const Runtime::ScrollRect& scrollRect) { return scrollRect.GetTransform().GetRect().width; }

// Null (with an error naming the scroll view) when it has no content.
const Runtime::RectTransform* ContentOf(const Runtime::ScrollRect& scrollRect) {
    const Runtime::RectTransform* content = scrollRect.Content();
    if (!content) LogScrollError("The scroll view '" + scrollRect.GetGameObject().Name() + "' has no content");
    return content;
}

// (width × pivot.x + xMin, height × pivot.y + yMin) of the rectangle.
Runtime::Vector2 PivotOffset(const Runtime::RectTransform& rt) {
    // A rectangle that starts at minus width times pivot gives zero: width 100, pivot 0.5 and xMin
    // -50 make 100 × 0.5 - 50 = 0.
    const Runtime::Rect rect = rt.GetRect();
    const Runtime::Vector2 pivot = rt.Pivot();
    return {rect.width * pivot.x + rect.x, rect.height * pivot.y + rect.y};
}

Runtime::Vector2 ScreenPointOf(const Runtime::RectTransform& rt) {
    return Runtime::RectTransformUtility::WorldToScreenPoint(nullptr, rt.Position());
}

}  // namespace

void SetHorizontalOffset(Runtime::ScrollRect& scrollRect, float x) {
    const Runtime::RectTransform* content = ContentOf(scrollRect);
    if (!content) return;
    // The distance the content can travel. With content 1000 wide and a viewport of 400 it is 600,
    // so x = 150 gives 0.25 and x = 900 is clamped to 1. Content no wider than the viewport gives
    // 0, which also avoids dividing by zero.
    const float range = content->GetRect().width - ViewportWidth(scrollRect);
    const float position = range > 0 ? std::clamp(x / range, 0.0f, 1.0f) : 0.0f;
    scrollRect.SetHorizontalNormalizedPosition(position);
}

// Only computes the normalized position that would centre `x`; the view is not moved and the
// result is not clamped. With content 1000 and viewport 400, x = 500 gives (500 - 200) / 600 =
// 0.5, while x = 100 gives about -0.17.
float HorizontalOffsetForCenter(Runtime::ScrollRect& scrollRect, float x) {
    const Runtime::RectTransform* content = ContentOf(scrollRect);
    if (!content) return 0;
    const float viewport = ViewportWidth(scrollRect);
    const float range = content->GetRect().width - viewport;
    return range > 0 ? (x - viewport / 2) / range : 0.0f;
}

void CenterOnHorizontalPosition(Runtime::ScrollRect& scrollRect, float x) {
    // Half a viewport to the left of `x` is the offset that puts `x` in the middle; near the ends
    // the clamp keeps the view inside the content.
    SetHorizontalOffset(scrollRect, x - ViewportWidth(scrollRect) / 2);
}

void CenterOnChild(Runtime::ScrollRect& scrollRect, const Runtime::RectTransform& child) {
    const Runtime::RectTransform* content = scrollRect.Content();
    // Only a direct child of the content is accepted; a deeper descendant is logged and the view
    // stays where it is. A scroll view without content ends here too.
    if (!content || child.Parent() != content) {
        LogScrollError("Invalid child object specified");
        return;
    }
    const Runtime::Rect rect = child.GetRect();
    CenterOnHorizontalPosition(scrollRect, (content->GetRect().width + rect.x + rect.XMax()) / 2);
}

Runtime::Vector2 LocalCenter(const Runtime::RectTransform& rt) {
    const Runtime::Vector2 screen = ScreenPointOf(rt) + PivotOffset(rt);
    const Runtime::RectTransform* parent = rt.Parent();
    // A root has no parent space to convert into, so its screen point is returned as it is.
    if (!parent) return screen;
    return Runtime::RectTransformUtility::ScreenPointToLocalPointInRectangle(*parent, screen, nullptr)
        .value_or(Runtime::Vector2::Zero());
}

Runtime::Vector2 switchToRectTransform(const Runtime::RectTransform& from, const Runtime::RectTransform& to) {
    const Runtime::Vector2 screen = ScreenPointOf(from) + PivotOffset(from);
    const Runtime::Vector2 local =
        Runtime::RectTransformUtility::ScreenPointToLocalPointInRectangle(to, screen, nullptr)
            .value_or(Runtime::Vector2::Zero());
    // Neither rectangle is moved: the result is an anchored position worked out from `to`'s
    // present one, for the caller to apply.
    return to.AnchoredPosition() + local - PivotOffset(to);
}

}  // namespace UIExtensions
