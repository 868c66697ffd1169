#pragma once

#include "runtime/ui/LayoutGroup.h"

namespace Runtime {

// Children in a grid of equal cells of `CellSize`, `Spacing` apart, filled from `StartCorner` along
// `StartAxis` first (a row at a time for Horizontal), the grid as a whole aligned in the padded
// rectangle. The number of columns is as many as fit the width (Flexible), or fixed: a column count,
// or a row count from which the columns follow.
//
// Cell size and spacing are finite and not negative, the count at least 1: a value that is not a
// number is refused, a negative one becomes 0 (a count below 1 becomes 1); each is logged, naming the
// object.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vector2 CellSize() const { return _cellSize; }
    void SetCellSize(Vector2 size);
    Vector2 Spacing() const { return _spacing; }
    void SetSpacing(Vector2 spacing);
    Corner StartCorner() const { return _startCorner; }
    // A corner outside the four (from data) is refused and logged.
    void SetStartCorner(Corner corner);
    Axis StartAxis() const { return _startAxis; }
    void SetStartAxis(Axis axis) { SetProperty(_startAxis, axis); }
    Constraint GetConstraint() const { return _constraint; }
    void SetConstraint(Constraint constraint) { SetProperty(_constraint, constraint); }
    int ConstraintCount() const { return _constraintCount; }
    void SetConstraintCount(int count);

    void CalculateLayoutInputHorizontal() override;
    void CalculateLayoutInputVertical() override;
    // The widths pass only sizes the cells; the heights pass places them, once both sizes are known.
    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;

private:
    // How many cells fit along the axis of a rectangle of `size`, at least 1.
    int CellsThatFit(Axis axis, float size) const;
    int ChildCount() const { return static_cast<int>(RectChildren().size()); }

    Vector2 _cellSize{100, 100};
    Vector2 _spacing;
    Corner _startCorner = Corner::UpperLeft;
    Axis _startAxis = Axis::Horizontal;
    Constraint _constraint = Constraint::Flexible;
    int _constraintCount = 2;
};

}  // namespace Runtime
