#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/CancellationTokenSource.h"
#include "runtime/core/SubscriptionBag.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/scene/Component.h"
#include "runtime/time/TimeSpan.h"
#include "services/ads/IAdProvider.h"
#include "services/ads/StandInMediationSdk.h"

namespace Tarnwick::Ads {

// The ad network front: drives the mediation SDK and its pre-bidding partner for one interstitial, one
// rewarded and one banner unit, retries failed loads with a capped back-off and turns the SDK's
// callbacks into results and events. Its waits belong to its scene object. Main thread only; the
// revenue callback is moved to the main thread before anything is read.
class MediationAdProvider final : public Runtime::Component, public IAdProvider {
public:
    static constexpr std::string_view DebugCategory = "MediationAdProvider";
    // The SDK that never reports its initialisation must not hold the launch: after this much real time
    // the provider counts as initialised without a network, and every load simply finds no advert.
    static constexpr std::int64_t InitializationLimitSeconds = 10;
    static constexpr std::int64_t MaxBackOffSeconds = 30;
    // A network may report "hidden" a moment before "reward received"; a reward that arrives within
    // this much real time after the close still counts.
    static constexpr std::int64_t RewardAfterHiddenMilliseconds = 500;

    struct Settings {
        std::string sdkKey = "stand-in-sdk-key";
        std::string userId;  // the installation id
        std::string interstitialAdUnitId = "stand-in-interstitial";
        std::string rewardedAdUnitId = "stand-in-rewarded";
        std::string bannerAdUnitId = "stand-in-banner";
        std::string bidderAppId;  // empty: no pre-bidding partner
        std::string bidderInterstitialAdUnitId = "stand-in-bid-interstitial";
        std::string bidderRewardedAdUnitId = "stand-in-bid-rewarded";
        std::string applicationId;
        std::int64_t sessionId = 0;
        bool debugMode = false;
        StandInMediationSdk::BannerPosition bannerPosition = StandInMediationSdk::BannerPosition::TopCenter;
    };

    // Needed before Initialize.
    void Configure(std::shared_ptr<StandInMediationSdk> sdk, Settings settings);
    const std::shared_ptr<StandInMediationSdk>& Sdk() const { return _sdk; }

    // The delay before the next load of a unit that has failed `failures` times in a row.
    static Runtime::TimeSpan BackOffDelay(std::int32_t failures);

    Runtime::Task<> Initialize() override;
    Runtime::Event<bool>& ConsentChanged() override { return _consentChanged; }
    Runtime::Event<const AdRevenueRecord&>& AdRevenuePaid() override { return _adRevenuePaid; }
    Runtime::Event<const std::string&>& AdLoadOrDisplayFailed() override { return _adLoadOrDisplayFailed; }

    bool IsInterstitialReady() const override;
    void LoadInterstitial() override;
    Runtime::Task<bool> ShowInterstitial() override;
    bool IsRewardedVideoReady() const override;
    void LoadRewardedVideo() override;
    Runtime::Task<RewardedResult> ShowRewardedVideo() override;
    bool IsShowingBanner() const override { return _isShowingBanner; }
    void CreateBanner() override;
    bool ShowBanner(bool shouldCreate) override;
    void HideBanner() override;

    bool IsBannerCreated() const { return _isBannerCreated; }
    // Whether the SDK reported its initialisation (false after a failure or the time limit).
    bool IsNetworkAvailable() const { return _networkAvailable; }
    std::int32_t LoadFailureCount(const std::string& adUnitId) const;
    const std::optional<std::string>& CustomDataString() const { return _customDataString; }
    void UpdateCustomData();

protected:
    void OnDestroy() override;

private:
    void Log(std::string_view message) const;
    void LogError(std::string_view message) const;
    void SubscribeSdkCallbacks();
    Runtime::Task<> AfterSdkInitialized(Runtime::TaskCompletionSource<> initialized);
    Runtime::Task<> InitializationLimit(Runtime::TaskCompletionSource<> initialized);
    Runtime::Task<> InitializeBidder();
    Runtime::Task<> ReloadAfterBackOff(std::string adUnitId, bool rewarded);
    Runtime::Task<> CompleteRewardedAfterHidden(Runtime::TaskCompletionSource<RewardedResult> pending);
    void OnAdLoaded(const std::string& adUnitId);
    void OnAdLoadFailed(const std::string& adUnitId, const std::string& error);
    void OnAdDisplayed(const std::string& adUnitId);
    void OnAdDisplayFailed(const std::string& adUnitId, const std::string& error);
    void OnAdHidden(const std::string& adUnitId);
    void OnAdReceivedReward(const std::string& adUnitId, const std::string& label, std::int32_t amount);
    void OnRevenuePaid(const MediationAdInfo& info);
    void CompleteInterstitial(bool shown);
    void CompleteRewarded(RewardedResult result);
    std::string TakeCustomData();

    std::shared_ptr<StandInMediationSdk> _sdk;
    Settings _settings;
    std::map<std::string, std::int32_t, std::less<>> _adLoadFailureCount;
    Runtime::Event<bool> _consentChanged;
    Runtime::Event<const AdRevenueRecord&> _adRevenuePaid;
    Runtime::Event<const std::string&> _adLoadOrDisplayFailed;
    std::optional<Runtime::TaskCompletionSource<bool>> _interstitialCts;
    std::optional<Runtime::TaskCompletionSource<RewardedResult>> _rewardedCts;
    bool _isShowingBanner = false;
    bool _isBannerCreated = false;
    bool _networkAvailable = false;
    bool _initializeStarted = false;
    std::optional<std::string> _customDataString;
    Runtime::SubscriptionBag _sdkSubscriptions;
    // Shared with the revenue callback, which may outlive this component on a worker thread.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Tarnwick::Ads
