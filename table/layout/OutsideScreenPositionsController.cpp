/*
 * Sets the edge markers once, on waking, from the screen size at that moment, skipping markers
 * that are not assigned.
 */
#include "table/layout/OutsideScreenPositionsController.h"

#include "runtime/platform/Screen.h"

namespace Tarnwick::Spades {

void OutsideScreenPositionsController::Awake() {
    InstanceSlot() = Runtime::Ref<OutsideScreenPositionsController>(this);
    const float h = static_cast<float>(Runtime::Screen::Height());
    const float w = static_cast<float>(Runtime::Screen::Width());
    const float p = paddingToScreenEdge;
    // One and a half screen heights plus the padding: with 1000 and 20, top is 1520 and bottom
    // -1520.
    if (auto* top = topMarker.Get()) top->SetLocalPosition({0, 1.5f * h + p, 0});
    if (auto* bottom = bottomMarker.Get()) bottom->SetLocalPosition({0, -1.5f * h - p, 0});
    if (auto* left = leftMarker.Get()) left->SetLocalPosition({-1.5f * w - p, 0, 0});
    if (auto* right = rightMarker.Get()) right->SetLocalPosition({1.5f * w + p, 0, 0});
}

}  // namespace Tarnwick::Spades
