/*
 * Reads advert settings from remote configuration, falling back to the caller's default. Each
 * getter goes through the same readiness check before it touches the service.
 */
#include "services/ads/AdRemoteVariables.h"

#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"

namespace Tarnwick::Ads {

// The lookup happens once; a service registered later is not picked up by this instance.
std::shared_ptr<RemoteConfigAdVariables> RemoteConfigAdVariables::FromGameSystems() {
    return std::make_shared<RemoteConfigAdVariables>(GameSystems::TryGet<Service>());
}

// Asked again on every read, so an object made before the service is ready starts to return remote
// values once it is. The null test must stay first.
bool RemoteConfigAdVariables::Readable() const {
    return _service && _service->IsReady();
}

bool RemoteConfigAdVariables::GetBool(const std::string& name, bool defaultValue) const {
    return Readable() ? _service->GetVariable<bool>(name, defaultValue) : defaultValue;
}

std::int32_t RemoteConfigAdVariables::GetInt(const std::string& name, std::int32_t defaultValue) const {
    return Readable() ? _service->GetVariable<std::int32_t>(name, defaultValue) : defaultValue;
}

float RemoteConfigAdVariables::GetFloat(const std::string& name, float defaultValue) const {
    return Readable() ? _service->GetVariable<float>(name, defaultValue) : defaultValue;
}

std::string RemoteConfigAdVariables::GetString(const std::string& name, const std::string& defaultValue) const {
    return Readable() ? _service->GetVariable<std::string>(name, defaultValue) : defaultValue;
}

}  // namespace Tarnwick::Ads
