#include "runtime/ui/ContentSizeFitter.h"

#include "runtime/ui/LayoutUtility.h"

namespace Runtime {

void ContentSizeFitter::Fit(Axis axis) {
    const FitMode mode = axis == Axis::Horizontal ? _horizontalFit : _verticalFit;
    if (mode == FitMode::Unconstrained) return;
    RectTransform& rect = GetTransform();
    const LayoutUtility::Sizes sizes = LayoutUtility::GetSizes(rect, axis);
    // The anchored position is the pivot's, so resizing with the anchors kept keeps the pivot in place.
    rect.SetSizeWithCurrentAnchors(axis, mode == FitMode::MinSize ? sizes.min : sizes.preferred);
}

}  // namespace Runtime
