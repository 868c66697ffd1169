/*
 * Plays the Super Spade walkthrough on a view that sits below the button in the scene tree.
 * `Awake` records the toast's resting place, which `Start` relies on when it finds the button,
 * subscribes and calls `Highlight` at once. Both notifications end in `OnSuperSpadeUsed`, which
 * releases the highlight and lets the toast slide out before the view goes. `OnDestroy` calls
 * `Release` as well, for a view removed in some other way.
 */
#include "content/tutorial/powerups/SuperSpadesTutorial.h"

#include "content/tutorial/powerups/PowerUpTutorialSteps.h"
#include "foundation/core/NotificationManager.h"
#include "hud/effects/ButtonAttentionVfx.h"
#include "hud/powerups/SuperSpadeButton.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/Tween.h"
#include "table/CardSelectController.h"
#include "ui/pointer/IUIPointerManager.h"
#include "ui/pointer/UIPointerController.h"
#include "ui/toasts/GenericToastPopup.h"

namespace Tarnwick::Spades {

SuperSpadesTutorial::~SuperSpadesTutorial() = default;

void SuperSpadesTutorial::Awake() {
    if (auto* toast = _toastPopupController.Get()) PowerUpTutorialSteps::PlaceToast(*toast);
}

Runtime::Task<> SuperSpadesTutorial::Start() {
    _superSpadeButtonController = GetGameObject().GetComponentInParent<SuperSpadeButton>(true);
    // Leaving here keeps `Highlight` from running, since it dereferences the button without a
    // check of its own.
    if (!_superSpadeButtonController) {
        PowerUpTutorialSteps::LogWarning("Super Spade tutorial: no Super Spade button above it; the tutorial ends");
        _ended = true;
        Runtime::Destroy(GetGameObject());
        co_return;
    }
    NotificationManager::AddObserver(UsedNotification, *this,
                                     [this](const NotificationPtr& notification) { OnSuperSpadeUsed(notification); });
    // The button leaving shares the handler for use, as both need the same clean-up; only the log
    // line tells them apart.
    NotificationManager::AddObserver(ButtonHideNotification, *this, [this](const NotificationPtr& notification) {
        PowerUpTutorialSteps::Log("Super Spade tutorial: the button left the screen unused; the tutorial ends");
        OnSuperSpadeUsed(notification);
    });
    Highlight();
    co_return;
}

void SuperSpadesTutorial::Highlight() {
    SuperSpadeButton& button = *_superSpadeButtonController.Get();
    if (auto* toast = _toastPopupController.Get()) PowerUpTutorialSteps::SlideIn(*toast);
    CardSelectController::LockPlaying(CardSelectControllerLock::ActiveTutorial);
    _locked = true;
    auto manager = PowerUpTutorialSteps::PointerManager();
    if (manager) {
        // Set only when there is a manager to lift the button, unlike the lock, which is taken
        // either way. `Release` therefore undoes the two separately.
        _highlighted = true;
        manager->HighlightObject(&button.GetGameObject(), PowerUpTutorialSteps::HighlightSortingOrder);
    }
    if (ButtonAttentionVfx* pulse = button.ButtonVfx()) pulse->StartGrowAttentionVfxLoop();
    if (manager)
        _pointer = PowerUpTutorialSteps::PointAt(*manager, button.GetTransform());
    else
        PowerUpTutorialSteps::Log("Super Spade tutorial: no pointer manager; the toast alone is shown");
}

// Clearing each flag and resetting the pointer makes a second call harmless, which matters because
// `OnDestroy` calls this again after a normal end.
void SuperSpadesTutorial::Release() {
    if (_highlighted) {
        _highlighted = false;
        if (auto manager = PowerUpTutorialSteps::PointerManager())
            if (SuperSpadeButton* button = _superSpadeButtonController.Get())
                manager->DeHighlightObject(&button->GetGameObject());
    }
    if (_locked) {
        _locked = false;
        CardSelectController::UnlockPlaying(CardSelectControllerLock::ActiveTutorial);
    }
    if (_pointer) _pointer->Dismiss();
    _pointer.reset();
}

void SuperSpadesTutorial::OnSuperSpadeUsed(const NotificationPtr&) {
    // The view lives on while its toast slides away, so another notification can still arrive;
    // without this check the toast would be dismissed a second time.
    if (_ended) return;
    _ended = true;
    // Done before the toast's slide rather than after it, so that card play is free again at once.
    Release();
    PowerUpTutorialSteps::DismissToastThenDestroy(_toastPopupController.Get(), GetGameObject());
}

void SuperSpadesTutorial::OnDestroy() {
    // Both observers' lambdas capture `this` and must be gone before the component is.
    NotificationManager::RemoveObserver(this);
    // Destroyed early (the button or the table went): the hold on card play and the lift go with it.
    if (!_ended && (_highlighted || _locked)) PowerUpTutorialSteps::Log("Super Spade tutorial: removed before its end");
    _ended = true;
    Release();
}

}  // namespace Tarnwick::Spades
