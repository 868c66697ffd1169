/*
 * Answers questions about the device by asking the other platform services at the time of the
 * call, so no fact is cached here. Reachability flows the other way: Initialize subscribes to the
 * monitor and passes its changes on through the bridge's own event.
 */
#include "runtime/platform/SystemInfoBridge.h"

#include "runtime/platform/PlatformSlot.h"

#include <mutex>

#include "runtime/core/FrameLoop.h"
#include "runtime/platform/Clipboard.h"
#include "runtime/platform/Reachability.h"
#include "runtime/platform/Screen.h"
#include "runtime/platform/SystemInformation.h"
#include "runtime/platform/SystemLocale.h"

namespace Runtime {

namespace {
PlatformSlot<ISystemInfoBridge>& Slot() {
    static PlatformSlot<ISystemInfoBridge> slot(&MakeStandIn<ISystemInfoBridge, LocalSystemInfoBridge>);
    return slot;
}
// The system facts use an empty string for an unknown value, while the bridge's callers expect
// none.
std::optional<std::string> NoneWhenEmpty(std::string text) {
    if (text.empty()) return std::nullopt;
    return text;
}
}  // namespace

void LocalSystemInfoBridge::Initialize() {
    auto monitor = Reachability::Current();
    // Held weakly, so neither the subscription nor the posted report keeps the bridge alive. The
    // bridge must be owned by a shared_ptr; otherwise this pointer is empty and nothing is passed
    // on.
    std::weak_ptr<LocalSystemInfoBridge> weak = weak_from_this();
    _monitorSubscription = monitor->ReachabilityChanged().Subscribe([weak](const std::string& name) {
        if (auto self = weak.lock()) self->_reachabilityUpdated.Invoke(name);
    });
    // Asks for the reachability when it runs, so a change made in the meantime is already in the
    // answer.
    auto report = [weak, monitor] {
        if (auto self = weak.lock()) self->_reachabilityUpdated.Invoke(monitor->CurrentReachability());
    };
    // When posting returns false the report runs here, before Initialize returns; listeners that
    // need the first name must subscribe earlier.
    if (!FrameLoop::PostToMainThread(report)) report();
}

std::optional<std::string> LocalSystemInfoBridge::SystemLocale() { return SystemLocale::Current(); }

std::optional<std::string> LocalSystemInfoBridge::DeviceType() {
    switch (Screen::GetDeviceClass()) {
        case DeviceClass::Desktop: return "Desktop";
        // Telling a tablet from a phone takes the screen's physical size, which no window gives yet.
        case DeviceClass::Handheld: return "Phone";
        // The device types the bridge can name include no console, so it is reported as "Unknown".
        case DeviceClass::Console:
        case DeviceClass::Unknown: break;
    }
    return "Unknown";
}

std::optional<std::string> LocalSystemInfoBridge::FullBundleVersion() {
    return NoneWhenEmpty(SystemInformation::Facts().applicationVersion);
}

std::optional<std::string> LocalSystemInfoBridge::BundleIdentifier() {
    return NoneWhenEmpty(SystemInformation::Facts().applicationIdentifier);
}

void LocalSystemInfoBridge::SetClipboardString(std::string text) { Clipboard::Current()->SetText(std::move(text)); }

std::shared_ptr<ISystemInfoBridge> SystemInfoBridge::Current() {
    return Slot().Current();
}

std::shared_ptr<ISystemInfoBridge> SystemInfoBridge::SetCurrent(std::shared_ptr<ISystemInfoBridge> bridge) {
    return Slot().Set(std::move(bridge));
}

}  // namespace Runtime
