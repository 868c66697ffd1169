#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "runtime/core/Event.h"
#include "runtime/core/Task.h"

namespace Tarnwick::Ads {

// What the network reports of a paid impression.
struct MediationAdInfo {
    std::string adUnitId;
    std::string format;  // "INTER", "REWARDED", "BANNER" or "MREC"
    std::string networkName;
    std::string networkPlacement;
    std::string creativeId;
    std::string currency;
    double revenue = 0.0;
};

// The screen on which an advert is "played": the game draws a marked placeholder instead of a real
// creative. `closed(true)` reports that the player closed it after its full duration.
class IPlaceholderAdScreen {
public:
    virtual ~IPlaceholderAdScreen() = default;
    virtual void Present(const std::string& format, float durationSeconds, std::function<void(bool)> closed) = 0;
};

// The mediation network of this build. No advert network is reachable here, so this stands in for one:
// it answers like a mediation SDK on its success and failure paths, with its callbacks a frame or more
// after the request, and the test controls decide what it answers. Every advert "fills" with the
// placeholder screen when one is attached, else it plays out by itself.
//
// Main thread only, apart from the revenue callback, which may be raised on a worker thread.
class StandInMediationSdk : public std::enable_shared_from_this<StandInMediationSdk> {
public:
    enum class InitOutcome { Succeed, Fail, NeverAnswer };
    enum class LoadOutcome { Fill, Fail, NeverAnswer };
    // Complete: watched to its end (a rewarded video then reports its reward before it is hidden).
    // CloseEarly: hidden with no reward. HiddenBeforeReward: reports "hidden", then the reward.
    enum class ShowOutcome { Complete, CloseEarly, FailToShow, HiddenBeforeReward, NeverAnswer };
    enum class BidOutcome { Succeed, Fail, NeverAnswer };
    enum class BannerPosition { TopCenter, BottomCenter };

    static constexpr std::string_view MediationPlatformName = "stand-in mediation";
    static constexpr std::string_view BidderResponseParameter = "bidder_response";
    static constexpr std::string_view BidderErrorParameter = "bidder_error";
    static constexpr float DefaultAdaptiveBannerHeightPoints = 50.0f;
    static constexpr float PlaceholderSeconds = 5.0f;

    StandInMediationSdk() = default;
    ~StandInMediationSdk();
    StandInMediationSdk(const StandInMediationSdk&) = delete;
    StandInMediationSdk& operator=(const StandInMediationSdk&) = delete;

    // --- The SDK's surface ---
    void SetVerboseLogging(bool enabled) { _verbose = enabled; }
    void SetSdkKey(std::string key) { _sdkKey = std::move(key); }
    void SetUserId(std::string userId) { _userId = std::move(userId); }
    void InitializeSdk(std::vector<std::string> adUnitIds);
    bool IsInitialized() const { return _initialized; }
    bool HasUserConsent() const { return _hasConsent; }

