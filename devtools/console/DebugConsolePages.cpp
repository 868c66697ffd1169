/*
 * Builds four of the console's pages, general, logs, objectives and single calls, and registers
 * each builder under its page id. A builder adds the page's component to the root it is given,
 * makes the scrolling column and adds rows from top to bottom, so the order of the calls is the
 * order on screen. Controls the component must reach later are stored in its fields as Refs. Other
 * controls act through callbacks that hold a plain pointer to a component on the same root, so the
 * two share one lifetime. Controls made with an empty callback or no options are handed over for
 * the component to complete.
 */
#include "devtools/console/DebugConsolePages.h"

#include <string>

#include "devtools/console/DebugConfigLogsTab.h"
#include "devtools/console/DebugConfigObjectivesTab.h"
#include "devtools/console/DebugConsoleControls.h"
#include "devtools/console/DebugConsoleGeneralTab.h"
#include "devtools/console/DebugConsolePageIds.h"
#include "devtools/console/DebugConsoleWidgets.h"
#include "devtools/console/GeneralCallsDebugTab.h"
#include "devtools/overlays/OverlayTemplates.h"
#include "meta/profile/PlayerProfileStatTextPopulator.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/TemplateRegistry.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Dropdown.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/LayoutElement.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/Toggle.h"
#include "runtime/ui/VerticalLayoutGroup.h"

