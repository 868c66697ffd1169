#pragma once

#include "runtime/core/Task.h"
#include "runtime/time/TimeSpan.h"

namespace Tarnwick::Ads {

// The ad manager as the lower folders ask it: the rewarded video that the inventory's watch-to-earn
// shows. The launch registers the ad manager under this interface as well as under its own class;
// the folders below services/ fetch it from the service locator under this one. Main thread only.
class IAdManager {
public:
    virtual ~IAdManager() = default;

    // How long a caller gives a rewarded video to arrive.
    virtual Runtime::TimeSpan RvTimeout() const = 0;
    // True when a rewarded video is ready within `timeout` in all; false when the time ran out, also
    // while the manager was still not ready. It only loads: nothing is earned before ShowRewardedVideo.
    virtual Runtime::Task<bool> LoadRewardedVideoAndWait(Runtime::TimeSpan timeout, bool showLoadingWidget) = 0;
    // True only when the player watched the loaded video to its end and so earned its reward.
    virtual Runtime::Task<bool> ShowRewardedVideo() = 0;
};

// The ad manager of a game without adverts: no video ever arrives, so nothing is shown or earned.
class NoAdManager final : public IAdManager {
public:
    Runtime::TimeSpan RvTimeout() const override { return {}; }
    Runtime::Task<bool> LoadRewardedVideoAndWait(Runtime::TimeSpan, bool) override { co_return false; }
    Runtime::Task<bool> ShowRewardedVideo() override { co_return false; }
};

}  // namespace Tarnwick::Ads
