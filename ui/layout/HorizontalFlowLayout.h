#pragma once

#include "ui/layout/FlowLayout.h"

// A row: the children's scaled widths side by side, `spacing` apart, the row aligned left, centred or
// right within the padding, each child at the top, middle or bottom.
class HorizontalFlowLayout : public FlowLayout {
public:
    // The children's scaled widths, the gaps and the left and right padding.
    float RequiredWidth() const;

    // (required width, the container's height).
    Runtime::Vector2 SizeThatFits() override;
    void UpdateLayout() override;

protected:
    // The row reads the children's x scale, so the layout phase lays out again when it changes.
    bool WatchesChildScale(Runtime::Axis axis) const override { return axis == Runtime::Axis::Horizontal; }
};
