#pragma once

#include <vector>

#include "runtime/core/Task.h"
#include "runtime/math/Vector2.h"
#include "runtime/ui/LayoutGroup.h"

namespace Runtime {
class RectTransform;
}

// Lines up the container's active children with a fixed gap under one of nine alignments, optionally
// sizing the container to fit them first. Children are placed by their local position relative to the
// container's pivot (the arithmetic assumes a centred pivot), so they keep their own anchors and sizes.
//
// It runs at the engine's layout phase (both passes, the heights' input calculation) and whenever it is
// enabled or started; the layout phase also notices children that are added, removed, activated,
// deactivated or resized. "Relayout" is SizeToFit with `autoResize` and UpdateLayout without.
class FlowLayout : public Runtime::LayoutGroup {
public:
    enum class AlignmentType {
        TopLeft = 0,
        TopCenter = 1,
        TopRight = 2,
        MiddleLeft = 3,
        MiddleCenter = 4,
        MiddleRight = 5,
        BottomLeft = 6,
        BottomCenter = 7,
        BottomRight = 8,
    };

    // Resize the container to fit the children before placing them.
    bool autoResize = false;
    // The gap between neighbouring children.
    float spacing = 0;

    AlignmentType alignment() const { return _alignment; }
    // Places the children again at once; a value outside the nine (from data) is logged and refused.
    void SetAlignment(AlignmentType alignment);

    bool isLeft() const { return Column() == 0; }
    bool isCenter() const { return Column() == 1; }
    bool isRight() const { return Column() == 2; }
    bool isTop() const { return Row() == 0; }
    bool isMiddle() const { return Row() == 1; }
    bool isBottom() const { return Row() == 2; }

    void RefreshLayout() { Relayout(); }
    void LayoutSubviews() { Relayout(); }
    // Sets the container's size to SizeThatFits and places the children.
    void SizeToFit();

    // Places the children; nothing in the base.
    virtual void UpdateLayout() {}
    // The size the container needs for its active children.
    virtual Runtime::Vector2 SizeThatFits() = 0;

    // The engine's layout callbacks. The widths' input is left alone: the heights' input calculation that
    // follows it in every pass lays out anyway.
    void CalculateLayoutInputHorizontal() override {}
    void CalculateLayoutInputVertical() override { Relayout(); }
    void SetLayoutHorizontal() override { Relayout(); }
    void SetLayoutVertical() override { Relayout(); }

protected:
    FlowLayout() = default;

    void OnEnable() override;
    Runtime::Task<> Start() override;

    // The direct children active in the hierarchy, in sibling order (read afresh: this also runs outside
    // the layout phase, when the engine's list of laid-out children may be out of date).
    std::vector<Runtime::RectTransform*> ActiveChildren() const;

private:
    void Relayout();
    int Column() const { return static_cast<int>(_alignment) % 3; }
    int Row() const { return static_cast<int>(_alignment) / 3; }

    AlignmentType _alignment = AlignmentType::MiddleCenter;
};
