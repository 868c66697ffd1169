#pragma once

#include "runtime/ui/LayoutController.h"

namespace Runtime {

// Sizes its own rectangle to what the layout elements on its object ask for: a vertical group of
// fixed rows grows to their preferred height, a text to its preferred width. Each axis on its own:
// Unconstrained leaves it alone, MinSize and PreferredSize take that size from LayoutUtility. The size
// changes around the pivot, which stays where it is.
//
// It sizes its own rectangle only, so it belongs on a layout root (or under a parent that does not lay
// out its children); under a layout group the group's sizes come first and the two would disagree.
class ContentSizeFitter : public LayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    FitMode HorizontalFit() const { return _horizontalFit; }
    void SetHorizontalFit(FitMode mode) { SetProperty(_horizontalFit, mode); }
    FitMode VerticalFit() const { return _verticalFit; }
    void SetVerticalFit(FitMode mode) { SetProperty(_verticalFit, mode); }

    void SetLayoutHorizontal() override { Fit(Axis::Horizontal); }
    void SetLayoutVertical() override { Fit(Axis::Vertical); }
    bool DrivesOwnRect() const override { return true; }

private:
    void Fit(Axis axis);

    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

}  // namespace Runtime
