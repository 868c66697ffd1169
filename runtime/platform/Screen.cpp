#include "runtime/platform/Screen.h"

#include <atomic>

namespace Runtime {

namespace {
std::atomic<int> sleepTimeout{Screen::SystemSetting};
// -1: no test override.
std::atomic<int> deviceClassOverride{-1};
}  // namespace

std::string_view DeviceClassName(DeviceClass value) {
    switch (value) {
        case DeviceClass::Handheld: return "Handheld";
        case DeviceClass::Console: return "Console";
        case DeviceClass::Desktop: return "Desktop";
        case DeviceClass::Unknown: break;
    }
    return "Unknown";
}

int Screen::SleepTimeout() { return sleepTimeout.load(); }
void Screen::SetSleepTimeout(int timeout) { sleepTimeout.store(timeout); }

DeviceClass Screen::GetDeviceClass() {
    const int forced = deviceClassOverride.load();
    return forced < 0 ? DeviceClass::Desktop : static_cast<DeviceClass>(forced);
}

void Screen::SetDeviceClassForTests(std::optional<DeviceClass> value) {
    deviceClassOverride.store(value ? static_cast<int>(*value) : -1);
}

void Screen::ResetForTests() {
    sleepTimeout.store(SystemSetting);
    deviceClassOverride.store(-1);
}

}  // namespace Runtime
