/*
 * Stacks the active children along y by walking a running edge: upwards for bottom alignment,
 * downwards otherwise. Each child's x is worked out separately from its own width and pivot.
 */
#include "ui/layout/VerticalFlowLayout.h"

#include <algorithm>

#include "runtime/scene/RectTransform.h"

float VerticalFlowLayout::RequiredHeight() const {
    const std::vector<Runtime::RectTransform*> children = ActiveChildren();
    float height = 0;
    for (const Runtime::RectTransform* child : children) height += child->GetRect().height;
    // The size is unsigned, so an empty list must count as 1 before the subtraction or it would
    // wrap to a huge number of gaps.
    const auto gaps = static_cast<float>(std::max<std::size_t>(children.size(), 1) - 1);
    return height + spacing * gaps;
}

Runtime::Vector2 VerticalFlowLayout::SizeThatFits() {
    return {GetTransform().GetRect().width, RequiredHeight()};
}

void VerticalFlowLayout::UpdateLayout() {
    const Runtime::Vector2 size = GetTransform().GetRect().Size();
    const Padding& padding = GetPadding();
    const auto childX = [&](const Runtime::RectTransform& child) {
        const float w = child.GetRect().width;
        const float px = child.Pivot().x;
        // A 100-wide child with pivot 0.5 in a 400-wide container with left padding 10 gets 50 -
        // 200 + 10 = -140, so its left edge is at -190.
        if (isLeft()) return w * px - size.x / 2 + padding.left;
        if (isCenter()) return (px - 0.5f) * w;
        return size.x / 2 - w * (1 - px) - padding.right;
    };

    if (isBottom()) {
        float y = padding.bottom - size.y / 2;
        for (Runtime::RectTransform* child : ActiveChildren()) {
            const float h = child->GetRect().height;
            child->SetLocalPosition({childX(*child), y + h * child->Pivot().y, 0});
            y += h + spacing;
        }
        return;
    }
    // Two 40-high children with spacing 10 need 90, so a middle column starts at 45 and puts
    // centred pivots at 25 and -25.
    float y = isTop() ? size.y / 2 - padding.top : RequiredHeight() / 2;
    for (Runtime::RectTransform* child : ActiveChildren()) {
        const float h = child->GetRect().height;
        child->SetLocalPosition({childX(*child), y - h * (1 - child->Pivot().y), 0});
        y -= h + spacing;
    }
}
