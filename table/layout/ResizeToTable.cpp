/*
 * Fits the target to the table once, at start. The table's centre goes through world space into
 * the space of the target's parent, as the two may hang under different parents.
 */
#include "table/layout/ResizeToTable.h"

#include "runtime/platform/PlatformLog.h"
#include "table/layout/TableController.h"

namespace Tarnwick::Spades {

Runtime::Task<> ResizeToTable::Start() {
    auto* target = targetRect.Get();
    auto* table = TableController::Instance();
    auto* tableRect = table ? table->tableTransform.Get() : nullptr;
    if (!target || !tableRect) {
        Runtime::PlatformLog::Error("ResizeToTable on '" + Name() + "' has no " + (target ? "table" : "target") +
                                    " to size to");
        co_return;
    }
    const Runtime::Rect rect = tableRect->GetRect();
    // A table 1000 wide with side margins of 100 and 50 gives a panel 850 wide.
    target->SetSizeDelta({rect.width - (leftOffset + rightOffset), rect.height - (topOffset + bottomOffset)});
    const Runtime::Vector3 world = tableRect->TransformPoint({rect.x + rect.width / 2, rect.y + rect.height / 2, 0});
    Runtime::Vector3 centre = world;
    if (auto* parent = target->Parent()) centre = parent->InverseTransformPoint(world);
    // Unequal margins move the centre: 60 below and 20 above raise it by 20.
    target->SetAnchoredPosition({centre.x, centre.y + (bottomOffset - topOffset) * 0.5f - VerticalShift});
}

}  // namespace Tarnwick::Spades
