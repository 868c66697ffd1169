/*
 * Stands between the game and the advert provider: it loads and shows interstitials, rewarded
 * videos and banners, and turns provider events into stored totals, statistics and notifications.
 * Initialize starts the provider in the background, and _isReady becomes true only when that
 * succeeds; loads and banner calls wait for it, while the show calls for full-screen adverts
 * refuse at once if nothing is ready. Loads with a time limit poll the provider until the advert
 * arrives or the limit cancels the wait. Revenue events update the persistent store first, then
 * the rewarded-video milestones, and last the notification for listeners.
 */
#include "services/ads/AdManager.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <stdexcept>

#include "foundation/core/Context.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/core/TypeName.h"
#include "rules/values/IStatistics.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/CancellationTokenSource.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/store/KeyValueStore.h"
#include "services/ads/AdRevenueTotal.h"
#include "services/ads/PopupAdManagerUi.h"
#include "services/analytics/AttributionManager.h"
#include "services/analytics/MetricsManager.h"
#include "services/analytics/TarnwickAnalytics.h"
#include "table/GameController.h"

namespace Tarnwick::Ads {

namespace {

Runtime::Task<> Completed() { co_return; }

// Cancels the source once the timeout has passed, in unscaled time. The source is shared because
// this task runs unattended and must keep it alive for as long as the timer runs.
Runtime::Task<> CancelAfter(std::shared_ptr<Runtime::CancellationTokenSource> source, Runtime::TimeSpan timeout,
                            Runtime::CancellationToken stop) {
    // A tick is 100 ns. Clamping to this maximum keeps the multiplication below from overflowing,
    // and a negative timeout becomes 0.
    constexpr std::int64_t maxTicks = std::chrono::nanoseconds::max().count() / 100;
    const std::int64_t ticks = std::clamp<std::int64_t>(timeout.Ticks(), 0, maxTicks);
    auto delay = Runtime::Delay(std::chrono::nanoseconds(ticks * 100), Runtime::DelayType::Unscaled, std::move(stop));
    co_await delay;
    source->Cancel();
}

std::string Lower(std::string text) {
    // Taking unsigned char matters: std::tolower is undefined for negative values, which a plain
    // char may hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

AdManager::AdManager(std::shared_ptr<IAdProvider> provider, std::shared_ptr<IAdStrategy> bannerStrategy,
                     std::shared_ptr<InterstitialShowStrategy> interstitialStrategy, std::shared_ptr<IDebug> debug)
    : _debug(std::move(debug)),
      _provider(std::move(provider)),
      _adBannerStrategy(std::move(bannerStrategy)),
      _adInterstitialStrategy(std::move(interstitialStrategy)) {
    // Only the provider is required. Either strategy and the debug log may be null, and their uses
    // below check for that.
    if (!_provider) throw std::invalid_argument("AdManager needs an ad provider");
    // typeid on a reference to the object names its actual class rather than the interface.
    const IAdProvider& front = *_provider;
    LogCategory("Creating AdManager with provider: " + Tarnwick::detail::DottedTypeName(typeid(front)), DebugCategory);
    // The handlers capture this, so these subscriptions must not outlive the manager.
    _providerSubscriptions.Add(_provider->ConsentChanged().Subscribe([this](bool consent) { OnConsentChanged(consent); }));
    _providerSubscriptions.Add(
        _provider->AdRevenuePaid().Subscribe([this](const AdRevenueRecord& record) { OnAdRevenuePaid(record); }));
    _providerSubscriptions.Add(_provider->AdLoadOrDisplayFailed().Subscribe(
        [this](const std::string& adUnitId) { OnAdLoadOrDisplayFailed(adUnitId); }));
}

void AdManager::Log(std::string_view text) const {
    if (_debug) _debug->Log(text);
}

void AdManager::LogCategory(std::string_view text, std::string_view category) const {
    if (_debug) _debug->Log(text, category);
}

void AdManager::LogWarning(std::string_view text) const {
    // Without a debug log, warnings still reach the platform log, whereas the plain log calls
    // above are dropped.
    if (_debug) _debug->LogWarning(text, DebugCategory);
    else Runtime::PlatformLog::Warning(std::string(DebugCategory) + ": " + std::string(text));
}

IAdManagerUi& AdManager::Ui() {
    // Made on first use, so a manager that never needs a dialog or loading widget creates none.
    if (!_ui) _ui = std::make_shared<PopupAdManagerUi>();
    return *_ui;
}

// Returns an already completed task, so awaiting it does not mean that the provider is ready; use
// WaitUntilReady for that. The strategies are initialised before the provider starts, and both
// pre-loads are launched unattended and hold back until readiness.
Runtime::Task<> AdManager::Initialize() {
    Log("AdManager _provider is Start Initialize");
    if (_adBannerStrategy) _adBannerStrategy->Initialize();
    if (_adInterstitialStrategy) _adInterstitialStrategy->Initialize();
    BecomeReadyAfter(_provider->Initialize()).Forget();
    LogCategory("Pre-loading interstitial at launch", DebugCategory);
    LoadInterstitial().Forget();
    LogCategory("Pre-loading RewardedVideo at launch", DebugCategory);
    LoadRewardedVideo().Forget();
    return Completed();
}

// On failure this logs and leaves _isReady false, so readiness waits go on until their token is
// cancelled. The exception stops here because nobody awaits this task.
Runtime::Task<> AdManager::BecomeReadyAfter(Runtime::Task<> providerInitialized) {
    try {
        co_await providerInitialized;
    } catch (const std::exception& e) {
        if (_debug) _debug->LogException(e, DebugCategory);
        Runtime::PlatformLog::Error(std::string("AdManager: the ad provider failed to initialise: ") + e.what());
        co_return;
    }
    _isReady = true;
    Log("AdManager was Initialized");
}

Runtime::Task<> AdManager::WaitUntilReady(Runtime::CancellationToken cancellationToken) {
    if (_isReady) return Completed();
    // The condition reads a member through this, so the manager must live as long as the wait.
    return Runtime::WaitUntil([this] { return _isReady; }, std::move(cancellationToken));
}

// An advert counts as ready only after initialisation has succeeded, whatever the provider itself
// reports.
bool AdManager::IsInterstitialReady() const { return _isReady && _provider->IsInterstitialReady(); }
bool AdManager::IsRewardedVideoReady() const { return _isReady && _provider->IsRewardedVideoReady(); }
bool AdManager::IsShowingBanner() const { return _provider->IsShowingBanner(); }

Runtime::TimeSpan AdManager::RvTimeout() const {
    float seconds = DefaultRvTimeoutSeconds;
    // Read afresh on each call, so the remote value takes over from the default as soon as the
    // service is ready.
    if (_remoteConfigService && _remoteConfigService->IsReady())
        seconds = _remoteConfigService->GetVariable<float>(std::string(RvTimeoutVariable), DefaultRvTimeoutSeconds);
    return Runtime::TimeSpan::FromSeconds(seconds);
}

Runtime::Task<> AdManager::LoadInterstitial(Runtime::CancellationToken cancellationToken) {
    auto ready = WaitUntilReady(std::move(cancellationToken));
    // Cancellation is not suppressed here: a cancelled wait leaves by exception and the provider
    // is never asked to load.
    co_await ready;
    _provider->LoadInterstitial();
}

Runtime::Task<> AdManager::LoadRewardedVideo(Runtime::CancellationToken cancellationToken) {
    auto ready = WaitUntilReady(std::move(cancellationToken));
    co_await ready;
    _provider->LoadRewardedVideo();
}

Runtime::Task<bool> AdManager::LoadInterstitialAndWait(Runtime::TimeSpan timeout, bool showLoadingWidget) {
    return LoadAndWait(timeout, showLoadingWidget, false);
}

Runtime::Task<bool> AdManager::LoadRewardedVideoAndWait(Runtime::TimeSpan timeout, bool showLoadingWidget) {
    return LoadAndWait(timeout, showLoadingWidget, true);
}

// Gives true if the advert is ready in the end and false if the limit ran out. With a 10 second
// timeout, a provider that needs 4 seconds to become ready leaves 6 for the advert.
Runtime::Task<bool> AdManager::LoadAndWait(Runtime::TimeSpan timeout, bool showLoadingWidget, bool rewarded) {
    // One limit covers the wait for readiness and the wait for the advert.
    auto limit = std::make_shared<Runtime::CancellationTokenSource>();
    // A second source, used only to call off the timer when the outcome is known before the limit.
    Runtime::CancellationTokenSource timerStop;
    auto timer = CancelAfter(limit, timeout, timerStop.Token());
    timer.Forget();
    auto ready = WaitUntilReady(limit->Token());
    // True here means that the wait was cancelled, which only the timer can do, as nothing else
    // holds this limit.
    const bool missedReadiness = co_await Runtime::SuppressCancellationThrow(std::move(ready));
    if (missedReadiness) {
        timerStop.Cancel();
        LogWarning("The ad network was not ready within the time limit; no advert loaded");
        co_return false;
    }
    std::function<bool()> predicate;
    if (rewarded) {
        // The load is requested before polling starts; the predicate merely asks whether an advert
        // is there.
        _provider->LoadRewardedVideo();
        predicate = [this] { return _provider->IsRewardedVideoReady(); };
    } else {
        _provider->LoadInterstitial();
        predicate = [this] { return _provider->IsInterstitialReady(); };
    }
    auto wait = WaitForPredicate(std::move(predicate), showLoadingWidget, limit->Token());
    const bool loaded = co_await wait;
    // Stops the timer on this path too; otherwise it would stay pending for the rest of the
    // timeout.
    timerStop.Cancel();
    co_return loaded;
}

Runtime::Task<bool> AdManager::WaitForPredicate(std::function<bool()> predicate, bool showLoadingWidget,
                                                Runtime::CancellationToken cancellationToken) {
    // An advert that is already there returns at once, so the loading widget does not flash up.
    if (predicate()) co_return true;
    if (showLoadingWidget) Ui().ShowLoadingWidget();
    auto arrival = Runtime::WaitUntil(predicate, std::move(cancellationToken));
    // Suppressing the cancellation lets the code go on to hide the widget; an exception would
    // leave it on screen.
    co_await Runtime::SuppressCancellationThrow(std::move(arrival));
    if (showLoadingWidget) Ui().HideLoadingWidget();
    // Asks again instead of using the cancellation result, so an advert that arrived just as the
    // limit ran out still counts.
    co_return predicate();
}

bool AdManager::ShouldShowInterstitial(InterstitialPlacements placement) {
    // Without a strategy the answer is no, so interstitials are off rather than unrestricted.
    return _adInterstitialStrategy && _adInterstitialStrategy->ShouldShowInterstitial(placement);
}

// Does not ask ShouldShowInterstitial; a caller that wants the strategy's decision must ask first.
// The result is whether the provider reported the advert as shown.
Runtime::Task<bool> AdManager::ShowInterstitial(InterstitialPlacements placement) {
    (void)placement;
    if (!IsInterstitialReady()) {
        LogWarning("Requested to ShowInterstitial when there is no interstitial ready");
        co_return false;
    }
    if (!_adInterstitialStrategy) co_return false;
    auto show = _provider->ShowInterstitial();
    const bool result = co_await show;
    Log(std::string("[AdShowResult] = ") + (result ? "True" : "False"));
    // The strategy hears only of successful shows, but the notification below goes out either way,
    // with the outcome in "adWatched".
    if (result) _adInterstitialStrategy->InterstitialWasShown();
    NotificationManager::Post(this, "InterstitialAdCompleted", MakeContext({{"adWatched", result}}));
    co_return result;
}

void AdManager::InterstitialAttemptSuccessful() {
    if (_adInterstitialStrategy) _adInterstitialStrategy->InterstitialAttemptSuccessful();
}

// Both ways to fail, no advert ready and a show that did not succeed, wait for the error dialog
// before giving false. "RewardedVideoCompleted" is posted only on success.
Runtime::Task<bool> AdManager::ShowRewardedVideo() {
    if (!IsRewardedVideoReady()) {
        LogWarning("Requested to ShowRewardedVideo when there is no RV ready");
        auto dialog = ShowErrorDialog();
        co_await dialog;
        co_return false;
    }
    auto show = _provider->ShowRewardedVideo();
    const IAdProvider::RewardedResult result = co_await show;
    if (result.first) {
        auto data = MakeContext();
        if (result.second) {
            data->Set("reward", result.second->reward);
            data->Set("amount", result.second->amount);
        } else {
            // The keys are set even without reward details, so listeners find both in every
            // notification.
            data->Set("reward", Value());
            data->Set("amount", Value());
        }
        NotificationManager::Post(nullptr, "RewardedVideoCompleted", data);
        co_return true;
    }
    auto dialog = ShowErrorDialog();
    co_await dialog;
    co_return false;
}

Runtime::Task<> AdManager::ShowErrorDialog() {
    auto dialog = Ui().ShowRewardedVideoErrorDialog();
    co_await dialog;
}

void AdManager::ShowBanner(bool shouldCreate, Runtime::CancellationToken cancellationToken) {
    // Starts the work and returns at once; the banner may appear later, when the provider becomes
    // ready.
    ShowBannerAsync(shouldCreate, std::move(cancellationToken)).Forget();
}

void AdManager::HideBanner(Runtime::CancellationToken cancellationToken) {
    HideBannerAsync(std::move(cancellationToken)).Forget();
}

Runtime::Task<> AdManager::ShowBannerAsync(bool shouldCreate, Runtime::CancellationToken cancellationToken) {
    auto ready = WaitUntilReady(std::move(cancellationToken));
    // A request cancelled before readiness ends quietly, with no banner change and no
    // notification.
    if (co_await Runtime::SuppressCancellationThrow(std::move(ready))) co_return;
    // Posted only if the provider reports success, whereas hiding below always posts.
    if (_provider->ShowBanner(shouldCreate)) NotificationManager::Post("bannerShown");
}

Runtime::Task<> AdManager::HideBannerAsync(Runtime::CancellationToken cancellationToken) {
    auto ready = WaitUntilReady(std::move(cancellationToken));
    if (co_await Runtime::SuppressCancellationThrow(std::move(ready))) co_return;
    _provider->HideBanner();
    NotificationManager::Post("bannerHidden");
}

std::int32_t AdManager::RevenueEarnedCount() { return Runtime::KeyValueStore::Shared().GetInt(RevenueCountKey, 0); }

std::int64_t AdManager::RevenueTotalUnits() {
    // The "0" default lets a store with no total yet take the same path as one that has it.
    const std::string text = Runtime::KeyValueStore::Shared().GetString(RevenueTotalKey, "0");
    if (auto units = AdRevenueTotal::Parse(text)) return *units;
    Runtime::PlatformLog::Error("AdManager: the stored \"" + std::string(RevenueTotalKey) + "\" \"" + text +
                                "\" is not a decimal number; the total starts again from 0");
    return 0;
}

const std::set<std::int32_t>& AdManager::MilestoneCounts() {
    // Steps of 5 up to 50, then 75, then 100 to 500 in steps of 50.
    static const std::set<std::int32_t> counts{5,  10,  15,  20,  25,  30,  35,  40,  45,  50,
                                               75, 100, 150, 200, 250, 300, 350, 400, 450, 500};
    return counts;
}

std::string AdManager::MilestoneEventName(std::int32_t count) {
    char digits[16];
    // Pads to three digits: 5 gives "mon_rvViewed_005" and 150 gives "mon_rvViewed_150". The
    // buffer has room for any 32-bit number with its sign.
    std::snprintf(digits, sizeof digits, count < 100 ? "%03d" : "%d", count);
    return std::string("mon_rvViewed_") + digits;
}

// Runs once per paid advert of any format. The running total is kept as an integer in text form,
// so repeated additions collect no rounding error; the float stored beside it is derived from that
// total and never read back here.
void AdManager::OnAdRevenuePaid(const AdRevenueRecord& record) {
    auto& store = Runtime::KeyValueStore::Shared();
    const std::int32_t count = RevenueEarnedCount() + 1;
    store.SetInt(RevenueCountKey, count);
    const std::int64_t total = RevenueTotalUnits() + record.AmountPicos;
    store.SetString(RevenueTotalKey, AdRevenueTotal::Format(total));
    store.SetFloat(LifetimeRevenueKey, static_cast<float>(AdRevenueTotal::ToDouble(total)));
    // Saved before statistics and listeners run, so the totals are already stored if one of those
    // fails.
    store.Save();

    // The format is compared without regard to case. Only rewarded adverts advance
    // "lifetimeRvCount", while the revenue count above includes every format.
    if (Lower(record.AdFormat) == "rewarded") {
        if (auto statistics = GameSystems::TryGet<IStatistics>()) {
            statistics->Increment("lifetimeRvCount", 1, Spades::GameController::externalContext());
            // Reads the value back after the increment, so the milestone check sees the count
            // including this video.
            TrySendRvViewedEvents(static_cast<std::int32_t>(statistics->Get("lifetimeRvCount")));
        } else {
            Runtime::PlatformLog::Error("AdManager: no IStatistics to count the rewarded video in \"lifetimeRvCount\"");
        }
    }

    auto data = MakeContext();
    data->Set("amount", AdRevenueTotal::ToDouble(record.AmountPicos));
    data->Set("ad_platform", record.MediationPlatform);
    data->Set("ad_source", record.AdSourceNetwork);
    data->Set("ad_unit_name", record.AdUnitId);
    data->Set("ad_unit_id", record.AdUnitId);
    data->Set("ad_format", record.AdFormat);
    data->Set("placement", record.NetworkPlacement);
    data->Set("creativeId", record.CreativeId);
    data->Set("count", count);
    data->Set("total", AdRevenueTotal::ToDouble(total));
    // Whole cents with the remainder cut off: a total worth 1.239 gives 123.
    data->Set("totalCents", static_cast<std::int32_t>(total / (AdRevenueTotal::UnitsPerWhole / 100)));
    data->Set("currency", record.Currency);
    NotificationManager::Post(nullptr, "AdRevenue", data);
}

void AdManager::TrySendRvViewedEvents(std::int32_t rvViewCount) {
    // Only an exact match sends: 74 and 76 do nothing, 75 does. This relies on the count rising by
    // one between calls, since a milestone that is jumped over is not made up later.
    if (!MilestoneCounts().contains(rvViewCount)) return;
    const std::string name = MilestoneEventName(rvViewCount);
    _rvMilestoneReached.Invoke(name, rvViewCount);
    AttributionManager::SendEvent(name, std::nullopt);
    MetricsManager::Sdk().LogEvent(name, {MetricsParameter{"lifetimeRvCount", std::int64_t{rvViewCount}}});
    Analytics::TarnwickAnalytics::LogEvent(name, MakeContext({{"lifetimeRvCount", rvViewCount}}));
    LogCategory("sent event: " + name + " to metrics and attribution", "AnalyticEventsManager");
}

void AdManager::OnConsentChanged(bool hasConsent) {
    // _hasConsent is empty until the first report, so that one is always announced, even when it
    // is false. Later reports are announced only when the value changes.
    if (_hasConsent && hasConsent == *_hasConsent) {
        LogWarning("Not firing the PlayerConsentChanged event as the consent value has not changed");
        return;
    }
    _hasConsent = hasConsent;
    NotificationManager::Post(nullptr, "PlayerConsentChanged", MakeContext({{"hasConsent", hasConsent}}));
}

void AdManager::OnAdLoadOrDisplayFailed(const std::string& adUnitId) {
    (void)adUnitId;
    // Every failure counts alike, whichever ad unit it came from; with no statistics system it is
    // not counted.
    if (auto statistics = GameSystems::TryGet<IStatistics>())
        statistics->Increment("adFailureLifetimeCount", 1, Spades::GameController::externalContext());
}

}  // namespace Tarnwick::Ads
