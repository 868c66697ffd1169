/*
 * Waits for the popup manager, checking once per frame, and then registers the canvas found on the
 * same object under the chosen layer. Until that registration the canvas has no queue strategy,
 * and its ShowPopup throws.
 */
#include "ui/popups/PopupCanvasRegistrar.h"

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "runtime/core/Awaitables.h"
#include "runtime/scene/GameObject.h"
#include "ui/popups/PopupCanvas.h"
#include "ui/popups/PopupManager.h"

namespace Tarnwick::Spades {

Runtime::Task<> PopupCanvasRegistrar::Start() {
    // The manager is made by the start-up sequence; a scene that starts first waits for it.
    PopupManager* manager = PopupManager::Resolve();
    while (manager == nullptr) {
        co_await Runtime::NextFrame();
        manager = PopupManager::Resolve();
    }
    // Looked up after the wait, so a canvas added to the object in the meantime is found too.
    // Without one the component logs an error and registers nothing.
    PopupCanvas* canvas = GetComponent<PopupCanvas>();
    if (canvas == nullptr) {
        if (auto debug = GameSystems::TryGet<IDebug>())
            debug->LogError("PopupCanvasRegistrar on " + GetGameObject().Name() + " has no PopupCanvas to register",
                            PopupManager::LogCategory);
        co_return;
    }
    manager->RegisterCanvas(_targetPopupType, *canvas);
}

}  // namespace Tarnwick::Spades
