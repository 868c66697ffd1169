/*
 * Adapts the remote configuration service to the interface the league reads its variables through,
 * sharing ownership so that the service lives at least as long as the adapter.
 */
#pragma once

#include <memory>

#include "meta/league/IOfflineLeagueRemoteValues.h"

namespace Tarnwick::Dovrekant::Application::Configuration {
// Declared rather than included: only a shared_ptr to it is named here, so an incomplete type is
// enough.
class RemoteConfigService;
}

namespace Tarnwick {

// The league's remote variables from the game's remote configuration.
class RemoteConfigLeagueValues final : public IOfflineLeagueRemoteValues {
public:
    // Throws std::invalid_argument for a missing service.
    explicit RemoteConfigLeagueValues(
        std::shared_ptr<const Dovrekant::Application::Configuration::RemoteConfigService> remoteConfig);

    bool GetBool(const std::string& name, bool defaultValue) const override;
    std::int32_t GetInt(const std::string& name, std::int32_t defaultValue) const override;
    double GetDouble(const std::string& name, double defaultValue) const override;
    std::string GetString(const std::string& name, const std::string& defaultValue) const override;
    bool IsReady() const override;

private:
    std::shared_ptr<const Dovrekant::Application::Configuration::RemoteConfigService> _remoteConfig;
};

}  // namespace Tarnwick
