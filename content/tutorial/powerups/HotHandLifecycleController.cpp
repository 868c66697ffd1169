/*
 * Answers the tutorial notification by making the Hot Hand view and clearing the screen for it.
 * Awake fetches the two asset services, and the observer is registered only between OnEnable and
 * OnDisable. OnTutorialTime checks the button, the services and the asset in turn, and each
 * failure logs a warning and returns before anything on screen changes. Only with a new view in
 * hand does it replace the earlier one, pass on the button and bidding screen, and close open
 * popups.
 */
#include "content/tutorial/powerups/HotHandLifecycleController.h"

#include <string>

#include "content/tutorial/powerups/HotHandTutorial.h"
#include "content/tutorial/powerups/PowerUpTutorialSteps.h"
#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/NotificationManager.h"
#include "table/bidding/CarouselBidPopup.h"
#include "table/powerups/HotHandButtonController.h"
#include "table/powerups/TimedButton.h"
#include "ui/popups/PopupBase.h"
#include "ui/popups/PopupManager.h"

namespace Tarnwick::Spades {

void HotHandLifecycleController::Awake() {
    // Either service may be missing; that is checked when the notification comes, not here.
    _assetInstantiator = GameSystems::TryGet<GameAsset::IAssetInstantiator>();
    _gameAssetDataHolder = GameSystems::TryGet<GameAsset::IGameAssetData>();
}

void HotHandLifecycleController::OnEnable() {
    NotificationManager::AddObserver(TutorialNotification, *this,
                                     [this](const NotificationPtr& notification) { OnTutorialTime(notification); });
}

void HotHandLifecycleController::OnDisable() { NotificationManager::RemoveObserver(this); }

void HotHandLifecycleController::OnTutorialTime(const NotificationPtr&) {
    CarouselBidPopup* popup = _carouselBidPopupController.Get();
    // Each link may be absent, from the bidding screen to its timed button to the controller
    // beneath it. A gap at any point leaves button null, so the single check below covers them
    // all.
    TimedButton* timed = popup ? popup->hotHandTimedButton.Get() : nullptr;
    HotHandButtonController* button =
        timed ? timed->GetGameObject().GetComponentInChildren<HotHandButtonController>(true) : nullptr;
    if (!button) {
        PowerUpTutorialSteps::LogWarning("Hot Hand tutorial: no bidding screen with a Hot Hand button to show it on");
        return;
    }
    if (!_assetInstantiator || !_gameAssetDataHolder) {
        PowerUpTutorialSteps::LogWarning(std::string("Hot Hand tutorial: no asset catalogue or instantiator for \"") +
                                         HotHandTutorialKey + "\"");
        return;
    }
    const auto reference =
        _gameAssetDataHolder->GetAssetReferenceByName(GameAsset::GameAssetType::PowerUpViewAssets, HotHandTutorialKey);
    // A missing reference and an asset that yields no HotHandTutorial both end as null here. The
    // earlier view is destroyed only after this has succeeded, so a failed attempt leaves it in
    // place.
    auto* tutorial = reference ? _assetInstantiator->Instantiate<HotHandTutorial>(reference, nullptr) : nullptr;
    if (!tutorial) {
        PowerUpTutorialSteps::LogWarning(std::string("Hot Hand tutorial: \"") + HotHandTutorialKey +
                                         "\" has no Hot Hand tutorial to make");
        return;
    }
    // One at a time: a second notification replaces the first view (which puts back what it changed).
    if (Runtime::GameObject* previous = _tutorial.Get()) Runtime::Destroy(*previous);
    _tutorial = &tutorial->GetGameObject();
    tutorial->InjectDependencies(button, popup);

    // Closes at most one popup of each of the two types. One already closing is left to finish,
    // and the closes are not awaited, so both can run at once.
    if (PopupManager* popups = PopupManager::Resolve())
        for (PopupType type : {PopupType::StandardPopup, PopupType::Window})
            if (PopupBase* open = popups->GetCurrentPopup(type).Get())
                if (!open->IsClosing()) open->Close().Forget();
}

}  // namespace Tarnwick::Spades
