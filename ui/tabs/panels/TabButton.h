#pragma once

#include <memory>

#include "runtime/scene/Component.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class Button;
class SceneTemplate;
}  // namespace Runtime

namespace Tarnwick::UI {

class TabPanelController;

// A button of a TabPanelController: a click shows its page. It takes the button on its own object when
// it is made.
class TabButton : public Runtime::Component {
public:
    // Template values. Without a controller set, the nearest one above the button is used.
    std::shared_ptr<const Runtime::SceneTemplate> tabTemplate;
    void SetTabController(TabPanelController* controller);

    Runtime::Button* GetButton() const { return _button.Get(); }
    void Select();

protected:
    void Awake() override;

private:
    Runtime::Ref<TabPanelController> _tabController;
    Runtime::Ref<Runtime::Button> _button;
};

}  // namespace Tarnwick::UI
