/*
 * Answers the onboarding's typed questions out of the remote configuration service: each getter
 * passes the variable's name and the caller's default on to one GetVariable call, and no answer is
 * kept here between calls.
 */
#include "content/ftue/RemoteConfigFtueValues.h"

#include <stdexcept>
#include <utility>

#include "foundation/config/RemoteConfigService.h"

namespace Tarnwick {

RemoteConfigFtueValues::RemoteConfigFtueValues(
    std::shared_ptr<const Dovrekant::Application::Configuration::RemoteConfigService> remoteConfig)
    : _remoteConfig(std::move(remoteConfig)) {
    // Checked once here because the getters use the pointer without a test of their own.
    if (!_remoteConfig) throw std::invalid_argument("RemoteConfigFtueValues needs the remote configuration service");
}

bool RemoteConfigFtueValues::GetBool(const std::string& name, bool defaultValue) const {
    return _remoteConfig->GetVariable<bool>(name, defaultValue);
}

std::int32_t RemoteConfigFtueValues::GetInt(const std::string& name, std::int32_t defaultValue) const {
    return _remoteConfig->GetVariable<std::int32_t>(name, defaultValue);
}

std::string RemoteConfigFtueValues::GetString(const std::string& name, const std::string& defaultValue) const {
    return _remoteConfig->GetVariable<std::string>(name, defaultValue);
}

}  // namespace Tarnwick
