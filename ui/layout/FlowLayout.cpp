/*
 * Turns enabling, alignment changes and relayout requests into calls to the subclass's
 * SizeThatFits and UpdateLayout.
 */
#include "ui/layout/FlowLayout.h"

#include <string>

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"

void FlowLayout::SetAlignment(AlignmentType alignment) {
    const int value = static_cast<int>(alignment);
    // Checked before storing because column and row are computed from the number: 9 would give row
    // 3, which is neither top, middle nor bottom.
    if (value < 0 || value > static_cast<int>(AlignmentType::BottomRight)) {
        Runtime::PlatformLog::Error("Flow layout '" + Name() + "': refused the alignment " + std::to_string(value));
        return;
    }
    _alignment = alignment;
    UpdateLayout();
}

void FlowLayout::SizeToFit() {
    Runtime::RectTransform& rect = GetTransform();
    const Runtime::Vector2 size = SizeThatFits();
    rect.SetSizeWithCurrentAnchors(Runtime::Axis::Horizontal, size.x);
    rect.SetSizeWithCurrentAnchors(Runtime::Axis::Vertical, size.y);
    // Must follow the resize, since subclasses place children from the container's current size.
    UpdateLayout();
}

void FlowLayout::Relayout() {
    if (autoResize)
        SizeToFit();
    else
        UpdateLayout();
}

void FlowLayout::OnEnable() {
    LayoutGroup::OnEnable();
    Relayout();
}

Runtime::Task<> FlowLayout::Start() {
    UpdateLayout();
    return {};
}

std::vector<Runtime::RectTransform*> FlowLayout::ActiveChildren() const {
    std::vector<Runtime::RectTransform*> children;
    for (Runtime::GameObject* child : GetGameObject().Children())
        if (child->ActiveInHierarchy()) children.push_back(&child->GetTransform());
    return children;
}
