#pragma once

#include <cstdint>
#include <string>

#include "table/powerups/PowerUpButtonControllerBase.h"

namespace Tarnwick::Spades {

class AutoPlayButtonView;
class UnlockBreadcrumbController;

// The Auto Play power-up's button. Auto Play does nothing yet, so the table does not show this button:
// it has no show or hide effect and no tap of its own, and only keeps its count badge in step with the
// inventory, whatever item changed.
class AutoPlayButtonController : public PowerUpButtonControllerBase {
public:
    static constexpr const char* ItemId = "autoPlay";
    static constexpr const char* ShowNotification = "AutoPlayButtonShow";
    static constexpr const char* HideNotification = "AutoPlayButtonHide";
    static constexpr const char* ExecuteNotification = "ExecuteImmediateAutoPlayPowerUp";

    // Template values.
    Runtime::Ref<AutoPlayButtonView> _view;
    Runtime::Ref<UnlockBreadcrumbController> _breadCrumbController;

    AutoPlayButtonView* View() const { return _view.Get(); }

    std::string GetPowerUpButtonShowNotificationName() override { return ShowNotification; }
    std::string GetPowerUpButtonHideNotificationName() override { return HideNotification; }
    std::string GetInventoryItemTypeKey() override { return PowerUpId; }
    std::int64_t GetInventoryItemAmount() override { return AmountOf(PowerUpId); }
    std::string GetPowerUpExecuteImmediateNotificationName() override { return ExecuteNotification; }

    void UpdateBreadcrumb(const NotificationPtr& notification) override;
    void OnExecutePowerUpImmediate(const NotificationPtr& notification) override;

protected:
    void Awake() override;
};

}  // namespace Tarnwick::Spades
