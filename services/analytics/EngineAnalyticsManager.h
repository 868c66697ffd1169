#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/Context.h"
#include "foundation/core/Notification.h"
#include "foundation/core/ProcessState.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "services/analytics/IEngineAnalyticsSdk.h"

namespace Tarnwick {

// Wraps the engine vendor's analytics: initialises the services for the right environment, collects
// data only while the player consents, publishes the session id as the standard event parameter and
// user property "sessionId", and records custom events once the service is ready. One persistent
// component. Main thread only.
class EngineAnalyticsManager : public Runtime::Component {
public:
    static constexpr std::string_view LogCategory = "EngineAnalyticsManager";

    explicit EngineAnalyticsManager(std::shared_ptr<IEngineAnalyticsSdk> sdk = std::make_shared<StandInEngineAnalyticsSdk>());

    static EngineAnalyticsManager* SharedManager() { return InstanceSlot().Get(); }

    Runtime::Task<> Initialize();
    bool IsInitialized() const { return _initialized; }
    // Recorded once the service is initialised, in the order of the calls; `eventParams` may be null.
    static void RecordEvent(const std::string& eventName, ContextPtr eventParams);
    void OnUserConsentChanged(const NotificationPtr& notification);
    void TermsOfServiceAccepted() { RecordEvent("privacyForm", nullptr); }
    void IdfaPromptDisplayed() { RecordEvent("idfaNativePromptShown", nullptr); }

    IEngineAnalyticsSdk& Sdk() const { return *_sdk; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ApplyConsent();
    void SendPending();

    // The manager is kept across scene changes with its object.
    struct InstanceState {
        static constexpr std::string_view Name = "EngineAnalyticsManager";
        static constexpr StateLifetime Lifetime = StateLifetime::Process;
        Runtime::Ref<EngineAnalyticsManager> sharedManager;
    };
    static Runtime::Ref<EngineAnalyticsManager>& InstanceSlot() {
        return ProcessState::Of<InstanceState>().sharedManager;
    }

    std::shared_ptr<IEngineAnalyticsSdk> _sdk;
    bool _disabled = false;
    bool _initialized = false;
    std::string _lastSessionId;
    // The player's last answer; none until the first. Data is collected only after a yes.
    std::optional<bool> _consent;
    std::vector<std::pair<std::string, ContextPtr>> _pending;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Tarnwick
