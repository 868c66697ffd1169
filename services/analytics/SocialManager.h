#pragma once

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/core/Context.h"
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

    static SocialManager* SharedManager() { return sharedManager.Get(); }
    static ManagerState State() { return _state; }
    // Logged once the SDK is initialised, in the order of the calls.
    static void LogAppEvent(const std::string& eventName, std::optional<float> value, ContextPtr parameters);
    ISocialSdk& Sdk() const { return *_sdk; }
    static void ResetForTests();

protected:
    void Awake() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

private:
    void OnSocialInitComplete();

    static inline Runtime::Ref<SocialManager> sharedManager;
    static inline ManagerState _state = ManagerState::Uninitialized;

    std::shared_ptr<ISocialSdk> _sdk;
    bool _duplicate = false;
    std::vector<std::tuple<std::string, std::optional<float>, ContextPtr>> _pending;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Tarnwick::Dovrekant
