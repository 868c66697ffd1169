/*
 * Feeds the engine vendor's analytics through a queue and a stored consent answer. RecordEvent
 * appends to _pending, and SendPending empties it at once when the SDK is ready, or at the end of
 * Initialize otherwise. Consent works the same way: the last answer stays in _consent and reaches
 * the SDK through ApplyConsent, called from the notification or from Initialize. RecordEvent finds
 * the component through the process-wide slot that Awake fills, so an event recorded before Awake
 * is dropped.
 */
#include "services/analytics/EngineAnalyticsManager.h"

#include <exception>
#include <fmt/format.h>

#include "foundation/core/EnvironmentManager.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/platform/LoggerFallback.h"
#include "foundation/platform/UserProperties.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "services/analytics/StandardEventParameters.h"

namespace Tarnwick {

EngineAnalyticsManager::EngineAnalyticsManager(std::shared_ptr<IEngineAnalyticsSdk> sdk) : _sdk(std::move(sdk)) {
    // The other methods dereference _sdk without a check, so a null one is refused here.
    if (!_sdk) throw std::invalid_argument("EngineAnalyticsManager needs the vendor's analytics");
}

void EngineAnalyticsManager::Awake() {
    InstanceSlot() = this;
    if (GetGameObject().Parent() == nullptr) Runtime::DontDestroyOnLoad(GetGameObject());
    // Listened to from the start: an answer given before the service is ready must not be lost, or
    // the service would go on without knowing whether it may collect.
    NotificationManager::AddObserver("PlayerConsentChanged", std::shared_ptr<const EngineAnalyticsManager>(_alive, this),
                                     [this](const NotificationPtr& n) { OnUserConsentChanged(n); });
}

void EngineAnalyticsManager::OnDestroy() {
    // Builds the same aliasing pointer as Awake: it points at this but shares the count of _alive,
    // so it identifies the observer without owning the component.
    NotificationManager::RemoveObserver(std::shared_ptr<const EngineAnalyticsManager>(_alive, this));
    // A newer instance may have taken the slot in its own Awake; its entry must survive the end of
    // this one.
    if (InstanceSlot().Get() == this) InstanceSlot().Reset();
}

Runtime::Task<> EngineAnalyticsManager::Initialize() {
    // A repeated call ends normally after the warning, so the awaiting caller sees no error.
    if (_disabled || _initialized) {
        LoggerFallback::LogWarning(fmt::format("This has already been initialized: {} or is disabled: {}. We will no "
                                               "longer continue with initialization",
                                               _initialized ? "True" : "False", _disabled ? "True" : "False"),
                                   LogCategory);
        co_return;
    }
    try {
        _sdk->SetExternalUserId(OrrenvaleSDK::Utilities::UserProperties::InstallationId());
        const std::string environment =
            EnvironmentManager::GetBackendEnvironment() == BackendEnvironment::Dev ? "development"
                                                                                : "production";
        Runtime::Task<> initializing = _sdk->Initialize(environment);
        co_await initializing;
        // Set only after the await: a failure before this point leaves it false, so events keep
        // queuing and a later call can try again.
        _initialized = true;
        // Collection waits for the player's yes; an answer already given applies now.
        ApplyConsent();
        LoggerFallback::Log("Engine Analytics has been initialized. User ID: " + _sdk->AnalyticsUserId(), LogCategory);
        SendPending();
    } catch (const EngineServicesInitializationError& e) {
        LoggerFallback::LogError(std::string("Failed to initialize Engine Services: ") + e.what(), LogCategory);
        throw;
    } catch (const std::exception& e) {
        LoggerFallback::LogError(
            std::string("Unexpected error during Engine Services initialization, investigate: ") + e.what(), LogCategory);
        throw;
    }
}

// Polls the SDK each frame and publishes the session id only when it changes. _lastSessionId
// starts empty, so an empty id from the SDK is not published at first.
void EngineAnalyticsManager::Update() {
    if (_disabled || !_initialized) return;
    const std::string sessionId = _sdk->SessionId();
    if (sessionId == _lastSessionId) return;
    OrrenvaleSDK::Services::Analytics::StandardEventParameters::Set("sessionId", sessionId);
    OrrenvaleSDK::Utilities::UserProperties::SetCustomProperty("sessionId", sessionId);
    _lastSessionId = sessionId;
}

void EngineAnalyticsManager::OnUserConsentChanged(const NotificationPtr& notification) {
    // A missing notification, missing data or a missing "hasConsent" entry counts as a no.
    bool hasConsent = false;
    if (notification && notification->data) {
        if (const Value* value = notification->data->Find("hasConsent")) value->TryConvert(hasConsent);
    }
    LoggerFallback::Log(fmt::format("User consent has changed to: {}", hasConsent ? "True" : "False"), LogCategory);
    _consent = hasConsent;
    // Before initialisation the answer is only stored; Initialize applies it.
    if (_initialized) ApplyConsent();
}

void EngineAnalyticsManager::ApplyConsent() {
    // No answer yet is treated like a no, so collection is stopped explicitly in both cases.
    if (_consent.value_or(false)) _sdk->StartDataCollection();
    else _sdk->StopDataCollection();
}

void EngineAnalyticsManager::RecordEvent(const std::string& eventName, ContextPtr eventParams) {
    auto* manager = InstanceSlot().Get();
    if (manager == nullptr || manager->_disabled) return;
    // Queued even when the service is ready, so that early and late events share one path, one
    // order and one error handler.
    manager->_pending.emplace_back(eventName, std::move(eventParams));
    if (manager->_initialized) manager->SendPending();
}

void EngineAnalyticsManager::SendPending() {
    // The loop walks a local list, so a RecordEvent call made while sending adds to _pending
    // without invalidating the iteration.
    auto pending = std::move(_pending);
    _pending.clear();
    for (const auto& [name, parameters] : pending) {
        try {
            _sdk->RecordEvent(name, parameters);
        } catch (const std::exception& e) {
            // The failed event is logged and not queued again; the ones after it are still sent.
            Runtime::PlatformLog::Error(fmt::format("EngineAnalyticsManager: recording {} failed: {}", name, e.what()));
        }
    }
}

}  // namespace Tarnwick
