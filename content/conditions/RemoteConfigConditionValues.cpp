/*
 * Answers the conditions' reads of remote variables by looking the configuration service up in
 * GameSystems on each call and handing back the caller's fallback when none is registered. The
 * service is not cached here, so one registered later is picked up by the next read. Resolve
 * chooses between a registered replacement and this class.
 */
#include "content/conditions/RemoteConfigConditionValues.h"

#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/GameSystems.h"

namespace Tarnwick::Conditions {

namespace {

using Dovrekant::Application::Configuration::RemoteConfigService;

std::shared_ptr<RemoteConfigService> Service() { return GameSystems::TryGet<RemoteConfigService>(); }

}  // namespace

bool RemoteConfigConditionValues::IsAvailable() const { return Service() != nullptr; }

std::string RemoteConfigConditionValues::GetString(const std::string& name, const std::string& fallback) const {
    auto service = Service();
    return service ? service->GetVariable<std::string>(name, fallback) : fallback;
}

bool RemoteConfigConditionValues::GetBool(const std::string& name, bool fallback) const {
    auto service = Service();
    return service ? service->GetVariable<bool>(name, fallback) : fallback;
}

std::int64_t RemoteConfigConditionValues::GetInt(const std::string& name, std::int64_t fallback) const {
    auto service = Service();
    return service ? service->GetVariable<std::int64_t>(name, fallback) : fallback;
}

std::shared_ptr<IConditionRemoteValues> RemoteConfigConditionValues::Resolve() {
    if (auto registered = GameSystems::TryGet<IConditionRemoteValues>()) return registered;
    // One shared instance is enough because the class holds no state; it is built on the first
    // call that finds nothing registered.
    static const std::shared_ptr<IConditionRemoteValues> fromService = std::make_shared<RemoteConfigConditionValues>();
    return fromService;
}

}  // namespace Tarnwick::Conditions
