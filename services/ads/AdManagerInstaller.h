#pragma once

#include <memory>

#include "runtime/core/Task.h"
#include "services/ads/MediationAdProvider.h"

namespace Tarnwick {
class ServiceLocatorContainer;
}

namespace Tarnwick::Ads {

class AdManager;

// Creates the advert services at start-up: the stand-in network, the provider on a scene object that
// outlives scene loads, both show strategies and the manager, registered under AdManager, IAdManager,
// IInterstitialGate (the interstitial strategy), IInterstitialAdvertiser,
// IAdProvider and StandInMediationSdk, and the placeholder screen the adverts are drawn on; then starts the manager's initialisation without waiting.
// Main thread, once.
class AdManagerInstaller {
public:
    // With `placeholderScreen` every advert is drawn on the game's placeholder screen; without it adverts
    // play out by themselves (headless).
    explicit AdManagerInstaller(MediationAdProvider::Settings settings = {}, bool placeholderScreen = true)
        : _settings(std::move(settings)), _placeholderScreen(placeholderScreen) {}

    Runtime::Task<> InstallServices(ServiceLocatorContainer& container);
    const std::shared_ptr<AdManager>& Manager() const { return _manager; }

private:
    MediationAdProvider::Settings _settings;
    bool _placeholderScreen = true;
    std::shared_ptr<AdManager> _manager;
};

// Hands the registered remote configuration to the registered AdManager, once both exist.
class AdManagerRemoteConfigInjection {
public:
    Runtime::Task<> InstallServices(ServiceLocatorContainer& container);
};

}  // namespace Tarnwick::Ads
