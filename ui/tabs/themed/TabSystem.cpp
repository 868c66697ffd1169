/*
 * Builds a row of tab buttons with one page each and switches between them. Awake fetches the
 * asset services, and Start runs SetupTabs, which makes the button and page pairs and selects the
 * default one. After that a click travels from TabButton to OnTabSelected, which updates every
 * live button and its page from the shared list of pairs. The button objects carry their page's
 * name, and enabling, disabling and looking up tabs rely on it.
 */
#include "ui/tabs/themed/TabSystem.h"

#include "foundation/assets/GameAssetType.h"
#include "foundation/core/GameSystems.h"
#include "runtime/platform/PlatformLog.h"
#include "ui/tabs/themed/TabButton.h"

namespace Tarnwick::Spades {

using GameAsset::GameAssetType;

void TabSystem::Awake() {
    _assetInstantiator = GameSystems::TryGet<GameAsset::IAssetInstantiator>();
    _gameAssetDataHolder = GameSystems::TryGet<GameAsset::IGameAssetData>();
}

Runtime::Task<> TabSystem::Start() {
    SetupTabs();
    co_return;
}

void TabSystem::SetupTabs() {
    // The tabs are built once: a second set-up would make a second row of buttons over the same pages.
    if (_setUp) return;
    // Set before the services are checked, so a set-up that fails for lack of them is not tried
    // again.
    _setUp = true;
    if (!_assetInstantiator || !_gameAssetDataHolder) {
        Runtime::PlatformLog::Error("TabSystem '" + GetGameObject().Name() +
                                    "': the asset catalogue or instantiator is not registered; no tabs are built");
        return;
    }
    TabButton* defaultButton = nullptr;
    for (const Tab& tab : tabs) {
        const std::string pageName(Generated::TabPageName(tab.tabContentAsset));
        auto buttonReference = _gameAssetDataHolder->GetAssetReferenceByName(GameAssetType::TabViewAssets,
                                                                             TabButtonAssetId);
        TabButton* button = _assetInstantiator->Instantiate<TabButton>(buttonReference, tabButtonsContainer.Get());
        if (!button) {
            Runtime::PlatformLog::Error("TabSystem '" + GetGameObject().Name() + "': the tab button of \"" + pageName +
                                        "\" could not be made; the tab is left out");
            continue;
        }
        // This name is what DisableTab, EnableTab and GetTabButtonObject compare with, for example
        // "Tab_StatsPage"; the caption and tabContentName play no part there.
        button->GetGameObject().SetName(pageName);
        button->SetupTabButton(tab.tabName, this);

        auto pageReference = _gameAssetDataHolder->GetAssetReferenceByName(GameAssetType::TabViewAssets, pageName);
        Runtime::Ref<Runtime::GameObject> page = _assetInstantiator->InstantiateLocal(pageReference, tabsContent.Get());
        if (page)
            page->SetActive(false);
        else
            Runtime::PlatformLog::Error("TabSystem '" + GetGameObject().Name() + "': the page \"" + pageName +
                                        "\" could not be made; its tab shows nothing");
        // A tab whose page failed is still listed, with an empty page reference. A tab whose
        // button failed is not, so positions can differ from `tabs`: if the second of three
        // buttons fails, the third tab sits at index 1.
        _tabButtonContents.emplace_back(Runtime::Ref<TabButton>(button), page);
        if (tab.tabContentName == defaultTabName) defaultButton = button;
    }
    if (_tabButtonContents.empty()) return;

    // A later tab with the default's name wins over an earlier one; no match selects the first tab.
    std::size_t selectedIndex = 0;
    for (std::size_t i = 0; i < _tabButtonContents.size(); ++i)
        if (defaultButton && _tabButtonContents[i].first.Get() == defaultButton) selectedIndex = i;
    const auto& selected = _tabButtonContents[selectedIndex];
    // TabButton::OnThemeChanged reads this to choose between the active and inactive look, so it
    // has to change together with the selection.
    _currentSelectedTab = selected.first;
    if (TabButton* button = selected.first.Get()) button->SelectTab();
    if (Runtime::GameObject* page = selected.second.Get()) page->SetActive(true);
}

// Selecting the current tab again just applies the same state. A null argument matches no entry,
// since dead buttons are skipped before the comparison; all live tabs are then deselected and
// their pages hidden, while _currentSelectedTab keeps its old value.
void TabSystem::OnTabSelected(TabButton* selectedTab) {
    for (const auto& [buttonRef, pageRef] : _tabButtonContents) {
        TabButton* button = buttonRef.Get();
        Runtime::GameObject* page = pageRef.Get();
        if (!button) continue;
        if (button == selectedTab) {
            _currentSelectedTab = buttonRef;
            button->SelectTab();
            if (page) page->SetActive(true);
        } else {
            button->DeselectTab();
            if (page) page->SetActive(false);
        }
    }
}

// Shows or hides the button objects alone. Pages and the selection are untouched, so disabling the
// selected tab leaves its page on screen. Tabs that share a page asset share a name and change
// together.
void TabSystem::SetTabsActive(std::string_view tabName, bool active) {
    for (const auto& entry : _tabButtonContents)
        if (TabButton* button = entry.first.Get(); button && button->GetGameObject().Name() == tabName)
            button->GetGameObject().SetActive(active);
}

void TabSystem::DisableTab(std::string_view tabName) { SetTabsActive(tabName, false); }

void TabSystem::EnableTab(std::string_view tabName) { SetTabsActive(tabName, true); }

// Matches by name and not by identity, so the argument may be any object named like the page. The
// first live match is returned.
Runtime::GameObject* TabSystem::GetTabButtonObject(const Runtime::GameObject& tabButton) const {
    for (const auto& entry : _tabButtonContents)
        if (TabButton* button = entry.first.Get(); button && button->GetGameObject().Name() == tabButton.Name())
            return &button->GetGameObject();
    return nullptr;
}

}  // namespace Tarnwick::Spades
