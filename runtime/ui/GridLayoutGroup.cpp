/*
 * Lays children out in equal cells. The two calculate methods turn the child count and the
 * constraint into the size the grid asks for; the horizontal layout pass then sizes the children,
 * and the vertical one works out the lines and places the children on both axes. A flexible grid
 * reads its rectangle's width to count rows, so the width must be settled before the vertical
 * input is calculated.
 */
#include "runtime/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "runtime/platform/PlatformLog.h"

namespace Runtime {

namespace {
// Rounds up: 7 children in lines of 3 give (7 + 3 - 1) / 3 = 3 lines. The sum is made in long long
// because CellsThatFit can return INT_MAX, which would overflow an int.
int CeilDiv(int a, int b) {
    return b <= 0 ? a : static_cast<int>((static_cast<long long>(a) + b - 1) / b);
}
}  // namespace

void GridLayoutGroup::SetCellSize(Vector2 size) {
    // If either component is refused, the whole old cell size stays, so a new width is never
    // paired with an old height.
    if (CheckLength(size.x, "cell width") && CheckLength(size.y, "cell height")) SetProperty(_cellSize, size);
}

void GridLayoutGroup::SetSpacing(Vector2 spacing) {
    if (CheckLength(spacing.x, "horizontal spacing") && CheckLength(spacing.y, "vertical spacing"))
        SetProperty(_spacing, spacing);
}

void GridLayoutGroup::SetStartCorner(Corner corner) {
    const int value = static_cast<int>(corner);
    if (value < 0 || value > static_cast<int>(Corner::LowerRight)) {
        PlatformLog::Error("Grid layout group '" + Name() + "': refused the start corner " + std::to_string(value));
        return;
    }
    SetProperty(_startCorner, corner);
}

void GridLayoutGroup::SetConstraintCount(int count) {
    if (count < 1) {
        PlatformLog::Error("Grid layout group '" + Name() + "': the constraint count " + std::to_string(count) +
                           " is below 1 and becomes 1");
        count = 1;
    }
    SetProperty(_constraintCount, count);
}

int GridLayoutGroup::CellsThatFit(Axis axis, float size) const {
    // Since n cells have only n - 1 gaps, one spacing is added back to the size before dividing:
    // cells of 100 with spacing 10 in an unpadded 320 give 330 / 110 = 3.
    const float step = Along(_cellSize, axis) + Along(_spacing, axis);
    // Cells without size or spacing would divide by zero; any number of them fits.
    if (step <= 0) return INT_MAX;
    // A little slack so that a rectangle made exactly to fit n cells holds n despite rounding.
    const float fit = std::floor((size - PaddingAlong(axis) + Along(_spacing, axis) + 0.001f) / step);
    // One cell is the least even in a rectangle smaller than a cell. The clamp comes before the
    // cast because converting a float beyond the range of int is undefined.
    return static_cast<int>(std::clamp(fit, 1.0f, static_cast<float>(INT_MAX / 2)));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    int minColumns = 1;
    int preferredColumns = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        minColumns = preferredColumns = _constraintCount;
    } else if (_constraint == Constraint::FixedRowCount) {
        minColumns = preferredColumns = CeilDiv(ChildCount(), _constraintCount);
    } else {
        // The minimum stays at one column, while the preferred shape is close to a square: 10
        // children ask for ceil(3.16) = 4 columns.
        preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(ChildCount()))));
    }
    // Each column counts one spacing and the surplus one is taken off: 3 columns of 100 with
    // spacing 10 need 330 - 10 = 320, plus padding.
    const float step = _cellSize.x + _spacing.x;
    SetLayoutInputForAxis(PaddingAlong(Axis::Horizontal) + step * static_cast<float>(minColumns) - _spacing.x,
                          PaddingAlong(Axis::Horizontal) + step * static_cast<float>(preferredColumns) - _spacing.x,
                          -1, Axis::Horizontal);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int rows;
    if (_constraint == Constraint::FixedColumnCount) {
        rows = CeilDiv(ChildCount(), _constraintCount);
    } else if (_constraint == Constraint::FixedRowCount) {
        rows = _constraintCount;
    } else {
        const int columns = CellsThatFit(Axis::Horizontal, GetTransform().GetRect().width);
        rows = CeilDiv(ChildCount(), columns);
    }
    const float height =
        PaddingAlong(Axis::Vertical) + (_cellSize.y + _spacing.y) * static_cast<float>(rows) - _spacing.y;
    // Minimum and preferred height are equal because the cells have a fixed size; -1 gives no
    // opinion on flexible height.
    SetLayoutInputForAxis(height, height, -1, Axis::Vertical);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    for (RectTransform* child : RectChildren()) {
        SetChildAlongAxis(*child, Axis::Horizontal, 0, _cellSize.x, 1);
        SetChildAlongAxis(*child, Axis::Vertical, 0, _cellSize.y, 1);
    }
}

