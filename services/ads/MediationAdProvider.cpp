/*
 * Bridges the game's ad requests and the mediation SDK's callbacks. Configure supplies the SDK and
 * settings, Initialize starts the SDK, and once it reports success the ad callbacks are subscribed
 * and the optional bidder is asked. Showing a full-screen ad stores a completion source and
 * returns its task; a later SDK callback for the same unit id completes that source. Load results
 * keep a failure count per unit, which sets the wait before the next try. OnDestroy cuts every
 * route by which a callback could reach the component.
 */
#include "services/ads/MediationAdProvider.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/NotificationManager.h"
#include "foundation/platform/UserProperties.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/core/MainThreadQueue.h"
#include "runtime/core/TaskCombinators.h"
#include "runtime/core/TaskCompletionSource.h"
#include "runtime/json/JsonSerializer.h"
#include "runtime/platform/PlatformLog.h"
#include "rules/values/IStatistics.h"
#include "services/cloud/OrrenvaleSDKManager.h"

namespace Tarnwick::Ads {

namespace {

// Looked up on each call, so logging follows whatever is registered at that moment; while nothing
// is, Log and LogError write to the platform log.
std::shared_ptr<IDebug> Debug() { return GameSystems::TryGet<IDebug>(); }

}  // namespace

// May be repeated until Initialize starts, the last call winning. After that it throws, because
// callbacks, the key and the unit ids have already been handed to the old SDK.
void MediationAdProvider::Configure(std::shared_ptr<StandInMediationSdk> sdk, Settings settings) {
    if (!sdk) throw std::invalid_argument("MediationAdProvider::Configure needs an SDK");
    if (_initializeStarted) throw std::logic_error("MediationAdProvider::Configure after Initialize");
    _sdk = std::move(sdk);
    _settings = std::move(settings);
}

void MediationAdProvider::Log(std::string_view message) const {
    if (auto debug = Debug()) debug->Log(message, DebugCategory);
    else Runtime::PlatformLog::Info(std::string(DebugCategory) + ": " + std::string(message));
}

void MediationAdProvider::LogError(std::string_view message) const {
    if (auto debug = Debug()) debug->LogError(message, DebugCategory);
    else Runtime::PlatformLog::Error(std::string(DebugCategory) + ": " + std::string(message));
}

// Doubles from two seconds: 1 failure gives 2 s, 2 give 4, 3 give 8, 4 give 16, and 5 or more give
// the cap of 30. Testing for 5 first also keeps the shift small however long the streak grows;
// zero or a negative count means no wait.
Runtime::TimeSpan MediationAdProvider::BackOffDelay(std::int32_t failures) {
    if (failures <= 0) return {};
    const std::int64_t seconds = failures >= 5 ? MaxBackOffSeconds : std::min<std::int64_t>(1LL << failures, MaxBackOffSeconds);
    return Runtime::TimeSpan::FromSeconds(static_cast<double>(seconds));
}

// Uses find rather than the map's index operator, so asking about a unit adds no entry. Zero means
// no failure since the last successful load.
std::int32_t MediationAdProvider::LoadFailureCount(const std::string& adUnitId) const {
    auto found = _adLoadFailureCount.find(adUnitId);
    return found == _adLoadFailureCount.end() ? 0 : found->second;
}

// The returned task ends when the shared completion source is set, by whichever comes first: the
// end of AfterSdkInitialized, the SDK's failure report or the time limit. Failure and timeout end
// it normally, without an exception, so callers must ask IsNetworkAvailable to tell them apart.
Runtime::Task<> MediationAdProvider::Initialize() {
    if (!_sdk) throw std::logic_error("MediationAdProvider::Initialize before Configure");
    if (_initializeStarted) throw std::logic_error("MediationAdProvider::Initialize called twice");
    _initializeStarted = true;
    Log("Initialize");
    NotificationManager::AddObserver("LevelUp", this, [this](const NotificationPtr&) { UpdateCustomData(); });
    // A level-up may come either way over the bus; the awaitable one reaches no observer.
    NotificationManager::AddAwaitableListener(this, "LevelUp", [this](NotificationPtr) {
        UpdateCustomData();
        return Runtime::CompletedTask();
    });
    NotificationManager::AddObserver("SessionStart", this, [this](const NotificationPtr&) { UpdateCustomData(); });

    // Revenue may be paid on a worker thread; it is handed to the main thread's queue.
    std::shared_ptr<Runtime::MainThreadQueue> queue;
    // Fetched once here and kept by the callback. Without a frame loop it stays null, and revenue
    // is then handled directly inside the callback.
    if (auto* loop = Runtime::FrameLoop::TryCurrent()) queue = loop->MainQueue();
    std::weak_ptr<bool> alive = _alive;
    _sdk->SetRevenuePaidCallback([this, queue, alive](const MediationAdInfo& info) {
        if (!queue || queue->IsMainThread()) {
            if (auto a = alive.lock(); a && *a) OnRevenuePaid(info);
            return;
        }
        // The info is copied because the posted work runs after the SDK's call has returned. The
        // alive flag is tested when that work runs, not when it is posted, since the component may
        // be destroyed in between.
        queue->Post([this, alive, info] {
            if (auto a = alive.lock(); a && *a) OnRevenuePaid(info);
        });
    });

    _sdk->SetVerboseLogging(_settings.debugMode);
    Runtime::TaskCompletionSource<> initialized;
    // Subscribed before InitializeSdk is called further down, so even an immediate report is
    // caught.
    _sdkSubscriptions.Add(_sdk->OnSdkInitialized.Subscribe([this, initialized] {
        auto source = initialized;  // clearing the subscriptions ends this callback's captures
        _sdkSubscriptions.Clear();
        AfterSdkInitialized(source).Forget();
    }));
    // Leaves _networkAvailable false and only releases whoever awaits Initialize.
    _sdkSubscriptions.Add(_sdk->OnSdkInitializationFailed.Subscribe([this, initialized](const std::string& error) {
        LogError("The mediation SDK failed to initialise: " + error + ". Going on without adverts");
        initialized.TrySetResult();
    }));
    _sdk->SetSdkKey(_settings.sdkKey);
    // The installation id names this player to the network unless the settings give one.
    _sdk->SetUserId(_settings.userId.empty() ? OrrenvaleSDK::Utilities::UserProperties::InstallationId() : _settings.userId);
    // Runs beside the rest of Initialize and starts before the SDK does, so the limit includes the
    // one-frame wait below.
    InitializationLimit(initialized).Forget();

    auto frame = Runtime::NextFrame();
    co_await frame;
    _sdk->InitializeSdk({_settings.bannerAdUnitId, _settings.interstitialAdUnitId, _settings.rewardedAdUnitId});
    auto done = initialized.GetTask();
    co_await done;
}

// The source is otherwise set only at the end of AfterSdkInitialized, so this limit also bounds
// how long bidding can hold Initialize. It does not drop the SDK subscriptions: a success reported
// after it still switches the network on, and the later TrySetResult then has no effect.
Runtime::Task<> MediationAdProvider::InitializationLimit(Runtime::TaskCompletionSource<> initialized) {
    auto limit = Runtime::Delay(std::chrono::seconds(InitializationLimitSeconds), Runtime::DelayType::Unscaled);
    co_await limit;
    // TrySetResult alone would protect the result, but without this check a normal start would
    // still log the error.
    if (initialized.GetTask().IsCompleted()) co_return;
    LogError("The mediation SDK did not report its initialisation within " + std::to_string(InitializationLimitSeconds) +
             " s. Going on without adverts");
    initialized.TrySetResult();
}

// Order matters: the ad callbacks must be subscribed before the bidder is asked, because bid
// answers start loads whose results arrive through those callbacks.
Runtime::Task<> MediationAdProvider::AfterSdkInitialized(Runtime::TaskCompletionSource<> initialized) {
    _networkAvailable = true;
    // These go into the same bag as the initialisation callbacks, which was cleared before this
    // method was called. Clearing it afterwards would remove the ad callbacks too.
    SubscribeSdkCallbacks();
    UpdateCustomData();
    Log("OnSdkInitialized");
    _consentChanged.Invoke(_sdk->HasUserConsent());
    auto bidder = InitializeBidder();
    co_await bidder;
    auto settle = Runtime::Delay(500);
    co_await settle;
    initialized.TrySetResult();
    Log("Initialization done");
}

// Each event serves all units, so the handlers compare the unit id with the settings and ignore
// ids they don't know. The subscriptions stay in the bag until OnDestroy.
void MediationAdProvider::SubscribeSdkCallbacks() {
    _sdkSubscriptions.Add(_sdk->OnAdLoaded.Subscribe([this](const std::string& unit) { OnAdLoaded(unit); }));
    _sdkSubscriptions.Add(_sdk->OnAdLoadFailed.Subscribe(
        [this](const std::string& unit, const std::string& error) { OnAdLoadFailed(unit, error); }));
    _sdkSubscriptions.Add(_sdk->OnAdDisplayed.Subscribe([this](const std::string& unit) { OnAdDisplayed(unit); }));
    _sdkSubscriptions.Add(_sdk->OnAdDisplayFailed.Subscribe(
        [this](const std::string& unit, const std::string& error) { OnAdDisplayFailed(unit, error); }));
    _sdkSubscriptions.Add(_sdk->OnAdClicked.Subscribe([this](const std::string& unit) {
        if (unit == _settings.interstitialAdUnitId) Log("Interstitial clicked: " + unit);
        else if (unit == _settings.bannerAdUnitId) Log("OnBannerAdClicked: " + unit);
    }));
    _sdkSubscriptions.Add(_sdk->OnAdHidden.Subscribe([this](const std::string& unit) { OnAdHidden(unit); }));
    _sdkSubscriptions.Add(_sdk->OnAdReceivedReward.Subscribe(
        [this](const std::string& unit, const std::string& label, std::int32_t amount) {
            OnAdReceivedReward(unit, label, amount);
        }));
}

// Requests one bid for the interstitial and one for the rewarded unit. An answer or an error alike
// is attached to the unit as a parameter and followed by a load, so a failed bid still leads to an
// ad request. Without a bidder app id nothing is loaded here.
Runtime::Task<> MediationAdProvider::InitializeBidder() {
    if (_settings.bidderAppId.empty()) co_return;
    try {
        _sdk->InitializeBidder(_settings.bidderAppId, _settings.debugMode);
    } catch (const std::exception& e) {
        if (auto debug = Debug()) debug->LogException(e, DebugCategory);
    }
    // The flags are shared because a bid may be answered after the time limit has ended this
    // coroutine, when its locals are gone.
    auto interstitialDone = std::make_shared<bool>(false);
    auto rewardedDone = std::make_shared<bool>(false);
    const std::string inter = _settings.interstitialAdUnitId;
    const std::string rewarded = _settings.rewardedAdUnitId;
    // The bid callbacks hold the SDK weakly, so a pending request does not keep it alive, and they
    // copy the unit ids instead of capturing the provider.
    std::weak_ptr<StandInMediationSdk> weakSdk = _sdk;
    _sdk->RequestInterstitialBid(
        _settings.bidderInterstitialAdUnitId,
        [weakSdk, inter, interstitialDone](std::string response) {
            if (auto sdk = weakSdk.lock()) {
                sdk->SetLocalExtraParameter(inter, std::string(StandInMediationSdk::BidderResponseParameter), response);
                sdk->LoadInterstitial(inter);
            }
            *interstitialDone = true;
        },
        [weakSdk, inter, interstitialDone](std::string error) {
            if (auto sdk = weakSdk.lock()) {
                sdk->SetLocalExtraParameter(inter, std::string(StandInMediationSdk::BidderErrorParameter), error);
                sdk->LoadInterstitial(inter);
            }
            *interstitialDone = true;
        });
    _sdk->RequestVideoBid(
        320, 480, _settings.bidderRewardedAdUnitId,
        [weakSdk, rewarded, rewardedDone](std::string response) {
            if (auto sdk = weakSdk.lock()) {
                sdk->SetLocalExtraParameter(rewarded, std::string(StandInMediationSdk::BidderResponseParameter), response);
                sdk->LoadRewardedAd(rewarded);
            }
            *rewardedDone = true;
        },
        [weakSdk, rewarded, rewardedDone](std::string error) {
            if (auto sdk = weakSdk.lock()) {
                sdk->SetLocalExtraParameter(rewarded, std::string(StandInMediationSdk::BidderErrorParameter), error);
                sdk->LoadRewardedAd(rewarded);
            }
            *rewardedDone = true;
        });
    // A partner that never answers must not hold readiness either.
    auto answered = Runtime::WaitUntil([interstitialDone, rewardedDone] { return *interstitialDone || *rewardedDone; });
    auto limit = Runtime::Delay(std::chrono::seconds(InitializationLimitSeconds), Runtime::DelayType::Unscaled);
    auto first = Runtime::WhenAny(answered, limit);
    co_await first;
}

bool MediationAdProvider::IsInterstitialReady() const {
    return _sdk && _sdk->IsInterstitialReady(_settings.interstitialAdUnitId);
}

void MediationAdProvider::LoadInterstitial() {
    if (_sdk) _sdk->LoadInterstitial(_settings.interstitialAdUnitId);
}

// The source is stored before the SDK is called, so a display failure reported during that call
// still finds it. The task gives true once the ad is dismissed and false if it could not be
// displayed. Configure must have been called.
Runtime::Task<bool> MediationAdProvider::ShowInterstitial() {
    Runtime::TaskCompletionSource<bool> pending;
    _interstitialCts = pending;
    _sdk->ShowInterstitial(_settings.interstitialAdUnitId, {}, TakeCustomData());
    return pending.GetTask();
}

bool MediationAdProvider::IsRewardedVideoReady() const {
    return _sdk && _sdk->IsRewardedAdReady(_settings.rewardedAdUnitId);
}

void MediationAdProvider::LoadRewardedVideo() {
    if (_sdk) _sdk->LoadRewardedAd(_settings.rewardedAdUnitId);
}

// Ends with the reward as soon as it is reported, or without one after a display failure or when
// the grace time following the close runs out.
Runtime::Task<IAdProvider::RewardedResult> MediationAdProvider::ShowRewardedVideo() {
    Runtime::TaskCompletionSource<RewardedResult> pending;
    _rewardedCts = pending;
    _sdk->ShowRewardedAd(_settings.rewardedAdUnitId, {}, TakeCustomData());
    return pending.GetTask();
}

// Despite the name it leaves the cached string in place; it builds one only if none exists yet.
std::string MediationAdProvider::TakeCustomData() {
    if (!_customDataString) UpdateCustomData();
    return _customDataString.value_or(std::string());
}

void MediationAdProvider::OnAdLoaded(const std::string& unit) {
    if (unit == _settings.interstitialAdUnitId) Log("Interstitial loaded: " + unit);
    else if (unit == _settings.rewardedAdUnitId) Log("RewardedVideoLoadedEvent: " + unit);
    else if (unit == _settings.bannerAdUnitId) {
        Log("OnBannerAdLoaded: " + unit);
        return;
    }
    // A successful load ends the streak: after three failures and then a load, the next failure
    // waits 2 s again, not 16.
    _adLoadFailureCount.erase(unit);
}

void MediationAdProvider::OnAdLoadFailed(const std::string& unit, const std::string& error) {
    // Banner failures are only logged: no event, no count and no reload from here.
    if (unit == _settings.bannerAdUnitId) {
        Log("OnBannerAdLoadFailed: " + unit + " " + error);
        return;
    }
    const bool rewarded = unit == _settings.rewardedAdUnitId;
    if (!rewarded && unit != _settings.interstitialAdUnitId) return;
    if (rewarded) Log("RewardedVideoFailedEvent: " + unit + " error: " + error + ". Reloading after a delay");
    else Log("InterstitialLoadFailed: " + unit + " error: " + error + ". Gonna retry after a delay");
    _adLoadOrDisplayFailed.Invoke(unit);
    // A unit without an entry starts at zero, so its first failure counts as 1. This must come
    // before ReloadAfterBackOff, which reads the count to choose its delay; listeners of the event
    // above still see the previous count.
    ++_adLoadFailureCount[unit];
    ReloadAfterBackOff(unit, rewarded).Forget();
}

// Takes the id by value, since the coroutine goes on after the SDK callback's reference has ended.
Runtime::Task<> MediationAdProvider::ReloadAfterBackOff(std::string adUnitId, bool rewarded) {
    const auto delay = BackOffDelay(LoadFailureCount(adUnitId));
    // A tick is 100 nanoseconds: a 2 s delay is 20,000,000 ticks, or 2,000,000,000 ns.
    auto wait = Runtime::Delay(std::chrono::nanoseconds(delay.Ticks() * 100));
    co_await wait;
    if (rewarded) LoadRewardedVideo();
    else LoadInterstitial();
}

// The next interstitial is requested while this one is on screen; the next rewarded video waits
// until the current one closes or fails to display.
void MediationAdProvider::OnAdDisplayed(const std::string& unit) {
    if (unit == _settings.interstitialAdUnitId) {
        Log("Interstitial shown: " + unit);
        LoadInterstitial();
    } else if (unit == _settings.rewardedAdUnitId) {
        Log("OnRewardedVideoDisplayedEvent: " + unit);
    }
}

// The next load is requested before the pending show is completed, so a caller that resumes finds
// it already under way. Display failures do not add to the load failure count.
void MediationAdProvider::OnAdDisplayFailed(const std::string& unit, const std::string& error) {
    if (unit == _settings.interstitialAdUnitId) {
        Log("OnInterstitialAdFailedToDisplayEvent: " + unit + " error: " + error + ". Gonna try loading the next one");
        _adLoadOrDisplayFailed.Invoke(unit);
        LoadInterstitial();
        CompleteInterstitial(false);
    } else if (unit == _settings.rewardedAdUnitId) {
        Log("RewardedVideoFailedToPlayEvent: " + unit + " error: " + error + ". Loading the next one");
        _adLoadOrDisplayFailed.Invoke(unit);
        LoadRewardedVideo();
        CompleteRewarded({false, std::nullopt});
    }
}

void MediationAdProvider::OnAdHidden(const std::string& unit) {
    if (unit == _settings.interstitialAdUnitId) {
        Log("Interstitial dismissed: " + unit);
        CompleteInterstitial(true);
    } else if (unit == _settings.rewardedAdUnitId) {
        Log("RewardedVideoClosedEvent: " + unit + ". Loading the next one");
        // The close can come a moment before the reward of a video that was watched: give the reward
        // its moment before the show ends without one.
        if (_rewardedCts) CompleteRewardedAfterHidden(*_rewardedCts).Forget();
        LoadRewardedVideo();
    }
}

// Works on the source of the show that was closed, not on whatever the member holds later. With a
// reward 200 ms after the close, CompleteRewarded sets the result first and TrySetResult here
// returns false.
Runtime::Task<> MediationAdProvider::CompleteRewardedAfterHidden(Runtime::TaskCompletionSource<RewardedResult> pending) {
    auto grace = Runtime::Delay(std::chrono::milliseconds(RewardAfterHiddenMilliseconds), Runtime::DelayType::Unscaled);
    co_await grace;
    if (!pending.TrySetResult(RewardedResult{false, std::nullopt})) co_return;
    // A new show may have stored its own source during the wait. That one is not completed yet, so
    // the check leaves it alone and clears only a finished one.
    if (_rewardedCts && _rewardedCts->GetTask().IsCompleted()) _rewardedCts.reset();
}

void MediationAdProvider::OnAdReceivedReward(const std::string& unit, const std::string& label, std::int32_t amount) {
    if (unit != _settings.rewardedAdUnitId) return;
    Log("RewardedVideoReceivedRewardEvent: " + unit + ": " + label + " " + std::to_string(amount));
    CompleteRewarded({true, AdReward{label, amount}});
}

// The member is emptied before the result is set, so that code resumed by the result can start
// another show without its new source being wiped. With no show pending the call does nothing.
void MediationAdProvider::CompleteInterstitial(bool shown) {
    if (!_interstitialCts) return;
    auto pending = *_interstitialCts;
    _interstitialCts.reset();
    pending.TrySetResult(shown);
}

void MediationAdProvider::CompleteRewarded(RewardedResult result) {
    if (!_rewardedCts) return;
    auto pending = *_rewardedCts;
    _rewardedCts.reset();
    pending.TrySetResult(std::move(result));
}

void MediationAdProvider::OnRevenuePaid(const MediationAdInfo& info) {
    AdRevenueRecord record;
    // Converts to whole trillionths of a currency unit: 0.0125 becomes 12,500,000,000. Rounding
    // keeps a product that lands just under a whole number from losing one.
    record.AmountPicos = static_cast<std::int64_t>(std::llround(info.revenue * 1e12));
    record.Currency = info.currency;
    record.MediationPlatform = std::string(StandInMediationSdk::MediationPlatformName);
    record.AdSourceNetwork = info.networkName;
    record.AdUnitId = info.adUnitId;
    record.AdFormat = info.format;
    record.NetworkPlacement = info.networkPlacement;
    record.CreativeId = info.creativeId;
    _adRevenuePaid.Invoke(record);
}

void MediationAdProvider::CreateBanner() {
    _isBannerCreated = true;
    Log("CreateBanner: " + _settings.bannerAdUnitId);
    _sdk->CreateBanner(_settings.bannerAdUnitId, _settings.bannerPosition);
}

// Returns false only when no banner exists and the caller does not want one created. Unlike the
// full-screen ads it does not build missing custom data, but sends an empty string.
bool MediationAdProvider::ShowBanner(bool shouldCreate) {
    if (!_isBannerCreated) {
        if (!shouldCreate) return false;
        CreateBanner();
    }
    _sdk->SetBannerCustomData(_settings.bannerAdUnitId, _customDataString.value_or(std::string()));
    _sdk->ShowBanner(_settings.bannerAdUnitId);
    _isShowingBanner = true;
    return true;
}

// The banner stays created, so a later ShowBanner(false) can bring it back.
void MediationAdProvider::HideBanner() {
    if (!_isBannerCreated) return;
    _sdk->HideBanner(_settings.bannerAdUnitId);
    _isShowingBanner = false;
}

// Rebuilds the whole string each time. The banner gets it at once, while full-screen ads pick up
// the cached copy when they are shown.
void MediationAdProvider::UpdateCustomData() {
    // The player's level comes from the statistics once they are there; until then it reads 0.
    std::int64_t level = 0;
    if (auto statistics = GameSystems::TryGet<IStatistics>()) level = statistics->Get("level");
    Runtime::OrderedJson data = Runtime::OrderedJson::object();
    data["userLevel"] = level;
    std::string applicationId = _settings.applicationId;
    // An id in the settings wins; the cloud manager is asked only when there is none, and without
    // either the field is empty.
    if (applicationId.empty())
        if (auto cloud = OrrenvaleSDK::OrrenvaleSDKManager::SharedManager()) applicationId = cloud->ApplicationId();
    data["applicationId"] = applicationId;
    data["sessionId"] = _settings.sessionId;
    _customDataString = Runtime::JsonSerializer::Dump(data);
    Log("YOYO Setting customDataString: $" + *_customDataString);
    if (_sdk) {
        _sdk->SetBannerCustomData(_settings.bannerAdUnitId, *_customDataString);
        _sdk->SetMRecCustomData(_settings.bannerAdUnitId, *_customDataString);
    }
}

// The alive flag falls first, so revenue work already waiting in the main thread's queue does
// nothing when it runs. The other steps then remove the callbacks that captured this component.
void MediationAdProvider::OnDestroy() {
    *_alive = false;
    _sdkSubscriptions.Clear();
    if (_sdk) _sdk->SetRevenuePaidCallback(nullptr);
    NotificationManager::RemoveObserver(this);
    NotificationManager::RemoveAllAwaitableListener(this);
}

}  // namespace Tarnwick::Ads
