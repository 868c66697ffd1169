#pragma once

#include "runtime/core/Task.h"

namespace Tarnwick::Ads {

// What the ad manager shows of its own around adverts: the loading widget while it waits for an
// advert, and the rewarded-video error dialog, which it waits on until the player closes it.
class IAdManagerUi {
public:
    virtual ~IAdManagerUi() = default;
    virtual void ShowLoadingWidget() = 0;
    virtual void HideLoadingWidget() = 0;
    // Ends once the player closed the dialog.
    virtual Runtime::Task<> ShowRewardedVideoErrorDialog() = 0;
};

}  // namespace Tarnwick::Ads
