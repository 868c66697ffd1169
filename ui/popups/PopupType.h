#pragma once

#include <cstdint>

#include "runtime/util/EnumNames.h"

namespace Tarnwick::Spades {

// The layer a popup is shown on. Each layer is one canvas in the game scene and decides by its own rule
// what happens when a popup is requested while another is open there.
enum class PopupType : std::int32_t {
    Window = 0,         // a new window replaces the open one
    StandardPopup = 1,  // a new popup is stacked over the open one, which comes back when it closes
    PriorityPopup = 2,  // popups wait their turn and are shown one at a time
};

}  // namespace Tarnwick::Spades

RUNTIME_ENUM_NAMES(Tarnwick::Spades::PopupType, "Tarnwick.Spades.PopupType", Window, StandardPopup, PriorityPopup)
