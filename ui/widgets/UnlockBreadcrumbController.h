#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/core/Notification.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/Tween.h"
#include "ui/markers/RectRef.h"

namespace Runtime {
class Text;
}

namespace Tarnwick {
class IInventory;
}

namespace Tarnwick::Spades {

// A count badge, "x" and a number: how many of one inventory item the player holds. It is hidden while
// the player holds none, and follows the "InventoryAdded" and "InventoryRemoved" notifications of its
// item on the bus; the amount shown is always read afresh from the inventory.
class UnlockBreadcrumbController : public Runtime::Component {
public:
    static constexpr const char* AddedNotification = "InventoryAdded";
    static constexpr const char* RemovedNotification = "InventoryRemoved";
    static constexpr const char* TypeKey = "UnlockableType";
    static constexpr double EntranceDuration = 0.3;

    // Template values.
    Runtime::Ref<Runtime::Text> breadcrumbText;
    RectRef breadcrumbTransform;
    float animationDelay = 2;

    // Binds the badge to `targetUnlockableType` and shows its count; with `animate` the badge grows in
    // after animationDelay seconds.
    void SetupBreadcrumb(const std::string& targetUnlockableType, bool animate);

    const std::string& CurrentUnlockableType() const { return _currentUnlockableType; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::int64_t UnlockableItemAmount() const;
    void UpdateBreadcrumb(std::int64_t unlockCount, bool fromEvent);
    void OnInventoryItemChanged(const NotificationPtr& notification);
    void SetTextShown(bool shown);

    std::shared_ptr<IInventory> _inventory;
    std::string _currentUnlockableType;
    Runtime::Tween _entrance;
};

}  // namespace Tarnwick::Spades
