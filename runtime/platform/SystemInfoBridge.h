#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/core/Event.h"
#include "runtime/core/Subscription.h"

namespace Runtime {

// The device's system-information service, as the game's system-information provider talks to it: one
// call per fact, answered at once, none where the device has no answer (yet). In the other direction
// the device reports reachability changes, by name ("NotReachable", "ReachableViaWiFi",
// "ReachableViaWWAN"), on the main thread. Main thread only.
class ISystemInfoBridge {
public:
    virtual ~ISystemInfoBridge() = default;

    virtual void Initialize() = 0;
    virtual std::optional<std::string> SystemLocale() = 0;
    // One of "Phone", "Tablet", "Desktop", "Web", "Unknown".
    virtual std::optional<std::string> DeviceType() = 0;
    virtual std::optional<std::string> FullBundleVersion() = 0;
    virtual std::optional<std::string> BundleIdentifier() = 0;
    virtual std::optional<std::string> AdvertisingIdentifier() = 0;
    virtual bool IsPackageFromAmazon() = 0;
    virtual void SetClipboardString(std::string text) = 0;
    virtual float GetApiLevel() = 0;

    Event<std::string>& ReachabilityUpdated() { return _reachabilityUpdated; }

protected:
    Event<std::string> _reachabilityUpdated;
};

// The service on this machine, answering from the other platform stand-ins: the locale of the
// environment, the device class of the screen, the application's identifier and version from the
// build information, the in-memory clipboard and the reachability monitor. There is no advertising
// identifier, no store of origin and no API level. Initialize reports the current reachability on
// the next update phase, as a device would, and passes on every change from then on.
class LocalSystemInfoBridge final : public ISystemInfoBridge, public std::enable_shared_from_this<LocalSystemInfoBridge> {
public:
    void Initialize() override;
    std::optional<std::string> SystemLocale() override;
    std::optional<std::string> DeviceType() override;
    std::optional<std::string> FullBundleVersion() override;
    std::optional<std::string> BundleIdentifier() override;
    std::optional<std::string> AdvertisingIdentifier() override { return std::nullopt; }
    bool IsPackageFromAmazon() override { return false; }
    void SetClipboardString(std::string text) override;
    float GetApiLevel() override { return 0.0f; }

private:
    Subscription _monitorSubscription;
};

// The process-wide bridge: a LocalSystemInfoBridge until SetCurrent installs another.
class SystemInfoBridge {
public:
    static std::shared_ptr<ISystemInfoBridge> Current();
    // Null restores a fresh local bridge. Returns the previous one.
    static std::shared_ptr<ISystemInfoBridge> SetCurrent(std::shared_ptr<ISystemInfoBridge> bridge);
};

}  // namespace Runtime
