/*
 * Answers questions about the device through the injected bridge and keeps the answers, so that
 * repeated questions need not go there again. The store answers build on each other: Google is
 * derived from Amazon, and the platform identifier from Google. Reachability flows the other way:
 * the device pushes names into onReachabilityUpdated, and IsReachable looks only at the last
 * accepted value.
 */
#include "foundation/platform/SystemInfoAndroid.h"

#include <functional>
#include <stdexcept>

#include "runtime/platform/SystemInformation.h"

namespace Tarnwick {

namespace {
// The first answer that is not none is kept.
std::optional<std::string> Cached(std::optional<std::string>& cache, const std::function<std::optional<std::string>()>& ask) {
    if (!cache) cache = ask();
    return cache;
}
}  // namespace

SystemInfoAndroid::SystemInfoAndroid(std::shared_ptr<Runtime::ISystemInfoBridge> bridge) : pluginClass(std::move(bridge)) {
    if (!pluginClass) throw std::invalid_argument("SystemInfoAndroid needs the device's system-information service");
}

void SystemInfoAndroid::Awake() {
    SystemInfoImpl::Awake();
    pluginClass->Initialize();
    pluginClass->ReachabilityUpdated().Subscribe(*this, [this](const std::string& value) { onReachabilityUpdated(value); });
}

std::optional<std::string> SystemInfoAndroid::locale() {
    return Cached(_locale, [this] { return pluginClass->SystemLocale(); });
}

SystemInfoManager::DeviceType SystemInfoAndroid::deviceType() {
    if (_deviceType == SystemInfoManager::DeviceType::Uninitialized) {
        // A missing answer becomes an empty name, matches no member and throws. The cached value
        // then stays Uninitialized, so the next call asks again.
        const std::string name = pluginClass->DeviceType().value_or("");
        std::optional<SystemInfoManager::DeviceType> parsed;
        for (const auto& member : Runtime::EnumMembers<SystemInfoManager::DeviceType>())
            if (member.name == name) parsed = member.value;
        if (!parsed) throw std::invalid_argument("'" + name + "' is not a DeviceType");
        _deviceType = *parsed;
    }
    return _deviceType;
}

std::optional<std::string> SystemInfoAndroid::bundleVersion() {
    return Cached(_bundleVersion, [this] { return pluginClass->FullBundleVersion(); });
}

std::optional<std::string> SystemInfoAndroid::bundleIdentifier() {
    return Cached(_bundleIdentifier, [this] { return pluginClass->BundleIdentifier(); });
}

std::optional<std::string> SystemInfoAndroid::advertisingIdentifier() {
    return Cached(_advertisingIdentifier, [this] { return pluginClass->AdvertisingIdentifier(); });
}

bool SystemInfoAndroid::IsAmazonStore() {
    if (!isAmazonStore) {
        // The bridge is asked about the package only on Android; on another platform the answer is
        // false, which makes IsGoogleStore true.
        const bool onAndroid = Runtime::SystemInformation::Facts().platform == Runtime::RuntimePlatform::Android;
        isAmazonStore = onAndroid && pluginClass->IsPackageFromAmazon();
    }
    return *isAmazonStore;
}

bool SystemInfoAndroid::IsGoogleStore() {
    // Whatever does not come from Amazon counts as Google, an unknown origin included, so
    // PlatformIdentifer then gives "goog".
    if (!isGooglePlay) isGooglePlay = !IsAmazonStore();
    return *isGooglePlay;
}

bool SystemInfoAndroid::IsReachable() {
    return lastReachabilty == SystemInfoManager::Reachability::ReachableViaWiFi ||
           lastReachabilty == SystemInfoManager::Reachability::ReachableViaWWAN;
}

std::string SystemInfoAndroid::PlatformIdentifer() { return IsGoogleStore() ? "goog" : "amzn"; }

}  // namespace Tarnwick
