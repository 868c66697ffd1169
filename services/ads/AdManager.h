#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>

#include "foundation/config/RemoteConfigService.h"
#include "runtime/core/Awaitables.h"
#include "runtime/core/CancellationToken.h"
#include "runtime/core/CancellationTokenSource.h"
#include "runtime/core/Task.h"
#include "runtime/time/TimeSpan.h"
#include "services/ads/IAdManager.h"

namespace Tarnwick::Ads {

// The one service through which the game asks for adverts. Until the ad network front and the show
// strategies exist, this is the least form the rules need: the rewarded-video path, with the network's
// side (becoming ready, having a video, the player watching it to its end) set by hand. Loading and
// showing are kept apart on purpose: a loaded video earns nothing until ShowRewardedVideo says that it
// was watched to its end.
//
// Main thread only; every wait is polled once per frame by the frame loop.
class AdManager : public IAdManager {
public:
    static constexpr std::string_view DebugCategory = "AdManager";
    static constexpr std::string_view RvTimeoutVariable = "ads.rv.fetchTimeout";
    static constexpr float DefaultRvTimeoutSeconds = 5.0f;

    AdManager() = default;
    AdManager(const AdManager&) = delete;
    AdManager& operator=(const AdManager&) = delete;

    void RemoteConfigInject(std::shared_ptr<Dovrekant::Application::Configuration::RemoteConfigService> remoteConfigService) {
        _remoteConfigService = std::move(remoteConfigService);
    }

    // Completes in the first frame in which the manager is ready; no time limit of its own. The second
    // form ends cancelled when its token is signalled first.
    Runtime::Task<> WaitUntilReady() { return WaitUntilReady(Runtime::CancellationToken{}); }
    Runtime::Task<> WaitUntilReady(Runtime::CancellationToken cancellationToken) {
        if (_isReady) return Completed();
        return Runtime::WaitUntil([this] { return _isReady; }, std::move(cancellationToken));
    }

    bool IsRewardedVideoReady() const { return _isReady && _rewardedVideoLoaded; }

    // "ads.rv.fetchTimeout" seconds; 5 s while remote configuration is not there to ask.
    Runtime::TimeSpan RvTimeout() const override {
        float seconds = DefaultRvTimeoutSeconds;
        if (_remoteConfigService && _remoteConfigService->IsReady())
            seconds = _remoteConfigService->GetVariable<float>(std::string(RvTimeoutVariable), DefaultRvTimeoutSeconds);
        return Runtime::TimeSpan::FromSeconds(seconds);
    }

    // Waits until ready, then asks the network for a rewarded video.
    Runtime::Task<> LoadRewardedVideo(Runtime::CancellationToken cancellationToken = {}) {
        auto ready = WaitUntilReady(std::move(cancellationToken));
        co_await ready;
        RequestRewardedVideo();
    }

    // True when a rewarded video is ready within `timeout` in all. The time running out while waiting for
    // the video gives false; running out while still waiting for readiness ends the task cancelled.
    // It only loads; nothing is earned before ShowRewardedVideo.
    Runtime::Task<bool> LoadRewardedVideoAndWait(Runtime::TimeSpan timeout, bool showLoadingWidget) override {
        auto limit = std::make_shared<Runtime::CancellationTokenSource>();
        Runtime::CancellationTokenSource timerStop;
        auto timer = CancelAfter(limit, timeout, timerStop.Token());
        timer.Forget();
        try {
            auto ready = WaitUntilReady(limit->Token());
            co_await ready;
        } catch (...) {
            timerStop.Cancel();
            throw;
        }
        RequestRewardedVideo();
        if (IsRewardedVideoReady()) {
            timerStop.Cancel();
            co_return true;
        }
        if (showLoadingWidget) ++_loadingWidgetShows;
        auto arrival = Runtime::WaitUntil([this] { return IsRewardedVideoReady(); }, limit->Token());
        co_await Runtime::SuppressCancellationThrow(std::move(arrival));
        timerStop.Cancel();
        co_return IsRewardedVideoReady();
    }

    // True only when the player watched the loaded video to its end and so earned its reward. The video
    // is used up either way.
    Runtime::Task<bool> ShowRewardedVideo() override {
        ++_rewardedVideoShows;
        if (!IsRewardedVideoReady()) co_return false;
        _rewardedVideoLoaded = false;
        co_return _nextRewardedVideoWatched;
    }

    // The network's side, set by whoever drives the stand-in.
    // The ad network has finished its initialisation: ready for the rest of the process.
    void SimulateReady() { _isReady = true; }
    // Whether a load request finds a video at once; a video can also arrive later through
    // SimulateRewardedVideoLoaded.
    void SimulateRewardedVideoAvailable(bool available) { _rewardedVideoAvailable = available; }
    void SimulateRewardedVideoLoaded() { _rewardedVideoLoaded = true; }
    // How the next shown video ends: watched to its end (reward earned) or closed early.
    void SimulateRewardedVideoWatched(bool watchedToEnd) { _nextRewardedVideoWatched = watchedToEnd; }

    std::int32_t RewardedVideoLoadRequests() const { return _rewardedVideoLoadRequests; }
    std::int32_t RewardedVideoShows() const { return _rewardedVideoShows; }
    std::int32_t LoadingWidgetShows() const { return _loadingWidgetShows; }

private:
    static Runtime::Task<> Completed() { co_return; }

    static Runtime::Task<> CancelAfter(std::shared_ptr<Runtime::CancellationTokenSource> source,
                                       Runtime::TimeSpan timeout, Runtime::CancellationToken stop) {
        constexpr std::int64_t maxTicks = std::chrono::nanoseconds::max().count() / 100;
        const std::int64_t ticks = timeout.Ticks() < 0 ? 0 : (timeout.Ticks() > maxTicks ? maxTicks : timeout.Ticks());
        const auto duration = std::chrono::nanoseconds(ticks * 100);
        auto delay = Runtime::Delay(duration, Runtime::DelayType::Unscaled, std::move(stop));
        co_await delay;
        source->Cancel();
    }

    void RequestRewardedVideo() {
        ++_rewardedVideoLoadRequests;
        if (_rewardedVideoAvailable) _rewardedVideoLoaded = true;
    }

    std::shared_ptr<Dovrekant::Application::Configuration::RemoteConfigService> _remoteConfigService;
    bool _isReady = false;
    bool _rewardedVideoAvailable = false;
    bool _rewardedVideoLoaded = false;
    bool _nextRewardedVideoWatched = true;
    std::int32_t _rewardedVideoLoadRequests = 0;
    std::int32_t _rewardedVideoShows = 0;
    std::int32_t _loadingWidgetShows = 0;
};

}  // namespace Tarnwick::Ads
