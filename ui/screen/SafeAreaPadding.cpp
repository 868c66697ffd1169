/*
 * Applies the safe area on enable and undoes it on disable, in one of two modes chosen by
 * `safeAreaType`. Anchor mode turns the area into fractions of the screen height; padding mode
 * turns it into whole pixels. Both read the area through `SafeArea`, which prefers the injected
 * source to the screen.
 */
#include "ui/screen/SafeAreaPadding.h"

#include <cmath>
#include <limits>

#include "runtime/platform/PlatformLog.h"
#include "runtime/platform/Screen.h"
#include "runtime/scene/RectTransform.h"

namespace Tarnwick::Spades {

namespace {

// Pixels as whole numbers, truncated; a value that is not a number or does not fit counts as 0.
int WholePixels(float value) {
    // Converting a float that `int` can't hold is undefined behaviour, so such values are caught
    // before the cast.
    if (!std::isfinite(value) || std::fabs(value) > static_cast<float>(std::numeric_limits<int>::max() / 2)) return 0;
    return static_cast<int>(value);
}

}  // namespace

Runtime::Rect SafeAreaPadding::SafeArea() const { return _safeArea ? _safeArea() : Runtime::Screen::SafeArea(); }

Runtime::RectTransform* SafeAreaPadding::TargetRect() const {
    if (Runtime::GameObject* object = rectTransform.Get()) return &object->GetTransform();
    return &GetTransform();
}

Runtime::VerticalLayoutGroup* SafeAreaPadding::TargetGroup() const {
    if (Runtime::VerticalLayoutGroup* group = verticalLayoutGroup.Get()) return group;
    if (auto* own = GetComponent<Runtime::VerticalLayoutGroup>()) return own;
    Runtime::PlatformLog::Error("Safe area padding on '" + Name() + "': no vertical layout group to pad");
    return nullptr;
}

void SafeAreaPadding::RefreshSafeArea() {
    if (safeAreaType == SafeAreaPaddingType::RectTransform)
        SetRectTransform();
    else
        SetVerticalLayoutGroupPadding();
}

void SafeAreaPadding::SetRectTransform() {
    // Two zero y values mean the anchors are not worked out yet; anchors set beforehand are used
    // as they are. On a screen 2000 high, a safe area from y 100 with height 1800 gives 0.05 and
    // 0.95.
    if (minYAnchors.y == 0 && maxYAnchors.y == 0) {
        const Runtime::Rect safe = SafeArea();
        const auto height = static_cast<float>(Runtime::Screen::Height());
        minYAnchors = Runtime::Vector2(0, safe.y / height);
        maxYAnchors = Runtime::Vector2(1, (safe.y + safe.height) / height);
    }
    TargetRect()->SetAnchors(minYAnchors, maxYAnchors);
}

void SafeAreaPadding::SetVerticalLayoutGroupPadding() {
    Runtime::VerticalLayoutGroup* group = TargetGroup();
    if (!group) return;
    const Runtime::Rect safe = SafeArea();
    const auto height = static_cast<float>(Runtime::Screen::Height());
    // Worked out even when `applyToTop` is off, because the bottom padding is derived from it.
    // With height 2000, safe y 100.5 and safe height 1800, the top is 99.5 cut to 99 and the
    // bottom is 2000 - 1899 = 101.
    const int top = WholePixels(height - (safe.y + safe.height));
    Runtime::LayoutGroup::Padding padding;
    if (applyToTop) padding.top = static_cast<float>(top);
    if (applyToBottom)
        padding.bottom = static_cast<float>(WholePixels(height - (safe.height + static_cast<float>(top))));
    group->SetPadding(padding);
}

// Goes to fixed values, full stretch or zero padding, not to what the target had before the
// component was enabled.
void SafeAreaPadding::TurnOffSafeArea() {
    if (safeAreaType == SafeAreaPaddingType::RectTransform) {
        TargetRect()->SetAnchors(Runtime::Vector2(0, 0), Runtime::Vector2(1, 1));
    } else if (Runtime::VerticalLayoutGroup* group = TargetGroup()) {
        group->SetPadding({});
    }
}

}  // namespace Tarnwick::Spades
