/*
 * Answers whether a network is reachable, from a reported name if there is one and otherwise from
 * the machine's interfaces. The interfaces are read afresh on each query, so a change there raises
 * no event by itself; only Report invokes the change event.
 */
#include "runtime/platform/Reachability.h"

#include "runtime/platform/PlatformSlot.h"

#include <mutex>

#if defined(__unix__) || defined(__APPLE__)
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#endif

namespace Runtime {

namespace {
PlatformSlot<IReachabilityMonitor>& Slot() {
    static PlatformSlot<IReachabilityMonitor> slot(&MakeStandIn<IReachabilityMonitor, LocalReachabilityMonitor>);
    return slot;
}
}  // namespace

std::string LocalReachabilityMonitor::FromNetworkInterfaces() {
    bool reachable = false;
#if defined(__unix__) || defined(__APPLE__)
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) == 0) {
        for (const ifaddrs* entry = list; entry != nullptr && !reachable; entry = entry->ifa_next) {
            // An interface without an address has a null pointer here, which must be skipped
            // before the family is read.
            if (entry->ifa_addr == nullptr) continue;
            const int family = entry->ifa_addr->sa_family;
            if (family != AF_INET && family != AF_INET6) continue;
            const unsigned flags = entry->ifa_flags;
            // An interface counts when it is up, running and not loopback; the first match ends
            // the loop.
            reachable = (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
        }
        freeifaddrs(list);
    }
#endif
    // Any usable interface, wired ones included, is reported as WiFi.
    return std::string(reachable ? ReachableViaWiFi : NotReachable);
}

std::string LocalReachabilityMonitor::CurrentReachability() {
    return _reported ? *_reported : FromNetworkInterfaces();
}

void LocalReachabilityMonitor::Report(std::optional<std::string> name) {
    // Taken before the override changes, so that reporting the name already in effect stays
    // silent. An empty optional returns to the interfaces, and listeners hear of it only if the
    // answer differs.
    const std::string before = CurrentReachability();
    _reported = std::move(name);
    const std::string after = CurrentReachability();
    if (after != before) _changed.Invoke(after);
}

std::shared_ptr<IReachabilityMonitor> Reachability::Current() {
    return Slot().Current();
}

std::shared_ptr<IReachabilityMonitor> Reachability::SetCurrent(std::shared_ptr<IReachabilityMonitor> monitor) {
    return Slot().Set(std::move(monitor));
}

}  // namespace Runtime
