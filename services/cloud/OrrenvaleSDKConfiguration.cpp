/*
 * Loads the client's JSON asset and turns it into a configuration object, with default values when
 * the resource cannot be loaded or its text cannot be read. Both fallbacks are logged and still
 * return an object, so a caller may dereference the result without a null check.
 */
#include "services/cloud/OrrenvaleSDKConfiguration.h"

#include <exception>
#include <string>

#include "foundation/core/ResourcesHelper.h"
#include "runtime/json/JsonSerializer.h"
#include "runtime/platform/PlatformLog.h"

namespace OrrenvaleSDK::Config {

namespace {
constexpr std::string_view LoadFailure =
    "Could not load OrrenvaleSDKConfiguration instance. Will attempt to continue with empty config";
}

Runtime::Task<std::shared_ptr<OrrenvaleSDKConfiguration>> OrrenvaleSDKConfiguration::GetConfigurationInstanceAsync() {
    std::shared_ptr<Tarnwick::TextResource> resource;
    // A load that throws leaves `resource` null and so joins the path of a load that yields
    // nothing: the cause is logged here, the fallback below.
    try {
        auto load = Tarnwick::ResourcesHelper::LoadAsync<Tarnwick::TextResource>(std::string(FileName));
        resource = co_await load;
    } catch (const std::exception& e) {
        Runtime::PlatformLog::Error(std::string(FileName) + ": " + e.what());
    }
    auto configuration = std::make_shared<OrrenvaleSDKConfiguration>();
    if (!resource) {
        Runtime::PlatformLog::Error(LoadFailure);
        co_return configuration;
    }
    try {
        *configuration =
            Runtime::JsonSerializer::Read<OrrenvaleSDKConfiguration>(resource->Text(), Runtime::JsonProfile::Game);
    } catch (const std::exception& e) {
        Runtime::PlatformLog::Error(std::string(LoadFailure) + " (" + std::string(FileName) + ": " + e.what() + ")");
        *configuration = OrrenvaleSDKConfiguration();
    }
    co_return configuration;
}

}  // namespace OrrenvaleSDK::Config
