/*
 * Claims its object's single mask slot when attached; only the mask that got the slot clears it
 * again, so destroying a refused one leaves the first in place.
 */
#include "runtime/ui/RectMask.h"

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"

namespace Runtime {

RectMask::~RectMask() {
    if (_registered) GetTransform().Slots().mask = nullptr;
}

void RectMask::OnAttached() {
    auto& slots = GetTransform().Slots();
    if (slots.mask) {
        PlatformLog::Error("'" + Name() + "' already has a mask; the second one is ignored");
        return;
    }
    slots.mask = this;
    _registered = true;
}

}  // namespace Runtime
