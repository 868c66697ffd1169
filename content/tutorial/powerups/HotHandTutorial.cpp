/*
 * Runs the Hot Hand walkthrough as a small state machine over three flags. `Start` subscribes,
 * waits and calls `Highlight`, which shows the toast, takes the card-play lock, lifts objects and
 * spawns the pointer. From then on either the used notification or the polling in `Update` leads
 * to `End`, which calls `Release` and destroys the object; `OnDestroy` calls `Release` too, for a
 * view that goes by another route. `InjectDependencies` has to run before the delay is over,
 * because a missing popup or button counts as an offer that has ended.
 */
#include "content/tutorial/powerups/HotHandTutorial.h"

#include <string>

#include "content/tutorial/powerups/PowerUpTutorialSteps.h"
#include "foundation/core/NotificationManager.h"
#include "runtime/core/Awaitables.h"
#include "runtime/ui/Button.h"
#include "table/CardSelectController.h"
#include "table/GameController.h"
#include "table/bidding/CarouselBidPopup.h"
#include "table/hand/SpadesCardFanController.h"
#include "table/powerups/HotHandButtonController.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/pointer/IUIPointerManager.h"
#include "ui/pointer/UIPointerController.h"
#include "ui/toasts/GenericToastPopup.h"

namespace Tarnwick::Spades {

HotHandTutorial::~HotHandTutorial() = default;

void HotHandTutorial::InjectDependencies(HotHandButtonController* hotHandButtonController,
                                         CarouselBidPopup* bidPopupController) {
    _hotHandButtonController = hotHandButtonController;
    _bidPopupController = bidPopupController;
}

Runtime::Task<> HotHandTutorial::Start() {
    // Subscribed before the wait, so that a Hot Hand used within the first 300 ms still ends the
    // tutorial.
    NotificationManager::AddObserver(UsedNotification, *this,
                                     [this](const NotificationPtr& notification) { OnHotHandUsed(notification); });
    // Game time, bound to the view: a view destroyed meanwhile never highlights.
    auto wait = Runtime::Delay(HighlightDelayMilliseconds);
    co_await wait;
    // `End` may have run during the wait; going on would lock card play for a tutorial that is
    // already over.
    if (_ended) co_return;
    Highlight();
}

bool HotHandTutorial::OfferStillOn() const {
    CarouselBidPopup* popup = _bidPopupController.Get();
    HotHandButtonController* button = _hotHandButtonController.Get();
    if (!popup || !button || !popup->IsOpen() || !popup->UseHotHand() || !button->GetGameObject().ActiveInHierarchy())
        return false;
    // The offer stands in the place-bid button's slot; once it has run out the button is back, and the
    // person must be able to reach it.
    Runtime::Button* place = popup->normalPlaceBidButton.Get();
    // A popup without a place-bid button counts as still offering: only a button that is there and
    // active says the offer has run out.
    return !(place && place->GetGameObject().ActiveInHierarchy());
}

void HotHandTutorial::Highlight() {
    // Besides ending a late start, this check is what makes the two dereferences below valid,
    // since `OfferStillOn` is true only when both references are alive.
    if (!OfferStillOn()) {
        PowerUpTutorialSteps::Log("Hot Hand tutorial: the Hot Hand is no longer offered; the tutorial ends");
        End();
        return;
    }
    CarouselBidPopup& popup = *_bidPopupController.Get();
    HotHandButtonController& button = *_hotHandButtonController.Get();
    popup.CancelToastPopup();
    _toastPopup = popup.ShowToastPopupNoDelay(
        MakeContext({{std::string(GenericToastPopup::TextKey), LocalizationManager::Localize(ToastLocKey)},
                     {std::string(GenericToastPopup::TextLocKey), std::string(ToastLocKey)}}));
    CardSelectController::LockPlaying(CardSelectControllerLock::ActiveTutorial);
    // Set together with the lock, so that `Release` gives back exactly one lock, and none if
    // `Highlight` never got this far.
    _locked = true;
    // Set before the pointer manager is looked up: without a manager the toast and the lock are
    // still in force, and `Update` must go on watching the offer to free card play.
    _highlighted = true;

    if (GameController* controller = GameController::instance())
        if (SpadesCardFanController* hand = controller->GetPlayerHandController(0)) _playerHand = &hand->GetGameObject();
    auto manager = PowerUpTutorialSteps::PointerManager();
    if (!manager) {
        PowerUpTutorialSteps::Log("Hot Hand tutorial: no pointer manager; the toast alone is shown");
        return;
    }
    if (GenericToastPopup* toast = _toastPopup.Get())
        manager->HighlightObject(&toast->GetGameObject(), PowerUpTutorialSteps::HighlightSortingOrder);
    manager->HighlightObject(&button.GetGameObject(), PowerUpTutorialSteps::HighlightSortingOrder);
    manager->HighlightObject(_playerHand.Get(), PowerUpTutorialSteps::HighlightSortingOrder);
    _pointer = PowerUpTutorialSteps::PointAt(*manager, button.GetTransform());
}

// The only notification subscribed to is the one for use, so an offer that lapses has to be
// noticed by polling. Before `Highlight` has run there is nothing to undo, and `Highlight` makes
// the same check itself.
void HotHandTutorial::Update() {
    // The offer ran out or the bid screen went without the Hot Hand: nothing is left to point at.
    if (_highlighted && !_ended && !OfferStillOn()) {
        PowerUpTutorialSteps::Log("Hot Hand tutorial: the offer ended unused; the tutorial ends");
        End();
    }
}

void HotHandTutorial::OnHotHandUsed(const NotificationPtr&) { End(); }

// Can be called repeatedly: each flag is cleared as its part is undone and the pointer is reset,
// so the call from `OnDestroy` after `End` finds nothing left to do.
void HotHandTutorial::Release() {
    if (_highlighted) {
        _highlighted = false;
        if (auto manager = PowerUpTutorialSteps::PointerManager()) {
            // The references are read again rather than kept from `Highlight`, because the button
            // or the toast may have been destroyed since.
            if (HotHandButtonController* button = _hotHandButtonController.Get())
                manager->DeHighlightObject(&button->GetGameObject());
            if (GenericToastPopup* toast = _toastPopup.Get()) manager->DeHighlightObject(&toast->GetGameObject());
            manager->DeHighlightObject(_playerHand.Get());
        }
    }
    if (_locked) {
        _locked = false;
        CardSelectController::UnlockPlaying(CardSelectControllerLock::ActiveTutorial);
    }
    if (_pointer) _pointer->Dismiss();
    _pointer.reset();
}

void HotHandTutorial::End() {
    if (_ended) return;
    // Set before the object is destroyed, so that `OnDestroy` does not log an early removal and a
    // second call returns at the top.
    _ended = true;
    Release();
    Runtime::Destroy(GetGameObject());
}

void HotHandTutorial::OnDestroy() {
    // The observer's lambda captures `this`, so it must not outlive the component.
    NotificationManager::RemoveObserver(this);
    // Destroyed early (the scene unloaded): the hold on card play and the lifts go with it.
    if (!_ended && (_highlighted || _locked)) PowerUpTutorialSteps::Log("Hot Hand tutorial: removed before its end");
    _ended = true;
    Release();
}

}  // namespace Tarnwick::Spades
