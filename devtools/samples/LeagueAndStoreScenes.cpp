/*
 * Assembles the league and store developer screens in code, with no stored layout behind them.
 * Each builder takes the shared frame from SampleScreen::Build, adds its scene component to the
 * frame's root, lays out boards and buttons in the content area and hands the component its
 * parents and row templates. The templates are plain functions that the component can call later,
 * once it has data to show. The helpers above the builders make the pieces that both screens or
 * several rows share.
 */
#include <string>

#include "devtools/samples/OfflineLeagueSampleScene.h"
#include "devtools/samples/SampleScenes.h"
#include "devtools/samples/SampleScreen.h"
#include "devtools/samples/StoreSampleScene.h"
#include "devtools/samples/display/GenericDisplayDataSampleScene.h"
#include "devtools/samples/display/GenericDisplayable.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/SceneManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/HorizontalLayoutGroup.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/LayoutElement.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/VerticalLayoutGroup.h"
#include "ui/style/UiPalette.h"
#include "ui/templates/TemplateParts.h"

namespace Tarnwick::Sample {

namespace {

namespace Palette = Spades::UiPalette;
using Spades::GenericDisplayable;

// The content area below a row of buttons `buttonsHeight` tall: a light board holding a scrolling list.
Runtime::GameObject& ListBoard(Runtime::GameObject& content, const std::string& name, float fromTop, float fromBottom) {
    // Both insets are positive distances from the content's edges. The upper offset is measured
    // from the top right corner, hence the minus signs. The caller gets the list that goes inside
    // the board, which is the parent for its rows.
    auto& board = Runtime::GameObject::Create(name, &content);
    board.GetTransform().StretchToParent();
    board.GetTransform().SetOffsetMin({30, fromBottom});
    board.GetTransform().SetOffsetMax({-30, -fromTop});
    Spades::TemplateParts::Rounded(board, Palette::PanelRadius, Palette::PanelLight).SetRaycastTarget(true);
    return Spades::GenericDisplayDataSampleScene::BuildRowList(board);
}

// A vertical group whose height follows its rows.
Runtime::VerticalLayoutGroup& Stack(Runtime::GameObject& object, float spacing, float indent) {
    // Children take the full width but only the height they ask for, so a row grows as lines are
    // added to it. `indent` goes into the first padding value alone, which sets nested lines in
    // from their heading.
    auto& layout = object.AddComponent<Runtime::VerticalLayoutGroup>();
    layout.SetChildControlWidth(true);
    layout.SetChildForceExpandWidth(true);
    layout.SetChildControlHeight(true);
    layout.SetChildForceExpandHeight(false);
    layout.SetSpacing(spacing);
    layout.SetPadding({indent, 0, 0, 0});
    return layout;
}

GenericDisplayable& Line(Runtime::GameObject& parent, const std::string& name, bool withIcon, float height) {
    auto& object = Runtime::GameObject::Create(name, &parent);
    return GenericDisplayable::Build(object, withIcon, height);
}

// A row that holds more than its own line: its name, description and icon are those of a header line
// at its top, and the row's own displayable fills them.
GenericDisplayable& HeadedRow(Runtime::GameObject& row, Runtime::Color headerColor) {
    // The header is created before anything else the caller adds, so it comes first in the row's
    // stack. The colour goes to the header's background only.
    auto& header = Line(row, "Header", true, GenericDisplayable::RowHeight);
    if (header.background) header.background->SetColor(headerColor);
    // The row's own displayable points at the header's text and icon objects, so filling the row
    // writes into the header line. The background is not handed over.
    auto& shown = row.AddComponent<GenericDisplayable>();
    shown.displayName = header.displayName;
    shown.description = header.description;
    shown.icon = header.icon;
    return shown;
}

OfflineLeagueSampleLeagueWidget& TierRow(Runtime::GameObject& parent) {
    auto& row = Runtime::GameObject::Create("Tier", &parent);
    Stack(row, 6, 0);
    auto& widget = row.AddComponent<OfflineLeagueSampleLeagueWidget>();
    widget.leagueDisplayable = Line(row, "TierDisplayable", true, GenericDisplayable::RowHeight);
    // Participants get a container of their own because the widget matches child i to participant
    // i and destroys the surplus. The heading line must stay outside it.
    auto& participants = Runtime::GameObject::Create("Participants", &row);
    Stack(participants, 4, 60);
    widget.layoutGroupTransform = participants;
    widget.templateParticipant = [](Runtime::GameObject& lines) -> GenericDisplayable& {
        return Line(lines, "Participant", true, 130);
    };
    return widget;
}

Runtime::Button& ToolButton(Runtime::GameObject& row, const std::string& name, const std::string& caption,
                            Runtime::Color color) {
    // The size of 0 by 0 leaves the measuring to the tool row's layout, which controls both width
    // and height.
    return SampleParts::Button(row, name, caption, color, 0, 0);
}

Runtime::GameObject& ToolRow(Runtime::GameObject& content, float fromTop) {
    auto& row = Runtime::GameObject::Create("Buttons", &content);
    // Anchored along the top edge with the pivot on top, so the row hangs down from `fromTop`. A
    // width delta of -60 leaves 30 free at each side; with `fromTop` 30 and height 120 the row
    // covers 30 to 150 below the content's top.
    row.GetTransform().SetAnchors({0, 1}, {1, 1});
    row.GetTransform().SetPivot({0.5f, 1});
    row.GetTransform().SetAnchoredPosition({0, -fromTop});
    row.GetTransform().SetSizeDelta({-60, 120});
    auto& layout = row.AddComponent<Runtime::HorizontalLayoutGroup>();
    layout.SetSpacing(16);
    layout.SetChildControlWidth(true);
    layout.SetChildControlHeight(true);
    layout.SetChildForceExpandWidth(true);
    layout.SetChildForceExpandHeight(true);
    return row;
}

}  // namespace

void SampleScenes::BuildLeague(Runtime::Scene&) {
    // As the first local it is destroyed last, after the component's fields and templates below
    // have been set.
    Runtime::SceneManager::AwakeDeferral deferral;
    SampleScreen screen = SampleScreen::Build("League sample");
    auto& content = *screen.content;
    // The state image sits on the content object itself, so its colour lies behind the buttons and
    // the tier list. It starts in the closed colour because the component recolours it only once a
    // league is available.
    auto& state = content.AddComponent<Runtime::Image>();
    auto& scene = screen.root->AddComponent<OfflineLeagueSampleScene>();
    scene.backgroundImage = state;
    state.SetColor(scene.closedColor);

    auto& tools = ToolRow(content, 30);
    const Runtime::Ref<OfflineLeagueSampleScene> target(scene);
    auto bind = [&](const std::string& name, const std::string& caption, Runtime::Color color,
                    std::function<void(OfflineLeagueSampleScene&)> act) {
        auto& button = ToolButton(tools, name, caption, color);
        // The handler outlives this builder, so it copies `target` and `act` and captures nothing
        // by reference. A press after the component has gone does nothing.
        button.OnClick().Subscribe(button.DestroyCancellationToken(), [target, act] {
            if (target) act(*target);
        });
    };
    bind("ButtonAddDays", "Add 1 day", Palette::Accent, [](OfflineLeagueSampleScene& s) { s.AddDays(1); });
    bind("ButtonAddScore", "Add 100 points", Palette::Accent, [](OfflineLeagueSampleScene& s) { s.AddScore(100); });
    bind("ButtonScoreForBots", "Bots score", Palette::Accent, [](OfflineLeagueSampleScene& s) { s.ScoreForBots(); });
    bind("ButtonResetAll", "Reset all", Palette::Failure, [](OfflineLeagueSampleScene& s) { s.ResetAll(); });

    // The buttons end at 150 below the top, so 180 leaves a gap of 30 above the list.
    auto& rows = ListBoard(content, "Tiers", 180, 30);
    // One tier row is made up front, and the same function serves as the template for more. The
    // component hides this first row while no league is active instead of destroying it.
    TierRow(rows);
    scene.layoutGroup = rows;
    scene.leagueTemplate = TierRow;
}

void SampleScenes::BuildStore(Runtime::Scene&) {
    Runtime::SceneManager::AwakeDeferral deferral;
    SampleScreen screen = SampleScreen::Build("Store sample");
    auto& content = *screen.content;
    auto& scene = screen.root->AddComponent<StoreSampleScene>();

    // The bottom inset clears the inventory part: its board covers 30 to 370 above the content's
    // bottom and its title 380 to 450, so 470 leaves a gap of 20. Changing one of these heights
    // means moving the others.
    auto& catalogs = ListBoard(content, "Catalogs", 30, 470);
    auto& inventoryTitle = Runtime::GameObject::Create("InventoryTitle", &content);
    inventoryTitle.GetTransform().SetAnchors({0, 0}, {1, 0});
    inventoryTitle.GetTransform().SetPivot({0.5f, 0});
    inventoryTitle.GetTransform().SetAnchoredPosition({0, 380});
    inventoryTitle.GetTransform().SetSizeDelta({-60, 70});
    SampleParts::Text(inventoryTitle, Palette::BodySize, Palette::TextLight, true).SetText("Inventory");
    auto& inventoryBoard = Runtime::GameObject::Create("InventoryBoard", &content);
    inventoryBoard.GetTransform().SetAnchors({0, 0}, {1, 0});
    inventoryBoard.GetTransform().SetPivot({0.5f, 0});
    inventoryBoard.GetTransform().SetAnchoredPosition({0, 30});
    inventoryBoard.GetTransform().SetSizeDelta({-60, 340});
    Spades::TemplateParts::Rounded(inventoryBoard, Palette::PanelRadius, Palette::PanelLight).SetRaycastTarget(true);
    auto& inventory = Spades::GenericDisplayDataSampleScene::BuildRowList(inventoryBoard);

    scene.lineTemplate = [](Runtime::GameObject& parent) -> GenericDisplayable& { return Line(parent, "Line", true, 130); };
    // Creation order is display order in a stacked row: heading first, then the group for the
    // items, indented by 40. Only the heading's displayable is returned.
    scene.catalogTemplate = [](Runtime::GameObject& parent) -> GenericDisplayable& {
        auto& row = Runtime::GameObject::Create("Catalog", &parent);
        Stack(row, 8, 0);
        GenericDisplayable& shown = HeadedRow(row, Palette::Accent);
        auto& items = Runtime::GameObject::Create("StoreItemLayoutGroup", &row);
        Stack(items, 8, 40);
        return shown;
    };
    scene.itemTemplate = [](Runtime::GameObject& parent) -> GenericDisplayable& {
        auto& row = Runtime::GameObject::Create("StoreItem", &parent);
        Stack(row, 4, 0);
        GenericDisplayable& shown = HeadedRow(row, Palette::PanelLight);
        // The cost line is separate from the returned displayable, so filling the item's name and
        // icon leaves it untouched.
        Line(row, "costDisplayable", true, 130);
        auto& products = Runtime::GameObject::Create("ProductsLayoutGroup", &row);
        Stack(products, 4, 60);
        auto& buy = SampleParts::Button(row, "ButtonBuy", "Buy", Palette::Success, 0, 0);
        // The stack controls its children's heights, so the button's own size of 0 does not count;
        // this element asks for 96 instead.
        buy.GetGameObject().AddComponent<Runtime::LayoutElement>().SetPreferredHeight(96);
        return shown;
    };
    // Unlike the league screen, no row is made in advance: the component gets just the two parents
    // and the templates.
    scene.catalogLayoutGroup = catalogs;
    scene.inventoryLayoutGroup = inventory;
}

}  // namespace Tarnwick::Sample
