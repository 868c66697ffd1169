#pragma once

namespace Tarnwick {

// The first-time-user (onboarding) service, as far as the game engine asks it. The onboarding
// subsystem owns the service and grows this interface with the rest of what the table asks.
class IFtueService {
public:
    virtual ~IFtueService() = default;

    // True while the onboarding round applies: at most one lifetime round played, the onboarding
    // round switched on and the onboarding not declined by the player.
    virtual bool IsFtueOnboardingActive() = 0;
};

// The service of a game without onboarding.
class NoFtueService final : public IFtueService {
public:
    bool IsFtueOnboardingActive() override { return false; }
};

}  // namespace Tarnwick
