#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "foundation/core/IDebug.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/data/IGameData.h"
#include "rules/data/RewardedEventData.h"
#include "rules/objectives/IObjectiveProvider.h"
#include "rules/objectives/IObjectiveSystem.h"
#include "rules/objectives/ObjectiveProviderBase.h"
#include "rules/objectives/IRewardedEventsManager.h"
#include "rules/values/IInventory.h"
#include "rules/values/IValueFetcher.h"
#include "runtime/core/Event.h"

namespace Tarnwick {

// The objective provider "RewardedEvents": one plain objective per rewarded-event row, whose
// completion adds the row's rewards to the inventory. Main thread only, apart from construction.
//
// Must be owned by a std::shared_ptr (it hands itself to the objective system, which keeps it). It
// holds the objective system weakly in turn, so that the two do not keep each other alive.
class RewardedEventsManager final : public IRewardedEventsManager, public ObjectiveProviderBase<RewardedEventsManager> {
public:
    static constexpr std::string_view providerId = "RewardedEvents";
    static constexpr std::string_view debugCategory = "RewardedEvents";

    // Takes its services from the service locator.
    RewardedEventsManager();
    RewardedEventsManager(std::shared_ptr<IGameData> gameData, std::shared_ptr<IObjectiveSystem> objectiveSystem,
                          std::shared_ptr<IConditionSystem> conditionSystem, std::shared_ptr<IInventory> inventory,
                          std::shared_ptr<IValueFetcher> valueFetcher, std::shared_ptr<IDebug> debug);

    Runtime::Subscription SubscribeRewardsReceived(RewardsReceivedCallback callback) override;
    void UnsubscribeRewardsReceived(Runtime::Subscription& subscription) override;

    void ObjectiveComplete(const std::shared_ptr<ObjectiveInstance>& instance, const ContextPtr& context) override;
    Runtime::Task<> AwaitableObjectiveComplete(std::shared_ptr<ObjectiveInstance> instance,
                                               ContextPtr context) override;

private:
    void RegisterObjectives() override;

    std::shared_ptr<IConditionSystem> _conditionSystem;
    std::shared_ptr<IInventory> _inventory;
    std::shared_ptr<IGameData> _gameData;
    std::shared_ptr<IValueFetcher> _valueFetcher;
    std::shared_ptr<IDebug> _debug;
    Runtime::Event<const RewardedEventData&, const std::vector<InventoryItem>&> OnRewardsReceived;
};

}  // namespace Tarnwick