namespace Tarnwick::Spades::DebugConsolePages {

namespace {

using namespace DebugConsoleControls;
using Runtime::GameObject;

// Lets the compiler work out the component type, so the assignments below need not spell it. The
// Ref only points at the component; the game object still owns it.
template <class T>
Runtime::Ref<T> RefTo(T& component) {
    return Runtime::Ref<T>(&component);
}

// A group of rows inside a page's column that grows with what is added to it.
GameObject& Group(GameObject& column, const std::string& name) {
    auto& group = GameObject::Create(name, &column);
    auto& layout = group.AddComponent<Runtime::VerticalLayoutGroup>();
    layout.SetSpacing(12);
    layout.SetChildControlWidth(true);
    layout.SetChildForceExpandWidth(true);
    // Rows are stretched in width but not in height, so each keeps the height it asks for. That is
    // why rows added to a group need a preferred height of their own.
    layout.SetChildControlHeight(true);
    layout.SetChildForceExpandHeight(false);
    return group;
}

// Builds one key, type and value row for an event's context. It is given to the objectives page as
// a template, so it runs once per added row and keeps nothing between calls.
void BuildContextRow(GameObject& row) {
    auto& parameter = row.AddComponent<EventContextParameter>();
    auto& line = SideBySide(row, "Line");
    // The row itself is laid out by the container; its one line fills it.
    line.GetTransform().StretchToParent();
    // The line inside is stretched to fit the row and so cannot give it a height; without this the
    // layout has no row height to go by.
    row.AddComponent<Runtime::LayoutElement>().SetPreferredHeight(RowHeight);
    auto& key = Input(line, "Key", "key");
    // The options are copied in the order of TypeCaptions, so the chosen index is also an index
    // into that array.
    std::vector<std::string> types(std::begin(EventContextParameter::TypeCaptions), std::end(EventContextParameter::TypeCaptions));
    auto& type = Choice(line, "Type", types);
    auto& value = Input(line, "Value", "value");
    auto& flag = CheckBox(line, "Bool", "true");
    // The text input and the check box are two ways to enter the same value. The row starts with
    // the text input showing and the box hidden; the component gets both so that it can switch
    // between them.
    flag.GetGameObject().SetActive(false);
    // The callback is empty because removing a row is up to its component, which receives the
    // button below.
    auto& remove = ActionButton(line, "Delete", "Remove", {}, ConsoleControls::DangerColor);
    parameter.keyInputField = RefTo(key);
    parameter.valueInputField = RefTo(value);
    parameter.boolToggle = RefTo(flag);
    parameter.typeDropdown = RefTo(type);
    parameter.deleteButton = RefTo(remove);
}

}  // namespace

DebugConsoleGeneralTab& BuildGeneralPage(GameObject& root) {
    auto& page = root.AddComponent<DebugConsoleGeneralTab>();
    // The callbacks below copy this pointer. Page and buttons sit under the same root, so the
    // pointer stays valid for as long as a button can be pressed.
    DebugConsoleGeneralTab* tab = &page;
    auto& column = PageColumn(root);

    Heading(column, "Running game");
    // Height 0 because the list of played cards can run over several lines. The starting text
    // matches what OnEnable writes when nothing has been played.
    page.cardsPlayedText = RefTo(TextRow(column, "CardsPlayed", "Cards played: none", 0));
    auto& scores = SideBySide(column, "ScoreInputs");
    page.playerScoreInput = RefTo(Input(scores, "PlayerScore", "Player team score"));
    page.opponentScoreInput = RefTo(Input(scores, "OpponentScore", "Opponent team score"));
    // No subscription is made here: the page's Start connects this box to ToggleScoreInputs, and a
    // second one would run it twice for each change.
    page.drawScenarioToggle = RefTo(CheckBox(column, "DrawScenario", "Draw scenario (560 each, one spade)"));
    auto& scoreActions = SideBySide(column, "ScoreActions");
    ActionButton(scoreActions, "OverrideScore", "Override score", [tab] { tab->OverrideGameScore(); });
    ActionButton(scoreActions, "AddScore", "Add to scores", [tab] { tab->ActiveGameScoreAdd(); });
    ActionButton(scoreActions, "MultiplyScore", "Multiply scores", [tab] { tab->ActiveGameScoreMultiply(); });
    auto& resets = SideBySide(column, "Resets");
    ActionButton(resets, "ResetGame", "Forfeit game", [tab] { tab->ResetGame(); }, ConsoleControls::DangerColor);
    ActionButton(resets, "ResetProgress", "Reset level and XP", [tab] { tab->ResetProgress(); }, ConsoleControls::DangerColor);
    ActionButton(column, "SceneSelector", "Scene selector", [tab] { tab->ShowSceneSelector(); });

    Heading(column, "Adverts");
    auto& ads = SideBySide(column, "AdTests");
    ActionButton(ads, "Interstitial", "Show interstitial", [tab] { tab->ShowInterstitialAd(); });
    ActionButton(ads, "Rewarded", "Show rewarded video", [tab] { tab->ShowRewardedAd(); });
    ActionButton(column, "MediationDebugger", "Mediation debugger (stand-in SDK: logs its state)",
                 [tab] { tab->ShowMediationDebugger(); }, ConsoleControls::NeutralColor);
    // The stored switch has a component of its own beside the page's, since it is separate from
    // the advert tests above.
    auto& adsSwitch = root.AddComponent<DebugInterstatialAds>();
    auto& adsToggle = CheckBox(column, "InterstitialAdsEnabled", "interstatialAdsEnabled (stored switch)");
    adsSwitch.interstatialAdsToggle = RefTo(adsToggle);
    DebugInterstatialAds* adsWidget = &adsSwitch;
    // The subscription is bound to the check box itself, so it lasts as long as the box. The
    // component takes a number, so on becomes 1 and off becomes 0.
    adsToggle.OnValueChanged().Subscribe(adsToggle, [adsWidget](bool on) { adsWidget->ToggleInterstatialAds(on ? 1 : 0); });

    Heading(column, "Offline league");
    // Both labels start with the texts that RefreshPlayerOfflineLeagueInfo shows for a league that
    // is not running, so the page reads correctly before its first refresh.
    page.offlineLeagueStatusLabel = RefTo(TextRow(column, "LeagueStatus", "Offline League", 60));
    page.offlineLeaguePlayerStatsLabel = RefTo(TextRow(column, "LeagueStats", "Feature Not Unlocked", 60));
    auto& days = SideBySide(column, "LeagueDays");
    ActionButton(days, "AddDay", "+1 day", [tab] { tab->OfflineLeagueAddDays(1.0); });
    // A quarter of a day is six hours, for stepping through a day in parts.
    ActionButton(days, "AddQuarterDay", "+0.25 day", [tab] { tab->OfflineLeagueAddDays(0.25); });
    ActionButton(days, "AddWeek", "+7 days", [tab] { tab->OfflineLeagueAddDays(7.0); });
    auto& points = SideBySide(column, "LeaguePoints");
    ActionButton(points, "AddScore10", "+10 points", [tab] { tab->OfflineLeagueAddScore(10); });
    ActionButton(points, "AddScore100", "+100 points", [tab] { tab->OfflineLeagueAddScore(100); });
    ActionButton(points, "BotScores", "Bots score", [tab] { tab->OfflineLeagueScoreForBots(); });
    auto& tiers = SideBySide(column, "LeagueTiers");
    ActionButton(tiers, "IncrementTier", "Tier +1", [tab] { tab->OfflineLeagueIncrementTier(); });
    // Sets the current tier's stored increment to 0; the other tiers' values stay as they are.
    // "Reset the whole league" below is the wider tool.
    ActionButton(tiers, "DeleteTierData", "Tier to 0", [tab] { tab->OfflineLeagueDeleteTierData(); },
                 ConsoleControls::DangerColor);
    ActionButton(tiers, "PrintTier", "Log tier", [tab] { tab->OfflineLeaguePrintIncrementTierValue(); }, ConsoleControls::NeutralColor);
    ActionButton(column, "ResetLeague", "Reset the whole league", [tab] { tab->OfflineLeagueResetAll(); },
                 ConsoleControls::DangerColor);

    Heading(column, "Card timings (this game only)");
    auto& speeds = root.AddComponent<DebugConsoleSpeedVariables>();
    // The list starts without options and the Set button below without a callback. Both are passed
    // to the component through its fields, so a change to the timings needs no change here.
    speeds._dropdown = RefTo(Choice(column, "TimingName", {}));
    // The hint has two lines, so its height is 0 and it grows to fit them.
    speeds._defaultText = RefTo(TextRow(column, "TimingHint", "Default: 0.25s\n v2: 0.60s", 0));
    auto& setRow = SideBySide(column, "TimingValue");
    speeds._inputField = RefTo(Input(setRow, "Seconds", "seconds"));
    speeds._setValueButton = RefTo(ActionButton(setRow, "SetTiming", "Set", {}));

    Heading(column, "Partner's avatar");
    auto& avatar = root.AddComponent<DebugConsoleSetAvatarDropdown>();
    // The component handles one kind of avatar, chosen here; a row for another kind would need a
    // second component with its own type and dropdown.
    avatar._avatarType = IAvatarManager::AvatarType::Partner;
    avatar._dropdown = RefTo(Choice(column, "PartnerAvatar", {}));

    // The frame-rate overlay's switch, and the reset that wipes progress and quits: kept in here, out
    // of reach of a stray tap on the table.
    Heading(column, "Debug tools");
    auto& tools = SideBySide(column, "DebugTools");
    // The overlay builders work on an object they are given, so each gets a new one inside the
    // row, which shares its width equally between them.
    OverlayTemplates::BuildFpsToggleButton(GameObject::Create("FpsToggle", &tools));
    OverlayTemplates::BuildResetButton(GameObject::Create("ResetProgressAndQuit", &tools));
    return page;
}

DebugConfigLogsTab& BuildLogsPage(GameObject& root) {
    auto& page = root.AddComponent<DebugConfigLogsTab>();
    DebugConfigLogsTab* tab = &page;
    auto& column = PageColumn(root);
    auto& controls = SideBySide(column, "Controls");
    // Starts with the "all" category alone, so the dropdown has a valid choice before other
    // categories are known.
    auto& categories = Choice(controls, "Category", {std::string(DebugConfigLogsTab::AllCategory)});
    auto& advanced = CheckBox(controls, "AdvancedLogging", "Advanced logging");
    page.categoryDropdown = RefTo(categories);
    page.advancedLoggingToggle = RefTo(advanced);
    // The chosen index is not passed on, since DisplayLatestLogs takes no argument; the page can
    // read the dropdown through categoryDropdown. The Refresh button makes the same call.
    categories.OnValueChanged().Subscribe(categories, [tab](int) { tab->DisplayLatestLogs(); });
    advanced.OnValueChanged().Subscribe(advanced, [tab](bool on) { tab->ToggleAdvancedLogging(on); });
    auto& actions = SideBySide(column, "Actions");
    // Made without a callback and handed to the page, unlike Refresh beside it, which is wired
    // here.
    page.copyBtn = RefTo(ActionButton(actions, "Copy", "Copy to clipboard", {}));
    ActionButton(actions, "Refresh", "Refresh", [tab] { tab->DisplayLatestLogs(); }, ConsoleControls::NeutralColor);
    auto& text = TextRow(column, "LogText", "", 0);
    text.SetFontSize(32);
    // With height 0 the text grows with the log; aligning it to the top left keeps the first line
    // in place as it does.
    text.SetAlignment(Runtime::TextAlignment::TopLeft);
    page.logText = RefTo(text);
    return page;
}

DebugConfigObjectivesTab& BuildObjectivesPage(GameObject& root) {
    auto& page = root.AddComponent<DebugConfigObjectivesTab>();
    DebugConfigObjectivesTab* tab = &page;
    auto& column = PageColumn(root);
    Heading(column, "Test objectives (provider DebugTab)");
    // Created empty, like the event and condition lists below: the options are not known to the
    // builder, so the page gets the dropdown to fill.
    page.triggerDataDropdown = RefTo(Choice(column, "Trigger", {}));
    auto& objectives = SideBySide(column, "ObjectiveActions");
    ActionButton(objectives, "AddObjective", "Add objective", [tab] { tab->AddObjective(); });
    ActionButton(objectives, "ClearObjectives", "Clear them", [tab] { tab->ClearObjectives(); }, ConsoleControls::DangerColor);
    ActionButton(objectives, "ClearTimesTriggered", "Reset counts", [tab] { tab->ClearTimesTriggered(); });

    Heading(column, "Post a game event");
    page.eventNameDropdown = RefTo(Choice(column, "Event", {}));
    auto& rows = Group(column, "EventContext");
    // The page needs two things to add a row: the container to put it in and the function that
    // builds it. Row objects are not made here, so the group starts empty and "Add key" adds the
    // first.
    page.EventContextContainer = Runtime::Ref<GameObject>(&rows);
    page.eventContextParameterTemplate = BuildContextRow;
    auto& post = SideBySide(column, "EventActions");
    ActionButton(post, "AddParameter", "Add key", [tab] { tab->AddContextParameter(); });
    ActionButton(post, "DeleteParameters", "Remove all", [tab] { tab->DeleteAllContextParameters(); },
                 ConsoleControls::DangerColor);
    ActionButton(post, "Post", "Post event", [tab] { tab->TriggerGameEvent(); });

    Heading(column, "Condition rows (for reference)");
    page.conditionNameDropdown = RefTo(Choice(column, "Condition", {}));
    Heading(column, "What the objectives listen to");
    page.objectiveDisplayText = RefTo(TextRow(column, "TrackedEvents", "Tracked Events:", 0));
    return page;
}

// Builds a page with two independent parts: a widget that shows one profile statistic, and a list
// of buttons that the page fills from its own actions.
DebugConsole::GeneralCallsDebugTab& BuildGeneralCallsPage(GameObject& root) {
    auto& page = root.AddComponent<DebugConsole::GeneralCallsDebugTab>();
    auto& column = PageColumn(root);
    Heading(column, "Profile statistic");
    auto& statRow = SideBySide(column, "Statistic");
    auto& widget = root.AddComponent<DebugConsole::DebugPlayerProfileStatWidget>();
    widget._dropdown = RefTo(Choice(statRow, "StatisticName", {}));
    auto& statText = TextRow(statRow, "StatisticText", "", RowHeight);
    statText.SetAlignment(Runtime::TextAlignment::Center);
    // The populator is added to the text's own object, so it sits beside the Text it serves, and
    // the widget reaches the text through it.
    widget._textPopulator = RefTo(statText.GetGameObject().AddComponent<PlayerProfileStatTextPopulator>());
    DebugConsole::DebugPlayerProfileStatWidget* stats = &widget;
    ActionButton(column, "PromoteDay", "Games by day: next day", [stats] { stats->GamesByDayPromoteDay(); });
    Heading(column, "Single calls");
    auto& buttons = Group(column, "Actions");
    // As with the context rows, the page receives an empty container and a function that turns a
    // bare object into a button row, so the number of actions is not fixed here.
    page.contentButtonTransform = Runtime::Ref<GameObject>(&buttons);
    page.buttonObjectTemplate = [](GameObject& button) {
        // The action's button fills its row of the list: the caption is set by the page.
        auto& face = ActionButton(button, "Button", "", {});
        face.GetGameObject().GetTransform().StretchToParent();
        // The stretched button gives its row no height, so the row states one itself, as in
        // BuildContextRow.
        button.AddComponent<Runtime::LayoutElement>().SetPreferredHeight(RowHeight);
    };
    return page;
}

// Registers only the four pages built here, and the console shows tabs for registered ids alone,
// so a new page needs both an entry in DebugConsolePageIds and a registration. The callbacks
// capture nothing, so each use of a template builds a separate page on the root it is handed. The
// ids are string views and are turned into strings for the registry.
void Register(Runtime::TemplateRegistry& registry) {
    registry.Register(std::string(DebugConsolePageIds::General), [](GameObject& root) { BuildGeneralPage(root); });
    registry.Register(std::string(DebugConsolePageIds::Logs), [](GameObject& root) { BuildLogsPage(root); });
    registry.Register(std::string(DebugConsolePageIds::Objectives), [](GameObject& root) { BuildObjectivesPage(root); });
    registry.Register(std::string(DebugConsolePageIds::GeneralCalls),
                      [](GameObject& root) { BuildGeneralCallsPage(root); });
}

}  // namespace Tarnwick::Spades::DebugConsolePages
