#pragma once

#include "foundation/platform/SystemInfoImpl.h"

namespace Tarnwick {

// Fixed answers for runs without a device service: "en-us", a desktop, the long version of the build
// information and a placeholder identifier; everything else as the base gives it.
class SystemInfoDummy final : public SystemInfoImpl {
public:
    static constexpr std::string_view PlaceholderBundleIdentifier = "com.tarnwick.placeholder";

    std::optional<std::string> locale() override { return "en-us"; }
    SystemInfoManager::DeviceType deviceType() override { return SystemInfoManager::DeviceType::Desktop; }
    std::optional<std::string> bundleVersion() override;
    std::optional<std::string> bundleIdentifier() override { return std::string(PlaceholderBundleIdentifier); }
};

}  // namespace Tarnwick
