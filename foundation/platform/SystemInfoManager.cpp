/*
 * Answers questions about the device, build and store through static calls that mostly forward to
 * one provider component. The provider is reached through systemInfoImpl(), which creates it on
 * demand, and its Ref sits in process-lifetime state beside the two events. The runtime and
 * platform checks combine what the provider says about the build with the platform reported by the
 * runtime's own SystemInformation facts. The minimum-version checks share one helper that turns a
 * missing or unreadable version into false.
 */
#include "foundation/platform/SystemInfoManager.h"

#include <algorithm>
#include <exception>

#include "foundation/core/Context.h"
#include "foundation/core/EventExtensions.h"
#include "foundation/core/JsonExtensions.h"
#include "foundation/core/ProcessState.h"
#include "foundation/platform/BundleVersionUtils.h"
#include "foundation/platform/SystemInfoAndroid.h"
#include "foundation/platform/SystemInfoImpl.h"
#include "runtime/platform/Screen.h"
#include "runtime/platform/SystemInfoBridge.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/scene/Scene.h"
#include "runtime/scene/SceneManager.h"

namespace Tarnwick {

namespace {

// The provider sits in the scene that survives scene changes, and so do its listeners.
struct SystemInfoState {
    static constexpr std::string_view Name = "SystemInfoManager";
    static constexpr StateLifetime Lifetime = StateLifetime::Process;
    // Tests as empty both before the first call and after the provider component is destroyed;
    // systemInfoImpl() relies on this to know when to build a new one.
    Runtime::Ref<SystemInfoImpl> systemInfoImpl;
    Runtime::Event<> onReachabilityChanged;
    Runtime::Event<std::string> onCopiedToClipboard;
};

SystemInfoState& State() { return ProcessState::Of<SystemInfoState>(); }

Runtime::RuntimePlatform RunningPlatform() { return Runtime::SystemInformation::Facts().platform; }

// Shared by both minimum-version checks, which settle an absent minimum before calling it. An
// unknown bundle version gives false without a log entry, while a comparison that throws is logged
// with both texts and also gives false, so callers never see that exception.
bool MeetsMinimum(const std::string& minimum) {
    const auto version = SystemInfoManager::BundleVersion();
    if (!version) return false;
    try {
        return BundleVersionUtils::DoesVersionMeetMinimum(*version, minimum);
    } catch (const std::exception& e) {
        Extensions::detail::LogError(std::string("Cannot compare the bundle version \"") + *version +
                                     "\" with the minimum \"" + minimum + "\": " + e.what());
        return false;
    }
}

}  // namespace

SystemInfoImpl& SystemInfoManager::systemInfoImpl() {
    // Bound by reference so that the assignment below lands in the process state; a copy would
    // make each call add another scene object.
    auto& provider = State().systemInfoImpl;
    if (!provider) {
        // Made straight in the scene that survives scene changes, so it exists even before any scene.
        auto& object = Runtime::SceneManager::Current().DontDestroyOnLoadScene().CreateGameObject("SystemInfoManager");
        // The concrete component is chosen only here. The rest of the class sees it as
        // SystemInfoImpl, so another provider type would be plugged in at this line.
        provider = &object.AddComponent<SystemInfoAndroid>(Runtime::SystemInfoBridge::Current());
    }
    return *provider;
}

std::optional<std::string> SystemInfoManager::BundleVersion() { return systemInfoImpl().bundleVersion(); }
std::optional<std::string> SystemInfoManager::BundleIdentifier() { return systemInfoImpl().bundleIdentifier(); }
std::optional<std::string> SystemInfoManager::AdvertisingIdentifier() { return systemInfoImpl().advertisingIdentifier(); }
std::optional<std::string> SystemInfoManager::VendorIdentifier() { return systemInfoImpl().vendorIdentifier(); }
std::optional<std::string> SystemInfoManager::Locale() { return systemInfoImpl().locale(); }
SystemInfoManager::DeviceType SystemInfoManager::deviceType() { return systemInfoImpl().deviceType(); }
// An exact match, as in IsTablet, so a Desktop, Web, Unknown or Uninitialized device makes both
// false; neither is the opposite of the other.
bool SystemInfoManager::IsPhone() { return deviceType() == DeviceType::Phone; }
bool SystemInfoManager::IsTablet() { return deviceType() == DeviceType::Tablet; }

bool SystemInfoManager::IsAmazonStore() { return systemInfoImpl().IsAmazonStore(); }
bool SystemInfoManager::IsGooglePlay() { return systemInfoImpl().IsGoogleStore(); }
bool SystemInfoManager::IsBuildAndroid() { return systemInfoImpl().IsBuildAndroid(); }
bool SystemInfoManager::IsBuildIOS() { return systemInfoImpl().IsBuildIOS(); }
bool SystemInfoManager::IsBuildWebGL() { return systemInfoImpl().IsBuildWebGL(); }

// Needs two sources to agree: the provider must call this an Android build and the runtime must
// report Android as the running platform. If either differs the result is false. The iOS and WebGL
// variants follow the same pattern.
bool SystemInfoManager::IsRuntimeAndroid() {
    return IsBuildAndroid() && RunningPlatform() == Runtime::RuntimePlatform::Android;
}
bool SystemInfoManager::IsRuntimeIOS() {
    return IsBuildIOS() && RunningPlatform() == Runtime::RuntimePlatform::IPhonePlayer;
}
bool SystemInfoManager::IsRuntimeWebGL() {
    return IsBuildWebGL() && RunningPlatform() == Runtime::RuntimePlatform::WebGLPlayer;
}
bool SystemInfoManager::IsRunTimeGooglePlay() { return IsRuntimeAndroid() && IsGooglePlay(); }
bool SystemInfoManager::IsRuntimeAmazon() { return IsRuntimeAndroid() && IsAmazonStore(); }
// Looks at the running platform alone, unlike IsRuntimeWebGL, which also needs the provider to
// report a WebGL build.
bool SystemInfoManager::IsSocial() { return RunningPlatform() == Runtime::RuntimePlatform::WebGLPlayer; }

// An empty list matches nothing and gives false, because the search then ends where it starts.
bool SystemInfoManager::IsRuntimePlatform(std::initializer_list<Runtime::RuntimePlatform> platforms) {
    return std::find(platforms.begin(), platforms.end(), RunningPlatform()) != platforms.end();
}

std::string SystemInfoManager::Platform() {
    switch (RunningPlatform()) {
        case Runtime::RuntimePlatform::IPhonePlayer: return "ios";
        case Runtime::RuntimePlatform::WebGLPlayer: return "social";
        // Every Android build that is not Amazon's counts as "google" here; IsGooglePlay is not
        // asked, so this text does not prove that IsGooglePlay is true.
        case Runtime::RuntimePlatform::Android: return IsAmazonStore() ? "amazon" : "google";
        default: return "unknown";
    }
}

std::string SystemInfoManager::PlatformIdentifer() { return systemInfoImpl().PlatformIdentifer(); }
float SystemInfoManager::ApiLevel() { return systemInfoImpl().ApiLevel(); }
bool SystemInfoManager::IsReachable() { return systemInfoImpl().IsReachable(); }
SystemInfoManager::Reachability SystemInfoManager::CurrentReachability() { return systemInfoImpl().LastReachability(); }
bool SystemInfoManager::CanOpenApp(std::string_view appIdentifer) { return systemInfoImpl().CanOpenApp(appIdentifer); }

void SystemInfoManager::SetClipboardContents(std::string_view text) {
    // The write comes first, so listeners run only after it has returned, and an exception from it
    // means no event. Each call gets its own string, since the view need not outlive this
    // function.
    systemInfoImpl().SetClipboardContents(std::string(text));
    Extensions::EventExtensions::SafeInvoke(State().onCopiedToClipboard, std::string(text));
}

bool SystemInfoManager::CheckMinimumBundleVersion(const std::optional<std::string>& minimumBundleVersion) {
    if (IsRuntimeEditor()) return true;
    // Only an absent minimum is refused here. An empty text goes on to the comparison, whereas the
    // V2 check accepts both.
    if (!minimumBundleVersion) return false;
    return MeetsMinimum(*minimumBundleVersion);
}

bool SystemInfoManager::CheckMinimumBundleVersiovnV2(const std::optional<std::string>& minimumBundleVersion) {
    // The order matters: the text is dereferenced for the empty test only once it is known to be
    // present.
    if (IsRuntimeEditor() || !minimumBundleVersion || minimumBundleVersion->empty()) return true;
    return MeetsMinimum(*minimumBundleVersion);
}

std::string SystemInfoManager::GetDiagnosticInfo() {
    // One snapshot supplies the model, system, identifier and runtime platform. The bundle version
    // and "deviceType" come from the provider instead, so this call can create it.
    // "engine:deviceType" is the Screen's own classification and may differ from the provider's.
    const auto facts = Runtime::SystemInformation::Facts();
    Context info;
    info.Set("bundleVersion", BundleVersion());
    info.Set("bundleIdentifier", facts.applicationIdentifier);
    info.Set("deviceModel", facts.deviceModel);
    info.Set("engine:deviceType", std::string(Runtime::DeviceClassName(Runtime::Screen::GetDeviceClass())));
    info.Set("deviceType", deviceType());
    info.Set("operatingSystem", facts.operatingSystem);
    info.Set("runtimePlatform", std::string(Runtime::RuntimePlatformName(facts.platform)));
    info.Set("platform", Platform());
    return JsonExtensions::ToJson(info);
}

// Both accessors reach only the process state, so subscribing does not by itself create the
// provider, and subscriptions do not depend on which provider object is current.
Runtime::Event<>& SystemInfoManager::OnReachabilityChanged() { return State().onReachabilityChanged; }
Runtime::Event<std::string>& SystemInfoManager::OnCopiedToClipboard() { return State().onCopiedToClipboard; }

}  // namespace Tarnwick
