#pragma once

#include <cstdint>

namespace Tarnwick::Ads {

// The interstitial show strategy's gates as the folders below services/ ask them; placements travel as
// their flag value (InterstitialPlacements). Registered by the advert installer. Main thread only.
class IInterstitialGate {
public:
    virtual ~IInterstitialGate() = default;

    // Whether an interstitial may be attempted now at these placements: one of them is enabled and the
    // cool-down since the last watched interstitial is over. Only answers, so asking twice changes nothing.
    virtual bool CanAttemptInterstitial(std::int32_t placements) const = 0;
    // The advert side's count of one attempt it actually makes at these placements: when the placement and
    // cool-down gates pass, counts it and answers whether the attempts now reach the current frequency
    // step, so that the interstitial is to be shown; false, with nothing counted, otherwise.
    virtual bool CountInterstitialAttempt(std::int32_t placements) = 0;
};

}  // namespace Tarnwick::Ads
