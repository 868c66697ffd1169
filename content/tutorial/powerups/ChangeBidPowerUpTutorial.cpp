/*
 * Runs the Change Bid tutorial from the widget's slide-in to the bid change. Start finds the
 * widget, begins listening for the change and waits frame by frame until the slide-in is over,
 * then Highlight brings in the bubble, lifts the widget and the player's hand, and points. The
 * tutorial finishes through OnChangedBid, or through OnDestroy when it is removed early. Both
 * paths undo the lift with DeHighlight, and the _ended flag keeps the second from repeating the
 * first.
 */
#include "content/tutorial/powerups/ChangeBidPowerUpTutorial.h"

#include "content/tutorial/powerups/PowerUpTutorialSteps.h"
#include "foundation/core/NotificationManager.h"
#include "hud/powerups/ChangeBidWidgetController.h"
#include "runtime/core/Awaitables.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/Tween.h"
#include "table/GameController.h"
#include "table/hand/SpadesCardFanController.h"
#include "table/GameExternalContext.h"
#include "ui/pointer/IUIPointerManager.h"
#include "ui/pointer/UIPointerController.h"
#include "ui/toasts/GenericToastPopup.h"

namespace Tarnwick::Spades {

ChangeBidPowerUpTutorial::~ChangeBidPowerUpTutorial() = default;

void ChangeBidPowerUpTutorial::Awake() {
    if (auto* toast = _toastPopupController.Get()) PowerUpTutorialSteps::PlaceToast(*toast);
}

Runtime::Task<> ChangeBidPowerUpTutorial::Start() {
    _changeBidWidgetController = GetGameObject().GetComponentInParent<ChangeBidWidgetController>(true);
    if (!_changeBidWidgetController) {
        PowerUpTutorialSteps::LogWarning("Change Bid tutorial: no change-bid widget above it; the tutorial ends");
        Runtime::Destroy(GetGameObject());
        co_return;
    }
    // Registered before the wait, so a bid changed while the widget is still sliding in ends the
    // tutorial too; the _ended check after the loop then keeps the highlight from starting.
    NotificationManager::AddObserver(ChangedBidNotification, *this,
                                     [this](const NotificationPtr& notification) { OnChangedBid(notification); });
    // Bound to the view: destroyed with it (or with the widget above it), it never resumes.
    while (true) {
        // Looked up again each frame, as the widget may go during the wait. A missing one ends the
        // loop, and Highlight then returns without doing anything.
        ChangeBidWidgetController* widget = _changeBidWidgetController.Get();
        if (!widget || widget->IsShowAnimationCompleted()) break;
        auto frame = Runtime::NextFrame();
        co_await frame;
    }
    if (_ended) co_return;
    Highlight();
}

void ChangeBidPowerUpTutorial::Highlight() {
    ChangeBidWidgetController* widget = _changeBidWidgetController.Get();
    if (!widget) return;
    if (auto* toast = _toastPopupController.Get()) PowerUpTutorialSteps::SlideIn(*toast);
    auto manager = PowerUpTutorialSteps::PointerManager();
    if (!manager) {
        PowerUpTutorialSteps::Log("Change Bid tutorial: no pointer manager; the bubble alone is shown");
        return;
    }
    // Set only once there is a manager to lift with. When the bubble alone is shown it stays
    // false, and DeHighlight has no lift to undo.
    _highlighted = true;
    if (!_playerHand)
        if (GameController* controller = GameController::instance())
            if (SpadesCardFanController* hand = controller->GetPlayerHandController(0))
                _playerHand = &hand->GetGameObject();
    // Widget and hand get the same sorting order, so both stand over the dim. The hand may be
    // missing, for instance with no game controller; the manager's pointer form accepts that.
    manager->HighlightObject(&widget->GetGameObject(), PowerUpTutorialSteps::HighlightSortingOrder);
    manager->HighlightObject(_playerHand.Get(), PowerUpTutorialSteps::HighlightSortingOrder);
    _pointer = PowerUpTutorialSteps::PointAt(*manager, widget->GetTransform());
}

bool ChangeBidPowerUpTutorial::DeHighlight() {
    const bool wasHighlighted = _highlighted;
    // Cleared before the work, so a second call returns false and does not restore the objects
    // again. The pointer is dismissed whether or not the flag was set.
    _highlighted = false;
    if (wasHighlighted)
        if (auto manager = PowerUpTutorialSteps::PointerManager()) {
            if (ChangeBidWidgetController* widget = _changeBidWidgetController.Get())
                manager->DeHighlightObject(&widget->GetGameObject());
            manager->DeHighlightObject(_playerHand.Get());
        }
    if (_pointer) _pointer->Dismiss();
    _pointer.reset();
    return wasHighlighted;
}

void ChangeBidPowerUpTutorial::OnChangedBid(const NotificationPtr&) {
    if (_ended) return;
    // Set first: a repeated notification stops at the check above, and the OnDestroy that follows
    // the closing bubble skips its early-removal branch. The lift is undone before the unlock is
    // posted, and the object goes last.
    _ended = true;
    DeHighlight();
    NotificationManager::Post(this, UnlockNotification, GameExternalContext());
    PowerUpTutorialSteps::DismissToastThenDestroy(_toastPopupController.Get(), GetGameObject());
}

void ChangeBidPowerUpTutorial::OnDestroy() {
    // The observer's callback holds a raw this, so it is removed whichever way the tutorial ended.
    NotificationManager::RemoveObserver(this);
    // Taken away early (the widget hid, the table went): nothing it lifted or pointed with stays.
    if (!_ended && DeHighlight()) PowerUpTutorialSteps::Log("Change Bid tutorial: removed before the bid change");
    _ended = true;
}

}  // namespace Tarnwick::Spades
