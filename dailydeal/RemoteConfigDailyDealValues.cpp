#include "dailydeal/RemoteConfigDailyDealValues.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include "foundation/config/RemoteConfigService.h"

namespace Tarnwick {

RemoteConfigDailyDealValues::RemoteConfigDailyDealValues(
    std::shared_ptr<const Dovrekant::Application::Configuration::RemoteConfigService> remoteConfig)
    : _remoteConfig(std::move(remoteConfig)) {
    if (!_remoteConfig) throw std::invalid_argument("RemoteConfigDailyDealValues needs the remote configuration service");
}

bool RemoteConfigDailyDealValues::GetBool(const std::string& name, bool defaultValue) const {
    return _remoteConfig->GetVariable<bool>(name, defaultValue);
}

std::int32_t RemoteConfigDailyDealValues::GetInt(const std::string& name, std::int32_t defaultValue) const {
    // Read as the unlock conditions and the action bar read the same thresholds (64-bit): the remote
    // settings keep one type per variable for the whole session. Held to the answer's range.
    const std::int64_t value = _remoteConfig->GetVariable<std::int64_t>(name, defaultValue);
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

std::string RemoteConfigDailyDealValues::GetString(const std::string& name, const std::string& defaultValue) const {
    return _remoteConfig->GetVariable<std::string>(name, defaultValue);
}

}  // namespace Tarnwick
