/*
 * Holds events and id requests back until the metrics SDK has passed its dependency check. Awake
 * publishes the component as the shared manager and starts the check, which sets the initialized
 * flag; Start waits for that flag and then sends the queued events. The static LogEvent and
 * FetchIdentifier go through the shared manager and depend on the same flag. The SDK, the manager
 * and the fetched id live in process state, whereas the queue belongs to the component.
 */
#include "services/analytics/MetricsManager.h"

#include <fmt/format.h>

#include "foundation/core/ProcessState.h"
#include "runtime/core/Awaitables.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"

namespace Tarnwick {

namespace {
// The SDK is chosen once at launch; until then the stand-in takes the calls.
struct SdkState {
    static constexpr std::string_view Name = "MetricsManager.sdk";
    static constexpr StateLifetime Lifetime = StateLifetime::Process;
    std::shared_ptr<IMetricsSdk> sdk = std::make_shared<StandInMetricsSdk>();
};

std::shared_ptr<IMetricsSdk>& SdkSlot() { return ProcessState::Of<SdkState>().sdk; }

std::string StatusName(MetricsDependencyStatus status) {
    switch (status) {
        case MetricsDependencyStatus::Available: return "Available";
        case MetricsDependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case MetricsDependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case MetricsDependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "Unknown";
}
}  // namespace

IMetricsSdk& MetricsManager::Sdk() { return *SdkSlot(); }

void MetricsManager::SetSdk(std::shared_ptr<IMetricsSdk> sdk) {
    // Null is refused here because Sdk() dereferences the slot without a check.
    if (!sdk) throw std::invalid_argument("MetricsManager::SetSdk needs an SDK");
    SdkSlot() = std::move(sdk);
}

void MetricsManager::Awake() {
    Runtime::PlatformLog::Info("MetricsManager created");
    Slots().sharedManager = this;
    if (GetGameObject().Parent() == nullptr) Runtime::DontDestroyOnLoad(GetGameObject());
    // Awake does not wait for the check; its outcome reaches Start and the id requests only
    // through the initialized flag.
    Runtime::Task<> check = CheckDependencies();
    check.Forget();
}

Runtime::Task<> MetricsManager::CheckDependencies() {
    Runtime::Task<MetricsDependencyStatus> checking = Sdk().CheckAndFixDependencies();
    const MetricsDependencyStatus status = co_await checking;
    // Any status but Available ends the check with the flag still false, so events go on queueing
    // and id requests go on waiting.
    if (status != MetricsDependencyStatus::Available) {
        Runtime::PlatformLog::Error("Could not resolve all Metrics dependencies: " + StatusName(status));
        co_return;
    }
    Sdk().SetLogLevelDebug();
    Sdk().EnableAnalyticsCollection();
    // Set last, after collection is on. The release store pairs with the acquire load in
    // IsInitialized, so a thread that reads true also sees the setup done before it.
    initialized.store(true, std::memory_order_release);
}

Runtime::Task<> MetricsManager::Start() {
    const Runtime::Ref<MetricsManager> self = this;
    Runtime::Task<> ready = Runtime::WaitUntil([self] { return !self || self->IsInitialized(); });
    co_await ready;
    if (pendingEvents.empty()) co_return;
    Runtime::PlatformLog::Info(fmt::format("MetricsManager: Sending {} pending events", pendingEvents.size()));
    auto pending = std::move(pendingEvents);
    pendingEvents.clear();
    for (auto& [name, parameters] : pending) Sdk().LogEvent(name, std::move(parameters));
}

// Without a shared manager the event is dropped after the error line. Before the flag is set it
// waits in the manager's queue; afterwards it goes straight to the SDK.
void MetricsManager::LogEvent(const std::string& eventName, std::vector<MetricsParameter> parameters) {
    auto* manager = Slots().sharedManager.Get();
    if (manager == nullptr) {
        Runtime::PlatformLog::Error("MetricsManager shared instance is null");
        return;
    }
    if (manager->IsInitialized()) Sdk().LogEvent(eventName, std::move(parameters));
    else manager->pendingEvents.emplace_back(eventName, std::move(parameters));
}

// Without a shared manager the handler is never called; only the error is logged.
void MetricsManager::FetchIdentifier(std::function<void(std::optional<std::string>)> handler) {
    auto* manager = Slots().sharedManager.Get();
    if (manager == nullptr) {
        Runtime::PlatformLog::Error("MetricsManager shared instance is null");
        return;
    }
    Runtime::Task<> fetching = manager->FetchIdentifierWhenReady(std::move(handler));
    fetching.Forget();
}

Runtime::Task<> MetricsManager::FetchIdentifierWhenReady(std::function<void(std::optional<std::string>)> handler) {
    const Runtime::Ref<MetricsManager> self = this;
    Runtime::Task<> ready = Runtime::WaitUntil([self] { return !self || self->IsInitialized(); });
    co_await ready;
    // An id fetched earlier is answered without asking the SDK. A stored none fails this test, so
    // the next request asks again.
    if (Slots().installationId) {
        handler(Slots().installationId);
        co_return;
    }
    Runtime::Task<std::optional<std::string>> requesting = Sdk().GetAnalyticsInstanceId();
    std::optional<std::string> id = co_await requesting;
    Slots().installationId = id;
    if (!id)
        Runtime::PlatformLog::Error("Metrics tried to fetch an InstallID but can't at the moment, need to investigate "
                                    "and fix some assembly issues");
    // The handler also runs when the SDK had no id, and then receives none.
    handler(std::move(id));
}

}  // namespace Tarnwick
