/*
 * Adapts the remote configuration service to the text lookup the cosmetics use, passing each
 * question on with the caller's default and caching nothing.
 */
#include "meta/cosmetics/RemoteConfigCosmeticsValues.h"

#include <stdexcept>
#include <utility>

#include "foundation/config/RemoteConfigService.h"

namespace Tarnwick {

RemoteConfigCosmeticsValues::RemoteConfigCosmeticsValues(
    std::shared_ptr<const Dovrekant::Application::Configuration::RemoteConfigService> remoteConfig)
    : _remoteConfig(std::move(remoteConfig)) {
    // Checked once here, so GetString can use the service without a test.
    if (!_remoteConfig)
        throw std::invalid_argument("RemoteConfigCosmeticsValues needs the remote configuration service");
}

std::string RemoteConfigCosmeticsValues::GetString(const std::string& name, const std::string& defaultValue) const {
    return _remoteConfig->GetVariable<std::string>(name, defaultValue);
}

}  // namespace Tarnwick
