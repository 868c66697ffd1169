/*
 * Waits for the SDK's initialised event, then for loaded statistics, and then has the provider
 * create the banner unless the start-up condition hides it. The event callback and the waiting
 * task hold the strategy weakly, so neither keeps it alive. When the remote switch disables
 * banners, initialisation returns before it subscribes, and nothing further happens.
 */
#include "services/ads/BannerShowStrategy.h"

#include <stdexcept>

#include "foundation/core/GameSystems.h"
#include "rules/values/IStatistics.h"
#include "runtime/core/Awaitables.h"
#include "services/ads/BannerStartCondition.h"

namespace Tarnwick::Ads {

BannerShowStrategy::BannerShowStrategy(std::shared_ptr<IAdProvider> adProvider, std::shared_ptr<StandInMediationSdk> sdk)
    : _adProvider(std::move(adProvider)), _sdk(std::move(sdk)) {
    if (!_adProvider || !_sdk) throw std::invalid_argument("BannerShowStrategy needs a provider and an SDK");
}

void BannerShowStrategy::Initialize() {
    auto variables = RemoteConfigAdVariables::FromGameSystems();
    Initialize(*variables);
}

void BannerShowStrategy::Initialize(const IAdRemoteVariables& variables) {
    _bannerDisabled = variables.GetBool(std::string(DisabledVariable), false);
    if (_bannerDisabled) return;
    std::weak_ptr<BannerShowStrategy> weak = weak_from_this();
    // Without a shared owner the weak pointer could never be locked, and the banner would silently
    // never be created.
    if (weak.expired()) throw std::logic_error("BannerShowStrategy must be owned by a shared_ptr");
    _sdkInitialized = _sdk->OnSdkInitialized.Subscribe([weak] {
        if (auto self = weak.lock()) {
            std::weak_ptr<BannerShowStrategy> owner = weak;  // this callback ends with its subscription
            CreateWhenStatisticsLoaded(owner).Forget();
            self->_sdkInitialized = {};
        }
    });
}

Runtime::Task<> BannerShowStrategy::CreateWhenStatisticsLoaded(std::weak_ptr<BannerShowStrategy> self) {
    auto registered = Runtime::WaitUntil([] { return GameSystems::TryGet<IStatistics>() != nullptr; });
    co_await registered;
    auto loaded = Runtime::WaitUntil([] {
        // The statistics are fetched anew at each check instead of being kept from the first wait,
        // so a service that is replaced or removed meanwhile is handled.
        auto statistics = GameSystems::TryGet<IStatistics>();
        return statistics && statistics->IsInitialized();
    });
    co_await loaded;
    auto strategy = self.lock();
    if (!strategy || !strategy->_adProvider) co_return;
    if (!BannerStartCondition::CanHideBannerOnStart()) strategy->_adProvider->CreateBanner();
}

void BannerShowStrategy::Dispose() {
    _sdkInitialized = {};
    // Dropping the subscription does not stop a task that is already waiting. The empty provider
    // does: the task finds it null after its waits and creates nothing.
    _adProvider.reset();
}

}  // namespace Tarnwick::Ads
