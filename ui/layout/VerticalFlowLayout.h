#pragma once

#include "ui/layout/FlowLayout.h"

// A column: the children's heights one below the other, `spacing` apart, from the top (within the
// padding), centred, or from the bottom (the first child lowest); each child left, centred or right.
class VerticalFlowLayout : public FlowLayout {
public:
    // The children's heights and the gaps (unscaled, without padding).
    float RequiredHeight() const;

    // (the container's width, required height).
    Runtime::Vector2 SizeThatFits() override;
    void UpdateLayout() override;
};
