/*
 * Builds the control trees of five console pages in code and registers each builder under its page
 * id. A builder works on the root object it is given: it sets up the page, adds the tab component,
 * places bands of controls one below another, and stores the controls the tab needs in the tab's
 * public fields. Button actions arrive in one of two ways. Either the handler is passed here, or
 * it is left empty and the button goes to a field, as for the buttons that the popups tab
 * subscribes to in its Start. Those fields must therefore be set before Start runs.
 */
#include "devtools/console/pages/DebugConsolePageTemplates.h"

#include <string>

#include "devtools/console/DebugConsolePageIds.h"
#include "devtools/console/pages/ConsolePageParts.h"
#include "devtools/console/pages/DebugConsoleInventoryTab.h"
#include "devtools/console/pages/DebugConsoleLeaguesTab.h"
#include "devtools/console/pages/DebugConsolePopupsTab.h"
#include "devtools/console/pages/DebugConsoleSaveLoadTab.h"
#include "devtools/samples/display/GenericDisplayDataSampleScene.h"
#include "runtime/render/ShapeTextures.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Dropdown.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/Text.h"

namespace Tarnwick::Spades::DebugConsolePageTemplates {

using namespace ConsolePageParts;

// The click handlers capture the tab by raw pointer, so they may run only while the tab exists.
// The same holds for the other builders in this namespace.
DebugConsoleInventoryTab& BuildInventoryTab(Runtime::GameObject& root) {
    Page(root);
    auto& tab = root.AddComponent<DebugConsoleInventoryTab>();
    DebugConsoleInventoryTab* page = &tab;
    auto& picker = Band(root, "Picker", Gap);
    // The two numbers given to Cell are the start and end of the cell as fractions of its band.
    // The dropdown takes 0 to 0.7 and the amount field 0.7 to 1, so neighbours must share an edge
    // value or they overlap or leave a hole.
    tab.definedItemsDropdown = Runtime::Ref<Runtime::Dropdown>(&Dropdown(Cell(picker, "ItemTypes", 0, 0.7f)));
    auto& amount = Input(Cell(picker, "Amount", 0.7f, 1), "amount");
    tab.amountInput = Runtime::Ref<Runtime::InputField>(&amount);
    // The offset is what lies above: a gap, the picker band and another gap, which makes 2 * Gap +
    // BandHeight. The list below adds one more band and gap in the same way, so a new band here
    // means raising the later offsets by hand.
    auto& actions = Band(root, "Actions", 2 * Gap + BandHeight);
    Button(Cell(actions, "Add", 0, 0.5f), "Add", ActionColor, tab, [page] { page->AddCurrentToInventory(); });
    Button(Cell(actions, "Remove", 0.5f, 1), "Remove", DangerColor, tab, [page] { page->Remove(); });

    auto& list = Rest(root, "Items", 3 * Gap + 2 * BandHeight);
    auto& rows = GenericDisplayDataSampleScene::BuildRowList(list);
    tab.layoutGroup = Runtime::Ref<Runtime::GameObject>(&rows);
    // The template row is built inside the list that tab.layoutGroup refers to, so the list has
    // this child before any item is shown.
    tab.displayableTemplate = Runtime::Ref<GenericDisplayable>(&DebugConsoleInventoryTab::BuildItemRow(rows));
    return tab;
}

// Same two-band layout as the inventory tab, but only the list container is handed over: no row
// template is built for the saves.
DebugConsoleSaveLoadTab& BuildSaveLoadTab(Runtime::GameObject& root) {
    Page(root);
    auto& tab = root.AddComponent<DebugConsoleSaveLoadTab>();
    DebugConsoleSaveLoadTab* page = &tab;
    auto& label = Band(root, "Label", Gap);
    tab.labelInput = Runtime::Ref<Runtime::InputField>(&Input(Cell(label, "LabelInput", 0, 1), "save label"));
    auto& actions = Band(root, "Actions", 2 * Gap + BandHeight);
    Button(Cell(actions, "Save", 0, 0.5f), "Save the game", ActionColor, tab, [page] { page->Save(); });
    Button(Cell(actions, "Load", 0.5f, 1), "Play this save", NeutralColor, tab, [page] { page->Load(); });

    auto& list = Rest(root, "Saves", 3 * Gap + 2 * BandHeight);
    auto& rows = GenericDisplayDataSampleScene::BuildRowList(list);
    tab.layoutGroup = Runtime::Ref<Runtime::GameObject>(&rows);
    return tab;
}

DebugConsolePopupsTab& BuildPopupsTab(Runtime::GameObject& root) {
    Page(root);
    auto& tab = root.AddComponent<DebugConsolePopupsTab>();
    DebugConsolePopupsTab* page = &tab;
    // Places equal bands by index: index 0 starts at Gap and index 2 at 3 * Gap + 2 * BandHeight.
    // Two bands with the same index would lie on top of each other.
    const auto band = [&](const char* name, int index) -> Runtime::GameObject& {
        return Band(root, name, Gap + index * (BandHeight + Gap));
    };
    const auto dropdown = [](Runtime::GameObject& cell) { return Runtime::Ref<Runtime::Dropdown>(&Dropdown(cell)); };
    // The buttons the page wires itself when it starts.
    const auto plain = [&](Runtime::GameObject& cell, const char* caption, Runtime::Color color) {
        // The empty handler is deliberate. DebugConsolePopupsTab::Start subscribes to these
        // buttons through the fields, so a handler given here as well would make one press act
        // twice.
        return Runtime::Ref<Runtime::Button>(&Button(cell, caption, color, tab, {}));
    };
    auto& popup = band("Popup", 0);
    tab._dropdown = dropdown(Cell(popup, "PopupNames", 0, 0.62f));
    tab._typeDropdown = dropdown(Cell(popup, "PopupTypes", 0.62f, 1));
    tab._contextDropdown = dropdown(Cell(band("Context", 1), "Contexts", 0, 1));
    auto& show = band("ShowClose", 2);
    tab._showPopupButton = plain(Cell(show, "ShowPopup", 0, 0.5f), "Show popup", ActionColor);
    tab._closePopupButton = plain(Cell(show, "ClosePopup", 0.5f, 1), "Close popup", NeutralColor);
    auto& announcement = band("Announcement", 3);
    tab._announcementsDropdown = dropdown(Cell(announcement, "Announcements", 0, 0.62f));
    tab._showAnnouncementButton = plain(Cell(announcement, "ShowAnnouncement", 0.62f, 1), "Play", ActionColor);
    auto& tooltips = band("Tooltips", 4);
    // The tooltip and speech bubble buttons have no field in the tab, so Start cannot reach them
    // and their handlers must be given here.
    Button(Cell(tooltips, "TextTooltip", 0, 0.5f), "Text tooltip", NeutralColor, tab, [page] { page->ShowTextTooltip(); });
    Button(Cell(tooltips, "TextImageTooltip", 0.5f, 1), "Text + image tooltip", NeutralColor, tab,
           [page] { page->ShowTextImageTooltip(); });
    auto& more = band("More", 5);
    Button(Cell(more, "SpeechBubble", 0, 0.5f), "Speech bubble", NeutralColor, tab, [page] { page->TestFTUESpeechBubble(); });
    tab._showLoadingWidgetButton = plain(Cell(more, "LoadingWidget", 0.5f, 1), "Loading widget 5 s", NeutralColor);
    // The note continues the numbering as row 6 but is two bands high, which the band helper
    // cannot express, so its offset is written out. It has to move if a seventh band is added.
    auto& note = Band(root, "Note", Gap + 6 * (BandHeight + Gap), 2 * BandHeight);
    Caption(Cell(note, "Text", 0, 1),
            "The tooltip buttons close the console so that the tooltip can be seen; the speech bubble shows over it.",
            SmallTextSize, false, true);
    // ShowTextImageTooltip passes this picture on; without it that button would have a null icon
    // to show.
    tab.tooltipTestIcon = Runtime::ShapeTextures::Circle(96);
    return tab;
}

DebugConsoleLeaguesTab& BuildLeaguesTab(Runtime::GameObject& root) {
    Page(root);
    auto& tab = root.AddComponent<DebugConsoleLeaguesTab>();
    DebugConsoleLeaguesTab* page = &tab;
    // The next free offset, shared by reference with the two helpers below. The order of the calls
    // is therefore the order on the page, and no offset is written by hand.
    float y = Gap;
    // Returns a band at the current offset and then moves y past it and one gap. After the first
    // heading (70 high) and the Simulate band, y is 3 * Gap + 70 + BandHeight.
    const auto next = [&](const char* name, float height = BandHeight) -> Runtime::GameObject& {
        auto& band = Band(root, name, y, height);
        y += height + Gap;
        return band;
    };
    const auto heading = [&](const char* name, const char* text) {
        auto& label = Caption(Cell(next(name, 70), "Text", 0, 1), text, TextSize);
        label.SetFontStyle(Runtime::FontStyle::Bold);
    };

    heading("LeagueHeading", "Offline league: bot scores by tier level");
    auto& simulate = next("Simulate");
    tab.leagueTierLevelInput = Runtime::Ref<Runtime::InputField>(&Input(Cell(simulate, "TierLevels", 0, 0.5f), "tier levels"));
    // No handler is passed; the button is reachable for the tab through startButton. The revenue
    // button further down is handed to its widget in the same way.
    tab.startButton = Runtime::Ref<Runtime::Button>(&Button(Cell(simulate, "Start", 0.5f, 1), "Simulate", ActionColor, tab, {}));

    heading("DealHeading", "Daily deal");
    // The daily-deal widget gets an object of its own because its controls are spread over two
    // bands, which are children of the root and not of this object.
    auto& dealObject = Runtime::GameObject::Create("DailyDeal", &root);
    dealObject.GetTransform().StretchToParent();
    auto& deal = dealObject.AddComponent<DebugConsoleDailyDeal>();
    DebugConsoleDailyDeal* dealWidget = &deal;
    auto& end = next("EndGame");
    Button(Cell(end, "Stop", 0, 0.5f), "Stop the deal game", NeutralColor, deal, [dealWidget] { dealWidget->StopDailyDealGame(); });
    Button(Cell(end, "Win", 0.5f, 1), "Win the deal game", ActionColor, deal, [dealWidget] { dealWidget->WinDailyDealGame(); });
    auto& fill = next("FillMonth");
    deal.yearInputField = Runtime::Ref<Runtime::InputField>(&Input(Cell(fill, "Year", 0, 0.3f), "year"));
    deal.monthInputField = Runtime::Ref<Runtime::InputField>(&Input(Cell(fill, "Month", 0.3f, 0.55f), "month"));
    Button(Cell(fill, "Fill", 0.55f, 1), "Fill the month", ActionColor, deal, [dealWidget] { dealWidget->FillMonthData(); });

    heading("RevenueHeading", "Lifetime advert revenue");
    auto& revenueBand = next("Revenue");
    // This widget sits directly on its band, since both of its controls are in that one band.
    auto& revenue = revenueBand.AddComponent<DebugAccountRevenueController>();
    revenue._inputField = Runtime::Ref<Runtime::InputField>(&Input(Cell(revenueBand, "Value", 0, 0.55f), "revenue"));
    revenue._button = Runtime::Ref<Runtime::Button>(&Button(Cell(revenueBand, "Store", 0.55f, 1), "Store", ActionColor, revenue, {}));

    // The simulation's log last, in whatever height the page has left; it scrolls, as a simulation
    // writes a line per tier level.
    heading("LogHeading", "Simulation log");
    auto& logActions = next("LogActions");
    Button(Cell(logActions, "Copy", 0, 0.5f), "Copy the log", NeutralColor, tab, [page] { page->CopyToClipboard(); });
    Button(Cell(logActions, "Clear", 0.5f, 1), "Clear the log", NeutralColor, tab, [page] { page->ClearLog(); });
    // Rest reads y as the bands above have left it, so a band added after this line would overlap
    // the log. Rich text is off so that angle brackets in a log line appear as typed.
    auto& log = ConsoleControls::ScrollText(ConsoleControls::ScrollList(Rest(root, "Log", y)), "LogText");
    log.SetRichText(false);
    tab.logText = Runtime::Ref<Runtime::Text>(&log);
    // The widgets' own objects hold no pictures; they sit under the bands so the bands take the taps.
    dealObject.SetSiblingIndex(0);
    return tab;
}

DebugConsoleHapticsTab& BuildHapticsTab(Runtime::GameObject& root) {
    Page(root);
    auto& tab = root.AddComponent<DebugConsoleHapticsTab>();
    DebugConsoleHapticsTab* page = &tab;
    Caption(Cell(Band(root, "Note", Gap, 2 * BandHeight), "Text", 0, 1),
            "Plays each strength whatever the player's haptics setting. The desktop has no vibration motor: "
            "the haptics stand-in records each one.",
            SmallTextSize, false, true);
    // The note starts at Gap and is two bands high, so the first button begins one gap below its
    // end, at 2 * Gap + 2 * BandHeight. Each further button adds BandHeight + Gap.
    const float top = 2 * Gap + 2 * BandHeight;
    Button(Cell(Band(root, "Light", top), "Button", 0, 1), "Light (recorded)", ActionColor, tab,
           [page] { page->PlayDebugVibrationLight(); });
    Button(Cell(Band(root, "Medium", top + BandHeight + Gap), "Button", 0, 1), "Medium (recorded)", ActionColor, tab,
           [page] { page->PlayDebugVibrationMedium(); });
    Button(Cell(Band(root, "Heavy", top + 2 * (BandHeight + Gap)), "Button", 0, 1), "Heavy (recorded)", ActionColor, tab,
           [page] { page->PlayDebugVibrationHeavy(); });
    return tab;
}

// The lambdas capture nothing and drop the tab reference that the builder returns, so a builder
// must leave everything its page needs on the root or in the tab's fields.
void Register(Runtime::TemplateRegistry& registry) {
    registry.Register(std::string(DebugConsolePageIds::Inventory), [](Runtime::GameObject& root) { BuildInventoryTab(root); });
    registry.Register(std::string(DebugConsolePageIds::SaveLoad), [](Runtime::GameObject& root) { BuildSaveLoadTab(root); });
    registry.Register(std::string(DebugConsolePageIds::Popups), [](Runtime::GameObject& root) { BuildPopupsTab(root); });
    registry.Register(std::string(DebugConsolePageIds::Leagues), [](Runtime::GameObject& root) { BuildLeaguesTab(root); });
    registry.Register(std::string(DebugConsolePageIds::Haptics), [](Runtime::GameObject& root) { BuildHapticsTab(root); });
}

}  // namespace Tarnwick::Spades::DebugConsolePageTemplates
