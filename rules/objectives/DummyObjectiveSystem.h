#pragma once

#include <memory>

#include "foundation/core/DebugEngine.h"
#include "rules/objectives/IObjectiveSystem.h"

namespace Tarnwick::Dummy {

// An objective system that only writes down what it is told: every data event with its context as
// indented JSON, as plain lines of its own logger (so kept only in debug mode). For running the bus
// without the rules behind it. Registration and queries it cannot answer are not-implemented errors.
class DummyObjectiveSystem final : public IObjectiveSystem {
public:
    static constexpr std::string_view k_category = "DummyObjectives";

    DummyObjectiveSystem();

    std::shared_ptr<ObjectiveInstance> RegisterObjective(const IObjectiveProvider& provider, const TriggerData& triggerData,
                                                         std::string_view dataName) override;
    std::shared_ptr<ObjectiveInstance> RegisterObjective(const IObjectiveProvider& provider,
                                                         std::string_view triggerReference,
                                                         std::string_view dataName) override;
    std::shared_ptr<ObjectiveInstance> RegisterAwaitableObjective(const IObjectiveProvider& provider,
                                                                  const TriggerData& triggerData,
                                                                  std::string_view dataName) override;
    std::shared_ptr<ObjectiveInstance> RegisterAwaitableObjective(const IObjectiveProvider& provider,
                                                                  std::string_view triggerReference,
                                                                  std::string_view dataName) override;
    // Always 0.
    std::int32_t GetLimitedTimesTriggered(const TriggerData& trigger) override;
    void RegisterObjective(std::shared_ptr<ObjectiveInstance> instance) override;
    void UnregisterObjective(const std::shared_ptr<ObjectiveInstance>& instance) override;
    void RegisterProvider(std::shared_ptr<IObjectiveProvider> provider, std::function<void()> onStorageLoaded) override;
    void UnregisterProvider(std::string_view providerId) override;
    std::vector<std::shared_ptr<ObjectiveInstance>> GetAllRegistered(const IObjectiveProvider* provider) override;
    // Logs that it cannot, and completes at once.
    Runtime::Task<> LoadFromStorage() override;
    void DataEvent(std::string_view eventName, const ContextPtr& context) override;
    // Logs like DataEvent and completes at once.
    Runtime::Task<> DataEventAwaitable(std::string eventName, ContextPtr context) override;

    // Its own logger, made by the constructor.
    DebugEngine& Debug() { return *_debug; }

private:
    std::shared_ptr<DebugEngine> _debug;
};

}  // namespace Tarnwick::Dummy
