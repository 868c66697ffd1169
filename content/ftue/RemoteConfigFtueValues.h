#pragma once

#include <memory>

#include "content/ftue/IFtueRemoteValues.h"

namespace Tarnwick::Dovrekant::Application::Configuration {
class RemoteConfigService;
}

namespace Tarnwick {

// The onboarding's remote variables from the game's remote configuration service.
class RemoteConfigFtueValues final : public IFtueRemoteValues {
public:
    // Throws std::invalid_argument without a service.
    explicit RemoteConfigFtueValues(
        std::shared_ptr<const Dovrekant::Application::Configuration::RemoteConfigService> remoteConfig);

    bool GetBool(const std::string& name, bool defaultValue) const override;
    std::int32_t GetInt(const std::string& name, std::int32_t defaultValue) const override;
    std::string GetString(const std::string& name, const std::string& defaultValue) const override;

private:
    std::shared_ptr<const Dovrekant::Application::Configuration::RemoteConfigService> _remoteConfig;
};

}  // namespace Tarnwick
