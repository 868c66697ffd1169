/*
 * Imitates an advert mediation SDK by answering requests from scripted outcomes kept per ad unit.
 * A request updates the unit's state at once and starts a detached coroutine, which waits the set
 * number of frames and then raises the matching event. These coroutines hold the SDK weakly, so it
 * must be owned by a shared_ptr for an answer to arrive, and destroying it silently drops what is
 * pending. Outcomes are read when the answer is due, so a test can still change them after the
 * request. Revenue is the one path that may leave the main thread, and a mutex guards its
 * callback.
 */
#include "services/ads/StandInMediationSdk.h"

#include "runtime/core/Awaitables.h"

namespace Tarnwick::Ads {

StandInMediationSdk::~StandInMediationSdk() {
    std::lock_guard lock(_revenueMutex);
    _revenueCallback = nullptr;
    // A running worker has its own copies of the callback and the info, so clearing the member
    // above does not disturb it.
    _revenueThreads.clear();  // joins
}

void StandInMediationSdk::InitializeSdk(std::vector<std::string> adUnitIds) {
    // Repeated calls are ignored while an answer is pending or after success. A failed or
    // unanswered attempt clears the pending flag, so the caller may try again.
    if (_initialized || _initializing) return;
    _initializing = true;
    _initializedUnits = std::move(adUnitIds);
    AnswerInitialization(weak_from_this(), _answerFrames).Forget();
}

Runtime::Task<> StandInMediationSdk::AnswerInitialization(std::weak_ptr<StandInMediationSdk> self, int frames) {
    auto wait = Runtime::DelayFrames(frames);
    co_await wait;
    auto sdk = self.lock();
    if (!sdk) co_return;
    sdk->_initializing = false;
    switch (sdk->_initOutcome) {
        case InitOutcome::Succeed:
            sdk->_initialized = true;
            sdk->OnSdkInitialized.Invoke();
            break;
        case InitOutcome::Fail:
            sdk->OnSdkInitializationFailed.Invoke("stand-in: initialisation refused");
            break;
        case InitOutcome::NeverAnswer:
            break;
    }
}

// Queries go through here rather than Unit(), which would insert an entry. An unknown unit reads
// as the defaults: fill, complete, 0.01 USD, not ready.
const StandInMediationSdk::UnitState& StandInMediationSdk::FindUnit(const std::string& adUnitId) const {
    static const UnitState none;
    auto found = _units.find(adUnitId);
    return found == _units.end() ? none : found->second;
}

bool StandInMediationSdk::IsReady(const std::string& adUnitId) const {
    return _initialized && FindUnit(adUnitId).ready;
}

void StandInMediationSdk::Load(const std::string& adUnitId, std::string format) {
    (void)format;
    auto& unit = Unit(adUnitId);
    // Counted before the early return, so ignored loads show up in LoadRequests too.
    ++unit.loadRequests;
    // A network answers a load for a unit that already holds an ad, or is still loading one, at once
    // without a second callback.
    if (!_initialized || unit.ready || unit.loading) return;
    unit.loading = true;
    AnswerLoad(weak_from_this(), adUnitId, _answerFrames).Forget();
}

Runtime::Task<> StandInMediationSdk::AnswerLoad(std::weak_ptr<StandInMediationSdk> self, std::string adUnitId, int frames) {
    auto wait = Runtime::DelayFrames(frames);
    co_await wait;
    auto sdk = self.lock();
    if (!sdk) co_return;
    auto& unit = sdk->Unit(adUnitId);
    // Cleared before any event is raised, even for NeverAnswer, so a handler or a later caller can
    // start a new load at once.
    unit.loading = false;
    switch (unit.loadOutcome) {
        case LoadOutcome::Fill:
            unit.ready = true;
            sdk->OnAdLoaded.Invoke(adUnitId);
            break;
        case LoadOutcome::Fail:
            sdk->OnAdLoadFailed.Invoke(adUnitId, "stand-in: no fill (code 204)");
            break;
        case LoadOutcome::NeverAnswer:
            break;
    }
}

void StandInMediationSdk::Show(const std::string& adUnitId, std::string format, const std::string& placement,
                               const std::string& customData) {
    (void)placement;
    auto& unit = Unit(adUnitId);
    ++unit.showRequests;
    unit.customData = customData;
    // A show without a loaded ad ends in a display failure, as on a real network.
    const bool hadAd = unit.ready;
    // The ad is used up when the show is requested, not when it ends, so a second show needs
    // another load. The earlier state travels on in hadAd.
    unit.ready = false;
    AnswerShow(weak_from_this(), adUnitId, std::move(format), hadAd, _answerFrames).Forget();
}

Runtime::Task<> StandInMediationSdk::AnswerShow(std::weak_ptr<StandInMediationSdk> self, std::string adUnitId,
                                                std::string format, bool hadAd, int frames) {
    auto wait = Runtime::DelayFrames(frames);
    co_await wait;
    auto sdk = self.lock();
    if (!sdk) co_return;
    const ShowOutcome outcome = sdk->FindUnit(adUnitId).showOutcome;
    // A missing ad is tested first and therefore reports a display failure even when the script
    // says NeverAnswer.
    if (!hadAd || outcome == ShowOutcome::FailToShow) {
        sdk->OnAdDisplayFailed.Invoke(adUnitId, "stand-in: failed to display (code -23)");
        co_return;
    }
    if (outcome == ShowOutcome::NeverAnswer) co_return;
    sdk->OnAdDisplayed.Invoke(adUnitId);
    sdk->PayRevenue(adUnitId, format);
    if (auto screen = sdk->_screen) {
        // The screen keeps this closure for as long as it likes, and the SDK owns the screen; a
        // strong pointer here could tie the two in a cycle.
        std::weak_ptr<StandInMediationSdk> weak = sdk;
        screen->Present(format, PlaceholderSeconds, [weak, adUnitId, format, outcome](bool watchedToEnd) {
            if (auto owner = weak.lock()) {
                // The player decides how the placeholder ends; only the order of the callbacks stays scripted.
                ShowOutcome closed = ShowOutcome::CloseEarly;
                // Scripted HiddenBeforeReward and watched to the end keeps that order; scripted
                // CloseEarly and watched to the end becomes Complete; closed early gives
                // CloseEarly whatever the script says.
                if (watchedToEnd)
                    closed = outcome == ShowOutcome::HiddenBeforeReward ? outcome : ShowOutcome::Complete;
                owner->FinishShow(adUnitId, format, closed);
            }
        });
        co_return;
    }
    // Gives up the strong reference before the second wait, so the SDK can be destroyed while the
    // advert plays.
    sdk.reset();
    auto play = Runtime::DelayFrames(frames);
    co_await play;
    if (auto owner = self.lock()) owner->FinishShow(adUnitId, format, outcome);
}

// Raises the closing events of a displayed advert. The order of reward and hidden is the point of
// the two named cases; formats other than "REWARDED" just report hidden.
void StandInMediationSdk::FinishShow(const std::string& adUnitId, const std::string& format, ShowOutcome outcome) {
    const bool rewarded = format == "REWARDED";
    switch (outcome) {
        case ShowOutcome::Complete:
            if (rewarded) OnAdReceivedReward.Invoke(adUnitId, "coins", 1);
            OnAdHidden.Invoke(adUnitId);
            break;
        case ShowOutcome::HiddenBeforeReward:
            OnAdHidden.Invoke(adUnitId);
            if (rewarded) OnAdReceivedReward.Invoke(adUnitId, "coins", 1);
            break;
        // CloseEarly lands here; AnswerShow has already returned for FailToShow and NeverAnswer.
        default:
            OnAdHidden.Invoke(adUnitId);
            break;
    }
}

void StandInMediationSdk::SetRevenuePaidCallback(std::function<void(const MediationAdInfo&)> callback) {
    // A payment that has already copied the old callback still calls the old one.
    std::lock_guard lock(_revenueMutex);
    _revenueCallback = std::move(callback);
}

void StandInMediationSdk::SetRevenue(const std::string& adUnitId, double revenue, std::string currency) {
    auto& unit = Unit(adUnitId);
    unit.revenue = revenue;
    unit.currency = std::move(currency);
}

void StandInMediationSdk::PayRevenue(const std::string& adUnitId, const std::string& format) {
    const auto& unit = FindUnit(adUnitId);
    // Counted even when no callback is set; the first impression gets "creative-1".
    ++_impressions;
    MediationAdInfo info{adUnitId, format, "stand-in network", "stand-in placement",
                         "creative-" + std::to_string(_impressions), unit.currency, unit.revenue};
    std::function<void(const MediationAdInfo&)> callback;
    {
        std::lock_guard lock(_revenueMutex);
        // Copied under the lock and called outside it on the main-thread path, so the callback may
        // itself replace the callback without deadlocking.
        callback = _revenueCallback;
        if (callback && _revenueOnWorkerThread) {
            // The thread stays in the list until the destructor joins it, and it captures copies
            // because the locals here are gone by the time it runs.
            _revenueThreads.emplace_back([callback, info] { callback(info); });
            return;
        }
    }
    if (callback) callback(info);
}

void StandInMediationSdk::SetLocalExtraParameter(const std::string& adUnitId, const std::string& name,
                                                 const std::string& value) {
    Unit(adUnitId).extras[name] = value;
}

std::string StandInMediationSdk::LocalExtraParameter(const std::string& adUnitId, const std::string& name) const {
    const auto& extras = FindUnit(adUnitId).extras;
    auto found = extras.find(name);
    return found == extras.end() ? std::string() : found->second;
}

void StandInMediationSdk::CreateBanner(const std::string& adUnitId, BannerPosition position) {
    (void)position;
    // There is one banner for the whole SDK: a later call is ignored even for another unit.
    if (_bannerCreated) return;
    _bannerCreated = true;
    AnswerBanner(weak_from_this(), adUnitId, _answerFrames).Forget();
}

Runtime::Task<> StandInMediationSdk::AnswerBanner(std::weak_ptr<StandInMediationSdk> self, std::string adUnitId,
                                                  int frames) {
    auto wait = Runtime::DelayFrames(frames);
    co_await wait;
    auto sdk = self.lock();
    if (!sdk) co_return;
    // Raises the same events as a load but leaves the unit's ready and loading flags alone.
    // NeverAnswer raises nothing.
    if (sdk->FindUnit(adUnitId).loadOutcome == LoadOutcome::Fill) sdk->OnAdLoaded.Invoke(adUnitId);
    else if (sdk->FindUnit(adUnitId).loadOutcome == LoadOutcome::Fail)
        sdk->OnAdLoadFailed.Invoke(adUnitId, "stand-in: no banner fill");
}

void StandInMediationSdk::ShowBanner(const std::string& adUnitId) {
    if (!_bannerCreated) return;
    const bool wasVisible = _bannerVisible;
    _bannerVisible = true;
    // Revenue is paid on the change from hidden to visible: show, show pays once; show, hide, show
    // pays twice.
    if (!wasVisible) PayRevenue(adUnitId, "BANNER");
}

void StandInMediationSdk::HideBanner(const std::string& adUnitId) {
    (void)adUnitId;
    _bannerVisible = false;
}

void StandInMediationSdk::SetBannerCustomData(const std::string& adUnitId, const std::string& customData) {
    Unit(adUnitId).customData = customData;
}

void StandInMediationSdk::SetMRecCustomData(const std::string& adUnitId, const std::string& customData) {
    // Kept among the extras so it does not overwrite the unit's customData, and readable through
    // LocalExtraParameter.
    Unit(adUnitId).extras["mrec_custom_data"] = customData;
}

void StandInMediationSdk::InitializeBidder(const std::string& appId, bool debugMode) {
    (void)debugMode;
    _bidderInitialized = !appId.empty();
}

void StandInMediationSdk::RequestInterstitialBid(const std::string& slotId, std::function<void(std::string)> onResponse,
                                                 std::function<void(std::string)> onError) {
    (void)slotId;
    // Video bids are counted here as well, since RequestVideoBid forwards to this method.
    ++_bidRequests;
    AnswerBid(weak_from_this(), std::move(onResponse), std::move(onError), _answerFrames).Forget();
}

void StandInMediationSdk::RequestVideoBid(int width, int height, const std::string& slotId,
                                          std::function<void(std::string)> onResponse,
                                          std::function<void(std::string)> onError) {
    (void)width;
    (void)height;
    RequestInterstitialBid(slotId, std::move(onResponse), std::move(onError));
}

Runtime::Task<> StandInMediationSdk::AnswerBid(std::weak_ptr<StandInMediationSdk> self,
                                               std::function<void(std::string)> onResponse,
                                               std::function<void(std::string)> onError, int frames) {
    auto wait = Runtime::DelayFrames(frames);
    co_await wait;
    auto sdk = self.lock();
    if (!sdk) co_return;
    switch (sdk->_bidOutcome) {
        // The callback for the chosen outcome must be set: calling an empty std::function throws.
        case BidOutcome::Succeed: onResponse("stand-in bid"); break;
        case BidOutcome::Fail: onError("stand-in: no bid"); break;
        case BidOutcome::NeverAnswer: break;
    }
}

}  // namespace Tarnwick::Ads