    bool IsInterstitialReady(const std::string& adUnitId) const { return IsReady(adUnitId); }
    void LoadInterstitial(const std::string& adUnitId) { Load(adUnitId, "INTER"); }
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement, const std::string& customData) {
        Show(adUnitId, "INTER", placement, customData);
    }
    bool IsRewardedAdReady(const std::string& adUnitId) const { return IsReady(adUnitId); }
    void LoadRewardedAd(const std::string& adUnitId) { Load(adUnitId, "REWARDED"); }
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement, const std::string& customData) {
        Show(adUnitId, "REWARDED", placement, customData);
    }
    void SetLocalExtraParameter(const std::string& adUnitId, const std::string& name, const std::string& value);

    void CreateBanner(const std::string& adUnitId, BannerPosition position);
    void ShowBanner(const std::string& adUnitId);
    void HideBanner(const std::string& adUnitId);
    void SetBannerCustomData(const std::string& adUnitId, const std::string& customData);
    void SetMRecCustomData(const std::string& adUnitId, const std::string& customData);
    float GetAdaptiveBannerHeight() const { return _adaptiveBannerHeight; }
    float GetScreenDensity() const { return _screenDensity; }

    // The pre-bidding partner, which the stand-in answers as well.
    void InitializeBidder(const std::string& appId, bool debugMode);
    void RequestInterstitialBid(const std::string& slotId, std::function<void(std::string)> onResponse,
                                std::function<void(std::string)> onError);
    void RequestVideoBid(int width, int height, const std::string& slotId, std::function<void(std::string)> onResponse,
                         std::function<void(std::string)> onError);

    // Callbacks, raised on the main thread.
    Runtime::Event<> OnSdkInitialized;
    Runtime::Event<const std::string&> OnSdkInitializationFailed;
    Runtime::Event<const std::string&> OnAdLoaded;
    Runtime::Event<const std::string&, const std::string&> OnAdLoadFailed;  // unit, error
    Runtime::Event<const std::string&> OnAdDisplayed;
    Runtime::Event<const std::string&, const std::string&> OnAdDisplayFailed;  // unit, error
    Runtime::Event<const std::string&> OnAdClicked;
    Runtime::Event<const std::string&> OnAdHidden;
    Runtime::Event<const std::string&, const std::string&, std::int32_t> OnAdReceivedReward;  // unit, label, amount
    // Raised on the main thread, or on a worker thread when RevenueOnWorkerThread is set.
    void SetRevenuePaidCallback(std::function<void(const MediationAdInfo&)> callback);

    // --- Test controls ---
    void SetInitOutcome(InitOutcome outcome) { _initOutcome = outcome; }
    void SetLoadOutcome(const std::string& adUnitId, LoadOutcome outcome) { Unit(adUnitId).loadOutcome = outcome; }
    void SetShowOutcome(const std::string& adUnitId, ShowOutcome outcome) { Unit(adUnitId).showOutcome = outcome; }
    void SetRevenue(const std::string& adUnitId, double revenue, std::string currency);
    void SetRevenueOnWorkerThread(bool value) { _revenueOnWorkerThread = value; }
    void SetBidOutcome(BidOutcome outcome) { _bidOutcome = outcome; }
    void SetConsent(bool hasConsent) { _hasConsent = hasConsent; }
    // Frames between a request and its answer (at least 1).
    void SetAnswerFrames(int frames) { _answerFrames = frames < 1 ? 1 : frames; }
    void SetAdaptiveBannerHeight(float points) { _adaptiveBannerHeight = points; }
    void SetScreenDensity(float density) { _screenDensity = density; }
    // Draws each advert on this screen; none: adverts play out by themselves.
    void SetPlaceholderScreen(std::shared_ptr<IPlaceholderAdScreen> screen) { _screen = std::move(screen); }

    // --- What the game asked ---
    std::int32_t LoadRequests(const std::string& adUnitId) const { return FindUnit(adUnitId).loadRequests; }
    std::int32_t ShowRequests(const std::string& adUnitId) const { return FindUnit(adUnitId).showRequests; }
    std::string CustomData(const std::string& adUnitId) const { return FindUnit(adUnitId).customData; }
    std::string LocalExtraParameter(const std::string& adUnitId, const std::string& name) const;
    bool IsBannerCreated() const { return _bannerCreated; }
    bool IsBannerVisible() const { return _bannerVisible; }
    std::int32_t BidRequests() const { return _bidRequests; }
    bool IsBidderInitialized() const { return _bidderInitialized; }
    const std::vector<std::string>& InitializedAdUnits() const { return _initializedUnits; }
    const std::string& SdkKey() const { return _sdkKey; }
    const std::string& UserId() const { return _userId; }
    bool IsVerbose() const { return _verbose; }

private:
    struct UnitState {
        LoadOutcome loadOutcome = LoadOutcome::Fill;
        ShowOutcome showOutcome = ShowOutcome::Complete;
        double revenue = 0.01;
        std::string currency = "USD";
        bool ready = false;
        bool loading = false;
        std::int32_t loadRequests = 0;
        std::int32_t showRequests = 0;
        std::string customData;
        std::map<std::string, std::string, std::less<>> extras;
    };

    UnitState& Unit(const std::string& adUnitId) { return _units[adUnitId]; }
    const UnitState& FindUnit(const std::string& adUnitId) const;
    bool IsReady(const std::string& adUnitId) const;
    void Load(const std::string& adUnitId, std::string format);
    void Show(const std::string& adUnitId, std::string format, const std::string& placement, const std::string& customData);
    void PayRevenue(const std::string& adUnitId, const std::string& format);
    void FinishShow(const std::string& adUnitId, const std::string& format, ShowOutcome outcome);

    static Runtime::Task<> AnswerInitialization(std::weak_ptr<StandInMediationSdk> self, int frames);
    static Runtime::Task<> AnswerLoad(std::weak_ptr<StandInMediationSdk> self, std::string adUnitId, int frames);
    static Runtime::Task<> AnswerShow(std::weak_ptr<StandInMediationSdk> self, std::string adUnitId, std::string format,
                                      bool hadAd, int frames);
    static Runtime::Task<> AnswerBid(std::weak_ptr<StandInMediationSdk> self, std::function<void(std::string)> onResponse,
                                     std::function<void(std::string)> onError, int frames);
    static Runtime::Task<> AnswerBanner(std::weak_ptr<StandInMediationSdk> self, std::string adUnitId, int frames);

    InitOutcome _initOutcome = InitOutcome::Succeed;
    BidOutcome _bidOutcome = BidOutcome::Succeed;
    int _answerFrames = 1;
    bool _initialized = false;
    bool _initializing = false;
    bool _hasConsent = false;
    bool _verbose = false;
    bool _bannerCreated = false;
    bool _bannerVisible = false;
    bool _bidderInitialized = false;
    bool _revenueOnWorkerThread = false;
    float _adaptiveBannerHeight = DefaultAdaptiveBannerHeightPoints;
    float _screenDensity = 1.0f;
    std::int32_t _bidRequests = 0;
    std::int32_t _impressions = 0;
    std::string _sdkKey;
    std::string _userId;
    std::vector<std::string> _initializedUnits;
    std::map<std::string, UnitState, std::less<>> _units;
    std::shared_ptr<IPlaceholderAdScreen> _screen;

    std::mutex _revenueMutex;
    std::function<void(const MediationAdInfo&)> _revenueCallback;
    std::vector<std::jthread> _revenueThreads;
};

}  // namespace Tarnwick::Ads
