/*
 * Keeps a subtree's group settings and answers whether controls may be used, by walking up through
 * the group slots of the transforms.
 */
#include "runtime/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"

namespace Runtime {

CanvasGroup::~CanvasGroup() {
    // Only the group that took the slot may clear it.
    if (_registered) GetTransform().Slots().group = nullptr;
}

void CanvasGroup::OnAttached() {
    auto& slots = GetTransform().Slots();
    if (slots.group) {
        PlatformLog::Error("'" + Name() + "' already has a canvas group; the second one is ignored");
        return;
    }
    slots.group = this;
    _registered = true;
}

void CanvasGroup::SetAlpha(float alpha) { _alpha = std::isfinite(alpha) ? std::clamp(alpha, 0.0f, 1.0f) : 1.0f; }

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    for (const RectTransform* t = &object.GetTransform(); t; t = t->Parent()) {
        const CanvasGroup* g = t->Slots().group;
        if (!g || !g->IsActiveAndEnabled()) continue;
        // Tested before the ignore flag, so a group that ignores its parents can still block its
        // own subtree.
        if (!g->_interactable) return false;
        if (g->_ignoreParentGroups) return true;
    }
    return true;
}

}  // namespace Runtime
