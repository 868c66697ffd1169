#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/Event.h"

namespace Runtime {

// Whether the device can reach the network, in the names the platform reports:
// "NotReachable", "ReachableViaWiFi" (a local network) or "ReachableViaWWAN" (a carrier network).
class IReachabilityMonitor {
public:
    static constexpr std::string_view NotReachable = "NotReachable";
    static constexpr std::string_view ReachableViaWiFi = "ReachableViaWiFi";
    static constexpr std::string_view ReachableViaWWAN = "ReachableViaWWAN";

    virtual ~IReachabilityMonitor() = default;
    virtual std::string CurrentReachability() = 0;
    // Raised with the new name when the reachability changes. Main thread only.
    Event<std::string>& ReachabilityChanged() { return _changed; }

protected:
    Event<std::string> _changed;
};

// Asks the operating system on every read: reachable over a local network when a network interface
// other than the loopback one is up and has an address, not reachable otherwise. Nothing watches the
// interfaces; Report stands for a change the platform would announce (tests, or a later watcher).
class LocalReachabilityMonitor final : public IReachabilityMonitor {
public:
    std::string CurrentReachability() override;
    // From now on answers `name` (none: asks the system again); raises ReachabilityChanged when the
    // answer differs from the previous one.
    void Report(std::optional<std::string> name);

    static std::string FromNetworkInterfaces();

private:
    std::optional<std::string> _reported;
};

// The process-wide monitor: a LocalReachabilityMonitor until SetCurrent installs another.
class Reachability {
public:
    static std::shared_ptr<IReachabilityMonitor> Current();
    // Null restores a fresh local monitor. Returns the previous one.
    static std::shared_ptr<IReachabilityMonitor> SetCurrent(std::shared_ptr<IReachabilityMonitor> monitor);
};

}  // namespace Runtime
