#pragma once

#include <cstdint>
#include <vector>

#include "runtime/math/Vector2.h"
#include "runtime/math/Vector3.h"
#include "runtime/ui/ILayoutElement.h"
#include "runtime/ui/LayoutController.h"

namespace Runtime {

class GameObject;

// Where a layout group puts its children inside its padded rectangle when they do not fill it.
enum class ChildAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// The base of the layout groups: places and sizes the children of its object, and tells the layout of
// its own parent what size it needs (it is a layout element too).
//
// The children it lays out are the active ones whose layout elements do not ask to be ignored, in
// sibling order. At the layout phase LayoutRebuilder asks it, children before parents, for its
// CalculateLayoutInputHorizontal (then, after every width is set, ...Vertical): there it reads its
// children (LayoutUtility) and states its own sizes with SetLayoutInputForAxis. Then, parents before
// children, SetLayoutHorizontal (...Vertical) places the children with SetChildAlongAxis. A custom
// layout group implements those four; everything else comes from here.
//
// Positions along an axis are measured from the top-left corner of the rectangle, rightwards and
// downwards; placing a child pins its anchors to that corner. The group lays out again when its
// settings, its size or its children change (added, removed, reordered, activated, deactivated,
// resized, re-anchored or re-pivoted; their scale too where the group reads it), and when a child's
// layout element marks itself.
//
// Paddings are finite and not negative: a value that is not a number is refused, a negative one becomes
// 0; either is logged, naming the object.
class LayoutGroup : public LayoutController, public ILayoutElement {
public:
    struct Padding {
        float left = 0;
        float right = 0;
        float top = 0;
        float bottom = 0;

        float Horizontal() const { return left + right; }
        float Vertical() const { return top + bottom; }
        bool operator==(const Padding&) const = default;
    };

    const Padding& GetPadding() const { return _padding; }
    void SetPadding(Padding padding);
    ChildAlignment GetChildAlignment() const { return _childAlignment; }
    // A value outside the nine (from data) is refused and logged.
    void SetChildAlignment(ChildAlignment alignment);

    // The children laid out in the current layout pass (collected before the widths are calculated).
    const std::vector<RectTransform*>& RectChildren() const { return _rectChildren; }

    // --- As a layout element: the sizes the subclass stated ---
    float MinWidth() const override { return _totalMin.x; }
    float PreferredWidth() const override { return _totalPreferred.x; }
    float FlexibleWidth() const override { return _totalFlexible.x; }
    float MinHeight() const override { return _totalMin.y; }
    float PreferredHeight() const override { return _totalPreferred.y; }
    float FlexibleHeight() const override { return _totalFlexible.y; }
    int LayoutPriority() const override { return 0; }

    // The hooks of a layout group (see the class comment).
    void CalculateLayoutInputHorizontal() override = 0;
    void CalculateLayoutInputVertical() override = 0;
    void SetLayoutHorizontal() override = 0;
    void SetLayoutVertical() override = 0;

protected:
    LayoutGroup() = default;

    static int Index(Axis axis) { return axis == Axis::Horizontal ? 0 : 1; }
    static float Along(Vector2 v, Axis axis) { return axis == Axis::Horizontal ? v.x : v.y; }
    static float Along(Vector3 v, Axis axis) { return axis == Axis::Horizontal ? v.x : v.y; }

    float PaddingAlong(Axis axis) const {
        return axis == Axis::Horizontal ? _padding.Horizontal() : _padding.Vertical();
    }
    // The padding at the start of the axis: left, or top.
    float LeadingPadding(Axis axis) const { return axis == Axis::Horizontal ? _padding.left : _padding.top; }
    // 0, 0.5 or 1: where along the axis the alignment puts what does not fill the space.
    float AlignmentOnAxis(Axis axis) const;
    // Where content of `requiredSpaceWithoutPadding` starts so that it sits as aligned in the padded
    // rectangle.
    float StartOffset(Axis axis, float requiredSpaceWithoutPadding) const;

    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, Axis axis);
    float TotalMinSize(Axis axis) const { return Along(_totalMin, axis); }
    float TotalPreferredSize(Axis axis) const { return Along(_totalPreferred, axis); }
    float TotalFlexibleSize(Axis axis) const { return Along(_totalFlexible, axis); }

    // Places `child` at `position` along the axis (from the leading edge, see the class comment),
    // keeping its size; `scale` is the child's scale along the axis when the layout reads it.
    void SetChildAlongAxis(RectTransform& child, Axis axis, float position, float scale = 1) const;
    // The same, and sets the child's size along the axis (negative sizes become 0).
    void SetChildAlongAxis(RectTransform& child, Axis axis, float position, float size, float scale) const;

    // Whether this group reads its children's scale along `axis` (and so lays out again when it
    // changes); by default it does not, so a child's scale can be animated freely.
    virtual bool WatchesChildScale(Axis /*axis*/) const { return false; }

    // Logs, naming the object, and returns false for a value that is not a finite number; a negative
    // one is logged and becomes 0. For the settings of subclasses.
    bool CheckLength(float& value, const char* what) const;

    bool InputsChanged() override;
    void RecordLayout(Axis axis) override;

private:
    friend class LayoutRebuilder;

    // What the group last laid out about one child, to see at the next layout phase whether it changed.
    struct ChildState {
        const GameObject* object = nullptr;
        bool active = false;
        // Among the children laid out: only their placement matters.
        bool laidOut = false;
        Vector2 sizeDelta, anchorMin, anchorMax, pivot;
        Vector3 scale;
    };

    // Called by LayoutRebuilder before the widths are calculated.
    void CollectChildren();
    static void PinToTopLeft(RectTransform& child);

    Padding _padding;
    ChildAlignment _childAlignment = ChildAlignment::UpperLeft;
    Vector2 _totalMin, _totalPreferred, _totalFlexible;
    std::vector<RectTransform*> _rectChildren;
    std::uint64_t _collectedPass = 0;
    std::vector<ChildState> _childStates;
};

}  // namespace Runtime
