#pragma once

#include "ui/popups/PopupType.h"

namespace Runtime {
class GameObject;
class TemplateRegistry;
}  // namespace Runtime

namespace Tarnwick::Spades {

namespace PopupCanvasTemplates {

inline constexpr const char* WindowCanvasId = "PopupCanvas.Window";
inline constexpr const char* StandardPopupCanvasId = "PopupCanvas.StandardPopup";
inline constexpr const char* PriorityPopupCanvasId = "PopupCanvas.PriorityPopup";

// One layer: a full-screen canvas on the layer's sorting layer carrying the PopupCanvas and its registrar,
// with the dimming overlay (inactive, transparent, blocking touches) and the container for popup views
// as children, in that order.
void BuildPopupCanvas(Runtime::GameObject& root, PopupType type);
// The three layers under `parent`, named "Window", "StandardPopup" and "PriorityPopup"; the priority
// layer draws over the standard one, which draws over the window one.
void BuildPopupCanvases(Runtime::GameObject& parent);

void RegisterPopupCanvasTemplates(Runtime::TemplateRegistry& registry);

}  // namespace PopupCanvasTemplates

}  // namespace Tarnwick::Spades
