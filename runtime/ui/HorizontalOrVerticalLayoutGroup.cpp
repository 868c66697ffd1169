/*
 * Measures and places a line of children, one axis at a time. CalculateAlongAxis adds up the
 * children's sizes along the line, or takes the largest across it, and hands the totals to
 * SetLayoutInputForAxis. SetChildrenAlongAxis shares out the actual rectangle using the totals, so
 * the calculation for an axis has to come first. Both get child sizes from ChildSizes, which keeps
 * the totals and the placement in agreement.
 */
#include "runtime/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

namespace Runtime {

void HorizontalOrVerticalLayoutGroup::SetSpacing(float spacing) {
    if (CheckLength(spacing, "spacing")) SetProperty(_spacing, spacing);
}

LayoutUtility::Sizes HorizontalOrVerticalLayoutGroup::ChildSizes(const RectTransform& child, Axis axis) const {
    LayoutUtility::Sizes sizes;
    if (ControlsSize(axis)) {
        sizes = LayoutUtility::GetSizes(child, axis);
    } else {
        // The current size serves as both minimum and preferred, so the group's shortage of room
        // takes nothing from such a child.
        sizes.min = sizes.preferred = Along(child.GetRect().Size(), axis);
        sizes.flexible = 0;
    }
    // Only raises the value: a child with flexible size 3 still gets three times the share of one
    // raised from 0 to 1.
    if (ForcesExpand(axis)) sizes.flexible = std::max(sizes.flexible, 1.0f);
    return sizes;
}

void HorizontalOrVerticalLayoutGroup::CalculateAlongAxis(Axis axis) {
    const float padding = PaddingAlong(axis);
    const bool across = Across(axis);
    float totalMin = padding;
    float totalPreferred = padding;
    float totalFlexible = 0;
    for (RectTransform* child : RectChildren()) {
        LayoutUtility::Sizes s = ChildSizes(*child, axis);
        if (UsesScale(axis)) {
            const float scale = Along(child->LocalScale(), axis);
            s.min *= scale;
            s.preferred *= scale;
            s.flexible *= scale;
        }
        if (across) {
            totalMin = std::max(s.min + padding, totalMin);
            totalPreferred = std::max(s.preferred + padding, totalPreferred);
            totalFlexible = std::max(s.flexible, totalFlexible);
        } else {
            totalMin += s.min + _spacing;
            totalPreferred += s.preferred + _spacing;
            totalFlexible += s.flexible;
        }
    }
    // The loop added a spacing for each child, but 3 children have only 2 gaps. An empty group
    // added none, so nothing is taken off.
    if (!across && !RectChildren().empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    // Keeping preferred at or above the minimum stops the range that SetChildrenAlongAxis divides
    // by from being negative.
    SetLayoutInputForAxis(totalMin, std::max(totalMin, totalPreferred), totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(Axis axis) {
    const float size = Along(GetTransform().GetRect().Size(), axis);
    const bool control = ControlsSize(axis);
    const float alignment = AlignmentOnAxis(axis);
    const auto& children = RectChildren();
    const std::size_t count = children.size();
    // In arrangement order.
    auto childAt = [&](std::size_t i) -> RectTransform& {
        return *children[_reverseArrangement ? count - 1 - i : i];
    };

    if (Across(axis)) {
        const float inner = size - PaddingAlong(axis);
        for (std::size_t i = 0; i < count; ++i) {
            RectTransform& child = childAt(i);
            const LayoutUtility::Sizes s = ChildSizes(child, axis);
            const float scale = UsesScale(axis) ? Along(child.LocalScale(), axis) : 1.0f;
            // Within the minimum and, unless it may grow, the preferred size; the minimum wins a conflict.
            const float upper = s.flexible > 0 ? size : s.preferred;
            // With 200 inside the padding, a preferred size of 120 and nothing flexible, the child
            // gets 120; a minimum of 250 gives 250 and overflows the padding.
            const float required = std::max(s.min, std::min(inner, upper));
            const float start = StartOffset(axis, required * scale);
            if (control) {
                SetChildAlongAxis(child, axis, start, required, scale);
            } else {
                const float offsetInCell = (required - Along(child.GetRect().Size(), axis)) * alignment;
                SetChildAlongAxis(child, axis, start + offsetInCell, scale);
            }
        }
        return;
    }

    float position = LeadingPadding(axis);
    float flexibleShare = 0;
    // Preferred sizes of 300 in a rectangle of 400 leave 100; with flexible sizes 1 and 3 the
    // share is 25, so the children gain 25 and 75.
    const float surplus = size - TotalPreferredSize(axis);
    if (surplus > 0) {
        if (TotalFlexibleSize(axis) == 0)
            position = StartOffset(axis, TotalPreferredSize(axis) - PaddingAlong(axis));
        else if (TotalFlexibleSize(axis) > 0)
            flexibleShare = surplus / TotalFlexibleSize(axis);
    }
    // Short of the preferred sizes, every child gives up the same fraction of its range above the minimum.
    float minToPreferred = 0;
    // A minimum of 100 and a preferred 300 in a size of 200 give 0.5, halfway for each child.
    // Equal totals would divide by zero, so the fraction stays 0.
    if (TotalMinSize(axis) != TotalPreferredSize(axis))
        minToPreferred =
            std::clamp((size - TotalMinSize(axis)) / (TotalPreferredSize(axis) - TotalMinSize(axis)), 0.0f, 1.0f);

    for (std::size_t i = 0; i < count; ++i) {
        RectTransform& child = childAt(i);
        const LayoutUtility::Sizes s = ChildSizes(child, axis);
        const float scale = UsesScale(axis) ? Along(child.LocalScale(), axis) : 1.0f;
        const float childSize = s.min + (s.preferred - s.min) * minToPreferred + s.flexible * flexibleShare;
        if (control) {
            SetChildAlongAxis(child, axis, position, childSize, scale);
        } else {
            // The child keeps its own size and is aligned in the space computed for it: 40 in a
            // space of 100 at alignment 0.5 starts 30 in.
            const float offsetInCell = (childSize - Along(child.GetRect().Size(), axis)) * alignment;
            SetChildAlongAxis(child, axis, position + offsetInCell, scale);
        }
        // Advances by the scaled size, matching the scaled totals from CalculateAlongAxis.
        position += childSize * scale + _spacing;
    }
}

}  // namespace Runtime
