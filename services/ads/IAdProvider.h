#pragma once

#include <optional>
#include <string>
#include <utility>

#include "runtime/core/Event.h"
#include "runtime/core/Task.h"
#include "services/ads/AdRecords.h"

namespace Tarnwick::Ads {

// The ad network front behind the ad manager. Events are raised on the main thread.
class IAdProvider {
public:
    using RewardedResult = std::pair<bool, std::optional<AdReward>>;

    virtual ~IAdProvider() = default;

    // Completes when the network is ready for loads and shows.
    virtual Runtime::Task<> Initialize() = 0;
    virtual Runtime::Event<bool>& ConsentChanged() = 0;
    virtual Runtime::Event<const AdRevenueRecord&>& AdRevenuePaid() = 0;
    // The ad unit id whose load or display failed.
    virtual Runtime::Event<const std::string&>& AdLoadOrDisplayFailed() = 0;

    virtual bool IsInterstitialReady() const = 0;
    virtual void LoadInterstitial() = 0;
    // True when the interstitial was closed after being shown, false when it failed to display.
    virtual Runtime::Task<bool> ShowInterstitial() = 0;

    virtual bool IsRewardedVideoReady() const = 0;
    virtual void LoadRewardedVideo() = 0;
    // (true, reward) when the reward was earned, else (false, none).
    virtual Runtime::Task<RewardedResult> ShowRewardedVideo() = 0;

    virtual bool IsShowingBanner() const = 0;
    virtual void CreateBanner() = 0;
    // Creates the banner first when `shouldCreate` and none exists; without a banner it shows nothing.
    // True when a banner is now on screen.
    virtual bool ShowBanner(bool shouldCreate) = 0;
    virtual void HideBanner() = 0;
};

}  // namespace Tarnwick::Ads
