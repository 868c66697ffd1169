#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "foundation/core/Context.h"
#include "foundation/core/Notification.h"
#include "runtime/core/Task.h"

class IDebug;

namespace Tarnwick {
class IInventory;
}

namespace Tarnwick::Dovrekant::Application::Configuration {
class RemoteConfigService;
}

namespace Tarnwick::Spades {

class ISpadesBoostGameplay;

// Carries out the in-game power-ups. A power-up button posts "PowerUpButtonPressed" with its request;
// with the item held the library posts the power-up's execute notification at once, without it it asks
// for a rewarded video ("RvRewardRequest") and, once that video has paid out ("RvRewardSuccessful"),
// grants the item and then posts the execute notification. The library observes the execute
// notifications too and changes the game there; the buttons animate on the same notifications.
//
// Every use costs one item: the board takes the Super Spade and the Hot Hand itself, the library takes
// the Point Doubler and the Change Bid. A press for a power-up whose previous use or video is still
// under way is dropped, so a quick second tap can neither spend twice nor ask for two videos. Only a
// video this library asked for, and that has not paid out yet, grants anything: other features' videos
// (and a second success for the same request) go by.
//
// One per process, made by start-up (possibly on a worker thread: it joins the bus on the main thread).
// Everything else runs on the main thread, inside the bus's delivery.
class PowerUpActionLibrary {
public:
    static constexpr const char* LogCategory = "PowerUpActionLibrary";

    static constexpr const char* PressedNotification = "PowerUpButtonPressed";
    static constexpr const char* RvRequestNotification = "RvRewardRequest";
    static constexpr const char* RvSuccessNotification = "RvRewardSuccessful";
    // Posted by the rewarded-video service when a video this library asked for did not pay out.
    static constexpr const char* RvFailedNotification = "RvRewardFailed";
    static constexpr const char* SuperSpadeExecute = "ExecuteImmediateSuperSpadePowerUp";
    static constexpr const char* HotHandExecute = "ExecuteImmediateHotHandPowerUp";
    static constexpr const char* PointDoublerExecute = "ExecuteImmediatePointDoublerPowerUp";
    static constexpr const char* ChangeBidExecute = "ExecuteImmediateChangeBidPowerUp";
    static constexpr const char* AutoPlayExecute = "ExecuteImmediateAutoPlayPowerUp";
    static constexpr const char* SuperSpadePressedNotification = "SuperSpadeButtonPressed";
    static constexpr const char* ChangedBidNotification = "PlayerRequestChangedBid";
    static constexpr const char* ChangeBidAnimationEvent = "ShowChangeBidAnimation";
    // A new round's bidding: the Hot Hand's re-deal has been dealt and the last round is scored.
    static constexpr const char* BiddingOpenedNotification = "BiddingScreenOpened";

    static constexpr const char* ItemTypeKey = "itemType";
    static constexpr const char* ItemAmountKey = "itemAmount";
    static constexpr const char* ExecuteNameKey = "ExecuteImmediateNotificationName";
    static constexpr const char* GrantAmountKey = "itemRvGrantAmount";
    static constexpr const char* MultiplierKey = "pointDoublerMultiplier";

    static constexpr const char* SuperSpadeItem = "superSpade";
    static constexpr const char* HotHandItem = "hotHand";
    static constexpr const char* PointDoublerItem = "pointDoubler";
    static constexpr const char* ChangeBidItem = "changeBid";
    static constexpr const char* AutoPlayItem = "autoPlay";

    // A remote integer by name, or the default.
    using RemoteIntReader = std::function<std::int64_t(const std::string& name, std::int64_t defaultValue)>;
    using RemoteConfigService = Dovrekant::Application::Configuration::RemoteConfigService;

    // Where the running table is found: the game controller's board and the in-game model's context
    // unless a test sets them.
    struct TableParts {
        std::function<ISpadesBoostGameplay*()> boostGameplay;
        std::function<ContextPtr()> gameContext;
    };

    // The logger, the inventory and the remote configuration from the service locator.
    PowerUpActionLibrary();
    // `remoteConfigService` may be null: every grant is then 1. The inventory must not be null.
    PowerUpActionLibrary(std::shared_ptr<IDebug> debug, std::shared_ptr<IInventory> inventory,
                         std::shared_ptr<RemoteConfigService> remoteConfigService);
    PowerUpActionLibrary(std::shared_ptr<IDebug> debug, std::shared_ptr<IInventory> inventory,
                         RemoteIntReader remoteReader);
    ~PowerUpActionLibrary();
    PowerUpActionLibrary(const PowerUpActionLibrary&) = delete;
    PowerUpActionLibrary& operator=(const PowerUpActionLibrary&) = delete;

    // "<item>.rvItemCount" (default 1) for the five power-ups; 1 for any other id.
    std::int32_t GetRvGrantAmount(const std::string& powerUpId) const;

    // True while a press for the item is dropped: its video has been asked for and has not ended, or
    // its last use is still under way (a queued Super Spade, a Change Bid being shown, a Hot Hand or a
    // Point Doubler until the next round's bidding).
    bool IsUnderWay(std::string_view itemType) const;

    void OnPowerUpButtonPressed(const NotificationPtr& notification);
    void OnRvRewardSuccessful(const NotificationPtr& notification);
    void OnRvRewardFailed(const NotificationPtr& notification);
    void ExecuteSuperSpade(const NotificationPtr& notification);
    void ExecuteHotHand(const NotificationPtr& notification);
    void ExecutePointDoubler(const NotificationPtr& notification);
    void ExecuteChangeBid(const NotificationPtr& notification);
    void ExecuteAutoPlay(const NotificationPtr& notification);

    TableParts tableParts;

private:
    void Observe();
    void Observe(const char* name, void (PowerUpActionLibrary::*handler)(const NotificationPtr&));
    void OnBiddingOpened(const NotificationPtr& notification);
    // Reads the three keys every request carries; false (and logged) when one is missing.
    bool ReadRequest(const ContextPtr& request, std::string& itemType, std::string& executeName);
    // Takes one of the item for a use the board does not pay for itself; false (and logged) without one.
    bool Spend(const char* itemType);
    ISpadesBoostGameplay* Board(const char* powerUp);
    static Runtime::Task<> ClearWhenDone(std::weak_ptr<int> alive, PowerUpActionLibrary* self, Runtime::Task<> shown,
                                         std::uint64_t use);

    std::shared_ptr<IDebug> _debug;
    std::shared_ptr<IInventory> _inventory;
    RemoteIntReader _remoteReader;
    // The request of each item's video that has been asked for and has neither paid out nor failed.
    std::map<std::string, ContextPtr, std::less<>> _awaitingVideo;
    // Items whose last use lasts until the next round's bidding.
    std::set<std::string, std::less<>> _usedThisRound;
    // The Change Bid being shown (its number; 0 for none).
    std::uint64_t _changeBidShowing = 0;
    std::uint64_t _lastChangeBid = 0;
    // The bus holds the observers only as long as this lives.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Tarnwick::Spades
