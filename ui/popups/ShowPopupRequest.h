#pragma once

#include <functional>
#include <memory>
#include <string>

#include "foundation/core/Context.h"
#include "ui/popups/PopupType.h"

namespace Tarnwick::Spades {

// Runs with the popup's context when it closes; carries the outcome (the button used, ...) back.
using PopupCloseCallback = std::function<void(const ContextPtr&)>;

// One show call. Shared by reference between the manager, the layer's queue or stack and the canvas, so
// the context the canvas completes is the one the caller handed in.
struct ShowPopupRequest {
    // The popup's asset id in the popup-view assets; also the popup object's name and "popupName".
    std::string PopupName;
    Spades::PopupType PopupType = Spades::PopupType::Window;
    // Handed to the popup's Show; the canvas adds "popupName", or makes one when it is null.
    ContextPtr Context;
    PopupCloseCallback OnClose;
    // How far the layer's overlay dims the screen while this popup is current.
    float OverlayAlpha = 1.0f;

    // The form log lines use.
    std::string ToString() const { return "ShowPopupRequest: $" + PopupName; }
};

using ShowPopupRequestPtr = std::shared_ptr<ShowPopupRequest>;

}  // namespace Tarnwick::Spades
