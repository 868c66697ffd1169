/*
 * Turns popup messages on the notification bus into holds on card play: "PopupOpened" takes the
 * ActivePopup lock and "PopupClosed" gives it back. Awake registers both observers and OnDestroy
 * removes them; the callbacks make static calls only, so they capture nothing.
 */
#include "table/popups/PopupCardSelectDisabler.h"

#include "foundation/core/NotificationManager.h"
#include "table/CardSelectController.h"

namespace Tarnwick::Spades {

void PopupCardSelectDisabler::Awake() {
    NotificationManager::AddObserver("PopupOpened", *this, [](const NotificationPtr&) {
        CardSelectController::LockPlaying(CardSelectControllerLock::ActivePopup);
    });
    NotificationManager::AddObserver("PopupClosed", *this, [](const NotificationPtr&) {
        CardSelectController::UnlockPlaying(CardSelectControllerLock::ActivePopup);
    });
}

void PopupCardSelectDisabler::OnDestroy() {
    NotificationManager::RemoveObserver(this, "PopupOpened");
    NotificationManager::RemoveObserver(this, "PopupClosed");
}

}  // namespace Tarnwick::Spades
