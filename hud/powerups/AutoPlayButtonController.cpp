/*
 * Keeps the Auto Play badge in step with the inventory: hidden at zero, shown and set up
 * otherwise.
 */
#include "hud/powerups/AutoPlayButtonController.h"

#include "runtime/scene/GameObject.h"
#include "ui/widgets/UnlockBreadcrumbController.h"

namespace Tarnwick::Spades {

void AutoPlayButtonController::Awake() {
    PowerUpButtonControllerBase::Awake();
    // The header's inventory getters look items up by PowerUpId, so it must name this item.
    PowerUpId = ItemId;
}

void AutoPlayButtonController::UpdateBreadcrumb(const NotificationPtr&) {
    auto* badge = _breadCrumbController.Get();
    if (!badge) return;
    const bool held = AmountOf(ItemId) > 0;
    badge->GetGameObject().SetActive(held);
    if (held) badge->SetupBreadcrumb(ItemId, false);
}

void AutoPlayButtonController::OnExecutePowerUpImmediate(const NotificationPtr&) {}

}  // namespace Tarnwick::Spades
