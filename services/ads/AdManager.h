#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "foundation/config/RemoteConfigService.h"
#include "runtime/core/CancellationToken.h"
#include "runtime/core/Event.h"
#include "runtime/core/SubscriptionBag.h"
#include "runtime/core/Task.h"
#include "runtime/time/TimeSpan.h"
#include "services/ads/IAdManager.h"
#include "services/ads/IAdManagerUi.h"
#include "services/ads/IAdProvider.h"
#include "services/ads/IAdStrategy.h"
#include "services/ads/InterstitialShowStrategy.h"

class IDebug;

namespace Tarnwick::Ads {

// The one service through which the game asks for adverts. Behind it the ad network front and the two
// show strategies; it owns readiness (once, when the provider has initialised), loads and shows
// interstitials and rewarded videos, shows and hides the banner and keeps the ad revenue accounting.
//
// Main thread only; every wait is polled once per frame.
class AdManager final : public IAdManager {
public:
    static constexpr std::string_view DebugCategory = "AdManager";
    static constexpr std::string_view RvTimeoutVariable = "ads.rv.fetchTimeout";
    static constexpr float DefaultRvTimeoutSeconds = 5.0f;
    static constexpr std::string_view RevenueCountKey = "rv_count";
    static constexpr std::string_view RevenueTotalKey = "rv_total";
    static constexpr std::string_view LifetimeRevenueKey = "LifetimeAdRevenue";

    // `interstitialStrategy` may be null (no interstitials are shown then); the others may not.
    AdManager(std::shared_ptr<IAdProvider> provider, std::shared_ptr<IAdStrategy> bannerStrategy,
              std::shared_ptr<InterstitialShowStrategy> interstitialStrategy, std::shared_ptr<IDebug> debug);
    AdManager(const AdManager&) = delete;
    AdManager& operator=(const AdManager&) = delete;

    // Starts the strategies, the provider and the two pre-loads; complete when returned.
    Runtime::Task<> Initialize();
    void RemoteConfigInject(std::shared_ptr<Dovrekant::Application::Configuration::RemoteConfigService> service) {
        _remoteConfigService = std::move(service);
    }
    // The loading widget and the error dialog; the game's popups unless set.
    void SetUi(std::shared_ptr<IAdManagerUi> ui) { _ui = std::move(ui); }

    bool IsReady() const { return _isReady; }
    // Completes in the first frame in which the manager is ready. The provider's initialisation is
    // itself bounded, so this does not wait for ever on a network that never answers.
    Runtime::Task<> WaitUntilReady() { return WaitUntilReady(Runtime::CancellationToken{}); }
    Runtime::Task<> WaitUntilReady(Runtime::CancellationToken cancellationToken);

    bool IsInterstitialReady() const;
    bool IsRewardedVideoReady() const;
    bool IsShowingBanner() const;
    // "ads.rv.fetchTimeout" seconds; 5 s while remote configuration is not there to ask.
    Runtime::TimeSpan RvTimeout() const override;

    Runtime::Task<> LoadInterstitial(Runtime::CancellationToken cancellationToken = {});
    Runtime::Task<> LoadRewardedVideo(Runtime::CancellationToken cancellationToken = {});
    // True when an advert is loaded within `timeout` in all; false when the time ran out, also while the
    // manager was still not ready.
    Runtime::Task<bool> LoadInterstitialAndWait(Runtime::TimeSpan timeout, bool showLoadingWidget);
    Runtime::Task<bool> LoadRewardedVideoAndWait(Runtime::TimeSpan timeout, bool showLoadingWidget) override;

    bool ShouldShowInterstitial(InterstitialPlacements placement);
    // True when the player watched the interstitial to its end. The placement is not consulted.
    Runtime::Task<bool> ShowInterstitial(InterstitialPlacements placement);
    void InterstitialAttemptSuccessful();
    // True when the reward was earned; otherwise false once the player closed the error dialog.
    Runtime::Task<bool> ShowRewardedVideo() override;

    // Fire-and-forget. "bannerShown" is posted only when a banner is on screen afterwards.
    void ShowBanner(bool shouldCreate, Runtime::CancellationToken cancellationToken = {});
    void HideBanner(Runtime::CancellationToken cancellationToken = {});

    // Raised with the event name ("mon_rvViewed_005", ...) and the count at each rewarded-video
    // milestone, for the attribution and analytics SDKs.
    Runtime::Event<const std::string&, std::int32_t>& RvMilestoneReached() { return _rvMilestoneReached; }

    static std::int32_t RevenueEarnedCount();
    // In 10^-12 units; a stored text that does not read counts as 0 (logged).
    static std::int64_t RevenueTotalUnits();
    static std::string MilestoneEventName(std::int32_t count);
    static const std::set<std::int32_t>& MilestoneCounts();

private:
    Runtime::Task<> BecomeReadyAfter(Runtime::Task<> providerInitialized);
    Runtime::Task<bool> LoadAndWait(Runtime::TimeSpan timeout, bool showLoadingWidget, bool rewarded);
    Runtime::Task<bool> WaitForPredicate(std::function<bool()> predicate, bool showLoadingWidget,
                                         Runtime::CancellationToken cancellationToken);
    Runtime::Task<> ShowBannerAsync(bool shouldCreate, Runtime::CancellationToken cancellationToken);
    Runtime::Task<> HideBannerAsync(Runtime::CancellationToken cancellationToken);
    Runtime::Task<> ShowErrorDialog();
    IAdManagerUi& Ui();
    void OnConsentChanged(bool hasConsent);
    void OnAdRevenuePaid(const AdRevenueRecord& record);
    void OnAdLoadOrDisplayFailed(const std::string& adUnitId);
    void TrySendRvViewedEvents(std::int32_t rvViewCount);
    void Log(std::string_view text) const;
    void LogCategory(std::string_view text, std::string_view category) const;
    void LogWarning(std::string_view text) const;

    std::shared_ptr<IDebug> _debug;
    std::shared_ptr<IAdProvider> _provider;
    std::shared_ptr<Dovrekant::Application::Configuration::RemoteConfigService> _remoteConfigService;
    bool _isReady = false;
    // None until the first answer, which is posted whatever it is.
    std::optional<bool> _hasConsent;
    std::shared_ptr<IAdStrategy> _adBannerStrategy;
    std::shared_ptr<InterstitialShowStrategy> _adInterstitialStrategy;
    std::shared_ptr<IAdManagerUi> _ui;
    Runtime::SubscriptionBag _providerSubscriptions;
    Runtime::Event<const std::string&, std::int32_t> _rvMilestoneReached;
};

}  // namespace Tarnwick::Ads
