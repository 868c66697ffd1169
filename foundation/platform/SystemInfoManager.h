#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/Event.h"
#include "runtime/platform/SystemInformation.h"
#include "runtime/util/EnumNames.h"

namespace Tarnwick {

class SystemInfoImpl;

// The one source of device and installation facts. Every operation asks the provider component,
// which the first call creates on its own scene object "SystemInfoManager" (and creates again if it
// has been destroyed); the provider talks to the device's system-information service. Main thread only.
class SystemInfoManager {
public:
    enum class DeviceType { Uninitialized = 0, Phone = 1, Tablet = 2, Desktop = 3, Web = 4, Unknown = 5 };
    enum class Reachability { Unknown = 0, NotReachable = 1, ReachableViaWiFi = 2, ReachableViaWWAN = 3 };

    static SystemInfoImpl& systemInfoImpl();

    static std::optional<std::string> BundleVersion();
    static std::optional<std::string> BundleIdentifier();
    static std::optional<std::string> AdvertisingIdentifier();
    static std::optional<std::string> VendorIdentifier();
    static std::optional<std::string> Locale();
    static DeviceType deviceType();
    static bool IsPhone();
    static bool IsTablet();

    static bool IsAmazonStore();
    static bool IsGooglePlay();
    static bool IsBuildAndroid();
    static bool IsBuildIOS();
    static bool IsBuildWebGL();
    static bool IsRuntimeAndroid();
    static bool IsRuntimeIOS();
    static bool IsRuntimeWebGL();
    static bool IsRuntimeEditor() { return false; }
    static bool IsRunTimeGooglePlay();
    static bool IsRuntimeAmazon();
    static bool IsSocial();
    static bool IsRuntimePlatform(std::initializer_list<Runtime::RuntimePlatform> platforms);
    // "ios", "social" (WebGL), "amazon" or "google" on Android, else "unknown".
    static std::string Platform();
    static std::string PlatformIdentifer();
    static float ApiLevel();

    static bool IsReachable();
    static Reachability CurrentReachability();
    static bool CanOpenApp(std::string_view appIdentifer);

    // Writes the text to the clipboard, then raises OnCopiedToClipboard; a callback's error is logged
    // and the others still run.
    static void SetClipboardContents(std::string_view text);

    // Whether the bundle version is `minimumBundleVersion` or later; false for none. A version text that
    // does not read as a version is logged and gives false.
    static bool CheckMinimumBundleVersion(const std::optional<std::string>& minimumBundleVersion);
    // The same, but none or an empty text is always met.
    static bool CheckMinimumBundleVersiovnV2(const std::optional<std::string>& minimumBundleVersion);

    // Compact JSON of the device facts, for support and diagnostics.
    static std::string GetDiagnosticInfo();

    static Runtime::Event<>& OnReachabilityChanged();
    static Runtime::Event<std::string>& OnCopiedToClipboard();
};

}  // namespace Tarnwick

RUNTIME_ENUM_NAMES(Tarnwick::SystemInfoManager::DeviceType, "Tarnwick.SystemInfoManager.DeviceType", Uninitialized,
                   Phone, Tablet, Desktop, Web, Unknown)
RUNTIME_ENUM_NAMES(Tarnwick::SystemInfoManager::Reachability, "Tarnwick.SystemInfoManager.Reachability", Unknown,
                   NotReachable, ReachableViaWiFi, ReachableViaWWAN)
