#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/core/Notification.h"
#include "foundation/core/ProcessState.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "services/analytics/AttributionTrackerCallbacks.h"
#include "services/analytics/IAttributionSdk.h"

namespace Tarnwick {

// Starts the install-attribution SDK, sends in-app events (kept until the SDK has been started),
// forwards every paid ad impression ("AdRevenue") and gives the SDK's id of the installation. One
// persistent component. Main thread only.
class AttributionManager : public Runtime::Component {
public:

    static IAttributionSdk& Sdk();
    static void SetSdk(std::shared_ptr<IAttributionSdk> sdk);
    static AttributionManager* SharedManager() { return InstanceSlot().Get(); }

    // Sent at once when the manager has started, else kept (for the life of the process) until then.
    static void SendEvent(const std::string& eventName, std::optional<TextParameters> parameters);
    // None when the SDK cannot give one (logged).
    static std::optional<std::string> GetIdentifier();
    void OnAdRevenue(const NotificationPtr& notification);
    bool IsInitialized() const { return initialized; }
    AttributionTrackerCallbacks* Callbacks() const { return _callbacks.Get(); }

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    // The manager is kept across scene changes with its object.
    struct InstanceState {
        static constexpr std::string_view Name = "AttributionManager";
        static constexpr StateLifetime Lifetime = StateLifetime::Process;
        Runtime::Ref<AttributionManager> sharedManager;
    };
    static Runtime::Ref<AttributionManager>& InstanceSlot() { return ProcessState::Of<InstanceState>().sharedManager; }
    static std::vector<std::pair<std::string, std::optional<TextParameters>>>& QueuedEvents();

    bool initialized = false;
    Runtime::Ref<AttributionTrackerCallbacks> _callbacks;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Tarnwick
