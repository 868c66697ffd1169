/*
 * Drives the calendar, leagues, daily goals and new game buttons through real taps and checks what
 * opens, what closes and what the services are asked to do. A test first sets the answers of the
 * fake services, then builds a button, runs a frame and taps. Popups and tooltips need further
 * frames to come and go, so the checks follow a run of frames. Results are read from the popup
 * manager, the tooltip container, the list of posted notifications and the calls the fakes
 * recorded.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "meta/actionbar/buttons/ActionBarButtonSupport.h"
#include "meta/actionbar/buttons/ActionBar_CalendarButton.h"
#include "meta/actionbar/buttons/ActionBar_DailyGoalsButton.h"
#include "meta/actionbar/buttons/ActionBar_LeaguesButton.h"
#include "meta/actionbar/buttons/ActionBar_NewGameButton.h"
#include "meta/username/UsernameSelectionPopup.h"
#include "runtime/ui/InputField.h"
#include "tests/meta/actionbar/buttons/ActionBarButtonsTestSupport.h"

namespace {

using namespace ActionBarButtonTests;

// The members are public because the lambdas in WindowCases call the button builders from outside
// the class.
class ActionBarButtonsTest : public ::testing::Test, public ButtonWorld {
public:
    // Starts with everything unlocked, a league running and a name chosen, so a tap on a window
    // button opens its window. Tests of locked buttons clear the conditions, and tests of a first
    // league switch the league off.
    explicit ActionBarButtonsTest(bool withWindowTemplates = true) : ButtonWorld(withWindowTemplates) {
        conditions->metConditions = {"dailyCalendarUnlocked", "offlineLeagueUnlocked", "newGameUnlocked"};
        league->active = true;
        profile->name = "Ada";
    }

    // The texts are plain words with a place for the number, so the tooltip shows both which text
    // was picked and what was counted: "rounds {0}" with 4 reads "rounds 4".
    ActionBar_CalendarButton& Calendar() {
        return MakeButton<ActionBar_CalendarButton>("Calendar", [](auto& button, Runtime::Button& clickable, Runtime::Text& label) {
            button.calendarButton = &clickable;
            button.calendarIconText = &label;
            button.roundsToUnlockLocKey = LocalizedString("rounds {0}");
            button.roundsToUnlockSingularLocKey = LocalizedString("one round {0}");
            button.levelsToUnlockLocKey = LocalizedString("level {0}");
        });
    }
    ActionBar_LeaguesButton& Leagues() {
        return MakeButton<ActionBar_LeaguesButton>("Leagues", [](auto& button, Runtime::Button& clickable, Runtime::Text& label) {
            button.leaguesButton = &clickable;
            button.leaguesIconText = &label;
            button.roundsToUnlockLocKey = LocalizedString("rounds {0}");
            button.roundsToUnlockLocKeySingular = LocalizedString("one round {0}");
            button.levelsToUnlockLocKey = LocalizedString("level {0}");
        });
    }
    // This button gets no unlock texts, so it takes no part in the tests of locked buttons.
    ActionBar_DailyGoalsButton& Goals() {
        return MakeButton<ActionBar_DailyGoalsButton>("Goals", [](auto& button, Runtime::Button& clickable, Runtime::Text&) {
            button.dailyGoalsButton = &clickable;
        });
    }
    // The naming is the other way round from the calendar and leagues buttons: here the plain
    // field holds the singular text and the one ending in Plural holds the plural. Swapping them
    // would turn "one round 1" into "rounds 1".
    ActionBar_NewGameButton& NewGame() {
        return MakeButton<ActionBar_NewGameButton>("NewGame", [](auto& button, Runtime::Button& clickable, Runtime::Text& label) {
            button.newGameButton = &clickable;
            button.newGameText = &label;
            button.roundsToUnlockLocKey = LocalizedString("one round {0}");
            button.roundsToUnlockLocKeyPlural = LocalizedString("rounds {0}");
            button.gamesToUnlockLocKey = LocalizedString("one game {0}");
            button.gamesToUnlockLocKeyPlural = LocalizedString("games {0}");
        });
    }
    // Relies on the child name "Button" that MakeButton gives. The click goes through the real
    // button component, so one that is not interactable ignores it.
    static void Tap(Runtime::Component& button) {
        button.GetGameObject().FindChild("Button")->GetComponent<Runtime::Button>()->Click();
    }
    // Reads only the first tooltip found; tests that care how many there are ask ShownTooltips
    // themselves.
    std::string TooltipText() const {
        auto shown = ShownTooltips();
        return shown.empty() ? std::string() : shown[0]->textBox->GetText();
    }
    // Presses the dialog's button of that style and closes the dialog, as its row would.
    void AnswerDialog(std::optional<StandardButtonStyle> style) {
        // Runs the action stored in the dialog's context and then closes the dialog; without a
        // style it only closes. A failed ASSERT leaves this helper but not the calling test.
        PopupBase* dialog = manager->GetCurrentPopup(PopupType::PriorityPopup).Get();
        ASSERT_NE(dialog, nullptr);
        if (style) {
            GenericDialogPopup::ButtonDefinitions buttons;
            ASSERT_TRUE(dialog->CurrentContext()->TryGetAs(GenericDialogPopup::ButtonsDefinitionsKey, buttons));
            for (const auto& button : buttons)
                if (button.Style == *style && button.Action) button.Action();
        }
        dialog->CloseAsVoid();
    }
};

struct WindowCase {
    const char* window;
    std::function<Runtime::Component&(ActionBarButtonsTest&)> make;
};

// The new game button is not listed because its tap leads to a dialog, not to a window.
std::vector<WindowCase> WindowCases() {
    return {{"Popup.DailyDealWindowPopup", [](ActionBarButtonsTest& t) -> Runtime::Component& { return t.Calendar(); }},
            {"Popup.LeaguesPopup", [](ActionBarButtonsTest& t) -> Runtime::Component& { return t.Leagues(); }},
            {"Popup.DailyGoalsWindowPopup", [](ActionBarButtonsTest& t) -> Runtime::Component& { return t.Goals(); }}};
}

// The same button toggles its window. The first round also covers a tap made while the window is
// still on its way, which must neither close it nor open a second one; the second round shows that
// nothing from the first open and close stays behind.
TEST_F(ActionBarButtonsTest, EachWindowButtonOpensItsWindowAndClosesItOnTheNextTap) {
    for (const WindowCase& entry : WindowCases()) {
        SCOPED_TRACE(entry.window);
        Runtime::Component& button = entry.make(*this);
        Frames(1);
        // Two taps in the same frame: one window, shown once.
        Tap(button);
        Tap(button);
        Frames(10);
        EXPECT_EQ(CurrentWindow(), entry.window);
        // The helper has to agree with the popup manager about what is open.
        EXPECT_TRUE(ActionBarButtonSupport::IsWindowOpen(entry.window));
        Tap(button);
        Frames(10);
        EXPECT_EQ(CurrentWindow(), "");
        // And again, the same way.
        Tap(button);
        Frames(10);
        EXPECT_EQ(CurrentWindow(), entry.window);
        Tap(button);
        Frames(10);
        EXPECT_EQ(CurrentWindow(), "");
        // Takes the button away before the next case builds its own, so the cases do not react to
        // each other's windows.
        Runtime::Destroy(button.GetGameObject());
        Frames(1);
    }
}

// A tap on another button replaces the open window directly, without a tap to close the old one
// first. The chain comes back to the calendar to show that a button whose window was replaced can
// open it again.
TEST_F(ActionBarButtonsTest, ATapWhileAnotherButtonsWindowIsOpenSwitchesWindows) {
    auto& calendar = Calendar();
    auto& leagues = Leagues();
    auto& goals = Goals();
    Frames(1);
    Tap(calendar);
    Frames(10);
    Tap(leagues);
    Frames(10);
    EXPECT_EQ(CurrentWindow(), "Popup.LeaguesPopup");
    Tap(goals);
    Frames(10);
    EXPECT_EQ(CurrentWindow(), "Popup.DailyGoalsWindowPopup");
    Tap(calendar);
    Frames(10);
    EXPECT_EQ(CurrentWindow(), "Popup.DailyDealWindowPopup");
    // The flags must be down again once the switches are over, including on the leagues button,
    // whose window was closed by another button's tap.
    EXPECT_FALSE(calendar.isAnimating);
    EXPECT_FALSE(leagues.isAnimating);
}

// Passing false leaves the catalogue entries in place but without a template, so the ids are known
// and yet nothing can be built from them.
class MissingWindowsTest : public ActionBarButtonsTest {
protected:
    MissingWindowsTest() : ActionBarButtonsTest(false) {}
};

// Repeated taps check that a failed opening does not leave the button stuck or a window half open.
// The warning has to name the asset.
TEST_F(MissingWindowsTest, AWindowWithoutATemplateIsLoggedAndTheButtonStaysUsable) {
    for (const WindowCase& entry : WindowCases()) {
        SCOPED_TRACE(entry.window);
        Runtime::Component& button = entry.make(*this);
        Frames(1);
        for (int tap = 0; tap < 3; ++tap) {
            Tap(button);
            Frames(5);
            EXPECT_EQ(CurrentWindow(), "");
        }
        EXPECT_FALSE(debug->Find("warning", std::string("No popup view asset ") + entry.window).empty());
        Runtime::Destroy(button.GetGameObject());
        Frames(1);
    }
}

TEST_F(MissingWindowsTest, AUsernamePopupThatNeverShowedStartsNoLeague) {
    // The fixture's name "Ada" is still set, so a start that looked only at the name after the
    // popup failed would be caught here. The username popup is asked for even though a name is
    // known.
    league->active = false;
    auto& leagues = Leagues();
    Frames(1);
    Tap(leagues);
    Frames(5);
    Tap(leagues);
    Frames(5);
    EXPECT_TRUE(league->started.empty());
    EXPECT_FALSE(debug->Find("warning", "No popup view asset Popup.UsernameSelection").empty());
}

// The number is the threshold minus the rounds played, held at zero: leagues after 3 rounds give 7
// - 3 = 4, after 12 they give 0 and not -5. Only exactly 1 takes the singular text, so 0 reads
// "rounds 0".
TEST_F(ActionBarButtonsTest, LockedButtonsTellTheRoundsLeftNeverBelowZero) {
    struct Case {
        const char* button;
        std::int64_t rounds;
        const char* text;
    };
    // Calendar: 1 round by default; leagues: 7; new game: 1.
    const Case cases[] = {{"Calendar", 0, "one round 1"}, {"Calendar", 1, "rounds 0"}, {"Calendar", 5, "rounds 0"},
                          {"Leagues", 3, "rounds 4"},    {"Leagues", 6, "one round 1"}, {"Leagues", 7, "rounds 0"},
                          {"Leagues", 12, "rounds 0"},   {"NewGame", 0, "one round 1"}, {"NewGame", 9, "rounds 0"}};
    // The condition decides whether a button is locked; the round count only fills in the text.
    // That is why a button can still be locked with "rounds 0" left.
    conditions->metConditions.clear();
    league->active = false;
    for (const Case& entry : cases) {
        SCOPED_TRACE(std::string(entry.button) + " after " + std::to_string(entry.rounds));
        statistics->values["lifetimeRoundCount"] = entry.rounds;
        Runtime::Component* button = nullptr;
        if (std::string(entry.button) == "Calendar") button = &Calendar();
        if (std::string(entry.button) == "Leagues") button = &Leagues();
        if (std::string(entry.button) == "NewGame") button = &NewGame();
        Frames(1);
        Tap(*button);
        Frames(1);
        EXPECT_EQ(TooltipText(), entry.text);
        // A second tap closes it.
        Tap(*button);
        // Half a second is 30 frames, time for the closing tooltip to disappear.
        Seconds(0.5);
        EXPECT_TRUE(ShownTooltips().empty());
        Runtime::Destroy(button->GetGameObject());
        Frames(1);
    }
}

// Two locked buttons tapped one after the other: the first one's hint makes way for the second's.
TEST_F(ActionBarButtonsTest, OneUnlockHintAtATime) {
    conditions->metConditions.clear();
    league->active = false;
    statistics->values["lifetimeRoundCount"] = 0;
    auto& calendar = Calendar();
    auto& leagues = Leagues();
    Frames(1);
    Tap(calendar);
    Frames(1);
    Tap(leagues);
    Seconds(0.5);
    // The tooltip container is shared by the buttons, so two hints left open would both be counted
    // here.
    ASSERT_EQ(ShownTooltips().size(), 1u);
    // No rounds played leaves the whole leagues threshold: 7 - 0 = 7.
    EXPECT_EQ(TooltipText(), "rounds 7");
    // The calendar's hint is gone: its next tap shows it again rather than closing it.
    Tap(calendar);
    Seconds(0.5);
    ASSERT_EQ(ShownTooltips().size(), 1u);
    EXPECT_EQ(TooltipText(), "one round 1");
}

TEST_F(ActionBarButtonsTest, UnderTheLevelRuleTheTooltipNamesTheLevelThatUnlocks) {
    using OrrenvaleSDK::Services::Configuration::ConfigurationVariableType;
    // The calendar's level is set; the leagues' level stays at its default of 6.
    StartRemote({{"dailyCalendar.useLevelUnlock", std::nullopt, ConfigurationVariableType::Bool, true},
                 {"dailyCalendar.levelUnlock", std::nullopt, ConfigurationVariableType::Int, 4},
                 {"offlineLeague.useLevelUnlock", std::nullopt, ConfigurationVariableType::Bool, true}});
    // With no condition met both buttons stay locked, and their taps lead to the tooltip.
    conditions->metConditions.clear();
    league->active = false;
    // One round left by the round rule: the level rule still wins.
    statistics->values["lifetimeRoundCount"] = 6;
    auto& calendar = Calendar();
    auto& leagues = Leagues();
    Frames(1);
    Tap(calendar);
    Frames(1);
    EXPECT_EQ(TooltipText(), "level 4");
    Tap(calendar);
    // Lets the calendar's tooltip go first, since TooltipText reads only the first one it finds.
    Seconds(0.5);
    Tap(leagues);
    Frames(1);
    // This 6 is the default level and not the round count set above: under the round rule the text
    // would be "one round 1", from 7 - 6.
    EXPECT_EQ(TooltipText(), "level 6");
}

TEST_F(ActionBarButtonsTest, TheNewGameUnlockCountsGamesWhenItsRuleSaysSo) {
    // Only the rule that switches to counting games is met. The unlock condition itself is
    // missing, so the button is locked.
    conditions->metConditions = {"newGameUseGameUnlock"};
    statistics->values["lifetimeGameCount"] = 0;
    auto& button = NewGame();
    Frames(1);
    Tap(button);
    Frames(1);
    EXPECT_EQ(TooltipText(), "one game 1");
    // The tooltip closes by itself after its show time.
    Seconds(4);
    EXPECT_TRUE(ShownTooltips().empty());
    // Changed without building a new button, which shows that the count is read at the tap: 1 - 3
    // is held at 0, and 0 takes the plural text.
    statistics->values["lifetimeGameCount"] = 3;
    Tap(button);
    Frames(1);
    EXPECT_EQ(TooltipText(), "games 0");
}

// Goes through the three ways out of the dialog with the same button: cancel, close without an
// answer, and confirm. Only the last may lead to a forfeit, and the first two must leave the
// button ready for the next tap.
TEST_F(ActionBarButtonsTest, TheNewGameConfirmationForfeitsOnceAfterTheInterstitialAndCancelLeavesTheGame) {
    auto& button = NewGame();
    Frames(1);
    Tap(button);
    Frames(5);
    AnswerDialog(StandardButtonStyle::Neutral);
    Frames(5);
    EXPECT_EQ(Posted("RequestForfeit"), 0);
    EXPECT_TRUE(objectives->Named("InterstitialNewGameButton").empty());

    // Closed without a button: nothing either.
    Tap(button);
    Frames(5);
    AnswerDialog(std::nullopt);
    Frames(5);
    EXPECT_EQ(Posted("RequestForfeit"), 0);

    Tap(button);
    Frames(5);
    Tap(button);  // the dialog is still being answered: no second one
    AnswerDialog(StandardButtonStyle::Confirm);
    Frames(5);
    // One entry, although the button was tapped twice before the confirmation.
    ASSERT_EQ(objectives->Named("InterstitialNewGameButton").size(), 1u);
    std::int32_t placement = 0;
    EXPECT_TRUE(objectives->Named("InterstitialNewGameButton")[0].context->TryGetAs("InterstitialPlacements", placement));
    EXPECT_EQ(placement, 128);
    EXPECT_EQ(Posted("RequestForfeit"), 0) << "not before the interstitial has ended";
    // The recorded objective stays pending until the test completes it, which plays the part of
    // the interstitial ending. The forfeit follows within the next frames.
    objectives->release.TrySetResult();
    Frames(3);
    EXPECT_EQ(Posted("RequestForfeit"), 1);
    // A second dialog queued by the extra tap would come up now.
    EXPECT_EQ(manager->GetCurrentPopup(PopupType::PriorityPopup).Get(), nullptr);
}

// During a deal a confirmation leaves the deal and starts it again with the date of the current
// record, in place of the forfeit. The interstitial's release is never completed here, so the
// restart does not wait for it.
TEST_F(ActionBarButtonsTest, ConfirmingDuringADailyDealRestartsTheSameDeal) {
    dailyDeal->active = true;
    dailyDeal->current = std::make_shared<Tarnwick::DailyDealGameData>();
    dailyDeal->current->dateTime = Runtime::DateTime(2024, 5, 3);
    conditions->metConditions.clear();  // a deal always asks, locked or not
    auto& button = NewGame();
    Frames(1);
    Tap(button);
    Frames(5);
    std::string title;
    PopupBase* dialog = manager->GetCurrentPopup(PopupType::PriorityPopup).Get();
    ASSERT_NE(dialog, nullptr);
    dialog->CurrentContext()->TryGetAs(GenericDialogPopup::TitleLocKeyKey, title);
    EXPECT_EQ(title, "restartDailyDealPopup_newGame");
    AnswerDialog(StandardButtonStyle::Confirm);
    Frames(3);
    EXPECT_EQ(dailyDeal->exits, 1);
    // Must be an ASSERT, because the next line reads the first entry.
    ASSERT_EQ(dailyDeal->starts.size(), 1u);
    EXPECT_EQ(dailyDeal->starts[0], Runtime::DateTime(2024, 5, 3));
    EXPECT_EQ(Posted("RequestForfeit"), 0);
}

TEST_F(ActionBarButtonsTest, TheRoundLockHoldsFromTheLastCardToTheNextRound) {
    auto& calendar = Calendar();
    auto& leagues = Leagues();
    Frames(1);
    Tarnwick::NotificationManager::Post(std::string("LastPlayerCardPlayed"));
    // The casts give the two buttons one common type, which the braced list needs. No frame runs
    // after the post, so the lock has to take effect during the post itself.
    for (Runtime::Component* button : {static_cast<Runtime::Component*>(&calendar), static_cast<Runtime::Component*>(&leagues)}) {
        EXPECT_FALSE(button->GetGameObject().FindChild("Button")->GetComponent<Runtime::Button>()->IsInteractable());
        // Both labels are compared with the calendar's colour, so the two buttons must share the
        // same locked colour.
        EXPECT_EQ(button->GetGameObject().FindChild("Label")->GetComponent<Runtime::Text>()->GetColor(),
                  calendar.lockedStateColour);
    }
    Tap(calendar);
    Frames(10);
    EXPECT_EQ(CurrentWindow(), "") << "a locked button does not react";
    Tarnwick::NotificationManager::Post(std::string("RoundStart"));
    for (Runtime::Component* button : {static_cast<Runtime::Component*>(&calendar), static_cast<Runtime::Component*>(&leagues)})
        EXPECT_TRUE(button->GetGameObject().FindChild("Button")->GetComponent<Runtime::Button>()->IsInteractable());
    Tap(leagues);
    Frames(10);
    EXPECT_EQ(CurrentWindow(), "Popup.LeaguesPopup");
}

TEST_F(ActionBarButtonsTest, TheLeaguesBadgeShowsTheMultiplier) {
    league->multiplier = 3;
    // Builds the button by hand because the badge has to be in place before the component wakes
    // and fills it; Leagues() sets no badge.
    auto& leagues = MakeButton<ActionBar_LeaguesButton>("Leagues", [this](auto& button, Runtime::Button& clickable, Runtime::Text&) {
        button.leaguesButton = &clickable;
        auto& badge = Runtime::GameObject::Create("Badge", root);
        button.winStreakWidget = &badge;
        button.winStreakText = &badge.AddComponent<Runtime::Text>();
    });
    Frames(1);
    EXPECT_TRUE(leagues.winStreakWidget->ActiveSelf());
    EXPECT_EQ(leagues.winStreakText->GetText(), "3");
    // Changing the service alone does not touch the badge. The notification below makes the button
    // ask again, and the check follows without a frame in between.
    league->badgeOn = false;
    Tarnwick::NotificationManager::Post(std::string("OfflineLeagueWinStreakUpdated"));
    EXPECT_FALSE(leagues.winStreakWidget->ActiveSelf());
}

// Closing the username popup is not enough to start a league: a name must be there when it closes.
// The first pass closes it without one, and the second sets the name just before closing.
TEST_F(ActionBarButtonsTest, TheFirstLeagueStartsAfterTheUsernameWithOneRoundsPoints) {
    league->active = false;
    profile->name.reset();
    auto& leagues = Leagues();
    Frames(1);
    Tap(leagues);
    Frames(30);
    PopupBase* username = manager->GetCurrentPopup(PopupType::StandardPopup).Get();
    ASSERT_NE(username, nullptr);
    username->CloseAsVoid();
    Frames(30);
    EXPECT_TRUE(league->started.empty()) << "closed without a name";
    Tap(leagues);
    Frames(30);
    profile->name = "Ada";
    manager->GetCurrentPopup(PopupType::StandardPopup)->CloseAsVoid();
    Frames(30);
    EXPECT_EQ(league->started, std::vector<std::string>{"Ada"});
    // The new league is given its points once, in a single entry of 10.
    EXPECT_EQ(league->scores, std::vector<std::int64_t>{10});
    EXPECT_EQ(CurrentWindow(), "Popup.LeaguesPopup");
}

// Offline, the name the player types is kept at once: the league starts under it and its window opens.
TEST_F(ActionBarButtonsTest, OfflineTheFirstLeagueStartsUnderTheNameThePlayerTypes) {
    league->active = false;
    profile->name.reset();
    auto& leagues = Leagues();
    Frames(1);
    Tap(leagues);
    Frames(30);
    // The cast gives null for any other popup, so the check below also proves that it is the
    // game's own username popup.
    auto* username = dynamic_cast<UsernameSelectionPopup*>(manager->GetCurrentPopup(PopupType::StandardPopup).Get());
    ASSERT_NE(username, nullptr);
    username->_inputField->SetText("Grace");
    // Nothing closes the popup by hand here: the fake profile accepts the name at once, and the
    // popup has to close itself for the league window to follow.
    username->_submitButton->Click();
    Frames(30);
    EXPECT_EQ(profile->name, std::optional<std::string>("Grace"));
    EXPECT_EQ(league->started, std::vector<std::string>{"Grace"});
    EXPECT_EQ(league->scores, std::vector<std::int64_t>{10});
    EXPECT_EQ(CurrentWindow(), "Popup.LeaguesPopup");
}

}  // namespace