void GridLayoutGroup::SetLayoutVertical() {
    const int count = ChildCount();
    // The clamps below need a count of at least 1, as std::clamp is undefined when its lower bound
    // exceeds the upper one.
    if (count == 0) return;
    const Vector2 size = GetTransform().GetRect().Size();
    int columns = 1;
    int rows = 1;
    if (_constraint == Constraint::FixedColumnCount) {
        columns = _constraintCount;
        rows = CeilDiv(count, columns);
    } else if (_constraint == Constraint::FixedRowCount) {
        rows = _constraintCount;
        columns = CeilDiv(count, rows);
    } else {
        columns = CellsThatFit(Axis::Horizontal, size.x);
        rows = CellsThatFit(Axis::Vertical, size.y);
    }

    // Cells along the start axis before the next line begins, and the grid occupied: a fixed count keeps
    // its lines even when some stay empty, otherwise as many lines as the children fill.
    int perLine;
    int usedColumns;
    int usedRows;
    if (_startAxis == Axis::Horizontal) {
        // Capped at the child count so that the grid is aligned by the columns in use: 3 children
        // where 5 columns fit occupy 3.
        perLine = std::clamp(columns, 1, count);
        usedColumns = perLine;
        // For example, 4 children with 3 fixed rows go 2 to a row and fill 2 rows, yet the height
        // of 3 is reserved.
        usedRows = _constraint == Constraint::FixedRowCount ? std::min(rows, count) : CeilDiv(count, perLine);
    } else {
        perLine = std::clamp(rows, 1, count);
        usedRows = perLine;
        usedColumns = _constraint == Constraint::FixedColumnCount ? std::min(columns, count) : CeilDiv(count, perLine);
    }

    const auto columnsF = static_cast<float>(usedColumns);
    const auto rowsF = static_cast<float>(usedRows);
    const Vector2 required(columnsF * _cellSize.x + (columnsF - 1) * _spacing.x,
                           rowsF * _cellSize.y + (rowsF - 1) * _spacing.y);
    const Vector2 start(StartOffset(Axis::Horizontal, required.x), StartOffset(Axis::Vertical, required.y));
    const bool fromRight = _startCorner == Corner::UpperRight || _startCorner == Corner::LowerRight;
    const bool fromBottom = _startCorner == Corner::LowerLeft || _startCorner == Corner::LowerRight;

    const auto& children = RectChildren();
    for (int i = 0; i < count; ++i) {
        // With 3 to a line and a horizontal start axis, child 4 lands in column 4 % 3 = 1 and row
        // 4 / 3 = 1.
        int column = _startAxis == Axis::Horizontal ? i % perLine : i / perLine;
        int row = _startAxis == Axis::Horizontal ? i / perLine : i % perLine;
        // Mirrored within the used columns, so a partly filled last row leaves its gap on the
        // left.
        if (fromRight) column = usedColumns - 1 - column;
        if (fromBottom) row = usedRows - 1 - row;
        RectTransform& child = *children[static_cast<std::size_t>(i)];
        SetChildAlongAxis(child, Axis::Horizontal, start.x + (_cellSize.x + _spacing.x) * static_cast<float>(column),
                          _cellSize.x, 1);
        SetChildAlongAxis(child, Axis::Vertical, start.y + (_cellSize.y + _spacing.y) * static_cast<float>(row),
                          _cellSize.y, 1);
    }
}

}  // namespace Runtime
