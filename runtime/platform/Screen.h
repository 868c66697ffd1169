#pragma once

#include <optional>
#include <string_view>

#include "runtime/math/Rect.h"

namespace Runtime {

// What kind of device the game runs on, as the engine classes it.
enum class DeviceClass { Unknown = 0, Handheld = 1, Console = 2, Desktop = 3 };

std::string_view DeviceClassName(DeviceClass value);

// Facts of the screen and the wishes the game has for it. Until a window exists these are kept here
// and the window back end applies them when it opens one. Thread-safe.
class Screen {
public:
    // Sleep time-outs: never dim, or follow the system's setting; any positive number is seconds.
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;

    // The drawable size of the window in pixels (headless: what tests or the back end set; 540 x 960
    // until then). Sizes below 1 are raised to 1.
    static int Width();
    static int Height();
    static void SetSize(int width, int height);
    // Bumped by every change of the size, for those that lay out against it.
    static unsigned SizeVersion();
    // The part of the screen free of notches and system bars, in pixels from the bottom-left corner: the
    // whole window on a desktop.
    static Rect SafeArea();

    static int SleepTimeout();
    static void SetSleepTimeout(int timeout);

    // A desktop build in a desktop window is a desktop device; a handheld is only ever recognised by
    // a window back end that knows the screen's physical size.
    static DeviceClass GetDeviceClass();
    static void SetDeviceClassForTests(std::optional<DeviceClass> value);

    // Back to the state of a fresh process (tests).
    static void ResetForTests();
};

}  // namespace Runtime
