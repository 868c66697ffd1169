/*
 * Drives the debug console on a running game table: how it is opened, which pages it builds and
 * what their controls do to the live services. Each test makes a ConsoleAtTheTable, which starts
 * the game in or out of debug mode, waits for the bidding screen and then moves clock and frames
 * together. The tests find the console among the open popups, go to a page through its tab, work
 * its widgets or call its methods, and read the effect from services, stored values, notifications
 * and log lines. Forced debug mode and the haptics are global, so the fixture sets them up and
 * puts them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/launch/DebugConsoleSetup.h"
#include "devtools/DebugLogCatcher.h"
#include "devtools/console/DebugButton.h"
#include "devtools/console/DebugConfigLogsTab.h"
#include "devtools/console/DebugConfigObjectivesTab.h"
#include "devtools/console/DebugConsoleGeneralTab.h"
#include "devtools/console/DebugConsolePageIds.h"
#include "devtools/console/DebugConsoleTouchSummoner.h"
#include "devtools/console/DebugConsoleWidgets.h"
#include "devtools/console/GeneralCallsDebugTab.h"
#include "devtools/console/pages/DebugConsolePopupsTab.h"
#include "devtools/console/remote/OverrideDropdowns.h"
#include "foundation/core/DebugEngine.h"
#include "foundation/core/DebugManager.h"
#include "foundation/core/GameSystems.h"
#include "meta/cosmetics/IAvatarManager.h"
#include "meta/league/OfflineLeague.h"
#include "rules/objectives/IObjectiveSystem.h"
#include "rules/values/IStatistics.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/input/KeyCode.h"
#include "runtime/platform/Clipboard.h"
#include "runtime/platform/Haptics.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Canvas.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Dropdown.h"
#include "runtime/ui/InputField.h"
#include "runtime/ui/ScrollRect.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/Toggle.h"
#include "runtime/ui/UiSystem.h"
#include "table/choreography/TableCardChoreographer.h"
#include "tests/app/launch/ScopedCalendar.h"
#include "tests/app/table/TablePlayer.h"
#include "ui/popups/PopupManager.h"
#include "ui/popups/dialog/GenericButtonsPopup.h"
#include "ui/tabs/panels/TabButton.h"
#include "ui/tabs/panels/TabPanelController.h"

namespace {

using AppTests::LaunchWorld;
using AppTests::TablePlayer;
using Runtime::InputEvent;
using Tarnwick::DebugManager;
using Tarnwick::Spades::DebugConsoleTouchSummoner;
using Tarnwick::Spades::GameController;
using Tarnwick::Spades::PopupBase;
using Tarnwick::Spades::PopupManager;
using Tarnwick::Spades::PopupType;

// The frame drawn next: what a test just changed is on it.
void Picture(const std::string& name) {
    // The frame runs whether or not a picture is wanted, so a call moves the table on by one frame
    // in either case. The PNG is written only when SPADES_SCREENSHOT_DIR is set, into that
    // directory and under `name`.
    Runtime::FrameLoop::Current().RunFrame();
    if (const char* dir = std::getenv("SPADES_SCREENSHOT_DIR"))
        Runtime::Screenshot::WritePng(Runtime::UiSystem::Current().GetDrawList(), std::string(dir) + "/" + name + ".png");
}

// Gathers the components of type T below the game scene's root objects, root by root. Without a
// game scene the list is empty, so a test that expects an empty list must first know that the
// table is up.
template <class T>
std::vector<T*> InGame(LaunchWorld& world) {
    std::vector<T*> found;
    if (auto* scene = world.GameScene())
        for (auto* root : scene->RootGameObjects())
            for (auto* each : root->GetComponentsInChildren<T>(true)) found.push_back(each);
    return found;
}

// The open console, if any.
PopupBase* Console() {
    // The console is recognised by its object's name. One that is already closing is passed over
    // even while it is still on the open list, so a test that has just closed it is not handed the
    // old one.
    PopupManager* popups = PopupManager::Resolve();
    if (!popups) return nullptr;
    for (const auto& popup : popups->CurrentOpenPopups())
        if (popup && !popup->IsClosing() && popup->GetGameObject().Name() == DebugConsoleTouchSummoner::PopupName)
            return popup.Get();
    return nullptr;
}

// Tells whether a popup that is a T, or derives from it, is open and not already closing. The cast
// of an empty entry gives null, so IsClosing is never called on one.
template <class T>
bool AnyOpen() {
    if (PopupManager* popups = PopupManager::Resolve())
        for (const auto& popup : popups->CurrentOpenPopups())
            if (dynamic_cast<T*>(popup.Get()) && !popup->IsClosing()) return true;
    return false;
}

// The count runs on through a test, so the expected values grow from hold to hold: 1 after the
// first long one, 2 after the next. Haptics of another kind than the recording one count as zero.
std::size_t Vibrations() {
    auto recording = std::dynamic_pointer_cast<Runtime::RecordingHaptics>(Runtime::Haptics::Current());
    // The summoner's is the one medium tap: the table's own taps are light.
    if (!recording) return 0;
    const auto played = recording->Played();
    return static_cast<std::size_t>(std::count(played.begin(), played.end(), Runtime::HapticImpact::Medium));
}

// Counts into `count` each post of `notification` while `owner` lives.
void CountPosts(const char* notification, Tarnwick::NotificationOwner owner, int& count) {
    // The handler writes through a reference, so the counter has to outlive the last post that can
    // still reach it.
    Tarnwick::NotificationManager::AddObserver(notification, owner, [&count](const Tarnwick::NotificationPtr&) { ++count; });
}

// The table in debug mode with its bidding screen up; wall-clock and game time move together, a
// twentieth of a second a frame.
class ConsoleAtTheTable {
public:
    // The debug flag has to be set before the world starts, because the summoner and the debug
    // button are made while the game comes up. `ready` keeps whether the bidding screen was
    // reached.
    explicit ConsoleAtTheTable(bool debug = true) {
        // Drops the haptics an earlier test may have left, so that its recorded impacts are not
        // counted here.
        Runtime::Haptics::SetCurrent(nullptr);
        DebugManager::SetForceDebug(debug);
        world.Start();
        ready = person.WaitForBidding();
    }
    // The body runs before the members are destroyed, so the flag and the haptics are reset while
    // the world still stands. Without this the next test in the process would begin in forced
    // debug mode.
    ~ConsoleAtTheTable() {
        DebugManager::SetForceDebug(false);
        Runtime::Haptics::SetCurrent(nullptr);
    }

    void Frames(double seconds) {
        // Twenty frames make a second: 3.8 seconds are 76 frames and 0.05 is one. The added half
        // rounds to the nearest whole frame, so a product that falls just short of a whole number
        // does not lose a frame.
        for (int frame = 0; frame < static_cast<int>(seconds * 20 + 0.5); ++frame) {
            // The clock moves before the step, so code that reads the wall clock during the frame
            // already sees the new time.
            calendar.clock->Advance(Runtime::TimeSpan::FromMilliseconds(50));
            person.Step(false);
        }
    }
    void Press(Runtime::Vector2 at, int button = 0) {
        // The event is queued and one frame is run to take it in. That frame counts towards the
        // durations of a test: a press and a release add a tenth of a second to the frames between
        // them.
        Runtime::Input::Queue(InputEvent::Down(at, button));
        Frames(0.05);
    }
    void Release(Runtime::Vector2 at, int button = 0) {
        Runtime::Input::Queue(InputEvent::Up(at, button));
        Frames(0.05);
    }
    void CloseEverything() {
        // Asks the open popups to close, then gives them a second of frames, so that the next step
        // starts without a console on its way out.
        if (PopupManager* popups = PopupManager::Resolve())
            for (const auto& popup : popups->CurrentOpenPopups())
                if (popup) popup->CloseAsVoid();
        Frames(1.0);
    }
    // Opens the console and shows the page `id`; null when either is missing.
    template <class Page>
    Page* ShowPage(std::string_view id) {
        // A console that is already open is kept, so calls one after another move between the tabs
        // of the same console.
        if (!Console()) {
            DebugConsoleTouchSummoner::DisplayDebugConsole();
            Frames(1.0);
        }
        PopupBase* console = Console();
        if (!console) return nullptr;
        Runtime::GameObject* tabs = console->GetGameObject().FindInChildren("TabButtons");
        // The tab objects carry their page's template id as their name, so the id finds the tab. A
        // page without a registered template has no tab and ends here with null.
        Runtime::GameObject* tab = tabs ? tabs->FindChild(id) : nullptr;
        if (!tab) return nullptr;
        tab->GetComponent<Tarnwick::UI::TabButton>()->Select();
        // The selected tab gets four frames before its panel is asked for.
        Frames(0.2);
        auto* controller = console->GetGameObject().GetComponentInChildren<Tarnwick::UI::TabPanelController>();
        // The panel is looked up by the template the tab names. The cast makes a panel of another
        // type give null too, so a result that is not null proves both that the page was made and
        // that it has the expected class.
        return controller ? dynamic_cast<Page*>(controller->CreatedPanel(tab->GetComponent<Tarnwick::UI::TabButton>()->tabTemplate))
                          : nullptr;
    }

    Tarnwick::Spades::DebugConsoleGeneralTab* GeneralPage() {
        return ShowPage<Tarnwick::Spades::DebugConsoleGeneralTab>(Tarnwick::Spades::DebugConsolePageIds::General);
    }

    // Joins the world's error lines into one text, used in failure messages and searched for a
    // phrase by the dropdown test.
    std::string Errors() const {
        std::string all;
        for (const auto& line : world.errors) all += line + "\n";
        return all;
    }

    // The members are made in this order and destroyed in reverse: the calendar is fixed before
    // the world is built, and the world exists before the player that is constructed from it.
    AppTests::ScopedCalendar calendar{Runtime::DateTime(2026, 3, 2, 10, 0, 0, Runtime::DateTimeKind::Utc)};
    LaunchWorld world;
    TablePlayer person{world};
    // Tests assert this first, since the scene, the controller and the board they reach for are
    // there only once the table has come up.
    bool ready = false;
};

// The hold is measured on the wall clock: 3.9 seconds is a plain tap of what lies under the pointer;
// from 4 seconds on it vibrates once, however long it lasts, and its release opens the console and
// clicks nothing. A second button neither starts nor ends it; a hold the system cancels keeps its
// vibration spent, yet the next long hold still opens the console. F12 opens it too.
TEST(DebugConsoleSummoning, AFourSecondHoldOpensTheConsoleOnReleaseAndNothingUnderIt) {
    ConsoleAtTheTable table;
    ASSERT_TRUE(table.ready) << table.person.StallReport();
    // What lies under the pointer: a button over everything that counts its clicks.
    Runtime::GameObject* tableCanvas = nullptr;
    // Keeps the first root that has a canvas; later ones are ignored.
    for (auto* root : table.world.GameScene()->RootGameObjects())
        if (!tableCanvas && root->GetComponent<Runtime::Canvas>()) tableCanvas = root;
    ASSERT_NE(tableCanvas, nullptr);
    auto& layer = Runtime::GameObject::Create("ClickTarget", tableCanvas);
    layer.GetTransform().StretchToParent();
    auto& canvas = layer.AddComponent<Runtime::Canvas>();
    // The layer sorts for itself, on the sorting layer named next, and not along with the canvas
    // it is a child of.
    canvas.SetOverrideSorting(true);
    canvas.SetSortingLayerName("HandPointer");
    auto& target = Runtime::GameObject::Create("Target", &layer);
    target.GetTransform().SetSizeDelta({200, 200});
    auto& face = target.AddComponent<Runtime::Image>();
    // The image has to take raycasts, or the pointer would go through to the table and `clicks`
    // would stay at zero.
    face.SetRaycastTarget(true);
    auto& button = target.AddComponent<Runtime::Button>();
    button.SetTargetGraphic(&face);
    int clicks = 0;
    button.OnClick().Subscribe(target, [&clicks] { ++clicks; });
    // Two frames for the new objects to be laid out before the centre of the target is read.
    table.Frames(0.1);
    const Runtime::Vector2 gear = AppTests::CentreOf(target);
    // Exactly one of each is expected: a second summoner would answer the same hold and upset the
    // counts of vibrations below.
    ASSERT_EQ(InGame<DebugConsoleTouchSummoner>(table.world).size(), 1u);
    ASSERT_EQ(InGame<Tarnwick::Spades::DebugButton>(table.world).size(), 1u);

    table.Press(gear);
    // One frame for the press, 76 here and one for the release make 78 frames, or 3.9 seconds.
    table.Frames(3.8);
    table.Release(gear);
    table.Frames(1.0);
    EXPECT_EQ(Console(), nullptr) << "3.9 seconds is too short";
    EXPECT_EQ(Vibrations(), 0u);
    EXPECT_EQ(clicks, 1) << "a short hold is an ordinary tap";

    table.Press(gear);
    // Eighty frames after the one that took the press, the hold is exactly four seconds old: the
    // shortest that vibrates.
    table.Frames(4.0);
    EXPECT_EQ(Vibrations(), 1u);
    EXPECT_EQ(Console(), nullptr) << "the console opens on the release";
    table.Frames(6.0);
    EXPECT_EQ(Vibrations(), 1u) << "one vibration for a ten-second hold";
    table.Release(gear);
    table.Frames(1.0);
    EXPECT_NE(Console(), nullptr);
    EXPECT_EQ(clicks, 1) << "the release that opened the console also clicked what lay under it";
    Picture("console-opened-by-hold");
    // The console has to be gone before the next step, whose check is that none opens.
    table.CloseEverything();

    // The right button is a second finger: five seconds of it do nothing.
    table.Press(gear, 1);
    table.Frames(5.0);
    table.Release(gear, 1);
    table.Frames(0.5);
    EXPECT_EQ(Console(), nullptr);
    // Still the one vibration from the long hold before.
    EXPECT_EQ(Vibrations(), 1u);

    // Focus lost mid-hold: the release never comes and the vibration stays spent.
    const Runtime::Vector2 felt{gear.x, gear.y - 300};
    table.Press(felt);
    table.Frames(4.5);
    EXPECT_EQ(Vibrations(), 2u);
    // Ends the press without an Up event, so the summoner gets no release to open the console on.
    Runtime::Input::Current().ReleaseAll();
    table.Frames(0.5);
    EXPECT_EQ(Console(), nullptr);
    table.Press(felt);
    table.Frames(4.5);
    // Still two, one from the first long hold and one from the cancelled hold: this one adds none,
    // though its release opens the console below.
    EXPECT_EQ(Vibrations(), 2u);
    table.Release(felt);
    table.Frames(1.0);
    EXPECT_NE(Console(), nullptr);
    table.CloseEverything();

    // Press and release are a frame apart, so the key is seen down in one frame and is up again
    // before the console is closed.
    Runtime::Input::Queue(InputEvent::KeyPress(Runtime::KeyCode::F12));
    table.Frames(0.05);
    Runtime::Input::Queue(InputEvent::KeyRelease(Runtime::KeyCode::F12));
    table.Frames(1.0);
    EXPECT_NE(Console(), nullptr);
    table.CloseEverything();

    // The debug button in the top-left corner.
    auto* debugButton = InGame<Tarnwick::Spades::DebugButton>(table.world).front();
    ASSERT_TRUE(debugButton->GetGameObject().ActiveInHierarchy());
    Picture("table-debug-button");
    // A real tap on the button's object, not a call to the summoner, so the button's place on the
    // screen and its click handler are both put to use.
    table.person.TapObject(debugButton->GetGameObject());
    table.Frames(1.0);
    EXPECT_NE(Console(), nullptr);
}

// The summoner's shortcuts: three league jumps of 0.35 days; the awaitable-notification check opens the
// console, again when it is closed, and leaves no listener behind.
TEST(DebugConsoleSummoning, TheShortcutsMoveTheLeagueAndTheAwaitableCheckEndsItsLoop) {
    ConsoleAtTheTable table;
    ASSERT_TRUE(table.ready) << table.person.StallReport();
    auto* summoner = InGame<DebugConsoleTouchSummoner>(table.world).front();
    auto league = std::dynamic_pointer_cast<Tarnwick::OfflineLeague>(Tarnwick::GameSystems::Get<Tarnwick::IOfflineLeague>());
    // The jumps are made on a running league, so one is started when there is none.
    if (!league->IsActive()) league->StartLeague("Debug Player", "iconSallowmere");
    // Taken before the jumps. The check is that the text of the next update changes, not by how
    // much.
    const std::string before = league->GetNextAutomaticUpdate();
    for (int i = 0; i < 3; ++i) summoner->OfflineLeagueAddDays();
    EXPECT_TRUE(table.world.Logged("Adding 0.35 days to the current Offline League"));
    EXPECT_NE(league->GetNextAutomaticUpdate(), before);

    int opened = 0;
    Runtime::Ref<PopupBase> seen;
    // Counts consoles, not frames with a console. One that stays up for forty frames is counted
    // once, because it equals `seen`; the one opened after the close is another object and is
    // counted again.
    const auto count = [&] {
        PopupBase* console = Console();
        if (console && console != seen.Get()) {
            ++opened;
            seen = Runtime::Ref<PopupBase>(console);
        }
    };
    summoner->DisplayDebugConsoleAwaitable();
    // The count stands in the loop's advance, so it runs after each single frame and cannot miss a
    // console that comes and goes between two looks. Sixty frames are three seconds.
    for (int frame = 0; frame < 60; ++frame, count()) table.Frames(0.05);
    ASSERT_EQ(opened, 1);
    EXPECT_TRUE(table.world.Logged("Finished Pausing"));
    Console()->CloseAsVoid();
    // Four seconds this time, to leave room for the close, the half-second pause that the log
    // names and the second opening.
    for (int frame = 0; frame < 80; ++frame, count()) table.Frames(0.05);
    EXPECT_EQ(opened, 2);
    EXPECT_TRUE(table.world.Logged("Broke the loop!"));
    ASSERT_NE(Console(), nullptr);
    Console()->CloseAsVoid();
    for (int frame = 0; frame < 60; ++frame, count()) table.Frames(0.05);
    EXPECT_EQ(opened, 2) << "the second close posts to no listener";
    // Two pause lines for two openings; a third would mean that the loop had gone on after the
    // second close.
    EXPECT_EQ(std::count(table.world.lines.begin(), table.world.lines.end(), "Pausing for half a second"), 2);
}

// Without the forced flag neither the summoner nor the debug button is in the scene, and the two
// inputs that open the console in the first test, a long hold and F12, open no console and give no
// medium vibration.
TEST(DebugConsoleSummoning, OutsideDebugModeNothingOfTheConsoleIsMade) {
    ConsoleAtTheTable table(false);
    ASSERT_TRUE(table.ready) << table.person.StallReport();
    // The constructor sets only the forced flag, so this confirms that IsDebug agrees before the
    // empty lists below are read as its effect.
    ASSERT_FALSE(DebugManager::IsDebug());
    EXPECT_TRUE(InGame<DebugConsoleTouchSummoner>(table.world).empty());
    EXPECT_TRUE(InGame<Tarnwick::Spades::DebugButton>(table.world).empty());
    const Runtime::Vector2 at{200, 500};
    table.Press(at);
    table.Frames(5.0);
    table.Release(at);
    Runtime::Input::Queue(InputEvent::KeyPress(Runtime::KeyCode::F12));
    table.Frames(1.0);
    EXPECT_EQ(Console(), nullptr);
    EXPECT_EQ(Vibrations(), 0u);
}

// A tab for each page whose template is registered, in the pages' order; each of this folder's pages is
// made from its template with the running services.
TEST(DebugConsolePages, EachRegisteredPageHasATabAndIsBuilt) {
    ConsoleAtTheTable table;
    ASSERT_TRUE(table.ready) << table.person.StallReport();
    DebugConsoleTouchSummoner::DisplayDebugConsole();
    table.Frames(1.0);
    PopupBase* console = Console();
    ASSERT_NE(console, nullptr) << table.Errors();
    // The expected names come from the page table in its own order, less the templates the
    // registry lacks. The test therefore holds for whichever pages are registered, and comparing
    // whole lists checks the order as well as the set.
    std::vector<std::string> expected;
    const auto& registry = Runtime::AssetSystem::Current().Templates();
    for (const auto& page : Tarnwick::Spades::DebugConsolePageIds::Pages)
        if (registry.Contains(page.templateId)) expected.emplace_back(page.templateId);
    std::vector<std::string> shown;
    for (auto* tab : console->GetGameObject().FindInChildren("TabButtons")->Children()) shown.push_back(tab->Name());
    EXPECT_EQ(shown, expected);
    Picture("console");

    auto* general = table.GeneralPage();
    ASSERT_NE(general, nullptr);
    Picture("console-general");
    // Zero is the lower end of the scroll range, so the next picture shows the bottom of the page.
    general->GetGameObject().GetComponentInChildren<Runtime::ScrollRect>()->SetVerticalNormalizedPosition(0);
    Picture("console-general-end");
    // A missing tab, a missing panel and a panel of another class all give null here, so one check
    // covers the three.
    EXPECT_NE(table.ShowPage<Tarnwick::Spades::DebugConfigLogsTab>(Tarnwick::Spades::DebugConsolePageIds::Logs), nullptr);
    Picture("console-logs");
    EXPECT_NE(table.ShowPage<Tarnwick::Spades::DebugConfigObjectivesTab>(Tarnwick::Spades::DebugConsolePageIds::Objectives),
              nullptr);
    Picture("console-objectives");
    auto* calls = table.ShowPage<Tarnwick::Spades::DebugConsole::GeneralCallsDebugTab>(
        Tarnwick::Spades::DebugConsolePageIds::GeneralCalls);
    ASSERT_NE(calls, nullptr);
    Picture("console-calls");
    // 18 actions, one button each, captioned by name, in the table's order.
    ASSERT_EQ(calls->debugMethods.size(), 18u);
    // An action added to the page changes both counts here, and one added at either end also
    // changes the names checked below.
    const auto buttons = calls->contentButtonTransform->Children();
    ASSERT_EQ(buttons.size(), 18u);
    EXPECT_EQ(buttons.front()->Name(), "TestActionCall");
    EXPECT_EQ(buttons.back()->Name(), "ShowChangeBidPopup");
    EXPECT_EQ(buttons.front()->GetComponentInChildren<Runtime::Text>()->GetText(), "TestActionCall");
    // No button has been pressed yet, so this line comes from building the page and not from
    // running the action.
    EXPECT_TRUE(table.world.Logged("Attributesvoid TestActionCall()"));

    // The last page shown is shown again at the next opening.
    table.CloseEverything();
    DebugConsoleTouchSummoner::DisplayDebugConsole();
    table.Frames(1.0);
    ASSERT_NE(Console(), nullptr);
    // Read from the stored key and not from the widgets. The calls page was the last one shown, so
    // the key must still name it after the second opening, which shows that opening has not put it
    // back to the first tab.
    EXPECT_EQ(Runtime::KeyValueStore::Shared().GetString(Tarnwick::UI::TabPanelController::LastSelectedTabPanelKey),
              std::string(Tarnwick::Spades::DebugConsolePageIds::GeneralCalls));
}

// Reads the live board anew on each call, so a list taken earlier is a snapshot to compare with.
// It needs a running controller with a board. Team 0 is the player's and team 1 the opponents', in
// the order SeatsOfTeam gives the seats.
std::vector<std::int32_t> SeatScores(std::int32_t team) {
    auto* controller = GameController::instance();
    std::vector<std::int32_t> scores;
    for (std::int32_t seat : controller->currentGameBoard->SeatsOfTeam(team))
        scores.push_back(controller->currentGameBoard->ScoreBySeat()[static_cast<std::size_t>(seat)]);
    return scores;
}

// The general page's actions, each on the service it drives: the live team scores, the statistics, the
// offline league, the scene selector, the table's card timings, the partner's avatar, the stored ads switch.
TEST(DebugConsolePages, TheGeneralPageActsOnTheRunningGame) {
    ConsoleAtTheTable table;
    ASSERT_TRUE(table.ready) << table.person.StallReport();
    auto* page = table.GeneralPage();
    ASSERT_NE(page, nullptr);
    int scoreChanges = 0;
    // The page owns the observer, so the count is tied to the page and not to the test.
    CountPosts("DebugChangeScore", *page, scoreChanges);

    // A player input that is not a number and an opponent input of 30: only the opponents change.
    const auto player = SeatScores(0);
    auto opponents = SeatScores(1);
    page->playerScoreInput->SetText("abc");
    page->opponentScoreInput->SetText("30");
    page->ActiveGameScoreAdd();
    EXPECT_EQ(SeatScores(0), player);
    for (auto& score : opponents) score += 30;
    EXPECT_EQ(SeatScores(1), opponents) << "30 for each seat of the team";
    // An input that was used is emptied; one that was refused keeps its text.
    EXPECT_EQ(page->playerScoreInput->GetText(), "abc");
    EXPECT_EQ(page->opponentScoreInput->GetText(), "");
    EXPECT_TRUE(table.world.Logged("Successfully added 30 to the Opponent Team for a resulting score of: "));
    EXPECT_FALSE(table.world.Logged("to the Player Team"));
    // One post for the whole action, though it wrote the score of each seat in the team.
    EXPECT_EQ(scoreChanges, 1);
    // 101 multiplied by 1.5 is 151: each seat's score is truncated.
    page->opponentScoreInput->SetText(std::to_string(101 - opponents.front()));
    // The amount typed is the gap to 101, so the first seat now stands at 101 whatever it had: a
    // score of 30 would make the amount 71. The odd number leaves a half for the multiplication to
    // cut off.
    page->ActiveGameScoreAdd();
    page->opponentScoreInput->SetText("1.5");
    page->ActiveGameScoreMultiply();
    EXPECT_EQ(SeatScores(1).front(), 151);
    EXPECT_TRUE(table.world.Logged("Successfully multiplied x1.5 to the Opponent Team Score for a resulting score of: "));
    // Three posts by now: the 30 added, the gap added and the product.
    EXPECT_EQ(scoreChanges, 3);

    // The draw scenario fixes both inputs at 500 and locks them.
    page->drawScenarioToggle->SetIsOn(true);
    EXPECT_EQ(page->playerScoreInput->GetText(), "500");
    EXPECT_FALSE(page->opponentScoreInput->Interactable());
    page->drawScenarioToggle->SetIsOn(false);
    // Switching the scenario off empties the inputs and does not bring back what they held: the
    // player's was last given "abc".
    EXPECT_EQ(page->playerScoreInput->GetText(), "");
    EXPECT_TRUE(page->playerScoreInput->Interactable());
    // Both inputs are empty now, so the override stops at a log line and the console stays open.
    // The next test follows one that goes through.
    page->OverrideGameScore();
    EXPECT_TRUE(table.world.Logged("Attempted to override the score with one or more score override values missing."));
    EXPECT_NE(Console(), nullptr) << "a failed override forfeits nothing";

    // Progress reset.
    auto statistics = Tarnwick::GameSystems::Get<Tarnwick::IStatistics>();
    // A level of 7 makes the reset visible, as the level goes back to 1 and not to 0, while the
    // experience goes back to 0.
    statistics->Set("level", 7, Tarnwick::MakeContext());
    page->ResetProgress();
    table.Frames(0.2);
    EXPECT_EQ(statistics->Get("level"), 1);
    EXPECT_EQ(statistics->Get("experience"), 0);
    EXPECT_TRUE(page->GetGameObject().ActiveSelf());

    // The league: a score added with no league running starts one for "Debug Player".
    auto league = std::dynamic_pointer_cast<Tarnwick::OfflineLeague>(Tarnwick::GameSystems::Get<Tarnwick::IOfflineLeague>());
    ASSERT_NE(league, nullptr);
    // A league that is already running is cleared, so that adding the score has to start a new
    // one.
    if (league->IsActive()) league->ResetAll();
    page->OfflineLeagueAddScore(100);
    table.Frames(0.5);
    ASSERT_TRUE(league->IsActive());
    EXPECT_EQ(league->GetCurrentPlayerState().name, "Debug Player");
    // Both labels are compared with the league's own state, so the test does not depend on which
    // tier a new league begins in.
    EXPECT_EQ(page->offlineLeagueStatusLabel->GetText(), "Offline League (" + league->GetCurrentLeagueTier().name + ")");
    EXPECT_EQ(page->offlineLeaguePlayerStatsLabel->GetText(), league->GetCurrentPlayerState().ToString());
    page->OfflineLeagueResetAll();
    // No frame runs between the reset and this check, so the label is rewritten within the call
    // itself.
    EXPECT_EQ(page->offlineLeaguePlayerStatsLabel->GetText(), "Feature Not Unlocked");

    // The scene selector offers its four scenes; an unknown name loads nothing.
    page->ShowSceneSelector();
    table.Frames(1.0);
    EXPECT_TRUE(AnyOpen<Tarnwick::Spades::GenericButtonsPopup>());
    EXPECT_FALSE(Tarnwick::Spades::DebugConsoleGeneralTab::LoadSceneByName("NoSuchScene"));
    EXPECT_TRUE(table.world.Logged("Scene selector: no scene \"NoSuchScene\" is registered"));
}

// The draw scenario: the override forfeits the game in progress and the table takes up the overridden
// game, every seat at 560 with one spade in hand.
TEST(DebugConsolePages, TheScoreOverrideResumesTheOverriddenGame) {
    ConsoleAtTheTable table;
    ASSERT_TRUE(table.ready) << table.person.StallReport();
    auto* page = table.GeneralPage();
    ASSERT_NE(page, nullptr);
    int forfeits = 0;
    CountPosts("RequestForfeit", *page, forfeits);
    page->drawScenarioToggle->SetIsOn(true);
    page->OverrideGameScore();
    // Also checked without a frame between: the forfeit is posted by the override itself.
    EXPECT_EQ(forfeits, 1);
    // The controller is looked up anew on each call, because there may be none, or none with a
    // board, while the overridden game comes up. An empty score list counts as not yet there,
    // since all_of is true for an empty range.
    const auto overridden = [] {
        auto* controller = GameController::instance();
        if (!controller || !controller->currentGameBoard) return false;
        const auto& scores = controller->currentGameBoard->ScoreBySeat();
        return !scores.empty() && std::all_of(scores.begin(), scores.end(), [](std::int32_t s) { return s == 560; });
    };
    // Waits at most 600 frames, thirty seconds, and stops at the first one after which the scores
    // are in place.
    for (int frame = 0; frame < 600 && !overridden(); ++frame) table.Frames(0.05);
    EXPECT_TRUE(overridden()) << table.person.StallReport();
    EXPECT_EQ(Console(), nullptr);
}

// The card timings write the table's own fields; the avatar dropdown opens on the partner's avatar and
// changes it; the ads switch is stored as 1 on a first start.
TEST(DebugConsolePages, TheWidgetsSetTimingsAvatarsAndTheAdsSwitch) {
    ConsoleAtTheTable table;
    ASSERT_TRUE(table.ready) << table.person.StallReport();
    auto* page = table.GeneralPage();
    ASSERT_NE(page, nullptr);
    auto* speeds = page->GetGameObject().GetComponent<Tarnwick::Spades::DebugConsoleSpeedVariables>();
    ASSERT_NE(speeds, nullptr);
    Runtime::Dropdown& timing = *speeds->_dropdown;
    ASSERT_EQ(timing.Options().size(), 5u);
    // Set from code, yet the hint below follows, so a change of value is handled the same way
    // without a tap.
    timing.SetValue(3);
    EXPECT_EQ(timing.Options()[3].text, "trickPileMove");
    EXPECT_EQ(speeds->_defaultText->GetText(), "Default: 2s\n v2: 1.5s");
    speeds->_inputField->SetText("0.5");
    // Goes through the button's click event, so the link from the button to the timing is tested
    // as well.
    speeds->_setValueButton->OnClick().Invoke();
    // The option is captioned trickPileMove, but the field it writes is trickWinMove. The two
    // names differ, so look for the field when following a timing into the choreographer.
    EXPECT_FLOAT_EQ(GameController::instance()->choreographer->trickWinMove, 0.5f);
    speeds->_inputField->SetText("fast");
    EXPECT_FALSE(speeds->SetValue());
    // Text that is no number is refused as a whole: the 0.5 set before stays.
    EXPECT_FLOAT_EQ(GameController::instance()->choreographer->trickWinMove, 0.5f);
    // Shown again, the dropdown starts over at the first timing; the hint keeps its text.
    page->GetGameObject().SetActive(false);
    // Off and on again shows the page anew without closing the console.
    page->GetGameObject().SetActive(true);
    EXPECT_EQ(timing.Value(), 0);
    EXPECT_EQ(speeds->_defaultText->GetText(), "Default: 2s\n v2: 1.5s");

    auto* avatar = page->GetGameObject().GetComponent<Tarnwick::Spades::DebugConsoleSetAvatarDropdown>();
    ASSERT_NE(avatar, nullptr);
    auto avatars = Tarnwick::GameSystems::Get<Tarnwick::IAvatarManager>();
    Runtime::Dropdown& choice = *avatar->_dropdown;
    // At least two avatars are needed, as the test has to choose one that is not the present one.
    ASSERT_GE(choice.Options().size(), 2u);
    const auto partner = avatars->GetAvatar(Tarnwick::IAvatarManager::AvatarType::Partner);
    ASSERT_NE(partner, nullptr);
    EXPECT_EQ(choice.Options()[static_cast<std::size_t>(choice.Value())].text, partner->name);
    // Option 1 when the dropdown stands at 0, otherwise option 0, so the value set next differs
    // from the present one.
    const int other = choice.Value() == 0 ? 1 : 0;
    choice.SetValue(other);
    EXPECT_EQ(avatars->GetAvatar(Tarnwick::IAvatarManager::AvatarType::Partner)->name,
              choice.Options()[static_cast<std::size_t>(other)].text);

    auto* ads = page->GetGameObject().GetComponent<Tarnwick::Spades::DebugInterstatialAds>();
    ASSERT_NE(ads, nullptr);
    // The fallback of -1 tells a missing key from a stored 0, so a 1 here proves that the switch
    // was really written on the first start.
    EXPECT_EQ(table.world.store->GetInt("interstatialAdsEnabled", -1), 1);
    EXPECT_TRUE(ads->interstatialAdsToggle->IsOn());
    ads->interstatialAdsToggle->SetIsOn(false);
    EXPECT_EQ(table.world.store->GetInt("interstatialAdsEnabled", -1), 0);
}

// The logs page shows the catcher's lines and the last 15 of a category; the objectives page registers
// test objectives, summarises them and posts an event with a typed context; the calls page's actions
// post what they name.
TEST(DebugConsolePages, TheLogsObjectivesAndCallsPagesActOnTheirServices) {
    ConsoleAtTheTable table;
    ASSERT_TRUE(table.ready) << table.person.StallReport();
    auto debug = std::dynamic_pointer_cast<Tarnwick::DebugEngine>(Tarnwick::GameSystems::Get<IDebug>());
    ASSERT_NE(debug, nullptr);
    for (int i = 1; i <= 40; ++i) debug->Log("line " + std::to_string(i), "ConsoleTestCategory");
    Runtime::PlatformLog::Info("a line the catcher keeps");
    auto* logs = table.ShowPage<Tarnwick::Spades::DebugConfigLogsTab>(Tarnwick::Spades::DebugConsolePageIds::Logs);
    ASSERT_NE(logs, nullptr);
    ASSERT_NE(logs->debugLogCatcher, nullptr);
    EXPECT_NE(logs->logText->GetText().find("a line the catcher keeps\n"), std::string::npos);
    Runtime::Dropdown& categories = *logs->categoryDropdown;
    // The place of the category depends on what else has been logged, so it is found by its text.
    // It must be at least 1, which also makes the selection below a change from the first entry.
    int index = -1;
    for (std::size_t i = 0; i < categories.Options().size(); ++i)
        if (categories.Options()[i].text == "ConsoleTestCategory") index = static_cast<int>(i);
    ASSERT_GE(index, 1);
    categories.SetValue(index);
    // The last fifteen of the forty, oldest first, each ended by a newline.
    std::string expected;
    for (int i = 26; i <= 40; ++i) expected += "line " + std::to_string(i) + "\n";
    EXPECT_EQ(logs->logText->GetText(), expected);
    // The copy takes the text on show, so the clipboard holds the same fifteen lines and not the
    // whole log.
    logs->copyBtn->OnClick().Invoke();
    EXPECT_EQ(Runtime::Clipboard::Current()->GetText(), expected);
    logs->advancedLoggingToggle->SetIsOn(true);
    EXPECT_TRUE(DebugManager::IsAdvancedLoggingEnabled());
    EXPECT_EQ(table.world.store->GetInt("AdvancedDebugLoggerEnabled", -1), 1);
    // DebugManager holds this flag, not the page, so it is switched off again before the test goes
    // on.
    logs->advancedLoggingToggle->SetIsOn(false);
    Picture("console-logs-category");

    auto* objectives =
        table.ShowPage<Tarnwick::Spades::DebugConfigObjectivesTab>(Tarnwick::Spades::DebugConsolePageIds::Objectives);
    ASSERT_NE(objectives, nullptr);
    Runtime::Dropdown& triggers = *objectives->triggerDataDropdown;
    ASSERT_FALSE(triggers.Options().empty());
    // Cleared first, so that the two counted below are the two added here.
    objectives->ClearObjectives();
    objectives->AddObjective();
    objectives->AddObjective();
    const std::string summary = objectives->DisplayTrackedObjectives();
    EXPECT_NE(summary.find(": x"), std::string::npos) << summary;
    std::size_t mine = 0;
    auto system = Tarnwick::GameSystems::Get<Tarnwick::IObjectiveSystem>();
    // A true comparison adds one, so this counts the objectives whose provider is "DebugTab" and
    // leaves the game's own out.
    for (const auto& instance : system->GetAllRegistered(nullptr)) mine += instance->providerId == "DebugTab";
    EXPECT_EQ(mine, 2u);
    objectives->ClearObjectives();
    mine = 0;
    for (const auto& instance : system->GetAllRegistered(nullptr)) mine += instance->providerId == "DebugTab";
    EXPECT_EQ(mine, 0u);

    // An event with a bool and an int in its context; a repeated key posts nothing.
    Tarnwick::ContextPtr received;
    Tarnwick::NotificationManager::AddObserver("DebugChangeScore", *objectives,
                                               [&](const Tarnwick::NotificationPtr& n) { received = n->data; });
    auto& flag = objectives->AddContextParameter();
    auto& count = objectives->AddContextParameter();
    // The two new rows get a couple of frames before their fields are used.
    table.Frames(0.1);
    flag.keyInputField->SetText("flag");
    // In this dropdown 1 is the bool, which hides the text field and takes its value from the
    // toggle, and 2, used below, is the int.
    flag.typeDropdown->SetValue(1);
    EXPECT_FALSE(flag.valueInputField->GetGameObject().ActiveSelf());
    flag.boolToggle->SetIsOn(true);
    count.keyInputField->SetText("count");
    count.typeDropdown->SetValue(2);
    // The letter is dropped and the digits on both sides stay, so "4x2" becomes "42" and arrives
    // in the context as the number 42.
    count.valueInputField->SetText("4x2");
    EXPECT_EQ(count.valueInputField->GetText(), "42") << "an int field takes digits only";
    const auto& events = Tarnwick::Spades::DebugConfigObjectivesTab::GameEvents();
    const auto event = std::find_if(events.begin(), events.end(), [](const auto& e) { return e.member == "DebugChangeScore"; });
    // The options follow the order of GameEvents, so the distance from its start is the option to
    // select.
    objectives->eventNameDropdown->SetValue(static_cast<int>(event - events.begin()));
    ASSERT_TRUE(objectives->TriggerGameEvent());
    ASSERT_NE(received, nullptr);
    bool flagValue = false;
    std::int32_t countValue = 0;
    // The flag has to be present as a bool and also true; a stored false would pass the lookup
    // alone.
    EXPECT_TRUE(received->TryGetAs("flag", flagValue) && flagValue);
    EXPECT_TRUE(received->TryGetAs("count", countValue));
    EXPECT_EQ(countValue, 42);
    // Emptied so that a null after the second try shows that nothing was posted.
    received.reset();
    count.keyInputField->SetText("flag");
    EXPECT_FALSE(objectives->TriggerGameEvent());
    EXPECT_EQ(received, nullptr);
    Picture("console-objectives-context");

    auto* calls = table.ShowPage<Tarnwick::Spades::DebugConsole::GeneralCallsDebugTab>(
        Tarnwick::Spades::DebugConsolePageIds::GeneralCalls);
    ASSERT_NE(calls, nullptr);
    // Four names are watched and three posts are expected: none of the buttons pressed here should
    // post RvRewardRequest, and if one did, it would show up in the list.
    std::vector<std::string> posted;
    for (const char* name : {"ChangeBidButtonShow", "ChangeBidButtonHide", "RvRewardRequest", "PlayerRequestChangedBid"})
        Tarnwick::NotificationManager::AddObserver(name, *calls, [&posted, name](const Tarnwick::NotificationPtr&) { posted.push_back(name); });
    // An ASSERT inside a lambda leaves the lambda only. A missing button therefore fails the test
    // but lets the presses after it go on.
    const auto press = [&](const char* caption) {
        Runtime::GameObject* button = calls->contentButtonTransform->FindChild(caption);
        ASSERT_NE(button, nullptr) << caption;
        button->GetComponentInChildren<Runtime::Button>()->OnClick().Invoke();
    };
    press("TestActionCall");
    EXPECT_TRUE(table.world.Logged("Test Action"));
    press("ShowChangeBidButton");
    press("HideChangeBidButton");
    press("TestChangeBidStatisticIncrementEventAction");
    // Compares the whole list, so the order of the posts counts as well.
    EXPECT_EQ(posted, (std::vector<std::string>{"ChangeBidButtonShow", "ChangeBidButtonHide", "PlayerRequestChangedBid"}));
    press("TestAssetHolderLoad");
    EXPECT_TRUE(table.world.Logged("Debug bid change condition"));
    press("LogMobileAudioSettings");
    EXPECT_TRUE(table.world.Logged("[AudioSystem] musicEnabled: "));
}

}  // namespace

namespace {

// Taps `dropdown` open, then the option `index` in its open list; true when the list opened.
bool ChooseByTapping(ConsoleAtTheTable& table, Runtime::Dropdown& dropdown, int index, const std::string& picture) {
    table.person.TapObject(dropdown.GetGameObject());
    table.Frames(0.5);
    if (!dropdown.IsExpanded()) return false;
    Picture(picture);
    // The entries of an open list are named by place and text: option 1 with the text
    // "ConsoleTestCategory" is "Item 1: ConsoleTestCategory".
    const std::string item = "Item " + std::to_string(index) + ": " + dropdown.Options()[static_cast<std::size_t>(index)].text;
    Runtime::GameObject* option = Runtime::GameObject::Find(item);
    // An entry that is not found gives false too, although the list did open.
    if (!option) return false;
    table.person.TapObject(*option);
    // Leaves time for the list to close, which the callers check afterwards.
    table.Frames(0.5);
    return true;
}

}  // namespace

// A dropdown of each of the pages' three layouts (the column, bands of cells, bands of boxes) opens its
// list under a tap and takes the option tapped in it; the popups page's empty entry logs no tag error.
TEST(DebugConsolePages, ADropdownOfEachLayoutOpensAndTakesTheTappedOption) {
    ConsoleAtTheTable table;
    ASSERT_TRUE(table.ready) << table.person.StallReport();
    auto debug = std::dynamic_pointer_cast<Tarnwick::DebugEngine>(Tarnwick::GameSystems::Get<IDebug>());
    ASSERT_NE(debug, nullptr);
    // Gives the logs page a category to offer beside its first entry, so there is an option 1 to
    // tap.
    debug->Log("a categorised line", "ConsoleTestCategory");

    auto* logs = table.ShowPage<Tarnwick::Spades::DebugConfigLogsTab>(Tarnwick::Spades::DebugConsolePageIds::Logs);
    ASSERT_NE(logs, nullptr);
    Runtime::Dropdown& categories = *logs->categoryDropdown;
    ASSERT_GE(categories.Options().size(), 2u);
    ASSERT_TRUE(ChooseByTapping(table, categories, 1, "console-logs-dropdown-open"));
    EXPECT_EQ(categories.Value(), 1);
    EXPECT_FALSE(categories.IsExpanded());

    auto* popups = table.ShowPage<Tarnwick::Spades::DebugConsolePopupsTab>(Tarnwick::Spades::DebugConsolePageIds::Popups);
    ASSERT_NE(popups, nullptr);
    Runtime::Dropdown& types = *popups->_typeDropdown;
    ASSERT_GE(types.Options().size(), 2u);
    // Option 1, or 0 when 1 is already chosen, so the check below can pass only if the tap changed
    // the value.
    const int type = types.Value() == 1 ? 0 : 1;
    ASSERT_TRUE(ChooseByTapping(table, types, type, "console-popups-dropdown-open"));
    EXPECT_EQ(types.Value(), type);
    EXPECT_FALSE(types.IsExpanded());
    // Searches the errors of the whole run so far, which includes the building of the popups page
    // and the opening of its list.
    EXPECT_EQ(table.Errors().find("unknown tag"), std::string::npos) << table.Errors();

    auto* overrides =
        table.ShowPage<Tarnwick::Spades::DebugConsole::DebugConsoleOverridesTab>(Tarnwick::Spades::DebugConsolePageIds::Overrides);
    ASSERT_NE(overrides, nullptr);
    // Found by its component type, so the test does not depend on where the dropdown stands on the
    // page.
    auto* sortStyle = overrides->GetGameObject().GetComponentInChildren<Tarnwick::Spades::DebugConsole::DebugPlayerCardSortStyleDropdown>();
    ASSERT_NE(sortStyle, nullptr);
    Runtime::Dropdown& sorts = *sortStyle->_dropdown;
    ASSERT_GE(sorts.Options().size(), 2u);
    const int sort = sorts.Value() == 1 ? 0 : 1;
    ASSERT_TRUE(ChooseByTapping(table, sorts, sort, "console-overrides-dropdown-open"));
    EXPECT_EQ(sorts.Value(), sort);
    EXPECT_FALSE(sorts.IsExpanded());
}
