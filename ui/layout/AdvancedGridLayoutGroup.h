#pragma once

#include "runtime/ui/GridLayoutGroup.h"

// A grid whose cells follow the container's width: `cellsPerLine` cells fill the padded width with the
// horizontal spacing between them, and each is `aspectRatio` times as tall as it is wide. The cell size
// is worked out at the heights pass, just before the grid places its children.
class AdvancedGridLayoutGroup : public Runtime::GridLayoutGroup {
public:
    // Below 1 counts as 1 (logged once per value).
    int cellsPerLine = 1;
    // Cell height divided by cell width; one that is not a finite number is logged and counts as 1.
    float aspectRatio = 1;

    // The cell size for the container's current width (a width too narrow for the spacing gives 0).
    Runtime::Vector2 FittedCellSize();

    void SetLayoutVertical() override;

private:
    int _reportedCellsPerLine = 1;
    bool _reportedAspectRatio = false;
};
