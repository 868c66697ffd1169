#pragma once

#include <memory>
#include <string>

#include "meta/cosmetics/ICosmeticsRemoteValues.h"

namespace Tarnwick::Dovrekant::Application::Configuration {
class RemoteConfigService;
}

namespace Tarnwick {

// The cosmetics' remote texts from the game's remote configuration.
class RemoteConfigCosmeticsValues final : public ICosmeticsRemoteValues {
public:
    // Throws std::invalid_argument for a missing service.
    explicit RemoteConfigCosmeticsValues(
        std::shared_ptr<const Dovrekant::Application::Configuration::RemoteConfigService> remoteConfig);

    std::string GetString(const std::string& name, const std::string& defaultValue) const override;

private:
    std::shared_ptr<const Dovrekant::Application::Configuration::RemoteConfigService> _remoteConfig;
};

}  // namespace Tarnwick
