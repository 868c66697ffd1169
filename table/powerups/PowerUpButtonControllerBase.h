#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/core/Context.h"
#include "foundation/core/Notification.h"
#include "runtime/core/Subscription.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "ui/actions/ISceneObjectAction.h"

class IDebug;

namespace Runtime {
class Button;
class Image;
}  // namespace Runtime

namespace Tarnwick {
class IInventory;
}

namespace Tarnwick::Spades {

// What every power-up button shares: a tap posts "PowerUpButtonPressed" with the button's request
// ("itemType", "itemAmount", "ExecuteImmediateNotificationName" and keys of the button's own), the
// button comes and goes on its named show and hide notifications, reacts to its power-up's execute
// notification and keeps its rewarded-video badge in step with the inventory. The power-up library
// answers the request; the button never changes the game itself.
//
// The start hook registers the show, hide, execute and "InventoryUpdated" observers and follows the
// language; it attaches no tap handler (each button does that itself, through AttachTap). A subclass
// that starts differently overrides Start and calls what it needs of the protected helpers.
class PowerUpButtonControllerBase : public Runtime::Component {
public:
    static constexpr const char* PressedNotification = "PowerUpButtonPressed";
    // Posted by the table when it resumes a saved game in the middle of a round, with the local "player":
    // the events that brought the buttons on screen were played before the restart and come no more.
    static constexpr const char* ResumedNotification = "PowerUpButtonsResumed";
    static constexpr const char* InventoryUpdatedNotification = "InventoryUpdated";
    static constexpr const char* ItemTypeKey = "itemType";
    static constexpr const char* ItemAmountKey = "itemAmount";
    static constexpr const char* ExecuteNameKey = "ExecuteImmediateNotificationName";
    static constexpr const char* DebugCategory = "PowerUpActionLibrary";

    // Template values.
    Runtime::Ref<Runtime::Button> _button;
    Runtime::Ref<Runtime::Image> _rvIcon;

    std::string PowerUpId;
    std::shared_ptr<ISceneObjectAction> ShowSceneObjectAction;
    std::shared_ptr<ISceneObjectAction> HideSceneObjectAction;

    // The request a tap posts.
    virtual ContextPtr GetPowerUpContext();
    virtual std::string GetPowerUpButtonShowNotificationName() = 0;
    virtual std::string GetPowerUpButtonHideNotificationName() = 0;
    virtual std::string GetInventoryItemTypeKey() = 0;
    virtual std::int64_t GetInventoryItemAmount() = 0;
    virtual std::string GetPowerUpExecuteImmediateNotificationName() = 0;

    virtual void OnHideButton(const NotificationPtr& notification);
    virtual void OnShowButton(const NotificationPtr& notification);
    // A saved game resumed in the middle of its round: a button that was on screen then comes back.
    // Nothing by default.
    virtual void OnGameResumed(const NotificationPtr& /*notification*/) {}
    virtual void UpdateBreadcrumb(const NotificationPtr& notification) = 0;
    virtual void OnExecutePowerUpImmediate(const NotificationPtr& notification) = 0;
    // Posts "PowerUpButtonPressed" with GetPowerUpContext(), the button being the sender.
    virtual void ButtonPressed();
    virtual void OnLocaleChanged() {}

    // For tools: run the show and hide actions directly.
    void DebugShowButton();
    void DebugHideButton();

    // The three keys every request carries.
    ContextPtr BaseRequest();

protected:
    // The creation hook: takes the inventory and the logger from the service locator.
    void Awake() override;
    // The start hook (see the class comment).
    Runtime::Task<> Start() override;
    // Removes every bus observer of the button, its language follower and its tap handler.
    void OnDestroy() override;

    // Registers `name` → `handler` unless the name is empty (a button without show or hide names).
    void Observe(const std::string& name, void (PowerUpButtonControllerBase::*handler)(const NotificationPtr&));
    void ObserveExecuteAndInventory();
    void FollowLanguage();
    // Attaches ButtonPressed to the tap target's click (once).
    void AttachTap();
    void AttachTap(Runtime::Button* button);
    // Runs an action without waiting for it; a cancelled or failed run is quiet.
    static void Run(const std::shared_ptr<ISceneObjectAction>& action);

    std::int64_t AmountOf(const std::string& itemType) const;

    std::shared_ptr<IInventory> _inventory;
    std::shared_ptr<IDebug> _debug;

private:
    std::vector<Runtime::Subscription> _taps;
    Runtime::Subscription _languageChanged;
};

}  // namespace Tarnwick::Spades
