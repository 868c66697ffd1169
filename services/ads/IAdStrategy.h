#pragma once

#include "services/ads/InterstitialPlacements.h"

namespace Tarnwick::Ads {

// A show strategy that the ad manager starts once at initialisation.
class IAdStrategy {
public:
    virtual ~IAdStrategy() = default;
    virtual void Initialize() = 0;
    virtual bool IsActive() const = 0;
};

// Decides whether an interstitial may be shown now and keeps the counters behind that decision.
class IAdInterstitialShowStrategy {
public:
    virtual ~IAdInterstitialShowStrategy() = default;
    // Counts an attempt when the placement and cooldown gates pass.
    virtual bool ShouldShowInterstitial(InterstitialPlacements placement) = 0;
    // The player watched an interstitial: the cooldown starts now.
    virtual void InterstitialWasShown() = 0;
    // The attempt counter goes back to 0 and the frequency list moves on.
    virtual void InterstitialAttemptSuccessful() = 0;
};

}  // namespace Tarnwick::Ads
