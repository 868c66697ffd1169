#include "ui/layout/HorizontalFlowLayout.h"

#include <algorithm>

#include "runtime/scene/RectTransform.h"

float HorizontalFlowLayout::RequiredWidth() const {
    const std::vector<Runtime::RectTransform*> children = ActiveChildren();
    float width = 0;
    for (const Runtime::RectTransform* child : children) width += child->GetRect().width * child->LocalScale().x;
    // No gap before the first child, so an empty row needs only its padding.
    const auto gaps = static_cast<float>(std::max<std::size_t>(children.size(), 1) - 1);
    return width + spacing * gaps + GetPadding().left + GetPadding().right;
}

Runtime::Vector2 HorizontalFlowLayout::SizeThatFits() {
    return {RequiredWidth(), GetTransform().GetRect().height};
}

void HorizontalFlowLayout::UpdateLayout() {
    const Runtime::Vector2 size = GetTransform().GetRect().Size();
    const Padding& padding = GetPadding();
    const float required = RequiredWidth();
    float x;
    if (isLeft())
        x = padding.left - size.x / 2;
    else if (isCenter())
        x = padding.left - required / 2;
    else
        // The row's own width, without the padding it already counts: the last child ends at the right
        // padding, as the first one starts at the left padding.
        x = size.x / 2 - padding.right - (required - padding.left - padding.right);

    for (Runtime::RectTransform* child : ActiveChildren()) {
        const Runtime::Rect rect = child->GetRect();
        const Runtime::Vector2 pivot = child->Pivot();
        const float scaledWidth = rect.width * child->LocalScale().x;
        float y;
        if (isTop())
            y = size.y / 2 - rect.height * (1 - pivot.y) - padding.top;
        else if (isMiddle())
            y = (pivot.y - 0.5f) * rect.height;
        else
            y = rect.height * pivot.y - size.y / 2 + padding.bottom;
        child->SetLocalPosition({x + scaledWidth * pivot.x, y, 0});
        x += scaledWidth + spacing;
    }
}
