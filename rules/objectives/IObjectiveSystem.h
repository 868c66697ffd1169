#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/Context.h"
#include "rules/objectives/IObjectiveProvider.h"
#include "rules/objectives/ObjectiveInstance.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

class TriggerData;

// The data-driven objectives: every bus post reaches it as a data event, and objectives whose trigger
// rows listen for that event advance and hand completions to their providers. The bus (and anything
// else below the rules) talks to it only through this interface. The declaration order is the slot
// order other parts of the game rely on.
//
// Event names, provider ids and row names compare by exact, case-sensitive text. Main thread only;
// data events are re-entrant (a completion may raise further events and register or unregister
// objectives while an outer event runs).
class IObjectiveSystem {
public:
    virtual ~IObjectiveSystem() = default;

    // 0: a plain objective of the provider's row `dataName`, listening for the trigger row's event. No
    // duplicate check: registering the same pair twice makes two objectives that both count.
    virtual std::shared_ptr<ObjectiveInstance> RegisterObjective(const IObjectiveProvider& provider,
                                                                 const TriggerData& triggerData,
                                                                 std::string_view dataName) = 0;
    // 1: the same with the trigger row named; none (and an error logged) when there is no such row.
    virtual std::shared_ptr<ObjectiveInstance> RegisterObjective(const IObjectiveProvider& provider,
                                                                 std::string_view triggerReference,
                                                                 std::string_view dataName) = 0;
    // 2, 3: as 0 and 1, filed among the objectives completed through the awaitable path.
    virtual std::shared_ptr<ObjectiveInstance> RegisterAwaitableObjective(const IObjectiveProvider& provider,
                                                                          const TriggerData& triggerData,
                                                                          std::string_view dataName) = 0;
    virtual std::shared_ptr<ObjectiveInstance> RegisterAwaitableObjective(const IObjectiveProvider& provider,
                                                                          std::string_view triggerReference,
                                                                          std::string_view dataName) = 0;
    // 4: the completions of the first plain objective on that trigger row; 0 when there is none.
    virtual std::int32_t GetLimitedTimesTriggered(const TriggerData& trigger) = 0;
    // 5: files an existing (for example restored) objective unchanged, by its trigger row and its
    // awaitable flag. A trigger row that does not exist is a programming error.
    virtual void RegisterObjective(std::shared_ptr<ObjectiveInstance> instance) = 0;
    // 6: removes that very object; one that is not registered leaves everything unchanged.
    virtual void UnregisterObjective(const std::shared_ptr<ObjectiveInstance>& instance) = 0;
    // 7: files the provider under its id (replacing one of the same id) and keeps it until it is
    // unregistered or replaced. A scene component, which its object owns, is handed over without
    // ownership (an aliasing std::shared_ptr with no owner) and drops out when it is destroyed.
    // `onStorageLoaded` (may be empty) runs once the stored objectives are loaded, at once (inside this
    // call) when they already are; it is kept, so it must not own the provider.
    virtual void RegisterProvider(std::shared_ptr<IObjectiveProvider> provider, std::function<void()> onStorageLoaded) = 0;
    // 8: the provider's objectives stay registered.
    virtual void UnregisterProvider(std::string_view providerId) = 0;
    // 9: the objectives of one provider, or of every provider when `provider` is none: the plain ones,
    // then the awaitable ones, each event name's list in registration order.
    virtual std::vector<std::shared_ptr<ObjectiveInstance>> GetAllRegistered(const IObjectiveProvider* provider) = 0;
    // 10: files the stored objectives (every one, by provider, row and trigger) and then runs the
    // providers' storage-loaded callbacks. Once per process.
    virtual Runtime::Task<> LoadFromStorage() = 0;
    // 11: `context` may be none (a post by name alone): the objectives then see an empty context of
    // their own. Implementations may write into the context: every later recipient of the same post
    // sees what they wrote.
    virtual void DataEvent(std::string_view eventName, const ContextPtr& context) = 0;
    // 12: taken by value because the work may outlast the caller's frame; none as for 11.
    virtual Runtime::Task<> DataEventAwaitable(std::string eventName, ContextPtr context) = 0;
};

}  // namespace Tarnwick
