#pragma once

#include <memory>
#include <string_view>

#include "runtime/core/Subscription.h"
#include "runtime/core/Task.h"
#include "services/ads/AdRemoteVariables.h"
#include "services/ads/IAdProvider.h"
#include "services/ads/IAdStrategy.h"
#include "services/ads/StandInMediationSdk.h"

namespace Tarnwick::Ads {

// Creates the one banner once the network has initialised and the player's statistics are loaded,
// unless remote configuration turns banners off or the start-up hide condition holds. Showing it is
// the banner controller's work. Main thread only.
class BannerShowStrategy final : public IAdStrategy, public std::enable_shared_from_this<BannerShowStrategy> {
public:
    static constexpr std::string_view DisabledVariable = "ads.banner.disabled";

    BannerShowStrategy(std::shared_ptr<IAdProvider> adProvider, std::shared_ptr<StandInMediationSdk> sdk);

    void Initialize() override;
    void Initialize(const IAdRemoteVariables& variables);
    bool IsActive() const override { return !_bannerDisabled; }
    void Dispose();

private:
    static Runtime::Task<> CreateWhenStatisticsLoaded(std::weak_ptr<BannerShowStrategy> self);

    std::shared_ptr<IAdProvider> _adProvider;
    std::shared_ptr<StandInMediationSdk> _sdk;
    bool _bannerDisabled = false;
    Runtime::Subscription _sdkInitialized;
};

}  // namespace Tarnwick::Ads
