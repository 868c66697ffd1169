#pragma once

#include <memory>

#include "foundation/core/Notification.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "hud/powerups/SuperSpadeButton.h"

namespace Tarnwick::GameAsset {
class IAssetInstantiator;
class IGameAssetData;
}  // namespace Tarnwick::GameAsset

namespace Tarnwick::Spades {

class SuperSpadeButton;

// On the game table: on "SuperSpadeTutorialTime" it lets the Super Spade button finish sliding in, then
// makes the Super Spade tutorial under it.
class SuperSpadeLifecycleController : public Runtime::Component {
public:
    static constexpr const char* TutorialNotification = "SuperSpadeTutorialTime";
    static constexpr const char* SuperSpadeTutorialKey = "PowerUps.Tutorial.SuperSpade";

    // Template value.
    Runtime::Ref<SuperSpadeButton> _superSpadeButton;

    // The last view made; null when none is alive.
    Runtime::GameObject* Tutorial() const { return _tutorial.Get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Runtime::Task<> CreateTutorial();

    std::shared_ptr<GameAsset::IAssetInstantiator> _assetInstantiator;
    std::shared_ptr<GameAsset::IGameAssetData> _gameAssetDataHolder;
    Runtime::Ref<Runtime::GameObject> _tutorial;
};

}  // namespace Tarnwick::Spades
