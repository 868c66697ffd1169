/*
 * Opens the debug console's popup from a UI button. Awake decides once whether the object stays
 * active and wires the click only if it does, while the press handler tests debug mode again
 * because the mode may have changed since.
 */
#include "devtools/console/DebugButton.h"

#include <string>

#include "devtools/console/DebugConsoleTouchSummoner.h"
#include "foundation/core/DebugManager.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "ui/popups/PopupManager.h"

namespace Tarnwick::Spades {

void DebugButton::Awake() {
    popupManager = Runtime::Ref<PopupManager>(PopupManager::Resolve());
    if (!DebugManager::IsDebug()) {
        GetGameObject().SetActive(false);
        return;
    }
    if (auto* button = GetGameObject().GetComponent<Runtime::Button>())
        button->OnClick().Subscribe(*this, [this] { HandleButtonClick(); });
}

void DebugButton::HandleButtonClick() {
    if (!DebugManager::IsDebug()) return;
    PopupManager* popups = popupManager.Get();
    // The reference kept from Awake may be empty or its manager gone by now, so the press looks
    // the manager up again.
    if (!popups) popups = PopupManager::Resolve();
    if (!popups) return;
    popups->ShowPopup(PopupType::Window, std::string(DebugConsoleTouchSummoner::PopupName), nullptr, {}, 1.0f).Forget();
}

}  // namespace Tarnwick::Spades
