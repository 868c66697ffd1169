/*
 * Links a click on this object's button to a page of the tab controller. `Awake` subscribes
 * `Select`, which finds the controller and hands it `tabTemplate`; `Select` can also be called
 * directly, without a button.
 */
#include "ui/tabs/panels/TabButton.h"

#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Button.h"
#include "ui/tabs/panels/TabPanelController.h"

namespace Tarnwick::UI {

void TabButton::Awake() {
    _button = Runtime::Ref<Runtime::Button>(GetGameObject().GetComponent<Runtime::Button>());
    if (Runtime::Button* button = _button.Get()) {
        button->OnClick().Subscribe(*this, [this] { Select(); });
    } else {
        Runtime::PlatformLog::Error("TabButton '" + GetGameObject().Name() + "' has no Button on its object; "
                                    "it cannot be pressed");
    }
}

void TabButton::SetTabController(TabPanelController* controller) {
    _tabController = Runtime::Ref<TabPanelController>(controller);
}

void TabButton::Select() {
    TabPanelController* controller = _tabController.Get();
    // The controller found here is not stored, so each press without a set controller searches
    // again and follows the button if it is moved under another parent.
    if (!controller) controller = GetGameObject().GetComponentInParent<TabPanelController>(true);
    if (!controller) {
        Runtime::PlatformLog::Error("TabButton '" + GetGameObject().Name() + "' has no TabPanelController");
        return;
    }
    controller->SelectTabPanel(tabTemplate);
}

}  // namespace Tarnwick::UI
