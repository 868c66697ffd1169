/*
 * Answers the league's variable lookups by passing name and default straight to the remote
 * configuration service; it keeps no copy, so each call asks the service again.
 */
#include "meta/league/RemoteConfigLeagueValues.h"

#include <stdexcept>
#include <utility>

#include "foundation/config/RemoteConfigService.h"

namespace Tarnwick {

RemoteConfigLeagueValues::RemoteConfigLeagueValues(
    std::shared_ptr<const Dovrekant::Application::Configuration::RemoteConfigService> remoteConfig)
    : _remoteConfig(std::move(remoteConfig)) {
    // Refused here because the getters below use the pointer without testing it.
    if (!_remoteConfig) throw std::invalid_argument("RemoteConfigLeagueValues needs the remote configuration service");
}

bool RemoteConfigLeagueValues::GetBool(const std::string& name, bool defaultValue) const {
    return _remoteConfig->GetVariable<bool>(name, defaultValue);
}

std::int32_t RemoteConfigLeagueValues::GetInt(const std::string& name, std::int32_t defaultValue) const {
    // The explicit template argument fixes the type the service reads the variable as, here a
    // 32-bit integer.
    return _remoteConfig->GetVariable<std::int32_t>(name, defaultValue);
}

double RemoteConfigLeagueValues::GetDouble(const std::string& name, double defaultValue) const {
    return _remoteConfig->GetVariable<double>(name, defaultValue);
}

std::string RemoteConfigLeagueValues::GetString(const std::string& name, const std::string& defaultValue) const {
    return _remoteConfig->GetVariable<std::string>(name, defaultValue);
}

bool RemoteConfigLeagueValues::IsReady() const { return _remoteConfig->IsReady(); }

}  // namespace Tarnwick
