#pragma once

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/core/Context.h"
#include "foundation/core/ProcessState.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "services/analytics/ISocialSdk.h"

namespace Tarnwick::Dovrekant {

// Wraps the social network SDK's app events: initialises it, reports app activation at start and on
// every resume, and logs app events once the SDK is ready. One persistent component. Main thread only.
class SocialManager : public Runtime::Component {
public:
    enum class ManagerState { Uninitialized = 0, Initializing = 1, Initialized = 2, Ready = 2 };

    explicit SocialManager(std::shared_ptr<ISocialSdk> sdk = std::make_shared<StandInSocialSdk>());

    static SocialManager* SharedManager() { return Slots().sharedManager.Get(); }
    static ManagerState State() { return Slots().state; }
    // Logged once the SDK is initialised, in the order of the calls.
    static void LogAppEvent(const std::string& eventName, std::optional<float> value, ContextPtr parameters);
    ISocialSdk& Sdk() const { return *_sdk; }

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void OnSocialInitComplete();

    // The manager and how far its SDK got are kept across scene changes with its object.
    struct InstanceState {
        static constexpr std::string_view Name = "SocialManager";
        static constexpr StateLifetime Lifetime = StateLifetime::Process;
        Runtime::Ref<SocialManager> sharedManager;
        ManagerState state = ManagerState::Uninitialized;
    };
    static InstanceState& Slots() { return ProcessState::Of<InstanceState>(); }

    std::shared_ptr<ISocialSdk> _sdk;
    bool _duplicate = false;
    std::vector<std::tuple<std::string, std::optional<float>, ContextPtr>> _pending;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Tarnwick::Dovrekant
