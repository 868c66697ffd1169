#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/core/IDebug.h"
#include "rules/conditions/IConditionSystem.h"
#include "rules/data/ActionData.h"
#include "rules/data/IGameData.h"
#include "rules/objectives/IActionLibrary.h"
#include "rules/objectives/IEventActionManager.h"
#include "rules/objectives/IObjectiveProvider.h"
#include "rules/objectives/IObjectiveSystem.h"
#include "rules/objectives/ObjectiveProviderBase.h"
#include "rules/values/IValueFetcher.h"

namespace Tarnwick {

// The objective provider "EventActions": one objective per event-action row (plain rows complete
// through the plain path, awaitable rows through the awaitable one), whose completion runs the row's
// actions in order through the action library, each with its number fetched for the event's context.
// Main thread only, apart from construction.
//
// Must be owned by a std::shared_ptr (it hands itself to the objective system, which keeps it). It
// holds the objective system weakly in turn, so that the two do not keep each other alive.
class EventActionManager final : public IEventActionManager, public ObjectiveProviderBase<EventActionManager> {
public:
    static constexpr std::string_view providerId = "EventActions";
    static constexpr std::string_view debugCategory = "Actions";

    // Takes its services from the service locator.
    EventActionManager();
    // Throws std::invalid_argument for a missing service.
    EventActionManager(std::shared_ptr<IGameData> gameData, std::shared_ptr<IObjectiveSystem> objectiveSystem,
                       std::shared_ptr<IConditionSystem> conditionSystem, std::shared_ptr<IDebug> debug,
                       std::shared_ptr<IValueFetcher> valueFetcher, std::shared_ptr<IActionLibrary> actionLibrary);

    // Runs the actions of the event-action row the objective serves. An action's error ends the row
    // there and reaches the caller.
    void ObjectiveComplete(const std::shared_ptr<ObjectiveInstance>& instance, const ContextPtr& context) override;
    // The same for an awaitable row, each action awaited before the next starts; a failing action is
    // logged by the library and the next one still runs.
    Runtime::Task<> AwaitableObjectiveComplete(std::shared_ptr<ObjectiveInstance> instance,
                                               ContextPtr context) override;

private:
    // Session conditions are evaluated here, once for the run of the app; restored progress is kept
    // where it still belongs to the row.
    void RegisterObjectives() override;
    // An action's number: its base value run through the value fetcher over the event's context.
    std::int64_t CalculatedValue(const ActionData& action, const ContextPtr& context) const;
    void LogMissingRow(const ObjectiveInstance& instance) const;

    std::shared_ptr<IConditionSystem> _conditionSystem;
    std::shared_ptr<IGameData> _gameData;
    std::shared_ptr<IDebug> _debug;
    std::shared_ptr<IValueFetcher> _valueFetcher;
    std::shared_ptr<IActionLibrary> _actionLibrary;
};

}  // namespace Tarnwick
