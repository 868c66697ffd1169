#pragma once

#include <memory>

#include "foundation/core/Notification.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "table/bidding/CarouselBidPopup.h"

namespace Tarnwick::GameAsset {
class IAssetInstantiator;
class IGameAssetData;
}  // namespace Tarnwick::GameAsset

namespace Tarnwick::Spades {

class CarouselBidPopup;

// On the game table: makes the Hot Hand tutorial on "HotHandTutorialTime", handing it the bidding
// screen and its Hot Hand button, and closes the popup and the window that would cover them.
class HotHandLifecycleController : public Runtime::Component {
public:
    static constexpr const char* TutorialNotification = "HotHandTutorialTime";
    static constexpr const char* HotHandTutorialKey = "PowerUps.Tutorial.HotHand";

    // Template value.
    Runtime::Ref<CarouselBidPopup> _carouselBidPopupController;

    // The last view made; null when none is alive.
    Runtime::GameObject* Tutorial() const { return _tutorial.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnTutorialTime(const NotificationPtr& notification);

    std::shared_ptr<GameAsset::IAssetInstantiator> _assetInstantiator;
    std::shared_ptr<GameAsset::IGameAssetData> _gameAssetDataHolder;
    Runtime::Ref<Runtime::GameObject> _tutorial;
};

}  // namespace Tarnwick::Spades
