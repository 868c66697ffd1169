/*
 * Derives the cell size from the container's width and hands it to the base grid, which then
 * places the children.
 */
#include "ui/layout/AdvancedGridLayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/platform/PlatformLog.h"

Runtime::Vector2 AdvancedGridLayoutGroup::FittedCellSize() {
    int cells = cellsPerLine;
    if (cells < 1) {
        // Compares with the last bad count, so repeated layout passes do not flood the log.
        if (_reportedCellsPerLine != cells)
            Runtime::PlatformLog::Error("Advanced grid layout '" + Name() + "': " + std::to_string(cells) +
                                        " cells per line counts as 1");
        _reportedCellsPerLine = cells;
        cells = 1;
    }
    float ratio = aspectRatio;
    if (!std::isfinite(ratio)) {
        if (!_reportedAspectRatio)
            Runtime::PlatformLog::Error("Advanced grid layout '" + Name() + "': the aspect ratio " +
                                        std::to_string(ratio) + " is not a number and counts as 1");
        _reportedAspectRatio = true;
        ratio = 1;
    }
    const float width = GetTransform().GetRect().width;
    const Padding& padding = GetPadding();
    const auto count = static_cast<float>(cells);
    // With width 340, padding 10 on both sides, spacing 10 and 3 cells: (340 - 20 - 20) / 3 = 100
    // wide, and a ratio of 1.5 makes it 150 tall.
    const float cellWidth = std::max(0.0f, (width - padding.left - padding.right - Spacing().x * (count - 1)) / count);
    return {cellWidth, std::max(0.0f, ratio * cellWidth)};
}

void AdvancedGridLayoutGroup::SetLayoutVertical() {
    const Runtime::Vector2 cell = FittedCellSize();
    // A non-finite result keeps the previous cell size.
    if (std::isfinite(cell.x) && std::isfinite(cell.y)) SetCellSize(cell);
    GridLayoutGroup::SetLayoutVertical();
}
