/*
 * Builds the advert objects in dependency order and registers them in the service container, then
 * starts the manager. The network object comes first, because the provider is configured with it
 * and the banner strategy receives both; the manager then takes the provider and the two
 * strategies. The container and the manager share the same instances, so whoever resolves the
 * interstitial gate works on the very strategy the manager uses. The second installer passes
 * remote configuration to the manager through the container, so it has an effect only when it runs
 * after both are registered.
 */
#include "services/ads/AdManagerInstaller.h"

#include "foundation/config/RemoteConfigService.h"
#include "foundation/core/IDebug.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "runtime/core/FrameLoop.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdManagerInterstitialAdvertiser.h"
#include "services/ads/BannerShowStrategy.h"
#include "services/ads/IAdManager.h"
#include "services/ads/IInterstitialGate.h"
#include "services/ads/InterstitialShowStrategy.h"
#include "services/ads/PlaceholderAdScreen.h"

namespace Tarnwick::Ads {

namespace {

// A task with nothing to do, for installers that finish their work inside the call itself.
Runtime::Task<> Completed() { co_return; }

// The screen as the network sees it; an advert presented after the screen is gone closes at once unwatched.
class PlaceholderScreenLink final : public IPlaceholderAdScreen {
public:
    explicit PlaceholderScreenLink(PlaceholderAdScreen& screen) : _screen(&screen) {}
    // `closed` is called here only when the screen is gone, with false for unwatched; otherwise it
    // is moved into the screen, which then has to report the end. An empty `closed` is tolerated
    // only on the path without a screen.
    void Present(const std::string& format, float durationSeconds, std::function<void(bool)> closed) override {
        if (_screen) _screen->Present(format, durationSeconds, std::move(closed));
        else if (closed) closed(false);
    }

private:
    Runtime::Ref<PlaceholderAdScreen> _screen;
};

}  // namespace

Runtime::Task<> AdManagerInstaller::InstallServices(ServiceLocatorContainer& container) {
    auto sdk = std::make_shared<StandInMediationSdk>();
    auto& object = Runtime::GameObject::Create("MediationAdProvider");
    // Without a running frame loop there is no scene manager to ask, so the object is created but
    // not marked to outlive scene loads.
    if (auto* loop = Runtime::FrameLoop::TryCurrent()) loop->Scenes().DontDestroyOnLoad(object);
    auto& component = object.AddComponent<MediationAdProvider>();
    component.Configure(sdk, _settings);
    // The component belongs to its scene object; the services hold it without owning it.
    std::shared_ptr<MediationAdProvider> provider(&component, [](MediationAdProvider*) {});
    container.AddService<IAdProvider>(provider);
    container.AddService<StandInMediationSdk>(sdk);
    if (_placeholderScreen) {
        auto& screenObject = Runtime::GameObject::Create("PlaceholderAdScreen");
        if (auto* loop = Runtime::FrameLoop::TryCurrent()) loop->Scenes().DontDestroyOnLoad(screenObject);
        sdk->SetPlaceholderScreen(std::make_shared<PlaceholderScreenLink>(screenObject.AddComponent<PlaceholderAdScreen>()));
    }

    auto banner = std::make_shared<BannerShowStrategy>(provider, sdk);
    auto interstitials = std::make_shared<InterstitialShowStrategy>();
    std::shared_ptr<IDebug> debug;
    // The result is ignored because logging is optional: when no IDebug is registered, the manager
    // is built with whatever the lookup left in `debug`.
    container.TryGet<IDebug>(debug);
    _manager = std::make_shared<AdManager>(provider, banner, interstitials, debug);
    container.AddService<AdManager>(_manager);
    container.AddService<IAdManager>(_manager);
    container.AddService<IInterstitialGate>(interstitials);
    container.AddService<IInterstitialAdvertiser>(std::make_shared<AdManagerInterstitialAdvertiser>(_manager));
    // Started last, when every service above is registered. Callers must not take the end of this
    // method as the manager being ready; they wait on the manager for that.
    _manager->Initialize().Forget();
    return Completed();
}

Runtime::Task<> AdManagerRemoteConfigInjection::InstallServices(ServiceLocatorContainer& container) {
    using Dovrekant::Application::Configuration::RemoteConfigService;
    std::shared_ptr<RemoteConfigService> remote;
    std::shared_ptr<AdManager> manager;
    if (container.TryGet<RemoteConfigService>(remote) && container.TryGet<AdManager>(manager))
        manager->RemoteConfigInject(remote);
    return Completed();
}

}  // namespace Tarnwick::Ads
