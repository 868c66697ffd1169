#pragma once

#include <memory>

#include "foundation/core/Notification.h"
#include "runtime/core/Task.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"
#include "ui/pointer/UIPointerController.h"

namespace Tarnwick::Spades {

class GenericToastPopup;
class SuperSpadeButton;

// The Super Spade tutorial, under the Super Spade button: it slides its toast in, holds card play back,
// lifts the button above the dim, makes it pulse and points at it. Using the Super Spade ends it; so
// does the button leaving the screen (the round ended) or going, so card play is never held back for a
// button that is not there.
class SuperSpadesTutorial : public Runtime::Component {
public:
    ~SuperSpadesTutorial() override;

    static constexpr const char* UsedNotification = "SuperSpadeUsed";
    static constexpr const char* ButtonHideNotification = "SuperSpadeButtonHide";

    // Template value: the toast.
    Runtime::Ref<GenericToastPopup> _toastPopupController;

    SuperSpadeButton* Button() const { return _superSpadeButtonController.Get(); }
    UIPointerController* Pointer() const { return _pointer.get(); }
    bool IsHighlighted() const { return _highlighted; }
    bool HoldsCardPlay() const { return _locked; }

protected:
    void Awake() override;
    Runtime::Task<> Start() override;
    void OnDestroy() override;

private:
    void Highlight();
    void OnSuperSpadeUsed(const NotificationPtr& notification);
    void Release();

    Runtime::Ref<SuperSpadeButton> _superSpadeButtonController;
    std::unique_ptr<UIPointerController> _pointer;
    bool _highlighted = false;
    bool _locked = false;
    bool _ended = false;
};

}  // namespace Tarnwick::Spades
