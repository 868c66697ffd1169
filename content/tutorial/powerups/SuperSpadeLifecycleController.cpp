/*
 * Turns a notification into a Super Spade tutorial view made under the button's object. The
 * subscription lasts from enable to disable, while the two asset services are looked up once in
 * `Awake`. `CreateTutorial` runs as a coroutine of its own: it waits for the button's transition,
 * checks what it needs, and only then swaps the old view for a new one.
 */
#include "content/tutorial/powerups/SuperSpadeLifecycleController.h"

#include <cmath>
#include <string>

#include "content/tutorial/powerups/PowerUpTutorialSteps.h"
#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "hud/powerups/SuperSpadeButton.h"
#include "runtime/core/Awaitables.h"

namespace Tarnwick::Spades {

void SuperSpadeLifecycleController::Awake() {
    _assetInstantiator = GameSystems::TryGet<GameAsset::IAssetInstantiator>();
    _gameAssetDataHolder = GameSystems::TryGet<GameAsset::IGameAssetData>();
}

void SuperSpadeLifecycleController::OnEnable() {
    // The callback cannot await the task, so `Forget` lets it run on by itself.
    NotificationManager::AddObserver(TutorialNotification, *this,
                                     [this](const NotificationPtr&) { CreateTutorial().Forget(); });
}

void SuperSpadeLifecycleController::OnDisable() { NotificationManager::RemoveObserver(this); }

Runtime::Task<> SuperSpadeLifecycleController::CreateTutorial() {
    SuperSpadeButton* button = _superSpadeButton.Get();
    if (!button) {
        PowerUpTutorialSteps::LogWarning("Super Spade tutorial: no Super Spade button to show it on");
        co_return;
    }
    // Bound to the controller: a table that goes meanwhile makes nothing.
    const int milliseconds = static_cast<int>(std::lround(button->transitionInDuration * 1000.0f));
    auto wait = Runtime::Delay(milliseconds);
    co_await wait;
    // Fetched again because the button may have been destroyed during the wait, which would leave
    // the earlier raw pointer dangling.
    button = _superSpadeButton.Get();
    if (!button) {
        PowerUpTutorialSteps::LogWarning("Super Spade tutorial: the Super Spade button went before it slid in");
        co_return;
    }
    if (!_assetInstantiator || !_gameAssetDataHolder) {
        PowerUpTutorialSteps::LogWarning(std::string("Super Spade tutorial: no asset catalogue or instantiator for \"") +
                                         SuperSpadeTutorialKey + "\"");
        co_return;
    }
    const auto reference = _gameAssetDataHolder->GetAssetReferenceByName(GameAsset::GameAssetType::PowerUpViewAssets,
                                                                         SuperSpadeTutorialKey);
    // The lookup comes before the old view is destroyed, so a name that is not found leaves the
    // earlier tutorial in place.
    if (!reference) co_return;
    // One at a time: a second notification replaces the first view (which puts back what it changed).
    if (Runtime::GameObject* previous = _tutorial.Get()) Runtime::Destroy(*previous);
    _tutorial = _assetInstantiator->InstantiateLocal(reference, &button->GetGameObject());
}

}  // namespace Tarnwick::Spades
