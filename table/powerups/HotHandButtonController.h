#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/scene/Ref.h"
#include "table/powerups/PowerUpButtonControllerBase.h"

namespace Tarnwick::Spades {

class TimedButton;

// The Hot Hand button of the bidding screen: it sits on the screen's timed offer, which shows it, and a
// tap asks for a re-deal. It records how long the player took to answer the offer before asking.
class HotHandButtonController : public PowerUpButtonControllerBase {
public:
    static constexpr const char* ItemId = "hotHand";
    static constexpr const char* ExecuteNotification = "ExecuteImmediateHotHandPowerUp";
    static constexpr const char* TimeToRespondKey = "hotHandTimeToRespond";
    static constexpr const char* CanHotHandCondition = "canHotHandAtBid";
    static constexpr const char* DurationKey = "hotHand.buttonDuration";
    static constexpr float DefaultDuration = 4;
    static constexpr double HideSeconds = 0.3;

    // Template value: the countdown the button sits on.
    Runtime::Ref<TimedButton> _hotHandTimedButton;

    // Remote "bidding.ManualHint.active" (false).
    bool IsBiddingManualHintActive() const;
    // Remote "hotHand.buttonDuration" (4 s).
    float HotHandButtonDuration() const;
    // The condition "canHotHandAtBid" against the table's latest game context.
    bool CanHotHand() const;

    std::string GetPowerUpButtonShowNotificationName() override { return {}; }
    std::string GetPowerUpButtonHideNotificationName() override { return {}; }
    std::string GetInventoryItemTypeKey() override { return ItemId; }
    std::int64_t GetInventoryItemAmount() override { return AmountOf(ItemId); }
    std::string GetPowerUpExecuteImmediateNotificationName() override { return ExecuteNotification; }

    void UpdateBreadcrumb(const NotificationPtr&) override {}
    // Scales the button away: the re-deal is under way.
    void OnExecutePowerUpImmediate(const NotificationPtr& notification) override;
    // Writes "hotHandTimeToRespond" (seconds since the offer began) into the game's external context,
    // then posts the request.
    void ButtonPressed() override;

protected:
    // Instead of the base's start: no show or hide names, and the tap is attached here.
    Runtime::Task<> Start() override;
};

}  // namespace Tarnwick::Spades
