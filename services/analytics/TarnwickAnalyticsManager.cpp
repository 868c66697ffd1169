/*
 * Runs the start-up wiring between attribution, metrics and analytics. Start subscribes to
 * conversion data, then sets two user properties and initializes the analytics front. Later
 * deliveries reach OnReceivedConversionData, which logs one event for each delivery that has an
 * install status.
 */
#include "services/analytics/TarnwickAnalyticsManager.h"

#include "foundation/platform/UserProperties.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "services/analytics/AttributionManager.h"
#include "services/analytics/AttributionTrackerCallbacks.h"
#include "services/analytics/MetricsManager.h"
#include "services/analytics/TarnwickAnalytics.h"

namespace Tarnwick {

void TarnwickAnalyticsManager::Awake() {
    if (GetGameObject().Parent() == nullptr) Runtime::DontDestroyOnLoad(GetGameObject());
}

Runtime::Task<> TarnwickAnalyticsManager::Start() {
    // The handler captures this, so the subscription is kept in a member and shares the
    // component's lifetime.
    _conversionData = AttributionTrackerCallbacks::SubscribeReceivedConversionData(
        [this](const TextParameters& data) { OnReceivedConversionData(data); });
    const std::optional<std::string> attributionId = AttributionManager::GetIdentifier();
    OrrenvaleSDK::Utilities::UserProperties::SetCustomProperty("attributionId",
                                                               attributionId ? Value(*attributionId) : Value());
    // This callback captures nothing, so it does not depend on the component; a missing id is
    // still written, as an empty Value.
    MetricsManager::FetchIdentifier([](std::optional<std::string> id) {
        OrrenvaleSDK::Utilities::UserProperties::SetCustomProperty("metricsInstallationId", id ? Value(*id) : Value());
    });
    Analytics::TarnwickAnalytics::Initialize();
    return {};
}

void TarnwickAnalyticsManager::OnReceivedConversionData(const TextParameters& data) {
    const auto status = data.find(InstallStatusKey);
    if (status == data.end()) return;
    // A paid install without its source is a fault of the data: at() throws, the callbacks log it and
    // the data is looked at again on its next delivery.
    const std::string source = status->second == "Non-organic" ? data.at(MediaSourceKey) : std::string("Organic");
    // Any status but the exact "Non-organic" gives the source "Organic"; "Non-organic" with
    // media_source "x" gives "x".
    auto attributionData = MakeContext();
    for (const auto& [key, value] : data) attributionData->Set(key, value);
    Analytics::TarnwickAnalytics::LogEvent("InstallAttribution", MakeContext({{"AttributionData", attributionData},
                                                                              {"AttributionSource", source}}));
}

}  // namespace Tarnwick
