#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/Context.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

class TriggerData;
class ObjectiveInstance;
class IObjectiveProvider;

// The data-driven objectives: every bus post reaches it as a data event, and objectives whose trigger
// rows listen for that event advance and hand completions to their providers. The bus (and anything
// else below the rules) talks to it only through this interface. The declaration order is the slot
// order other parts of the game rely on.
class IObjectiveSystem {
public:
    virtual ~IObjectiveSystem() = default;

    // 0: a plain objective of the provider's row `dataName`, listening for the trigger row's event.
    virtual std::shared_ptr<ObjectiveInstance> RegisterObjective(const IObjectiveProvider& provider,
                                                                 const TriggerData& triggerData,
                                                                 std::string_view dataName) = 0;
    // 1: the same with the trigger row named; none when there is no such row.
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
    // 4: how often a limited trigger has completed so far.
    virtual std::int32_t GetLimitedTimesTriggered(const TriggerData& trigger) = 0;
    // 5: files an existing (for example restored) objective.
    virtual void RegisterObjective(std::shared_ptr<ObjectiveInstance> instance) = 0;
    // 6
    virtual void UnregisterObjective(const std::shared_ptr<ObjectiveInstance>& instance) = 0;
    // 7: `onStorageLoaded` (may be empty) runs once the stored objectives are loaded, at once when
    // they already are.
    virtual void RegisterProvider(std::shared_ptr<IObjectiveProvider> provider, std::function<void()> onStorageLoaded) = 0;
    // 8
    virtual void UnregisterProvider(std::string_view providerId) = 0;
    // 9: the objectives of one provider, or of every provider when `provider` is none.
    virtual std::vector<std::shared_ptr<ObjectiveInstance>> GetAllRegistered(const IObjectiveProvider* provider) = 0;
    // 10
    virtual Runtime::Task<> LoadFromStorage() = 0;
    // 11: `context` may be none. Implementations may write into it: every later recipient of the same
    // post sees what they wrote.
    virtual void DataEvent(std::string_view eventName, const ContextPtr& context) = 0;
    // 12: taken by value because the work may outlast the caller's frame.
    virtual Runtime::Task<> DataEventAwaitable(std::string eventName, ContextPtr context) = 0;
};

}  // namespace Tarnwick
