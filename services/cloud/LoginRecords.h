#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "foundation/config/ConfigurationRecords.h"
#include "foundation/core/Context.h"
#include "foundation/core/JsonExtensions.h"
#include "runtime/json/JsonMembers.h"
#include "runtime/util/EnumNames.h"

// The wire records of "v2/login". Written and read with the game profile: members that are none or
// at their default are left out.

namespace OrrenvaleSDK {

enum class DeviceType { Unknown = 0, Handheld = 1, Console = 2, Desktop = 3 };

}  // namespace OrrenvaleSDK

RUNTIME_ENUM_NAMES(OrrenvaleSDK::DeviceType, "OrrenvaleSDK.DeviceType", Unknown, Handheld, Console, Desktop)

namespace OrrenvaleSDK {

// The installation and the device, sent with the login and, later, as analytics user properties.
struct InstallationContext {
    std::optional<std::string> bundleId;
    bool isDebug = false;
    std::optional<std::string> bundleVersion;
    std::optional<std::string> device;
    DeviceType deviceType = DeviceType::Unknown;
    std::optional<std::string> platform;
    // None on a device that gives no advertising identifier (every desktop): the login goes on
    // without it.
    std::optional<std::string> advertisingId;
    std::optional<std::string> vendorId;
    std::optional<std::string> locale;
    std::optional<std::string> localCurrency;
    std::int32_t systemMemory = 0;
    std::int32_t graphicsMemory = 0;
    // The very map of UserProperties::CustomProperties, so attributes set later show here too.
    Tarnwick::ContextPtr attributes;
};
RUNTIME_JSON_MEMBERS(InstallationContext, (bundleId, "bundleId"), (isDebug, "isDebug"),
                     (bundleVersion, "bundleVersion"), (device, "device"), (deviceType, "deviceType"),
                     (platform, "platform"), (advertisingId, "advertisingId"), (vendorId, "vendorId"),
                     (locale, "locale"), (localCurrency, "localCurrency"), (systemMemory, "systemMemory"),
                     (graphicsMemory, "graphicsMemory"), (attributes, "attributes"))

struct LoginRequest {
    std::optional<std::string> applicationId;
    std::optional<std::string> installationId;
    std::optional<InstallationContext> installationContext;
    std::map<std::string, std::optional<std::string>> variableHashes;
};
RUNTIME_JSON_MEMBERS(LoginRequest, (applicationId, "applicationId"), (installationId, "installationId"),
                     (installationContext, "installationContext"), (variableHashes, "variableHashes"))

struct LoginResponse {
    std::optional<std::string> token;
    std::optional<std::string> playerId;
    std::optional<Services::Configuration::ClientConfigurationResponse> configuration;
    // The player's profile ("playerName", "playerData") as the back end sent it; the player-data
    // service reads it.
    Runtime::OrderedJson playerData;
};
RUNTIME_JSON_MEMBERS(LoginResponse, (token, "token"), (playerId, "playerId"), (configuration, "configuration"),
                     (playerData, "playerData"))

}  // namespace OrrenvaleSDK
