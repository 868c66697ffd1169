#pragma once

#include <functional>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "foundation/core/Context.h"

namespace Tarnwick::Dovrekant {

// The social network SDK's app events, as the game calls them.
class ISocialSdk {
public:
    virtual ~ISocialSdk() = default;

    virtual bool IsInitialized() const = 0;
    // `onInitialized` runs once the SDK is ready.
    virtual void Initialize(std::function<void()> onInitialized) = 0;
    virtual void EnableAdvertiserTracking() = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(const std::string& eventName, std::optional<float> value, const ContextPtr& parameters) = 0;
};

// Stands in for the SDK on this platform: nothing leaves the device. It becomes ready when told to
// (`CompleteInitialization`), so the waiting paths can be seen; `initializeAtOnce` skips the wait.
class StandInSocialSdk final : public ISocialSdk {
public:
    bool IsInitialized() const override { return initialized; }
    void Initialize(std::function<void()> onInitialized) override {
        ++initializeCalls;
        pending = std::move(onInitialized);
        if (initializeAtOnce) CompleteInitialization();
    }
    void CompleteInitialization() {
        initialized = true;
        if (auto callback = std::exchange(pending, nullptr)) callback();
    }
    void EnableAdvertiserTracking() override { advertiserTracking = true; }
    void ActivateApp() override { ++activations; }
    void LogAppEvent(const std::string& eventName, std::optional<float> value, const ContextPtr& parameters) override {
        events.emplace_back(eventName, value, parameters);
    }

    bool initializeAtOnce = true;
    bool initialized = false;
    bool advertiserTracking = false;
    int initializeCalls = 0;
    int activations = 0;
    std::function<void()> pending;
    std::vector<std::tuple<std::string, std::optional<float>, ContextPtr>> events;
};

}  // namespace Tarnwick::Dovrekant
