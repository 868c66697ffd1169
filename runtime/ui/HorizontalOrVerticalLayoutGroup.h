#pragma once

#include "runtime/ui/LayoutGroup.h"
#include "runtime/ui/LayoutUtility.h"

namespace Runtime {

// A row or a column of children, one after the other with `Spacing` between them.
//
// Along the row: each child takes its preferred size when there is room (its minimum when there is not,
// and in between proportionally); space left over goes to the children with a flexible size, in
// proportion to it, or, when none is flexible, the row is aligned within the rectangle. Across the row:
// each child is as large as the padded rectangle allows, within its minimum and (unless flexible) its
// preferred size, and aligned.
//
// With "control child size" off on an axis a child keeps its own size there and the group only places
// it; with it on, the child's layout elements decide. "Force expand" counts every child as flexible (at
// least 1) on that axis. "Use child scale" lays out the children's scaled sizes. Reverse arrangement
// puts the last child first.
//
// The spacing is finite and not negative (as paddings are; see LayoutGroup).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing);
    bool ChildControlWidth() const { return _childControlWidth; }
    void SetChildControlWidth(bool value) { SetProperty(_childControlWidth, value); }
    bool ChildControlHeight() const { return _childControlHeight; }
    void SetChildControlHeight(bool value) { SetProperty(_childControlHeight, value); }
    bool ChildForceExpandWidth() const { return _childForceExpandWidth; }
    void SetChildForceExpandWidth(bool value) { SetProperty(_childForceExpandWidth, value); }
    bool ChildForceExpandHeight() const { return _childForceExpandHeight; }
    void SetChildForceExpandHeight(bool value) { SetProperty(_childForceExpandHeight, value); }
    bool ChildScaleWidth() const { return _childScaleWidth; }
    void SetChildScaleWidth(bool value) { SetProperty(_childScaleWidth, value); }
    bool ChildScaleHeight() const { return _childScaleHeight; }
    void SetChildScaleHeight(bool value) { SetProperty(_childScaleHeight, value); }
    bool ReverseArrangement() const { return _reverseArrangement; }
    void SetReverseArrangement(bool value) { SetProperty(_reverseArrangement, value); }

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}

    // The sizes the children add up to along `axis`.
    void CalculateAlongAxis(Axis axis);
    // Places (and sizes, if it controls them) the children along `axis`.
    void SetChildrenAlongAxis(Axis axis);

    bool WatchesChildScale(Axis axis) const override {
        return axis == Axis::Horizontal ? _childScaleWidth : _childScaleHeight;
    }

private:
    bool ControlsSize(Axis axis) const { return axis == Axis::Horizontal ? _childControlWidth : _childControlHeight; }
    bool ForcesExpand(Axis axis) const {
        return axis == Axis::Horizontal ? _childForceExpandWidth : _childForceExpandHeight;
    }
    bool UsesScale(Axis axis) const { return WatchesChildScale(axis); }
    // Across the row: the axis along which children sit side by side is the other one.
    bool Across(Axis axis) const { return _vertical != (axis == Axis::Vertical); }
    LayoutUtility::Sizes ChildSizes(const RectTransform& child, Axis axis) const;

    bool _vertical;
    float _spacing = 0;
    bool _childControlWidth = true;
    bool _childControlHeight = true;
    bool _childForceExpandWidth = true;
    bool _childForceExpandHeight = true;
    bool _childScaleWidth = false;
    bool _childScaleHeight = false;
    bool _reverseArrangement = false;
};

}  // namespace Runtime
