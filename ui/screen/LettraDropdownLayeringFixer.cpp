/*
 * Copies a sorting layer from an ancestor's canvas onto this object's own canvas, a short delay
 * after each enable. `OnEnable` starts the routine without waiting for it.
 */
#include "ui/screen/LettraDropdownLayeringFixer.h"

#include <chrono>

#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Canvas.h"

namespace Tarnwick {

void LettraDropdownLayeringFixer::OnEnable() { FixLayer().Forget(); }

Runtime::Task<> LettraDropdownLayeringFixer::FixLayer() {
    co_await Runtime::Delay(std::chrono::duration<float>(FixDelaySeconds));
    Runtime::Canvas* own = GetComponent<Runtime::Canvas>();
    if (!own) {
        Runtime::PlatformLog::Error("Dropdown layering fixer on '" + Name() + "': no canvas on the object");
        co_return;
    }
    // Starts at the parent, since the object's own canvas would otherwise be the first match. With
    // no canvas above, the layer stays as it is.
    for (Runtime::GameObject* above = GetGameObject().Parent(); above; above = above->Parent()) {
        if (auto* canvas = above->GetComponent<Runtime::Canvas>()) {
            own->SetSortingLayerName(canvas->SortingLayerName());
            co_return;
        }
    }
}

}  // namespace Tarnwick
