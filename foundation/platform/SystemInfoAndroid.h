#pragma once

#include <memory>

#include "foundation/platform/SystemInfoImpl.h"
#include "runtime/platform/SystemInfoBridge.h"

namespace Tarnwick {

// The provider that asks the device's system-information service. Its first real answer for the
// locale, bundle version, bundle identifier and advertising identifier is kept; a missing answer is
// asked again next time. The device class and the store of origin are worked out once.
class SystemInfoAndroid final : public SystemInfoImpl {
public:
    // Throws std::invalid_argument for a null bridge.
    explicit SystemInfoAndroid(std::shared_ptr<Runtime::ISystemInfoBridge> bridge);

    std::optional<std::string> locale() override;
    // Throws std::invalid_argument when the device names no DeviceType member (exact spelling).
    SystemInfoManager::DeviceType deviceType() override;
    std::optional<std::string> bundleVersion() override;
    std::optional<std::string> bundleIdentifier() override;
    std::optional<std::string> advertisingIdentifier() override;
    bool IsAmazonStore() override;
    bool IsGoogleStore() override;
    bool IsBuildAndroid() override { return true; }
    // Only once the device has reported a network.
    bool IsReachable() override;
    // "goog" or "amzn".
    std::string PlatformIdentifer() override;
    float ApiLevel() override { return pluginClass->GetApiLevel(); }
    // The device service cannot read the clipboard back.
    std::optional<std::string> ClipboardContents() override { return std::nullopt; }
    void SetClipboardContents(std::string text) override { pluginClass->SetClipboardString(std::move(text)); }

protected:
    // Opens the device service, calls its Initialize and listens to its reachability reports.
    void Awake() override;

private:
    std::shared_ptr<Runtime::ISystemInfoBridge> pluginClass;
    std::optional<bool> isAmazonStore;
    std::optional<bool> isGooglePlay;
};

}  // namespace Tarnwick
