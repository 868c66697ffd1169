#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runtime/json/JsonMembers.h"

namespace com::tarnwick::configuration {

// The application's identifiers for the cloud back end and the SDKs, shipped as the resource
// "AppConfig". Values are account configuration of the build, never secrets kept in code.
struct TarnwickAppConfig {
    std::string configName = "MyConfig";
    std::optional<std::string> applicationId;
    std::optional<std::string> appleAppId;
    std::optional<std::string> attributionDeveloperKey;
    std::optional<std::string> mediationBannerAdUnitId;
    std::optional<std::string> mediationInterstitialAdUnitId;
    std::optional<std::string> mediationRewardedAdUnitId;

    // The shipped configuration, loaded on first use and kept. Null when it cannot be loaded: the
    // error "Failed to load Resources/AppConfig.asset" goes to the platform log and the next call tries
    // again.
    static std::shared_ptr<const TarnwickAppConfig> Get();
};

RUNTIME_JSON_MEMBERS(TarnwickAppConfig, (configName, "configName", "MyConfig"), (applicationId, "applicationId"),
                     (appleAppId, "appleAppId"), (attributionDeveloperKey, "attributionDeveloperKey"),
                     (mediationBannerAdUnitId, "mediationBannerAdUnitId"),
                     (mediationInterstitialAdUnitId, "mediationInterstitialAdUnitId"),
                     (mediationRewardedAdUnitId, "mediationRewardedAdUnitId"))

}  // namespace com::tarnwick::configuration
