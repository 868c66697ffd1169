#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "devtools/console/pages/ConsolePageParts.h"
#include "foundation/assets/IGameAssetData.h"
#include "foundation/core/Context.h"
#include "runtime/render/Sprite.h"
#include "ui/popups/PopupType.h"

namespace Runtime {
class Button;
class Dropdown;
}  // namespace Runtime

namespace Tarnwick::Spades {

// Console page for trying the UI's presentation pieces one by one: any popup of the asset catalogue on
// any popup layer (with a prepared context where there is one), closing a layer's popup, any
// announcement, the two queued tooltips, the onboarding speech bubble and the loading widget.
class DebugConsolePopupsTab : public DebugConsolePage {
public:
    static constexpr const char* NoContexts = "<i>no contexts available</i>";
    static constexpr const char* TooltipText = "This is some text content";
    static constexpr int LoadingWidgetMilliseconds = 5000;
    // The prepared contexts of one popup id, by label in the order they are offered.
    using LabelledContexts = std::vector<std::pair<std::string, ContextPtr>>;

    Runtime::Ref<Runtime::Dropdown> _dropdown;
    Runtime::Ref<Runtime::Dropdown> _typeDropdown;
    Runtime::Ref<Runtime::Dropdown> _contextDropdown;
    Runtime::Ref<Runtime::Button> _showPopupButton;
    Runtime::Ref<Runtime::Button> _closePopupButton;
    Runtime::Ref<Runtime::Button> _showLoadingWidgetButton;
    Runtime::Ref<Runtime::Button> _showAnnouncementButton;
    std::shared_ptr<const Runtime::Sprite> tooltipTestIcon;
    Runtime::Ref<Runtime::Dropdown> _announcementsDropdown;
    std::string _currentAnnouncement;
    std::shared_ptr<GameAsset::IGameAssetData> _gameAssetDataHolder;
    std::vector<std::pair<std::string, LabelledContexts>> _debugContexts;

    DebugConsolePopupsTab();

    void Awake() override;
    Runtime::Task<> Start() override;

    // What the page's buttons do.
    void ShowSelectedPopup();
    void CloseSelectedPopup();
    void ShowLoadingWidget();
    void ShowSelectedAnnouncement();
    void ShowTextTooltip();
    void ShowTextImageTooltip();
    void TestFTUESpeechBubble();

    // The selected popup changed: its prepared context labels, or the one "no contexts" entry.
    void OnPopupSelected(int index);
    void OnAnnouncementSelected(int index);

    // The selected popup layer; Window when the selection names none.
    PopupType SelectedType() const;
    // The prepared contexts of a popup id, null when it has none.
    const LabelledContexts* ContextsOf(const std::string& popupId) const;

private:
    std::vector<std::string> TemplateNames(GameAsset::GameAssetType type, const std::string& prefix) const;
    static std::string SelectedText(const Runtime::Dropdown* dropdown);
};

}  // namespace Tarnwick::Spades
