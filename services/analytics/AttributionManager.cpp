/*
 * Brings the attribution SDK up in a fixed order and passes events and ad revenue on to it. The
 * SDK and the waiting events live in process state, so SendEvent works before any manager exists.
 * Start configures and starts the SDK, sets the initialized flag and then sends what had been
 * queued; from then on SendEvent goes straight to the SDK. SetSdk has to come before Start, since
 * only Start initialises the SDK it finds.
 */
#include "services/analytics/AttributionManager.h"

#include "foundation/core/DebugManager.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/ProcessState.h"
#include "foundation/platform/LoggerFallback.h"
#include "foundation/platform/TarnwickAppConfig.h"
#include "foundation/platform/UserProperties.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "services/ads/StandInMediationSdk.h"

namespace Tarnwick {

namespace {
// The SDK is chosen once at launch; until then the stand-in takes the calls. Events logged before
// the manager is ready wait with it.
struct SdkState {
    static constexpr std::string_view Name = "AttributionManager.sdk";
    static constexpr StateLifetime Lifetime = StateLifetime::Process;
    std::shared_ptr<IAttributionSdk> sdk = std::make_shared<StandInAttributionSdk>();
    std::vector<std::pair<std::string, std::optional<TextParameters>>> queued;
};

std::shared_ptr<IAttributionSdk>& SdkSlot() { return ProcessState::Of<SdkState>().sdk; }
}  // namespace

IAttributionSdk& AttributionManager::Sdk() { return *SdkSlot(); }

// Null is refused because Sdk() dereferences the slot without a check. Replacing the SDK keeps the
// queued events, which are held beside it and not inside it.
void AttributionManager::SetSdk(std::shared_ptr<IAttributionSdk> sdk) {
    if (!sdk) throw std::invalid_argument("AttributionManager::SetSdk needs an SDK");
    SdkSlot() = std::move(sdk);
}

std::vector<std::pair<std::string, std::optional<TextParameters>>>& AttributionManager::QueuedEvents() {
    return ProcessState::Of<SdkState>().queued;
}

void AttributionManager::Awake() {
    InstanceSlot() = this;
    if (GetGameObject().Parent() == nullptr) Runtime::DontDestroyOnLoad(GetGameObject());
}

void AttributionManager::OnDestroy() {
    NotificationManager::RemoveObserver(std::shared_ptr<const AttributionManager>(_alive, this));
    // Awake of a later manager may already have taken the slot, so it is cleared only while it
    // still points at this one.
    if (InstanceSlot().Get() == this) InstanceSlot().Reset();
}

Runtime::Task<> AttributionManager::Start() {
    // The aliasing pointer shares the ownership count of _alive but points at this manager.
    // OnDestroy builds the same pointer again to remove the observer, so both places must use the
    // same pair.
    NotificationManager::AddObserver("AdRevenue", std::shared_ptr<const AttributionManager>(_alive, this),
                                     [this](const NotificationPtr& n) { OnAdRevenue(n); });
    // The SDK is given this object by name in RequestConversionData below, so the object and its
    // component must exist before that call.
    auto& callbacksObject = Runtime::GameObject::Create(AttributionTrackerCallbacks::ObjectName);
    _callbacks = &callbacksObject.AddComponent<AttributionTrackerCallbacks>();

    const auto config = com::tarnwick::configuration::TarnwickAppConfig::Get();
    std::optional<std::string> appStoreId;
    if (config && OrrenvaleSDK::Utilities::UserProperties::Platform() == "iOS") appStoreId = config->appleAppId;
    if (DebugManager::IsDebug()) Sdk().SetDebugLogging(true);
    // A missing config or developer key does not stop the start: Initialize then gets an empty
    // key, and the steps after it still run. The store id is passed only on iOS.
    Sdk().Initialize(config && config->attributionDeveloperKey ? *config->attributionDeveloperKey : std::string(),
                     appStoreId);
    Sdk().StartAdRevenue();
    Sdk().SetCustomerUserId(OrrenvaleSDK::Utilities::UserProperties::InstallationId());
    Sdk().Start();
    Sdk().RequestConversionData(AttributionTrackerCallbacks::ObjectName);
    // Set before the queue is sent, so an event raised from here on goes directly to the SDK and
    // is not added to a list that is no longer read.
    initialized = true;

    auto& queued = QueuedEvents();
    if (!queued.empty()) {
        LoggerFallback::Log("AttributionManager: Sending Queued Events");
        // The events are moved out first, so the loop does not walk the shared list. The clear
        // leaves that list surely empty, which a move alone does not promise.
        auto sending = std::move(queued);
        queued.clear();
        for (const auto& [name, parameters] : sending) Sdk().SendEvent(name, parameters);
    }
    return {};
}

void AttributionManager::SendEvent(const std::string& eventName, std::optional<TextParameters> parameters) {
    if (auto* manager = InstanceSlot().Get(); manager != nullptr && manager->initialized) {
        Sdk().SendEvent(eventName, parameters);
        return;
    }
    LoggerFallback::Log("AttributionManager: Queuing");
    QueuedEvents().emplace_back(eventName, std::move(parameters));
}

std::optional<std::string> AttributionManager::GetIdentifier() {
    try {
        return Sdk().GetAttributionId();
    } catch (const std::exception& e) {
        LoggerFallback::LogError(e.what(), "AttributionManager");
        return std::nullopt;
    }
}

void AttributionManager::OnAdRevenue(const NotificationPtr& notification) {
    const std::string network = notification->GetString("ad_source");
    const double amount = notification->data->Get("amount").ConvertTo<double>("amount");
    const std::string currency = notification->GetString("currency");
    Context parameters;
    parameters.Set("ad_type", notification->data->Get("ad_format"));
    parameters.Set("ad_unit", notification->data->Get("ad_unit_id"));
    parameters.Set("placement", notification->data->Get("placement"));
    Sdk().LogAdRevenue(network, std::string(Ads::StandInMediationSdk::MediationPlatformName), amount, currency,
                       parameters);
}

}  // namespace Tarnwick
