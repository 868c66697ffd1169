#pragma once

#include <cstdint>

#include "runtime/core/CancellationToken.h"
#include "runtime/core/Task.h"
#include "runtime/time/TimeSpan.h"

namespace Tarnwick::Ads {

// The ad manager as the data tables' actions drive it: interstitials at a placement and the banner.
// The placement travels as the number of its InterstitialPlacements flags, so that the folders below
// services/ need not link the flags' parser. The launch registers the ad manager under this interface
// too. Main thread only.
class IAdDisplayManager {
public:
    virtual ~IAdDisplayManager() = default;

    // True when an interstitial is loaded within `timeout` in all.
    virtual Runtime::Task<bool> LoadInterstitialAndWait(Runtime::TimeSpan timeout, bool showLoadingWidget) = 0;
    // True when the player watched the loaded interstitial to its end.
    virtual Runtime::Task<bool> ShowInterstitial(std::int32_t placements) = 0;
    virtual Runtime::Task<> LoadInterstitial(Runtime::CancellationToken cancellationToken) = 0;
    // A shown interstitial restarts the strategy's attempt count and steps its frequency.
    virtual void InterstitialAttemptSuccessful() = 0;
    // Fire-and-forget.
    virtual void ShowBanner(bool shouldCreate, Runtime::CancellationToken cancellationToken) = 0;
    virtual void HideBanner(Runtime::CancellationToken cancellationToken) = 0;
};

// The adverts of a game without them: nothing ever loads, so nothing shows.
class NoAdDisplayManager final : public IAdDisplayManager {
public:
    Runtime::Task<bool> LoadInterstitialAndWait(Runtime::TimeSpan, bool) override { co_return false; }
    Runtime::Task<bool> ShowInterstitial(std::int32_t) override { co_return false; }
    Runtime::Task<> LoadInterstitial(Runtime::CancellationToken) override { co_return; }
    void InterstitialAttemptSuccessful() override {}
    void ShowBanner(bool, Runtime::CancellationToken) override {}
    void HideBanner(Runtime::CancellationToken) override {}
};

}  // namespace Tarnwick::Ads
