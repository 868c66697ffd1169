/*
 * Takes a rewarded-video request from the notification bus, runs one load and one show on the ad
 * manager, and posts a success or failure notification with the same request. The constructor
 * moves to the main thread to subscribe, the handler checks the request, and a detached static
 * coroutine does the rest on its own reference to the ad manager, touching no member of the
 * service.
 */
#include "services/ads/RvRewardsService.h"

#include <cstdint>
#include <stdexcept>
#include <string>

#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/platform/PlatformLog.h"
#include "services/ads/AdManager.h"

namespace Tarnwick::Ads {

RvRewardsService::RvRewardsService() : RvRewardsService(GameSystems::Get<AdManager>()) {}

RvRewardsService::RvRewardsService(std::shared_ptr<AdManager> adManager) : _adManager(std::move(adManager)) {
    // Refused here, so Serve can dereference its copy without a check.
    if (!_adManager) throw std::invalid_argument("RvRewardsService needs an AdManager");
    // Start-up builds this service on a worker thread; the bus belongs to the main thread.
    Runtime::FrameLoop::RunOnMainThread(_alive, [this] { ObserveRequests(); });
}

void RvRewardsService::ObserveRequests() {
    // Shares ownership with _alive but points at this service, so the bus gets the observer's
    // address without owning the service.
    NotificationManager::AddObserver(std::string(RequestName), std::shared_ptr<const RvRewardsService>(_alive, this),
                                     [this](const NotificationPtr& notification) { OnRvRewardRequest(notification); });
}

RvRewardsService::~RvRewardsService() { NotificationManager::RemoveObserver(this); }

void RvRewardsService::OnRvRewardRequest(const NotificationPtr& notification) {
    const ContextPtr request = notification ? notification->data : nullptr;
    std::string itemType;
    std::int64_t itemAmount = 0;
    try {
        if (!request || !request->TryGetAs("itemType", itemType) || !request->TryGetAs("itemAmount", itemAmount)) {
            Runtime::PlatformLog::Warning("OnRvRewardRequest: Incomplete or no context provided!");
            return;
        }
    } catch (const std::exception& e) {
        // A field that throws on conversion ends like a missing one: logged, with no result
        // posted.
        Runtime::PlatformLog::Error(std::string("RvRewardsService: unreadable \"RvRewardRequest\": ") + e.what());
        return;
    }
    // The service's address goes along merely as the sender's identity.
    Serve(_adManager, this, request).Forget();
}

Runtime::Task<> RvRewardsService::Serve(std::shared_ptr<AdManager> adManager, const void* sender, ContextPtr request) {
    bool earned = false;
    try {
        auto load = adManager->LoadRewardedVideoAndWait(adManager->RvTimeout(), true);
        co_await load;  // a miss shows the error dialog through the show below
        auto show = adManager->ShowRewardedVideo();
        earned = co_await show;
    } catch (const std::exception& e) {
        // The flag is still false here, so an exception ends in the failure notification.
        Runtime::PlatformLog::Error(std::string("RvRewardsService: the rewarded video did not run: ") + e.what());
    }
    if (earned)
        NotificationManager::Post(sender, std::string(SuccessName), request);
    else  // the requester lets the player ask again
        NotificationManager::Post(sender, std::string(FailureName), request);
}

}  // namespace Tarnwick::Ads
