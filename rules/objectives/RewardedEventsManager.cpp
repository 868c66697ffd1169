/*
 * Grants inventory rewards when the objective of a rewarded-event row completes, and tells
 * subscribers what was added. RegisterObjectives files an objective for each row whose session
 * condition holds, reusing a restored one where the trigger is unchanged. A completion comes back
 * through ObjectiveComplete, directly or by way of the awaitable form. The instance's data name is
 * the link between the two halves: it is the row's name at registration and the lookup key at
 * completion.
 */
#include "rules/objectives/RewardedEventsManager.h"

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "foundation/core/GameSystems.h"

namespace Tarnwick {

RewardedEventsManager::RewardedEventsManager()
    : RewardedEventsManager(GameSystems::Get<IGameData>(), GameSystems::Get<IObjectiveSystem>(),
                            GameSystems::Get<IConditionSystem>(), GameSystems::Get<IInventory>(),
                            GameSystems::Get<IValueFetcher>(), GameSystems::Get<IDebug>()) {}

RewardedEventsManager::RewardedEventsManager(std::shared_ptr<IGameData> gameData,
                                             std::shared_ptr<IObjectiveSystem> objectiveSystem,
                                             std::shared_ptr<IConditionSystem> conditionSystem,
                                             std::shared_ptr<IInventory> inventory,
                                             std::shared_ptr<IValueFetcher> valueFetcher, std::shared_ptr<IDebug> debug)
    : ObjectiveProviderBase("RewardedEventsManager", objectiveSystem), _conditionSystem(std::move(conditionSystem)),
      _inventory(std::move(inventory)), _gameData(std::move(gameData)), _valueFetcher(std::move(valueFetcher)),
      _debug(std::move(debug)) {
    // The objective system was copied to the base, so its parameter can still be tested here. The
    // other parameters have been moved from, so their members are tested instead.
    if (!objectiveSystem || !_conditionSystem || !_inventory || !_gameData || !_valueFetcher || !_debug)
        throw std::invalid_argument("RewardedEventsManager needs game data, the objective system, a condition system, "
                                    "the inventory, a value fetcher and a logger");
}

void RewardedEventsManager::RegisterObjectives() {
    const Context sessionContext;
    const auto objectiveSystem = RequireObjectiveSystem();

    RestoredObjectives restored = TakeBackObjectives(*objectiveSystem);

    for (const auto& row : _gameData->GetAllOfType<RewardedEventData>()) {
        // Judged against an empty context, so without any event data, and not asked again by
        // ObjectiveComplete.
        if (!_conditionSystem->Evaluate(row->sessionCondition, sessionContext)) continue;
        const auto it = restored.find(row->name);
        // Progress made on another trigger does not count toward the row's present one.
        if (it != restored.end() && it->second->trigger == row->trigger)
            objectiveSystem->RegisterObjective(it->second);
        else
            objectiveSystem->RegisterObjective(*this, row->trigger, row->name);
    }
}

void RewardedEventsManager::ObjectiveComplete(const std::shared_ptr<ObjectiveInstance>& instance,
                                              const ContextPtr& context) {
    // Every grant needs the full target again, whatever the trigger's limit.
    instance->value = 0;

    std::shared_ptr<const RewardedEventData> row;
    if (!_gameData->TryGetData<RewardedEventData>(instance->dataName, row)) {
        _debug->LogError("Rewarded Event objective completed but no data? Removing [" + instance->dataName +
                             "] from objective tracking",
                         debugCategory);
        // The objective system walks a private copy of its list during an event, so an objective
        // can be taken out in the middle of one.
        RequireObjectiveSystem()->UnregisterObjective(instance);
        return;
    }

    // Stands in for a null context and is declared first, so that it outlives the reference bound
    // to it.
    const Context empty;
    const Context& eventContext = context ? *context : empty;
    std::vector<InventoryItem> granted;
    if (row->rewards) {
        for (const auto& reward : *row->rewards) {
            const std::int64_t amount = _valueFetcher->FetchValue(reward.value, reward.valueContextKey, eventContext,
                                                                  reward.valueContextMeasure, {});
            granted.push_back(_inventory->Add(reward.type, amount));
        }
    }
    // Raised after the last reward is added, so subscribers find the inventory up to date. A row
    // without rewards still raises it, with an empty list.
    OnRewardsReceived.Invoke(*row, granted);
}

// Both parameters are taken by value so that the coroutine frame owns them, whenever the body
// runs.
Runtime::Task<> RewardedEventsManager::AwaitableObjectiveComplete(std::shared_ptr<ObjectiveInstance> instance,
                                                                  ContextPtr context) {
    ObjectiveComplete(instance, context);
    co_return;
}

Runtime::Subscription RewardedEventsManager::SubscribeRewardsReceived(RewardsReceivedCallback callback) {
    // An empty callback is refused at subscription, where the caller can be found, rather than
    // when a reward is granted.
    if (!callback) throw std::invalid_argument("SubscribeRewardsReceived: no callback given");
    return OnRewardsReceived.Subscribe(std::move(callback));
}

void RewardedEventsManager::UnsubscribeRewardsReceived(Runtime::Subscription& subscription) {
    subscription.Unsubscribe();
}

}  // namespace Tarnwick
