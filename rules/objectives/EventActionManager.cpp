/*
 * Connects data rows to the action library by way of objectives. Once stored progress is loaded,
 * the provider takes its objectives back from the objective system and files them again row by
 * row, with a fresh one wherever no restored one fits. A completion later arrives with the
 * objective, whose dataName leads back to the row, and the row's actions run in order on the
 * event's shared context. This starts only after the provider has been registered through
 * Initialize in its base class.
 */
#include "rules/objectives/EventActionManager.h"

#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "foundation/core/GameSystems.h"
#include "rules/data/EventActionData.h"
#include "rules/values/DataExtensions.h"

namespace Tarnwick {

namespace {

// The restored objective of a row, when it still belongs to it: same trigger and same path. Progress
// made toward another trigger (the row was changed in an update) would otherwise keep the row listening
// for its old event, and an objective on the wrong path would look for its row in the other table and
// never run anything. Taken out of the map so that no objective is filed twice.
std::shared_ptr<ObjectiveInstance> TakeRestored(
    std::map<std::string, std::shared_ptr<ObjectiveInstance>, std::less<>>& restored, const std::string& name,
    const std::string& trigger, bool awaitable) {
    auto found = restored.find(name);
    if (found == restored.end() || found->second->trigger != trigger || found->second->awaitable != awaitable)
        return nullptr;
    // Moved out before the erase, which destroys the map's own pointer along with the entry. A
    // restored objective on trigger "A" does not get this far for a row now on "B" and stays
    // behind in the map.
    auto instance = std::move(found->second);
    restored.erase(found);
    return instance;
}

}  // namespace

EventActionManager::EventActionManager()
    : EventActionManager(GameSystems::Get<IGameData>(), GameSystems::Get<IObjectiveSystem>(),
                         GameSystems::Get<IConditionSystem>(), GameSystems::Get<IDebug>(),
                         GameSystems::Get<IValueFetcher>(), GameSystems::Get<IActionLibrary>()) {}

EventActionManager::EventActionManager(std::shared_ptr<IGameData> gameData,
                                       std::shared_ptr<IObjectiveSystem> objectiveSystem,
                                       std::shared_ptr<IConditionSystem> conditionSystem, std::shared_ptr<IDebug> debug,
                                       std::shared_ptr<IValueFetcher> valueFetcher,
                                       std::shared_ptr<IActionLibrary> actionLibrary)
    : ObjectiveProviderBase("EventActionManager", objectiveSystem), _conditionSystem(std::move(conditionSystem)),
      _gameData(std::move(gameData)), _debug(std::move(debug)), _valueFetcher(std::move(valueFetcher)),
      _actionLibrary(std::move(actionLibrary)) {
    // The objective system is tested as a parameter because the base class only copied from it;
    // the other parameters have been moved from by now, so their members are tested.
    if (!_gameData || !objectiveSystem || !_conditionSystem || !_debug || !_valueFetcher || !_actionLibrary)
        throw std::invalid_argument("EventActionManager needs game data, the objective system, a condition system, "
                                    "a logger, a value fetcher and an action library");
}

void EventActionManager::RegisterObjectives() {
    const Context sessionContext;
    const auto objectiveSystem = RequireObjectiveSystem();

    // What no row claims stays in this local map, already unregistered, so it is gone when the
    // function ends and the next save no longer includes it.
    RestoredObjectives restored = TakeBackObjectives(*objectiveSystem);

    for (const auto& row : _gameData->GetAllOfType<EventActionData>()) {
        if (!_conditionSystem->Evaluate(row->sessionCondition, sessionContext)) continue;
        // A reused objective keeps its value and timesTriggered, so a limit reached in an earlier
        // run still holds; a fresh one starts at zero. If the trigger row is absent, the fresh
        // registration logs an error, files nothing and the loop goes on.
        if (auto instance = TakeRestored(restored, row->name, row->trigger, false))
            objectiveSystem->RegisterObjective(std::move(instance));
        else
            objectiveSystem->RegisterObjective(*this, row->trigger, row->name);
    }
    for (const auto& row : _gameData->GetAllOfType<EventAwaitableActionData>()) {
        if (!_conditionSystem->Evaluate(row->sessionCondition, sessionContext)) continue;
        if (auto instance = TakeRestored(restored, row->name, row->trigger, true))
            objectiveSystem->RegisterObjective(std::move(instance));
        else
            objectiveSystem->RegisterAwaitableObjective(*this, row->trigger, row->name);
    }
}

void EventActionManager::ObjectiveComplete(const std::shared_ptr<ObjectiveInstance>& instance, const ContextPtr& context) {
    std::shared_ptr<const EventActionData> row;
    if (!_gameData->TryGetData<EventActionData>(instance->dataName, row)) {
        LogMissingRow(*instance);
        return;
    }
    // Each number is worked out just before its own action runs, so it can depend on what an
    // earlier action of the row wrote into the context.
    for (const auto& action : row->actions)
        _actionLibrary->Execute(action.action, CalculatedValue(action, context), action.content, context);
}

Runtime::Task<> EventActionManager::AwaitableObjectiveComplete(std::shared_ptr<ObjectiveInstance> instance,
                                                               ContextPtr context) {
    // Other events run while an action waits; the manager must outlive the row it is working through.
    auto self = weak_from_this().lock();
    // Held in the coroutine frame, this pointer keeps the row and the action references taken from
    // it valid while an action is suspended.
    std::shared_ptr<const EventAwaitableActionData> row;
    if (!_gameData->TryGetData<EventAwaitableActionData>(instance->dataName, row)) {
        LogMissingRow(*instance);
        co_return;
    }
    for (const auto& action : row->actions) {
        auto running =
            _actionLibrary->ExecuteAwaitable(action.action, CalculatedValue(action, context), action.content, context);
        co_await running;
    }
}

std::int64_t EventActionManager::CalculatedValue(const ActionData& action, const ContextPtr& context) const {
    const Context empty;
    const float number = DataExtensions::GetBaseValue(action, *_valueFetcher);
    return _valueFetcher->FetchValue(number, action.valueContextKey, context ? *context : empty,
                                     action.valueContextMeasure, action.valueContextModifier);
}

// Both completion paths come here when the row is gone. The objective system has already counted
// the completion, and the normal return lets the event go on to its next objective.
void EventActionManager::LogMissingRow(const ObjectiveInstance& instance) const {
    _debug->LogError("Objective complete for trigger [" + instance.trigger + "] but no EventActionData of [" +
                         instance.dataName + "] existed?!",
                     debugCategory);
}

}  // namespace Tarnwick
