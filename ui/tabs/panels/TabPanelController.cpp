/*
 * Shows one tab page at a time and remembers which tab was last chosen. Start turns the stored
 * name into a button and selects it; SelectTabPanel then does the visible work for a template: it
 * finds or makes the page, hides its siblings, recolours the buttons and stores the selected
 * button's name. The map of created pages ties a template to its page, so going back to a tab
 * shows the same page with its state kept. Names link the stored value to the buttons, while
 * templates link the buttons to the pages.
 */
#include "ui/tabs/panels/TabPanelController.h"

#include "foundation/core/GameSystems.h"
#include "runtime/assets/SceneTemplate.h"
#include "runtime/math/Color.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/store/KeyValueStore.h"
#include "runtime/ui/Button.h"
#include "ui/popups/PopupBase.h"
#include "ui/tabs/panels/TabButton.h"
#include "ui/tabs/panels/TabPanel.h"

namespace Tarnwick::UI {

namespace {

// Both colours are fully opaque, so selected and unselected tabs differ in brightness and not in
// transparency.
const Runtime::Color SelectedColor{1.0f, 1.0f, 1.0f, 1.0f};
const Runtime::Color UnselectedColor{0.5f, 0.5f, 0.5f, 1.0f};

}  // namespace

std::string TabPanelController::LastSelectedTabPanel() const {
    // Without an open store the result is empty, which FindButton answers with null, so Start goes
    // on to the first tab.
    if (!Runtime::KeyValueStore::HasShared()) return {};
    return Runtime::KeyValueStore::Shared().GetString(LastSelectedTabPanelKey);
}

void TabPanelController::SetLastSelectedTabPanel(const std::string& name) {
    if (!Runtime::KeyValueStore::HasShared()) {
        Runtime::PlatformLog::Warning("TabPanelController '" + GetGameObject().Name() +
                                    "': no key-value store is open; the selected tab is not remembered");
        return;
    }
    Runtime::KeyValueStore::Shared().SetString(LastSelectedTabPanelKey, name);
}

// Compares object names, the same ones SelectTabPanel stores, so renaming a button in the template
// makes an older stored choice unmatched. A child with the right name but no TabButton is passed
// over and the search goes on; among duplicates the first usable one wins.
TabButton* TabPanelController::FindButton(std::string_view name) const {
    Runtime::GameObject* buttons = tabButtons.Get();
    if (!buttons || name.empty()) return nullptr;
    for (Runtime::GameObject* child : buttons->Children())
        if (child->Name() == name)
            if (TabButton* button = child->GetComponent<TabButton>()) return button;
    return nullptr;
}

Runtime::Task<> TabPanelController::Start() {
    TabButton* button = FindButton(LastSelectedTabPanel());
    if (!button) {
        // The stored page may belong to an older build's tab set: fall back to the first tab.
        Runtime::GameObject* buttons = tabButtons.Get();
        // Tries child 0 alone; if that child carries no TabButton, the error below is reported and
        // no later child is looked at.
        if (buttons && buttons->ChildCount() > 0) button = buttons->GetChild(0)->GetComponent<TabButton>();
    }
    if (!button) {
        Runtime::PlatformLog::Error("TabPanelController '" + GetGameObject().Name() +
                                    "': its first tab button is missing; no page is shown");
        co_return;
    }
    button->Select();
}

// The key is the template pointer itself, so two separately loaded templates with equal contents
// would count as different pages. The map's shared pointers also keep each used template alive as
// long as its entry.
TabPanel* TabPanelController::CreatedPanel(
    const std::shared_ptr<const Runtime::SceneTemplate>& tabPanelTemplate) const {
    const auto it = _createdPanels.find(tabPanelTemplate);
    return it == _createdPanels.end() ? nullptr : it->second.Get();
}

TabPanel* TabPanelController::CreatePanel(const std::shared_ptr<const Runtime::SceneTemplate>& tabPanelTemplate) {
    Runtime::GameObject& page = tabPanelTemplate->Instantiate(tabPanels.Get());
    TabPanel* panel = page.GetComponent<TabPanel>();
    if (!panel) {
        Runtime::PlatformLog::Error("TabPanelController '" + GetGameObject().Name() + "': the template \"" +
                                    tabPanelTemplate->TemplateId() + "\" makes no TabPanel; it is not shown");
        // Removes the useless instance from under tabPanels. Nothing was recorded for it, so
        // selecting the tab again makes another attempt.
        Runtime::Destroy(page);
        return nullptr;
    }
    // Recorded before Inject, so a lookup made while the page is being injected already finds it.
    // Assigning through the index also replaces the dead reference of a page that was destroyed.
    _createdPanels[tabPanelTemplate] = Runtime::Ref<TabPanel>(panel);
    panel->Inject(GameSystems::Container(), popupBase.Get());
    return panel;
}

void TabPanelController::SelectTabPanel(const std::shared_ptr<const Runtime::SceneTemplate>& tabPanelTemplate) {
    if (!tabPanelTemplate) {
        Runtime::PlatformLog::Error("TabPanelController '" + GetGameObject().Name() +
                                    "': a tab button without a page template was selected");
        return;
    }
    Runtime::GameObject* panels = tabPanels.Get();
    if (!panels) {
        Runtime::PlatformLog::Error("TabPanelController '" + GetGameObject().Name() + "' has no tabPanels");
        return;
    }
    // A page destroyed by someone else is made again rather than shown as a dead reference.
    TabPanel* panel = CreatedPanel(tabPanelTemplate);
    if (!panel) panel = CreatePanel(tabPanelTemplate);
    if (!panel) return;
    Runtime::GameObject& page = panel->GetGameObject();
    // Only an orphaned page is attached here; one that already has a parent stays where it is.
    if (!page.Parent()) page.SetParent(panels);

    // Goes over all children of tabPanels, so an object placed there by the template is hidden too
    // when a page is selected.
    for (Runtime::GameObject* child : panels->Children()) child->SetActive(child == &page);

    Runtime::GameObject* buttons = tabButtons.Get();
    // The page is already shown at this point; without the button row, only the recolouring and
    // the storing are left out.
    if (!buttons) return;
    for (Runtime::GameObject* child : buttons->Children()) {
        TabButton* tab = child->GetComponent<TabButton>();
        if (!tab) continue;
        const bool selected = tab->tabTemplate == tabPanelTemplate;
        if (Runtime::Button* button = tab->GetButton()) {
            // Changes a copy of the whole block, so the button's other state colours stay as they
            // were set.
            Runtime::ColorBlock colors = button->Colors();
            colors.normalColor = selected ? SelectedColor : UnselectedColor;
            button->SetColors(colors);
        }
        // Stores the button's object name and not the template's id, because FindButton searches
        // by that name. If two buttons share the template, both are highlighted and the later
        // one's name is kept.
        if (selected) SetLastSelectedTabPanel(child->Name());
    }
}

}  // namespace Tarnwick::UI
