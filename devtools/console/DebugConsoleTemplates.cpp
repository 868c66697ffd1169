/*
 * Assembles the debug console window in code and registers it as a popup template. The window gets
 * a title bar, a wrapping grid of tab buttons and a page area, and a tab controller added to the
 * window joins the buttons to that area. The registry decides which tabs exist: it is asked once
 * to count them, because the page area starts below the last row, and again to create them, so
 * both loops must apply the same test. Registration stores only a builder; the pages are looked up
 * later, when that builder runs.
 */
#include "devtools/console/DebugConsoleTemplates.h"

#include <memory>
#include <string>

#include "devtools/console/DebugConsolePageIds.h"
#include "devtools/console/DebugConsolePages.h"
#include "runtime/assets/AssetSystem.h"
#include "runtime/assets/SceneTemplate.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/GridLayoutGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "ui/popups/PopupGeneric.h"
#include "ui/popups/effects/PopupTransitionEffects.h"
#include "ui/style/UiPalette.h"
#include "ui/tabs/panels/TabButton.h"
#include "ui/tabs/panels/TabPanelController.h"
#include "ui/templates/TemplateParts.h"

namespace Tarnwick::Spades::DebugConsoleTemplates {

namespace {

using Runtime::GameObject;

// These sizes share the units of the 1080 wide layout from which the grid's cell width is
// computed. The tab rows and the page area are both placed from TitleBarHeight, so a change to it
// moves everything below.
constexpr float TitleBarHeight = 130;
constexpr float TabHeight = 84;
constexpr float TabSpacing = 12;
constexpr float Margin = 24;
const Runtime::Color TabFace = Runtime::Color::FromRgba8(0x45, 0x5A, 0x64);
const Runtime::Color PageFace = Runtime::Color::FromRgba8(0x1C, 0x25, 0x29);

// The registry outlives every console made from it: it belongs to the asset system of the run, and a
// relaunch destroys the console with every other object before it installs a new one.
std::shared_ptr<const Runtime::TemplateRegistry> Unowned(const Runtime::TemplateRegistry& registry) {
    // Aliasing an empty shared_ptr gives a pointer with no owner: it reads the registry but never
    // deletes it, and copies of it do not extend the registry's life.
    return std::shared_ptr<const Runtime::TemplateRegistry>(std::shared_ptr<void>(), &registry);
}

// Makes a strip pinned to the parent's top edge. The anchors span the full width, so the width
// delta of -48 leaves 24 free on each side, while the height is taken as it stands because both
// anchors share the same y. Distances from the top are passed as positive numbers and negated
// here, since y grows upward.
GameObject& TopStrip(GameObject& parent, const std::string& name, float fromTop, float height) {
    auto& strip = GameObject::Create(name, &parent);
    strip.GetTransform().SetAnchors({0, 1}, {1, 1});
    strip.GetTransform().SetPivot({0.5f, 1});
    strip.GetTransform().SetAnchoredPosition({0, -fromTop});
    strip.GetTransform().SetSizeDelta({-2 * Margin, height});
    return strip;
}

}  // namespace

PopupGeneric& BuildConsole(GameObject& root, const Runtime::TemplateRegistry& registry) {
    using TemplateParts::Label;
    root.GetTransform().StretchToParent();
    auto& transitions = PopupTransitionEffects::AddFading(root);
    auto& popup = root.AddComponent<PopupGeneric>();
    popup.popupTransitionEffects = Runtime::Ref<PopupTransitionEffects>(&transitions);
    auto& window = TemplateParts::WindowFrame(root, UiPalette::PanelDark);

    auto& titleBar = TopStrip(window, "TitleBar", 0, TitleBarHeight);
    auto& title = Label(GameObject::Create("Title", &titleBar), UiPalette::TitleSize, true, UiPalette::TextLight);
    title.GetTransform().StretchToParent();
    // Keeps the title clear of the close button: its 110 of width plus a gap of 30.
    title.GetTransform().SetOffsetMax({-140, 0});
    title.SetAlignment(Runtime::TextAlignment::Left);
    title.SetText("Debug console");
    auto& closeObject = GameObject::Create("CloseButton", &titleBar);
    closeObject.GetTransform().SetAnchors({1, 0.5f}, {1, 0.5f});
    closeObject.GetTransform().SetPivot({1, 0.5f});
    closeObject.GetTransform().SetAnchoredPosition({0, 0});
    closeObject.GetTransform().SetSizeDelta({110, 110});
    auto& close = TemplateParts::RoundButton(closeObject, 110, UiPalette::Failure, "X", UiPalette::TextLight);
    // The handler captures a plain pointer, so it must not run after the popup is gone. Its
    // subscription is bound to closeObject, which lies under the same root as the popup.
    PopupGeneric* console = &popup;
    close.OnClick().Subscribe(closeObject, [console] { console->CloseAsVoid(); });

    // One tab per page whose template is registered; the rest belong to pages not built into this run.
    auto templates = Unowned(registry);
    int tabs = 0;
    for (const auto& page : DebugConsolePageIds::Pages)
        if (registry.Contains(page.templateId)) ++tabs;
    // Rounds up to whole rows: with 4 columns, 9 tabs give (9 + 3) / 4 = 3 rows, and no tabs give
    // 0.
    const int rows = (tabs + TabColumns - 1) / TabColumns;
    // Spacing lies only between rows, so 3 rows take 3 * 84 + 2 * 12 = 276. The max keeps an empty
    // grid at height 0 instead of -12.
    const float tabsHeight = rows * TabHeight + std::max(0, rows - 1) * TabSpacing;
    auto& tabRow = TopStrip(window, "TabButtons", TitleBarHeight, tabsHeight);
    auto& grid = tabRow.AddComponent<Runtime::GridLayoutGroup>();
    // Four cells and three gaps fill the strip exactly: (1080 - 48 - 36) / 4 = 249 wide.
    grid.SetCellSize({(1080 - 2 * Margin - (TabColumns - 1) * TabSpacing) / TabColumns, TabHeight});
    grid.SetSpacing({TabSpacing, TabSpacing});
    grid.SetConstraint(Runtime::GridLayoutGroup::Constraint::FixedColumnCount);
    grid.SetConstraintCount(TabColumns);

    auto& pageArea = GameObject::Create("Pages", &window);
    pageArea.GetTransform().StretchToParent();
    pageArea.GetTransform().SetOffsetMin({Margin, Margin});
    // The top inset follows the grid's height: with three rows of tabs it is 130 + 276 + 24 = 430.
    pageArea.GetTransform().SetOffsetMax({-Margin, -(TitleBarHeight + tabsHeight + Margin)});
    TemplateParts::Rounded(pageArea, 16, PageFace).SetRaycastTarget(true);
    auto& panels = GameObject::Create("TabPanels", &pageArea);
    panels.GetTransform().StretchToParent();

    // The controller gets its references before the loop, because each tab is handed to it there.
    auto& controller = window.AddComponent<UI::TabPanelController>();
    controller.tabButtons = Runtime::Ref<GameObject>(&tabRow);
    controller.tabPanels = Runtime::Ref<GameObject>(&panels);
    controller.popupBase = Runtime::Ref<PopupBase>(&popup);
    for (const auto& page : DebugConsolePageIds::Pages) {
        if (!registry.Contains(page.templateId)) continue;
        auto& tabObject = GameObject::Create(std::string(page.templateId), &tabRow);
        auto& face = TemplateParts::Rounded(tabObject, 14, TabFace);
        face.SetRaycastTarget(true);
        auto& button = tabObject.AddComponent<Runtime::Button>();
        button.SetTargetGraphic(&face);
        auto& caption = Label(GameObject::Create("Text", &tabObject), 36, true, UiPalette::TextLight);
        caption.GetTransform().StretchToParent();
        caption.SetWordWrapping(false);
        // A long caption stays on one line and shrinks from 36 down to 24 at the least.
        caption.SetAutoSize(true);
        caption.SetFontSizeMin(24);
        caption.SetFontSizeMax(36);
        caption.SetText(std::string(page.caption));
        auto& tab = tabObject.AddComponent<UI::TabButton>();
        // The tab refers to its page by template id and carries an empty asset map. The registry
        // pointer inside does not own, so the tab must not outlive the registry.
        tab.tabTemplate = std::make_shared<Runtime::SceneTemplate>(
            std::string(page.templateId), templates,
            std::map<std::string, std::shared_ptr<const Runtime::DataAsset>, std::less<>>{});
        // Comes last, so the controller is not given a tab that still lacks its template.
        tab.SetTabController(&controller);
    }
    return popup;
}

void Register(Runtime::TemplateRegistry& registry) {
    // The pages are looked up in the registry of the run at each opening, never in the one this was
    // registered in: a launch run again (leaving a sample scene) installs a new asset system with a copy
    // of the templates, and the old registry is gone.
    registry.Register(std::string(PopupId),
                      [](GameObject& root) { BuildConsole(root, Runtime::AssetSystem::Current().Templates()); });
    DebugConsolePages::Register(registry);
}

}  // namespace Tarnwick::Spades::DebugConsoleTemplates
