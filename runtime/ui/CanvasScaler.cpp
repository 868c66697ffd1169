/*
 * Checks the scaling settings and turns a screen size into a canvas scale. The setters only store
 * their values; ScaleFor reads them when it is next called.
 */
#include "runtime/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "runtime/platform/PlatformLog.h"
#include "runtime/ui/UiSystem.h"

namespace Runtime {

void CanvasScaler::OnAttached() { UiSystem::Current().UpdateRootCanvases(); }

void CanvasScaler::SetReferenceResolution(Vector2 r) {
    if (!(r.x > 0 && r.y > 0) || !r.IsFinite()) {
        PlatformLog::Error("CanvasScaler '" + Name() + "': refused a reference resolution that is not positive");
        return;
    }
    _reference = r;
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
    _match = std::isfinite(match) ? std::clamp(match, 0.0f, 1.0f) : 0.5f;
}

void CanvasScaler::SetConstantScaleFactor(float f) {
    if (!(f > 0) || !std::isfinite(f)) {
        PlatformLog::Error("CanvasScaler '" + Name() + "': refused a scale factor that is not positive");
        return;
    }
    _constant = f;
}

float CanvasScaler::ScaleFor(Vector2 screen) const {
    if (_mode == ScaleMode::ConstantPixelSize) return _constant;
    // The floor of 1 keeps the logarithm finite for a window of zero size. With a 1080 x 1920
    // reference, a 2160 x 1920 screen gives w = 1 and h = 0: expanding yields 1, a match of 0.5
    // about 1.41.
    const float w = std::log2(std::max(1.0f, screen.x) / _reference.x);
    const float h = std::log2(std::max(1.0f, screen.y) / _reference.y);
    if (_screenMatch == ScreenMatchMode::Expand) return std::exp2(std::min(w, h));
    return std::exp2(w + (h - w) * _match);
}

}  // namespace Runtime
