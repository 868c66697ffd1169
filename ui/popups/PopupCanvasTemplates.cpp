/*
 * Builds the object tree of a popup layer in code: a root with the canvas, a dimming overlay and a
 * container for the popup views. BuildPopupCanvas does the work for one layer; it is reached
 * either through BuildPopupCanvases, which makes the three layers under a parent, or through the
 * templates registered by id. The registrar added last connects the layer to the popup manager
 * once it starts.
 */
#include "ui/popups/PopupCanvasTemplates.h"

#include <string>

#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/CanvasScaler.h"
#include "runtime/ui/Image.h"
#include "ui/popups/PopupCanvas.h"
#include "ui/popups/PopupCanvasRegistrar.h"
#include "ui/popups/PopupOverlay.h"
#include "ui/popups/PopupType.h"
#include "ui/screen/ScreenFit.h"
#include "ui/style/UiPalette.h"

namespace Tarnwick::Spades::PopupCanvasTemplates {

namespace {

const char* SortingLayerOf(PopupType type) {
    switch (type) {
        case PopupType::Window: return "Window";
        case PopupType::StandardPopup: return "StandardPopups";
        case PopupType::PriorityPopup: return "PriorityPopups";
    }
    return "Window";
}

// Anchors at the parent's opposite corners with a zero size delta make the object fill its parent
// and follow its size.
void Stretch(Runtime::GameObject& object) {
    auto& transform = object.GetTransform();
    transform.SetAnchors({0, 0}, {1, 1});
    transform.SetPivot({0.5f, 0.5f});
    transform.SetAnchoredPosition({0, 0});
    transform.SetSizeDelta({0, 0});
}

}  // namespace

void BuildPopupCanvas(Runtime::GameObject& root, PopupType type) {
    Stretch(root);
    auto& canvas = root.AddComponent<Runtime::Canvas>();
    canvas.SetRenderMode(Runtime::Canvas::RenderMode::ScreenSpaceOverlay);
    // Its own place in the drawing order also when it sits under the scene's main canvas.
    canvas.SetOverrideSorting(true);
    canvas.SetSortingLayerName(SortingLayerOf(type));
    ScreenFit::AddScaler(root);

    auto& overlayObject = Runtime::GameObject::Create("Overlay", &root);
    Stretch(overlayObject);
    auto& dim = overlayObject.AddComponent<Runtime::Image>();
    dim.SetColor(UiPalette::Overlay);
    // What lies under an open popup cannot be touched.
    dim.SetRaycastTarget(true);
    auto& group = overlayObject.AddComponent<Runtime::CanvasGroup>();
    // Starts transparent and, below, inactive, so a layer without popups neither dims the screen
    // nor catches touches until the overlay is enabled.
    group.SetAlpha(0);
    group.SetBlocksRaycasts(true);
    auto& overlay = overlayObject.AddComponent<PopupOverlay>();
    overlay.SetCanvasGroup(group);
    overlayObject.SetActive(false);

    // Created after the overlay so that it follows it among the root's children: the overlay is
    // meant to dim what lies behind the popups, not the popups themselves.
    auto& container = Runtime::GameObject::Create("Container", &root);
    Stretch(container);

    auto& popupCanvas = root.AddComponent<PopupCanvas>();
    popupCanvas.SetContainer(container);
    popupCanvas.SetOverlay(overlay);
    // The type given here must match the sorting layer chosen above, so both come from the same
    // parameter.
    root.AddComponent<PopupCanvasRegistrar>().SetTargetPopupType(type);
}

void BuildPopupCanvases(Runtime::GameObject& parent) {
    for (PopupType type : {PopupType::Window, PopupType::StandardPopup, PopupType::PriorityPopup}) {
        auto& layer = Runtime::GameObject::Create(Runtime::EnumToString(type), &parent);
        BuildPopupCanvas(layer, type);
    }
}

void RegisterPopupCanvasTemplates(Runtime::TemplateRegistry& registry) {
    registry.Register(WindowCanvasId, [](Runtime::GameObject& root) { BuildPopupCanvas(root, PopupType::Window); });
    registry.Register(StandardPopupCanvasId,
                      [](Runtime::GameObject& root) { BuildPopupCanvas(root, PopupType::StandardPopup); });
    registry.Register(PriorityPopupCanvasId,
                      [](Runtime::GameObject& root) { BuildPopupCanvas(root, PopupType::PriorityPopup); });
}

}  // namespace Tarnwick::Spades::PopupCanvasTemplates
