#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "foundation/assets/IAssetInstantiator.h"
#include "foundation/assets/IGameAssetData.h"
#include "runtime/scene/Component.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "ui/localization/LocalizedString.h"
#include "ui/tabs/themed/TabPageNames.h"

namespace Runtime {
class HorizontalLayoutGroup;
}

namespace Tarnwick::Spades {

class TabButton;

// A row of themed tab buttons over their pages, built once when it starts from the template's list: every
// page is made at once and then only shown or hidden. The player profile popup's profile, statistics and
// trophies pages use it.
class TabSystem : public Runtime::Component {
public:
    static constexpr std::string_view TabButtonAssetId = "Tab.Button";

    struct Tab {
        LocalizedString tabName;      // the button's caption
        std::string tabContentName;   // matched against defaultTabName
        Generated::TabPageNames tabContentAsset = Generated::TabPageNames::Tab_ProfilePage;
    };

    // Template values.
    Runtime::Ref<Runtime::GameObject> tabButtonsContainer;
    Runtime::Ref<Runtime::GameObject> tabsContent;
    Runtime::Ref<Runtime::HorizontalLayoutGroup> horizontalLayoutGroup;
    std::vector<Tab> tabs;
    // The tabContentName of the tab to select first; empty or unmatched selects the first tab.
    std::string defaultTabName;

    void SetDefaultTab(const std::string& tabName) { defaultTabName = tabName; }
    void OnTabSelected(TabButton* selectedTab);
    // Every tab button whose object is called `tabName` (a page name such as "Tab_TrophiesPage").
    void DisableTab(std::string_view tabName);
    void EnableTab(std::string_view tabName);
    // The tab button object called like `tabButton`, or null.
    Runtime::GameObject* GetTabButtonObject(const Runtime::GameObject& tabButton) const;

    TabButton* CurrentSelectedTab() const { return _currentSelectedTab.Get(); }
    // The buttons with their pages, in the order of `tabs`.
    using TabButtonContent = std::pair<Runtime::Ref<TabButton>, Runtime::Ref<Runtime::GameObject>>;
    const std::vector<TabButtonContent>& TabButtonContents() const { return _tabButtonContents; }

protected:
    void Awake() override;
    Runtime::Task<> Start() override;

private:
    void SetupTabs();
    void SetTabsActive(std::string_view tabName, bool active);

    std::vector<TabButtonContent> _tabButtonContents;
    Runtime::Ref<TabButton> _currentSelectedTab;
    std::shared_ptr<GameAsset::IAssetInstantiator> _assetInstantiator;
    std::shared_ptr<GameAsset::IGameAssetData> _gameAssetDataHolder;
    bool _setUp = false;
};

}  // namespace Tarnwick::Spades
