/*
 * Adapts the ad manager to the interface the daily deal uses. Loading and showing are forwarded to
 * the shared manager and their tasks returned unchanged, while the two daily deal calls go to
 * static functions of InterstitialConfigManager and never touch the manager.
 */
#include "services/ads/AdManagerInterstitialAdvertiser.h"

#include <stdexcept>

#include "services/ads/AdManager.h"
#include "services/ads/InterstitialShowStrategy.h"

namespace Tarnwick::Ads {

AdManagerInterstitialAdvertiser::AdManagerInterstitialAdvertiser(std::shared_ptr<AdManager> adManager)
    : _adManager(std::move(adManager)) {
    // Checked once here, so the forwarding methods can dereference the pointer without testing it.
    if (!_adManager) throw std::invalid_argument("AdManagerInterstitialAdvertiser needs an AdManager");
}

Runtime::Task<bool> AdManagerInterstitialAdvertiser::LoadInterstitialAndWait(Runtime::TimeSpan timeout,
                                                                            bool showLoadingWidget) {
    return _adManager->LoadInterstitialAndWait(timeout, showLoadingWidget);
}

Runtime::Task<bool> AdManagerInterstitialAdvertiser::ShowInterstitial(std::int32_t placement) {
    // The interface carries the placement as a plain integer; it is cast without a range check.
    return _adManager->ShowInterstitial(static_cast<InterstitialPlacements>(placement));
}

bool AdManagerInterstitialAdvertiser::CanAttemptDailyDeal() { return InterstitialConfigManager::CanAttemptDailyDeal(); }

void AdManagerInterstitialAdvertiser::AttemptSuccessfulDailyDeal() { InterstitialConfigManager::AttemptSuccessfulDailyDeal(); }

}  // namespace Tarnwick::Ads
