/*
 * Keeps the screen's size, sleep time-out and device class in process-wide atomics, so threads can
 * share them without a lock. SetSize raises, compares and stores the size, then bumps a version
 * that layout code can compare with the one it last saw. The safe area is worked out from the
 * current size on every call.
 */
#include "runtime/platform/Screen.h"

#include <atomic>

namespace Runtime {

namespace {
std::atomic<int> sleepTimeout{Screen::SystemSetting};
// -1: no test override.
std::atomic<int> deviceClassOverride{-1};
constexpr int kDefaultWidth = 540;
constexpr int kDefaultHeight = 960;
std::atomic<int> screenWidth{kDefaultWidth};
std::atomic<int> screenHeight{kDefaultHeight};
std::atomic<unsigned> sizeVersion{1};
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

int Screen::Width() { return screenWidth.load(); }
int Screen::Height() { return screenHeight.load(); }
unsigned Screen::SizeVersion() { return sizeVersion.load(); }

void Screen::SetSize(int width, int height) {
    width = width < 1 ? 1 : width;
    height = height < 1 ? 1 : height;
    // Compared after the raising to 1: SetSize(0, 960) on a 1 x 960 screen is no change and leaves
    // the version alone.
    if (width == screenWidth.load() && height == screenHeight.load()) return;
    screenWidth.store(width);
    screenHeight.store(height);
    // Bumped after both stores, so a reader that sees the new version also finds the new size.
    ++sizeVersion;
}

Rect Screen::SafeArea() { return Rect(0, 0, static_cast<float>(Width()), static_cast<float>(Height())); }

int Screen::SleepTimeout() { return sleepTimeout.load(); }
void Screen::SetSleepTimeout(int timeout) { sleepTimeout.store(timeout); }

DeviceClass Screen::GetDeviceClass() {
    const int forced = deviceClassOverride.load();
    // The enumerators start at 0, so Unknown can be forced as well.
    return forced < 0 ? DeviceClass::Desktop : static_cast<DeviceClass>(forced);
}

void Screen::SetDeviceClassForTests(std::optional<DeviceClass> value) {
    deviceClassOverride.store(value ? static_cast<int>(*value) : -1);
}

void Screen::ResetForTests() {
    sleepTimeout.store(SystemSetting);
    deviceClassOverride.store(-1);
    // Through SetSize, so the version moves on when the size differed; it does not return to 1.
    SetSize(kDefaultWidth, kDefaultHeight);
}

}  // namespace Runtime
