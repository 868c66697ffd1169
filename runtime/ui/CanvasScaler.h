#pragma once

#include "runtime/math/Vector2.h"
#include "runtime/scene/Component.h"

namespace Runtime {

// How a root canvas on its object maps canvas units to screen pixels. Scaling with the screen size
// keeps the reference resolution's layout on any window: the scale blends (logarithmically) between
// fitting the width (match 0) and fitting the height (match 1), or, expanding, takes the smaller of
// the two so that the whole reference resolution always fits inside the window and the canvas grows
// beyond it along the longer side.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand };

    ScaleMode GetScaleMode() const { return _mode; }
    void SetScaleMode(ScaleMode mode) { _mode = mode; }
    Vector2 ReferenceResolution() const { return _reference; }
    void SetReferenceResolution(Vector2 r);
    ScreenMatchMode GetScreenMatchMode() const { return _screenMatch; }
    void SetScreenMatchMode(ScreenMatchMode mode) { _screenMatch = mode; }
    float MatchWidthOrHeight() const { return _match; }
    void SetMatchWidthOrHeight(float match);
    // For ConstantPixelSize.
    float ConstantScaleFactor() const { return _constant; }
    void SetConstantScaleFactor(float f);

    // The scale for a screen of that size.
    float ScaleFor(Vector2 screenSize) const;

protected:
    // Scales its canvas at once, so that what is built before the first frame is already in place.
    void OnAttached() override;

private:
    ScaleMode _mode = ScaleMode::ScaleWithScreenSize;
    ScreenMatchMode _screenMatch = ScreenMatchMode::MatchWidthOrHeight;
    Vector2 _reference{1080, 1920};
    float _match = 0.5f;
    float _constant = 1;
};

}  // namespace Runtime
