#include "hud/powerups/AutoPlayButtonController.h"

#include "hud/powerups/PowerUpCountBadge.h"

namespace Tarnwick::Spades {

void AutoPlayButtonController::Awake() {
    PowerUpButtonControllerBase::Awake();
    PowerUpId = ItemId;
}

void AutoPlayButtonController::UpdateBreadcrumb(const NotificationPtr&) {
    auto* badge = _breadCrumbController.Get();
    if (!badge) return;
    if (AmountOf(ItemId) <= 0)
        badge->Hide();
    else
        badge->SetupBreadcrumb(ItemId, false);
}

void AutoPlayButtonController::OnExecutePowerUpImmediate(const NotificationPtr&) {}

}  // namespace Tarnwick::Spades
