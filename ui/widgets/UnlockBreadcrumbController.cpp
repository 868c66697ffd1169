/*
 * Keeps a count label in step with one inventory item. SetupBreadcrumb picks the item, shows its
 * amount and may start a delayed grow-in; after that, notifications pass through
 * OnInventoryItemChanged to UpdateBreadcrumb. Both routes take the amount from
 * UnlockableItemAmount. Hiding switches off the label's object and leaves the badge's scale alone.
 */
#include "ui/widgets/UnlockBreadcrumbController.h"

#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "rules/values/IInventory.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::Spades {

void UnlockBreadcrumbController::Awake() {
    _inventory = GameSystems::TryGet<IInventory>();
    for (const char* name : {AddedNotification, RemovedNotification})
        NotificationManager::AddObserver(name, *this,
                                         [this](const NotificationPtr& notification) { OnInventoryItemChanged(notification); });
}

// The observers' lambdas hold this, so they must be removed before the component goes away.
void UnlockBreadcrumbController::OnDestroy() { NotificationManager::RemoveObserver(this); }

std::int64_t UnlockBreadcrumbController::UnlockableItemAmount() const {
    // A badge built before the inventory service exists still finds it at its first read.
    auto inventory = _inventory ? _inventory : GameSystems::TryGet<IInventory>();
    // No inventory or no bound item counts as zero, which the callers turn into a hidden label.
    return inventory && !_currentUnlockableType.empty() ? inventory->GetCurrentAmount(_currentUnlockableType) : 0;
}

void UnlockBreadcrumbController::SetupBreadcrumb(const std::string& targetUnlockableType, bool animate) {
    auto* badge = breadcrumbTransform.Get();
    if (badge != nullptr) {
        // An entrance left from an earlier setup may still be waiting or running, and would go on
        // changing the scale that is reset below.
        _entrance.Kill();
        badge->SetLocalScale(animate ? Runtime::Vector3{0, 0, 0} : Runtime::Vector3{1, 1, 1});
    }
    _currentUnlockableType = targetUnlockableType;
    const std::int64_t amount = UnlockableItemAmount();
    // With animate set and nothing held, the badge stays at zero scale and no tween starts; the
    // first notification that brings a positive count then puts it at full size.
    if (amount <= 0) {
        SetTextShown(false);
        return;
    }
    // Passing false keeps the zero scale set above, which the entrance grows from; true would jump
    // the badge to full size first.
    UpdateBreadcrumb(amount, false);
    if (animate && badge != nullptr)
        _entrance = Runtime::Tweens::Scale(*badge, 1.0f, EntranceDuration)
            .SetDelay(animationDelay)
            .SetEase(Runtime::Ease::OutBack);
}

void UnlockBreadcrumbController::UpdateBreadcrumb(std::int64_t unlockCount, bool fromEvent) {
    if (unlockCount <= 0) {
        SetTextShown(false);
        return;
    }
    if (auto* badge = breadcrumbTransform.Get(); badge != nullptr && fromEvent) {
        const Runtime::Vector3 scale = badge->LocalScale();
        // This compares the squared length, so a scale shorter than about 0.00001 counts as zero.
        // A badge that has already begun to grow keeps its running entrance.
        if (scale.x * scale.x + scale.y * scale.y + scale.z * scale.z < 1e-10f) {
            // The entrance has not run yet: a count that arrives now is shown at once, at full size.
            _entrance.Kill();
            badge->SetLocalScale({1, 1, 1});
        }
    }
    if (auto* text = breadcrumbText.Get()) text->SetText("x" + std::to_string(unlockCount));
    SetTextShown(true);
}

void UnlockBreadcrumbController::OnInventoryItemChanged(const NotificationPtr& notification) {
    if (!notification || !notification->data || _currentUnlockableType.empty()) return;
    std::string type;
    if (!notification->TryGet<std::string>(TypeKey, type) || type != _currentUnlockableType) return;
    UpdateBreadcrumb(UnlockableItemAmount(), true);
}

void UnlockBreadcrumbController::SetTextShown(bool shown) {
    if (auto* text = breadcrumbText.Get()) text->GetGameObject().SetActive(shown);
}

}  // namespace Tarnwick::Spades
