/*
 * Registers small adapters in the service container so that the data tables' actions can reach
 * adverts, attribution, the player's name and emotes through interfaces. Each adapter passes its
 * calls straight on and changes only argument types. Which advert and emote service gets
 * registered depends on what the container already holds when RegisterActionFronts runs, so it has
 * to come after those services are installed.
 */
#include "app/launch/ActionFronts.h"

#include <map>
#include <memory>
#include <string>

#include "content/actions/ads/IAttributionManager.h"
#include "content/actions/league/IPlayerNameWriter.h"
#include "content/actions/league/IPlayerProfileName.h"
#include "foundation/core/ServiceLocatorContainer.h"
#include "services/ads/AdManager.h"
#include "services/ads/IAdDisplayManager.h"
#include "services/ads/InterstitialPlacements.h"
#include "services/analytics/AttributionManager.h"
#include "services/cloud/player/PlayerNameSource.h"
#include "table/IPlayerEmotePresenter.h"

namespace Tarnwick::SceneManagement::Loading {

namespace {

class AdManagerDisplay final : public Ads::IAdDisplayManager {
public:
    // Shares ownership of the manager and calls it without a null test, so it must be given a real
    // one.
    explicit AdManagerDisplay(std::shared_ptr<Ads::AdManager> ads) : _ads(std::move(ads)) {}
    Runtime::Task<bool> LoadInterstitialAndWait(Runtime::TimeSpan timeout, bool showLoadingWidget) override {
        return _ads->LoadInterstitialAndWait(timeout, showLoadingWidget);
    }
    Runtime::Task<bool> ShowInterstitial(std::int32_t placements) override {
        // The interface carries the placements as a plain integer; the number is cast back
        // unchecked, so callers must pass values of the enum.
        return _ads->ShowInterstitial(static_cast<Ads::InterstitialPlacements>(placements));
    }
    Runtime::Task<> LoadInterstitial(Runtime::CancellationToken cancellationToken) override {
        return _ads->LoadInterstitial(std::move(cancellationToken));
    }
    void InterstitialAttemptSuccessful() override { _ads->InterstitialAttemptSuccessful(); }
    void ShowBanner(bool shouldCreate, Runtime::CancellationToken cancellationToken) override {
        _ads->ShowBanner(shouldCreate, std::move(cancellationToken));
    }
    void HideBanner(Runtime::CancellationToken cancellationToken) override { _ads->HideBanner(std::move(cancellationToken)); }

private:
    std::shared_ptr<Ads::AdManager> _ads;
};

class AttributionFront final : public Actions::IAttributionManager {
public:
    void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& parameters) override {
        // The parameters are copied pair by pair into the type the manager takes.
        AttributionManager::SendEvent(eventName, TextParameters(parameters.begin(), parameters.end()));
    }
};

}  // namespace

void RegisterActionFronts(ServiceLocatorContainer& container) {
    std::shared_ptr<Ads::AdManager> ads;
    // Both the lookup and the pointer are tested, so the adapter is never built around null.
    // Without a manager the actions still find a display service, and one installed later does not
    // replace it.
    if (container.TryGet(ads) && ads)
        container.AddService<Ads::IAdDisplayManager>(std::make_shared<AdManagerDisplay>(ads));
    else
        container.AddService<Ads::IAdDisplayManager>(std::make_shared<Ads::NoAdDisplayManager>());
    container.AddService<Actions::IAttributionManager>(std::make_shared<AttributionFront>());
    // One source reads and writes the player's name, so a name kept on the device offline is the one
    // the league starts with.
    auto names = std::make_shared<OrrenvaleSDK::Services::PlayerData::PlayerNameSource>();
    // Both interfaces get the same object, so a name written through one is read back through the
    // other.
    container.AddService<Actions::IPlayerProfileName>(names);
    container.AddService<Actions::IPlayerNameWriter>(names);
    // The seats' bubbles come with the table's HUD; until then an emote ends at once.
    std::shared_ptr<Spades::IPlayerEmotePresenter> emotes;
    // Registered only if no presenter is there yet, so an earlier one is kept.
    if (!container.TryGet(emotes))
        container.AddService<Spades::IPlayerEmotePresenter>(std::make_shared<Spades::ImmediatePlayerEmotePresenter>());
}

}  // namespace Tarnwick::SceneManagement::Loading
