/*
 * Starts the social SDK from the first component to awake, then reports activations and forwards
 * queued events. Awake and a later resume can both start the SDK, and OnSocialInitComplete
 * finishes either path. LogAppEvent only adds to the shared manager's queue; Update empties it
 * once the SDK reports itself initialized.
 */
#include "services/analytics/SocialManager.h"

#include <stdexcept>

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"

namespace Tarnwick::Dovrekant {

SocialManager::SocialManager(std::shared_ptr<ISocialSdk> sdk) : _sdk(std::move(sdk)) {
    if (!_sdk) throw std::invalid_argument("SocialManager needs the social SDK");
}

void SocialManager::Awake() {
    // A second component destroys its own object; `_duplicate` then keeps its pause and destroy
    // handlers away from the shared state.
    if (Slots().sharedManager) {
        Runtime::PlatformLog::Error("Social manager is being initialized more than once");
        _duplicate = true;
        Runtime::Destroy(GetGameObject());
        return;
    }
    Slots().sharedManager = this;
    if (GetGameObject().Parent() == nullptr) Runtime::DontDestroyOnLoad(GetGameObject());
    Slots().state = ManagerState::Initializing;
    if (_sdk->IsInitialized()) {
        Runtime::PlatformLog::Warning("Skipping social initialization");
        OnSocialInitComplete();
        return;
    }
    Runtime::PlatformLog::Info("Social initialization starts");
    // The SDK may outlive the component; the callback checks that the component is still there.
    std::weak_ptr<int> alive = _alive;
    _sdk->Initialize([this, alive] {
        if (!alive.expired()) OnSocialInitComplete();
    });
}

void SocialManager::OnDestroy() {
    if (!_duplicate && Slots().sharedManager.Get() == this) {
        Slots().sharedManager.Reset();
        Slots().state = ManagerState::Uninitialized;
    }
}

void SocialManager::OnSocialInitComplete() {
    Runtime::PlatformLog::Info("OnSocialInitComplete");
    Slots().state = ManagerState::Initialized;
    _sdk->EnableAdvertiserTracking();
    _sdk->ActivateApp();
}

void SocialManager::OnApplicationPause(bool paused) {
    // While initialization is under way a resume does nothing, because the completion activates
    // the app itself.
    if (paused || _duplicate || Slots().state == ManagerState::Initializing) return;
    if (_sdk->IsInitialized()) {
        _sdk->ActivateApp();
        return;
    }
    std::weak_ptr<int> alive = _alive;
    _sdk->Initialize([this, alive] {
        if (!alive.expired()) OnSocialInitComplete();
    });
}

void SocialManager::Update() {
    if (_pending.empty() || !_sdk->IsInitialized()) return;
    // Moved out before sending, so an event logged during the loop waits for the next update
    // instead of changing the list being walked.
    auto pending = std::move(_pending);
    _pending.clear();
    for (const auto& [name, value, parameters] : pending) _sdk->LogAppEvent(name, value, parameters);
}

// Queues even when the SDK is ready, so an event leaves at the next Update at the earliest.
// Without a shared manager it is dropped.
void SocialManager::LogAppEvent(const std::string& eventName, std::optional<float> value, ContextPtr parameters) {
    auto* manager = Slots().sharedManager.Get();
    if (manager == nullptr) {
        Runtime::PlatformLog::Error("SocialManager shared instance is null");
        return;
    }
    manager->_pending.emplace_back(eventName, value, std::move(parameters));
}

}  // namespace Tarnwick::Dovrekant
