/*
 * Creates one holder object under the table's root with three children, each carrying one tutorial
 * controller, and returns plain pointers to controllers that the scene's objects own.
 */
#include "app/launch/PowerUpTutorials.h"

#include "content/tutorial/powerups/HotHandLifecycleController.h"
#include "content/tutorial/powerups/PointDoublerFtueLifecycleController.h"
#include "content/tutorial/powerups/SuperSpadeLifecycleController.h"
#include "hud/powerups/SuperSpadeButton.h"
#include "table/bidding/CarouselBidPopup.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "table/scene/GameTableScene.h"

namespace Tarnwick::SceneManagement::Loading {

PowerUpTutorials PowerUpTutorials::Build(const Spades::GameTableScene& table) {
    // Lives until the function returns, so the controllers wake only after the references assigned
    // below are in place; without it they could wake inside AddComponent with those fields unset.
    Runtime::SceneManager::AwakeDeferral deferral;
    PowerUpTutorials built;
    auto& holder = Runtime::GameObject::Create("PowerUpTutorials", table.root);

    built.hotHand = &Runtime::GameObject::Create("HotHandTutorialLifecycle", &holder)
                         .AddComponent<Spades::HotHandLifecycleController>();
    built.hotHand->_carouselBidPopupController = table.bidPopup;

    built.superSpade = &Runtime::GameObject::Create("SuperSpadeTutorialLifecycle", &holder)
                            .AddComponent<Spades::SuperSpadeLifecycleController>();
    // Searches down from the table's root, so the HUD must already be there; if no such button is
    // found, the field is null.
    built.superSpade->_superSpadeButton = table.root->GetComponentInChildren<Spades::SuperSpadeButton>(true);

    built.pointDoubler = &Runtime::GameObject::Create("PointDoublerFtueLifecycle", &holder)
                              .AddComponent<Spades::PointDoublerFtueLifecycleController>();
    return built;
}

}  // namespace Tarnwick::SceneManagement::Loading
