/*
 * Sizes a rectangle once, at start, to percentages of a reference. Awake points both references at
 * the element's own rectangle.
 */
#include "table/layout/ParentRelativeResizer.h"

#include <algorithm>

#include "runtime/scene/GameObject.h"

namespace Tarnwick::Spades {

void ParentRelativeResizer::Awake() {
    elementRectTransform = RectRef(&GetTransform());
    // The nearest rectangle from the element up is the element's own.
    parentRectTransform = RectRef(&GetTransform());
}

Runtime::Task<> ParentRelativeResizer::Start() {
    auto* element = elementRectTransform.Get();
    auto* reference = parentRectTransform.Get();
    if (!element || !reference) co_return;
    const Runtime::Rect rect = reference->GetRect();
    float w = rect.width * widthPercentage / 100;
    float h = rect.height * heightPercentage / 100;
    // Half of 800 under a maximum of 300 gives 300. The inner max keeps the upper bound from
    // dropping below 0, which std::clamp does not allow.
    if (enableMaxWidth) w = std::clamp(w, 0.0f, std::max(maxWidth, 0.0f));
    if (enableMaxHeight) h = std::clamp(h, 0.0f, std::max(maxHeight, 0.0f));
    const Runtime::Vector2 min = element->AnchorMin(), max = element->AnchorMax();
    const Runtime::Vector2 middle{min.x + (max.x - min.x) * 0.5f, min.y + (max.y - min.y) * 0.5f};
    // With both anchors on one point, the size delta is the size itself.
    element->SetAnchors(middle, middle);
    element->SetSizeDelta({w, h});
}

}  // namespace Tarnwick::Spades
