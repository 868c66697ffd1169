#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/ProcessState.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "services/analytics/IMetricsSdk.h"

namespace Tarnwick {

// Wraps the analytics and crash-reporting SDK: checks and sets it up, keeps events logged before that
// and hands out the SDK's installation id. One persistent component. Main thread only, apart from the
// end of the dependency check.
class MetricsManager : public Runtime::Component {
public:
    // The SDK every caller reaches, the data-driven analytics included (they log to it directly).
    static IMetricsSdk& Sdk();
    static void SetSdk(std::shared_ptr<IMetricsSdk> sdk);

    static MetricsManager* SharedManager() { return Slots().sharedManager.Get(); }
    bool IsInitialized() const { return initialized.load(std::memory_order_acquire); }

    // The handler gets the SDK's installation id (or none) once the SDK is set up.
    static void FetchIdentifier(std::function<void(std::optional<std::string>)> handler);
    static void LogEvent(const std::string& eventName, std::vector<MetricsParameter> parameters);

protected:
    void Awake() override;
    Runtime::Task<> Start() override;

private:
    Runtime::Task<> CheckDependencies();
    Runtime::Task<> FetchIdentifierWhenReady(std::function<void(std::optional<std::string>)> handler);

    // The manager and the installation id it fetched are kept across scene changes with its object.
    struct InstanceState {
        static constexpr std::string_view Name = "MetricsManager";
        static constexpr StateLifetime Lifetime = StateLifetime::Process;
        Runtime::Ref<MetricsManager> sharedManager;
        std::optional<std::string> installationId;
    };
    static InstanceState& Slots() { return ProcessState::Of<InstanceState>(); }

    std::atomic<bool> initialized{false};
    std::vector<std::pair<std::string, std::vector<MetricsParameter>>> pendingEvents;
};

}  // namespace Tarnwick
