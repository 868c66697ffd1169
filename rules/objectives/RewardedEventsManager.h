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
class RewardedEventsManager final : public IRewardedEventsManager,
                                    public IObjectiveProvider,
                                    public std::enable_shared_from_this<RewardedEventsManager> {
public:
    static constexpr std::string_view providerId = "RewardedEvents";
    static constexpr std::string_view debugCategory = "RewardedEvents";

    // Takes its services from the service locator.
    RewardedEventsManager();
    RewardedEventsManager(std::shared_ptr<IGameData> gameData, std::shared_ptr<IObjectiveSystem> objectiveSystem,
                          std::shared_ptr<IConditionSystem> conditionSystem, std::shared_ptr<IInventory> inventory,
                          std::shared_ptr<IValueFetcher> valueFetcher, std::shared_ptr<IDebug> debug);

    // Registers with the objective system; the objectives follow once stored progress is loaded (at
    // once when it already is).
    void Initialize();

    Runtime::Subscription SubscribeRewardsReceived(RewardsReceivedCallback callback) override;
    void UnsubscribeRewardsReceived(Runtime::Subscription& subscription) override;

    std::string_view id() const override { return providerId; }
    void ObjectiveComplete(const std::shared_ptr<ObjectiveInstance>& instance, const ContextPtr& context) override;
    Runtime::Task<> AwaitableObjectiveComplete(std::shared_ptr<ObjectiveInstance> instance, ContextPtr context) override;
    void ObjectiveProgress(const std::shared_ptr<ObjectiveInstance>&, std::int32_t, const ContextPtr&) override {}

private:
    // The storage-loaded callback: takes back this provider's restored objectives and files one
    // objective for every row that takes part in this session.
    void RegisterObjectives();
    // The objective system that this manager registers with; it needs to outlive the manager.
    std::shared_ptr<IObjectiveSystem> RequireObjectiveSystem() const;

    std::weak_ptr<IObjectiveSystem> _objectiveSystem;
    std::shared_ptr<IConditionSystem> _conditionSystem;
    std::shared_ptr<IInventory> _inventory;
    std::shared_ptr<IGameData> _gameData;
    std::shared_ptr<IValueFetcher> _valueFetcher;
    std::shared_ptr<IDebug> _debug;
    Runtime::Event<const RewardedEventData&, const std::vector<InventoryItem>&> OnRewardsReceived;
};

}  // namespace Tarnwick
