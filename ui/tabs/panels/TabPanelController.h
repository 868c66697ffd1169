#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"

namespace Runtime {
class SceneTemplate;
}
namespace Tarnwick::Spades {
class PopupBase;
}
class TabPanel;

namespace Tarnwick::UI {

class TabButton;

// Tabs whose pages are made on first use from their buttons' templates and then kept. The selected
// button is the one at full colour; the others are greyed. The last selection is stored at once in the
// key-value store (not through the queued preferences) and shown again at the next start.
class TabPanelController : public Runtime::Component {
public:
    static constexpr std::string_view LastSelectedTabPanelKey = "TabPanelController.lastSelectedTabPanel";

    // Template values.
    Runtime::Ref<Runtime::GameObject> tabButtons;  // parent of the buttons
    Runtime::Ref<Runtime::GameObject> tabPanels;   // parent of the pages
    Runtime::Ref<Spades::PopupBase> popupBase;

    // The stored name of the last selected button; empty when there is none.
    std::string LastSelectedTabPanel() const;
    void SetLastSelectedTabPanel(const std::string& name);

    void SelectTabPanel(const std::shared_ptr<const Runtime::SceneTemplate>& tabPanelTemplate);

    // The page made for a template, or null before it was first selected.
    TabPanel* CreatedPanel(const std::shared_ptr<const Runtime::SceneTemplate>& tabPanelTemplate) const;

protected:
    Runtime::Task<> Start() override;

private:
    TabButton* FindButton(std::string_view name) const;
    TabPanel* CreatePanel(const std::shared_ptr<const Runtime::SceneTemplate>& tabPanelTemplate);

    std::map<std::shared_ptr<const Runtime::SceneTemplate>, Runtime::Ref<TabPanel>> _createdPanels;
};

}  // namespace Tarnwick::UI
