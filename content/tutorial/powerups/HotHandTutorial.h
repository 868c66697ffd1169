#pragma once

#include <memory>

#include "foundation/core/Notification.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "ui/pointer/UIPointerController.h"

namespace Tarnwick::Spades {

class CarouselBidPopup;
class GenericToastPopup;
class HotHandButtonController;

// The Hot Hand tutorial on the bidding screen: 0.3 s after it is made it shows the bid screen's toast
// with the Hot Hand's text, holds card play back, lifts the toast, the Hot Hand button and the player's
// hand above the dim and points at the button. Using the Hot Hand ends it; so does the offer ending
// without it (the bid screen closed, or its Hot Hand button gone), so that card play is never held
// back past the bidding.
class HotHandTutorial : public Runtime::Component {
public:
    ~HotHandTutorial() override;

    static constexpr const char* ToastLocKey = "newHandTutorialDesc";
    static constexpr const char* UsedNotification = "HotHandUsed";
    static constexpr int HighlightDelayMilliseconds = 300;

    void InjectDependencies(HotHandButtonController* hotHandButtonController, CarouselBidPopup* bidPopupController);

    UIPointerController* Pointer() const { return _pointer.get(); }
    bool IsHighlighted() const { return _highlighted; }
    bool HoldsCardPlay() const { return _locked; }

protected:
    Runtime::Task<> Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Highlight();
    void OnHotHandUsed(const NotificationPtr& notification);
    bool OfferStillOn() const;
    // Puts back everything the highlight changed and ends the view.
    void End();
    void Release();

    Runtime::Ref<HotHandButtonController> _hotHandButtonController;
    Runtime::Ref<CarouselBidPopup> _bidPopupController;
    Runtime::Ref<GenericToastPopup> _toastPopup;
    Runtime::Ref<Runtime::GameObject> _playerHand;
    std::unique_ptr<UIPointerController> _pointer;
    bool _highlighted = false;
    bool _locked = false;
    bool _ended = false;
};

}  // namespace Tarnwick::Spades
