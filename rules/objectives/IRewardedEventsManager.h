#pragma once

#include <functional>
#include <vector>

#include "rules/values/InventoryItem.h"
#include "runtime/core/Subscription.h"

namespace Tarnwick {

class RewardedEventData;

// Grants inventory items when a rewarded-event row's trigger completes, and tells whoever listens. The
// declaration order is the slot order other parts of the game rely on.
class IRewardedEventsManager {
public:
    // The row that completed and, per reward in row order, the item type with the total now held.
    using RewardsReceivedCallback = std::function<void(const RewardedEventData&, const std::vector<InventoryItem>&)>;

    virtual ~IRewardedEventsManager() = default;

    // 0: subscribed until the subscription ends (or is passed to slot 1); callbacks run in
    // subscription order.
    virtual Runtime::Subscription SubscribeRewardsReceived(RewardsReceivedCallback callback) = 0;
    // 1
    virtual void UnsubscribeRewardsReceived(Runtime::Subscription& subscription) = 0;
};

}  // namespace Tarnwick
