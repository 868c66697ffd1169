#pragma once

#include <memory>

#include "foundation/core/Notification.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "ui/pointer/UIPointerController.h"

namespace Tarnwick::Spades {

class ChangeBidWidgetController;
class GenericToastPopup;

// The Change Bid tutorial, under the change-bid widget: once the widget has slid in it lifts the widget
// above the dim, points at it and slides its bubble in; the bid change ends it. It does not hold card
// play back: the change comes in the last trick, while the player plays, so the player's hand is lifted
// over the dim too and a player who plays the last card instead goes on (the widget leaves with the
// trick and takes the tutorial with it).
class ChangeBidPowerUpTutorial : public Runtime::Component {
public:
    ~ChangeBidPowerUpTutorial() override;

    static constexpr const char* ChangedBidNotification = "PlayerRequestChangedBid";
    static constexpr const char* UnlockNotification = "UnlockPlayerCardsChangeBidTutorial";

    // Template value: the bubble.
    Runtime::Ref<GenericToastPopup> _toastPopupController;
    // The player's hand; found on the table as the highlight runs, unless given.
    Runtime::Ref<Runtime::GameObject> _playerHand;

    ChangeBidWidgetController* Widget() const { return _changeBidWidgetController.Get(); }
    UIPointerController* Pointer() const { return _pointer.get(); }
    bool IsHighlighted() const { return _highlighted; }

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    void Highlight();
    void OnChangedBid(const NotificationPtr& notification);
    // Puts back what the highlight changed; true when it had run.
    bool DeHighlight();

    Runtime::Ref<ChangeBidWidgetController> _changeBidWidgetController;
    std::unique_ptr<UIPointerController> _pointer;
    bool _highlighted = false;
    bool _ended = false;
};

}  // namespace Tarnwick::Spades
