/*
 * Turns the held amount of one item into a number on screen, or into a hidden object when there is
 * nothing to count; the inventory is looked up once and kept.
 */
#include "hud/powerups/PowerUpCountBadge.h"

#include "foundation/core/GameSystems.h"
#include "rules/values/IInventory.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::Spades {

void PowerUpCountBadge::SetupBreadcrumb(const std::string& itemType, bool animate) {
    _itemType = itemType;
    // Read at each refresh: a badge that starts hidden never wakes before its first one.
    if (!_inventory) _inventory = GameSystems::TryGet<IInventory>();
    const std::int64_t amount = _inventory ? _inventory->GetCurrentAmount(itemType) : 0;
    if (amount <= 0) {
        Hide();
        return;
    }
    if (auto* text = _countText.Get()) text->SetText(std::to_string(amount));
    GetGameObject().SetActive(true);
    if (!animate) return;
    auto& transform = GetTransform();
    // The pop grows from nothing to full size, and OutBack overshoots a little before settling.
    // Without it the scale is left as it was.
    transform.SetLocalScale({0, 0, 1});
    Runtime::Tweens::Scale(transform, 1.0f, PopInDuration).SetEase(Runtime::Ease::OutBack);
}

void PowerUpCountBadge::Hide() { GetGameObject().SetActive(false); }

}  // namespace Tarnwick::Spades
