#pragma once

#include <memory>
#include <string_view>

#include "foundation/core/Notification.h"
#include "runtime/core/Task.h"

namespace Tarnwick::Ads {

class AdManager;

// Turns a rewarded-video request posted on the bus ("RvRewardRequest" with "itemType" and
// "itemAmount") into a load, a show and, when the player earned the reward, "RvRewardSuccessful"
// carrying the request's own dictionary back, or "RvRewardFailed" with it when not. It grants nothing itself: the requester does.
// Requests run independently; a second one while one runs loads and shows again. Main thread only.
class RvRewardsService {
public:
    static constexpr std::string_view RequestName = "RvRewardRequest";
    static constexpr std::string_view SuccessName = "RvRewardSuccessful";
    // Posted with the request when the video did not pay out (skipped, missing, failed).
    static constexpr std::string_view FailureName = "RvRewardFailed";

    // The registered AdManager.
    RvRewardsService();
    explicit RvRewardsService(std::shared_ptr<AdManager> adManager);
    ~RvRewardsService();
    RvRewardsService(const RvRewardsService&) = delete;
    RvRewardsService& operator=(const RvRewardsService&) = delete;

    void OnRvRewardRequest(const NotificationPtr& notification);

private:
    static Runtime::Task<> Serve(std::shared_ptr<AdManager> adManager, const void* sender, ContextPtr request);

    void ObserveRequests();

    std::shared_ptr<AdManager> _adManager;
    // The bus holds the observer only as long as this lives.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Tarnwick::Ads
