/*
 * Answers a request for the multiplier with a fixed 2, through the same interface the countdown
 * version implements, so the caller need not know which version is running and gets the same value
 * however long the player waits.
 */
#pragma once

#include <memory>
#include <utility>

#include "foundation/config/RemoteConfigService.h"
#include "hud/powerups/IPointDoublerButtonBehavior.h"

namespace Tarnwick::Spades {

// The boost version: the doubler always doubles, whatever the countdown shows.
class PointDoublerStaticButtonBehavior final : public IPointDoublerButtonBehavior {
public:
    static constexpr float Multiplier = 2;

    explicit PointDoublerStaticButtonBehavior(
        std::shared_ptr<Dovrekant::Application::Configuration::RemoteConfigService> remoteConfigService = nullptr)
        : _remoteConfigService(std::move(remoteConfigService)) {}

    float GetMultiplierValue() override { return Multiplier; }

private:
    std::shared_ptr<Dovrekant::Application::Configuration::RemoteConfigService> _remoteConfigService;
};

}  // namespace Tarnwick::Spades
