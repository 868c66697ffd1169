#pragma once

#include <memory>

#include "dailydeal/IInterstitialAdvertiser.h"

namespace Tarnwick::Ads {

class AdManager;

// The daily deal's interstitials through the ad manager, paced by the daily deal's own counter.
class AdManagerInterstitialAdvertiser final : public IInterstitialAdvertiser {
public:
    explicit AdManagerInterstitialAdvertiser(std::shared_ptr<AdManager> adManager);

    Runtime::Task<bool> LoadInterstitialAndWait(Runtime::TimeSpan timeout, bool showLoadingWidget) override;
    Runtime::Task<bool> ShowInterstitial(std::int32_t placement) override;
    bool CanAttemptDailyDeal() override;
    void AttemptSuccessfulDailyDeal() override;

private:
    std::shared_ptr<AdManager> _adManager;
};

}  // namespace Tarnwick::Ads
