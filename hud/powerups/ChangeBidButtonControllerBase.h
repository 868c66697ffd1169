#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/core/Value.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/util/EnumNames.h"
#include "table/powerups/PowerUpButtonControllerBase.h"

namespace Runtime {
class Text;
}

namespace Tarnwick::Spades {

// Where a Change Bid was started: the widget that slides onto the table for the last trick, or the
// popup at the end of the round. The request carries it, so that the library and the analytics can tell
// the two offers apart.
enum class PowerUpFlowTrigger : std::int32_t { Widget = 0, Popup = 1 };

}  // namespace Tarnwick::Spades

RUNTIME_ENUM_NAMES(Tarnwick::Spades::PowerUpFlowTrigger, "PowerUpFlowTrigger", Widget, Popup)

namespace Tarnwick::Spades {

// What both Change Bid buttons share: the request that asks for the player's team's bid to become its
// tricks ("oldBid" and "newBid" from the in-game model at the moment of the tap), a label that quotes the
// team's tricks, and the rewarded-video badge that shows while the player holds no "changeBid".
//
// The start hook registers the execute notification, "InventoryUpdated" and the language follower and
// attaches the tap; the show and hide notifications are the widget's alone (the popup form comes and
// goes with its popup).
class ChangeBidButtonControllerBase : public PowerUpButtonControllerBase {
public:
    static constexpr const char* ItemId = "changeBid";
    static constexpr const char* ShowNotification = "ChangeBidButtonShow";
    static constexpr const char* HideNotification = "ChangeBidButtonHide";
    static constexpr const char* ExecuteNotification = "ExecuteImmediateChangeBidPowerUp";
    static constexpr const char* FlowTriggerKey = "PowerUpFlowTrigger";
    static constexpr const char* OldBidKey = "oldBid";
    static constexpr const char* NewBidKey = "newBid";

    // Template values: the label's object (its rectangle), the label, and the key of its text, which
    // takes the team's tricks as its one argument.
    Runtime::Ref<Runtime::GameObject> _textRectTransform;
    Runtime::Ref<Runtime::Text> _buttonText;
    std::string _powerUpLocalizedString;

    PowerUpFlowTrigger GetPowerUpFlowTrigger() const { return _powerUpFlowTrigger; }

    // The base's three keys, then "PowerUpFlowTrigger", "oldBid" (the team's bids) and "newBid" (its
    // tricks).
    ContextPtr GetPowerUpContext() override;
    std::string GetPowerUpButtonShowNotificationName() override { return ShowNotification; }
    std::string GetPowerUpButtonHideNotificationName() override { return HideNotification; }
    std::string GetInventoryItemTypeKey() override { return PowerUpId; }
    std::int64_t GetInventoryItemAmount() override { return AmountOf(PowerUpId); }
    std::string GetPowerUpExecuteImmediateNotificationName() override { return ExecuteNotification; }

    // Any inventory change may be the grant of a paid-out video: the badge follows the amount.
    void UpdateBreadcrumb(const NotificationPtr& notification) override;
    void OnLocaleChanged() override { LocalizeButton(); }

    // The label with the team's tricks as they stand now.
    virtual void LocalizeButton();
    // The badge shows with no "changeBid" left (a tap then asks for a video first), and hides otherwise.
    virtual void UpdateRvIconState();
    virtual void DisableRvIcon();
    virtual void EnableRvIcon();

protected:
    void Awake() override;
    Runtime::Task<> Start() override;

    // The label's text with `arguments` (none, or the tricks).
    void SetButtonText(const std::vector<Value>& arguments);

    PowerUpFlowTrigger _powerUpFlowTrigger = PowerUpFlowTrigger::Widget;
};

}  // namespace Tarnwick::Spades
