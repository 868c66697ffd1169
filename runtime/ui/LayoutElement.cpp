/*
 * Holds layout sizes set by hand and turns each real change into a rebuild request. The setters
 * return early on an equal value, so repeating a setting marks nothing. Changes made while the
 * component is inactive are only stored, and OnEnable marks the layout once they count.
 */
#include "runtime/ui/LayoutElement.h"

#include <cmath>
#include <string>

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/LayoutRebuilder.h"

namespace Runtime {

void LayoutElement::Set(float& field, float value, const char* what) {
    if (value == field) return;
    // NaN equals nothing, itself included, so it passes the equality test above and is stopped
    // here by isfinite.
    if (value != Unset && !(std::isfinite(value) && value >= 0)) {
        PlatformLog::Error("Layout element '" + Name() + "': refused the " + what + " " + std::to_string(value) +
                           " (a size is -1 for none, or a number of 0 or more)");
        return;
    }
    field = value;
    SetDirty();
}

void LayoutElement::SetLayoutPriority(int priority) {
    if (priority == _layoutPriority) return;
    _layoutPriority = priority;
    SetDirty();
}

void LayoutElement::SetIgnoreLayout(bool ignore) {
    if (ignore == _ignoreLayout) return;
    _ignoreLayout = ignore;
    SetDirty();
}

void LayoutElement::SetDirty() {
    if (IsActiveAndEnabled()) LayoutRebuilder::MarkLayoutForRebuild(GetTransform());
}

void LayoutElement::OnEnable() { SetDirty(); }

// The group above lays out without this element's sizes from now on.
void LayoutElement::OnDisable() {
    if (!GetGameObject().IsDestroyed()) LayoutRebuilder::MarkLayoutForRebuild(GetTransform());
}

}  // namespace Runtime
