#pragma once

#include <memory>
#include <string_view>

#include "runtime/core/Task.h"
#include "runtime/json/JsonMembers.h"
#include "services/cloud/ApiClientConfiguration.h"

namespace OrrenvaleSDK::Config {

// The cloud client's configuration asset, shipped as the JSON resource "OrrenvaleSDKConfig":
// {"ApiClientConfiguration": {"TimeoutSeconds": 30, "MaxRetries": 5, "MaxDelayBetweenRetries": 10}}.
struct OrrenvaleSDKConfiguration {
    static constexpr std::string_view FileName = "OrrenvaleSDKConfig";

    APIClient::ApiClientConfiguration apiClientConfiguration;

    // Loads the shipped asset off the main thread and completes on it. Never fails: a missing or
    // unreadable asset is logged and gives a configuration with the transport's defaults.
    static Runtime::Task<std::shared_ptr<OrrenvaleSDKConfiguration>> GetConfigurationInstanceAsync();
};
RUNTIME_JSON_MEMBERS(OrrenvaleSDKConfiguration, (apiClientConfiguration, "ApiClientConfiguration"))

}  // namespace OrrenvaleSDK::Config
