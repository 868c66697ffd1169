/*
 * Launches the game in a LaunchWorld, has a TablePlayer tap the action bar, and judges the outcome
 * by what is up: window names, tooltip text, sprites and draw commands. The helpers look the bar,
 * popups and tooltips up afresh at each call, so a test taps, lets frames pass through Idle, then
 * asks again. A tap spans two frames, one for the press and one for the release. The tests share
 * no fixture: each builds its own world and waits for bidding before it uses the bar.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "meta/actionbar/ActionBarButtonsController.h"
#include "meta/actionbar/ActionBarIcon.h"
#include "meta/actionbar/buttons/ActionBar_CalendarButton.h"
#include "meta/actionbar/buttons/ActionBar_DailyGoalsButton.h"
#include "meta/actionbar/buttons/ActionBar_LeaguesButton.h"
#include "meta/actionbar/buttons/ActionBar_NewGameButton.h"
#include "runtime/backend/Screenshot.h"
#include "runtime/scene/Scene.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/UiSystem.h"
#include "tests/app/table/TablePlayer.h"
#include "ui/localization/LocalizationManager.h"
#include "ui/popups/dialog/GenericDialogPopup.h"
#include "ui/tooltips/ToolTipStyle_ActionBarTooltip.h"

namespace {

using AppTests::LaunchWorld;
using AppTests::TablePlayer;
using Tarnwick::Spades::ActionBarButtonsController;
using Tarnwick::Spades::GameController;
using Tarnwick::Spades::HumanPlayer;
using Tarnwick::Spades::PopupManager;
using Tarnwick::Spades::PopupType;

ActionBarButtonsController* FindBar(LaunchWorld& world) {
    if (auto* scene = world.GameScene())
        for (auto* root : scene->RootGameObjects())
            if (auto* bar = root->GetComponentInChildren<ActionBarButtonsController>(true)) return bar;
    return nullptr;
}

// An empty name stands for no current window and for no popup manager alike. It asks for the
// Window type alone, while OpenPopup goes through all open popups.
std::string WindowName() {
    auto* popups = PopupManager::Resolve();
    auto window = popups ? popups->GetCurrentPopup(PopupType::Window) : Runtime::Ref<Tarnwick::Spades::PopupBase>();
    return window ? window->GetGameObject().Name() : std::string();
}

// Picks the popup by its dynamic type and returns the first match. The pointer is borrowed from
// the game, so look the popup up again after frames have run.
template <class Popup>
Popup* OpenPopup() {
    if (auto* popups = PopupManager::Resolve())
        for (const auto& popup : popups->CurrentOpenPopups())
            if (auto* found = dynamic_cast<Popup*>(popup.Get())) return found;
    return nullptr;
}

// The unlock hint that is up, if any, and what it says.
std::string ShownTooltipText(LaunchWorld& world) {
    // This is a copy of the list, so the scene kept across loads can be appended and a tooltip
    // living there is found too.
    std::vector<Runtime::Scene*> scenes = world.loop.Scenes().LoadedScenes();
    scenes.push_back(&world.loop.Scenes().DontDestroyOnLoadScene());
    for (auto* scene : scenes)
        for (auto* root : scene->RootGameObjects())
            for (auto* tooltip : root->GetComponentsInChildren<Tarnwick::Spades::ToolTipStyle_ActionBarTooltip>())
                if (tooltip->IsShowing() && tooltip->textBox) return tooltip->textBox->GetText();
    return {};
}

// Does nothing unless SPADES_SCREENSHOT_DIR is set. It draws the list as it stands at the call, so
// let frames pass first; "bar-en" becomes home-bar-en.png.
void Picture(const std::string& name) {
    if (const char* dir = std::getenv("SPADES_SCREENSHOT_DIR"))
        Runtime::Screenshot::WritePng(Runtime::UiSystem::Current().GetDrawList(), std::string(dir) + "/home-" + name + ".png");
}

// Every remote variable the bar reads is in the shipped settings and read in one type only.
void ExpectRemoteReadsClean(const LaunchWorld& world) {
    // The two phrases must stay word for word what the log messages say. EXPECT, not ASSERT, so
    // that one run reports all offending lines.
    for (const std::string& line : world.lines) {
        EXPECT_EQ(line.find("Unexpected variable type requested"), std::string::npos) << line;
        EXPECT_EQ(line.find("not found. Returning the default fallback."), std::string::npos) << line;
    }
}

// Lets game time run without the person answering anything.
void Idle(TablePlayer& person, double seconds) {
    // Step advances 50 ms, so 20 frames make a second: 0.5 gives 10 frames and 1.5 gives 30.
    // Passing false still releases a pending press, which is what completes a TapObject made just
    // before.
    for (int frame = 0; frame < static_cast<int>(seconds * 20); ++frame) person.Step(false);
}

// The shipped game's home: its bar holds the buttons the shipped remote settings list, in their order,
// clear of the hand, and every button reaches its feature from the table: the goals window opens and
// closes, the locked ones tell what they wait for, and a second tap puts their hint away.
TEST(TableHome, TheShippedBarReachesEachFeatureFromTheTable) {
    LaunchWorld world;
    world.Start();
    TablePlayer person(world);
    // Carries the launch as well: up to 4000 frames for the bidding screen to open, then 30 more
    // to settle before it is asked again whether it is open.
    ASSERT_TRUE(person.WaitForBidding());
    auto* bar = FindBar(world);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->IsInitialized());

    const auto& buttons = bar->Buttons();
    ASSERT_EQ(buttons.size(), 4u);
    EXPECT_NE(buttons[0]->GetComponentInChildren<Tarnwick::Spades::ActionBar_DailyGoalsButton>(true), nullptr);
    EXPECT_NE(buttons[1]->GetComponentInChildren<Tarnwick::Spades::ActionBar_NewGameButton>(true), nullptr);
    EXPECT_NE(buttons[2]->GetComponentInChildren<Tarnwick::Spades::ActionBar_LeaguesButton>(true), nullptr);
    EXPECT_NE(buttons[3]->GetComponentInChildren<Tarnwick::Spades::ActionBar_CalendarButton>(true), nullptr);

    // Every card of the hand stands above the bar's top edge.
    const float barTop = bar->GetGameObject().GetTransform().WorldCorners()[1].y;
    Runtime::GameObject* hand = nullptr;
    for (auto* root : world.GameScene()->RootGameObjects())
        if (!hand) hand = root->FindInChildren("PlayerHand");
    ASSERT_NE(hand, nullptr);
    const auto cards = hand->GetComponentsInChildren<Tarnwick::Spades::CardController>();
    // The exact count also keeps the loop below from passing on an empty hand.
    ASSERT_EQ(cards.size(), 13u);
    for (const auto* card : cards) EXPECT_GT(card->GetGameObject().GetTransform().WorldCorners()[0].y, barTop);

    // The three that wait for rounds show their padlock; the goals are open from the start.
    const auto padlocked = [&](std::size_t index) {
        auto* icon = buttons[index]->GetComponentInChildren<Tarnwick::Spades::ActionBarIcon>(true);
        // Without the null test on lockedStateIcon, an image with no sprite and an icon with no
        // locked sprite would compare equal and count as padlocked.
        return icon && icon->actionBarIconImage && icon->lockedStateIcon &&
               icon->actionBarIconImage->GetSprite() == icon->lockedStateIcon;
    };
    EXPECT_FALSE(padlocked(0));
    EXPECT_TRUE(padlocked(1));
    EXPECT_TRUE(padlocked(2));
    EXPECT_TRUE(padlocked(3));

    // Ids in the order of the taps. A notification without an id adds an empty string, which then
    // fails the comparison at the end instead of going unseen.
    std::vector<std::string> tapped;
    const auto anchor = std::make_shared<int>(0);
    Tarnwick::NotificationManager::AddObserver("ActionButtonTap", anchor, [&](const Tarnwick::NotificationPtr& n) {
        std::string id;
        if (n->data) n->data->TryGetAs("actionButtonId", id);
        tapped.push_back(id);
    });

    // Leaves out a button that lacks an icon or a text, so check the size before comparing by
    // index.
    const auto captions = [&] {
        std::vector<std::string> shown;
        for (const auto& button : buttons)
            if (auto* icon = button->GetComponentInChildren<Tarnwick::Spades::ActionBarIcon>(true);
                icon && icon->actionBarIconText)
                shown.push_back(icon->actionBarIconText->GetText());
        return shown;
    };
    std::vector<std::string> english;
    // English has to come first: its captions are the baseline, and `english` still being empty is
    // what marks the first pass.
    for (const char* language : {"en", "fr"}) {
        SCOPED_TRACE(language);
        Tarnwick::Spades::LocalizationManager::Instance()->SetLanguage(language);
        Idle(person, 0.5);
        Picture(std::string("bar-") + language);
        // The captions follow the language chosen while the table is up.
        if (english.empty()) {
            english = captions();
            ASSERT_EQ(english.size(), 4u);
        } else {
            const auto french = captions();
            ASSERT_EQ(french.size(), 4u);
            for (std::size_t i = 0; i < 4; ++i) EXPECT_NE(french[i], english[i]) << english[i];
        }

        // The goals window, twice.
        for (int time = 0; time < 2; ++time) {
            // The same button opens the window and closes it. The second round proves that a
            // closed window can be opened again.
            person.TapObject(*buttons[0]);
            Idle(person, 1.0);
            EXPECT_EQ(WindowName(), "Popup.DailyGoalsWindowPopup");
            if (time == 0) Picture(std::string("goals-") + language);
            person.TapObject(*buttons[0]);
            Idle(person, 1.0);
            EXPECT_EQ(WindowName(), "");
        }

        // No round played yet: the new game, the leagues and the calendar wait for rounds, and say so.
        for (std::size_t index : {1u, 2u, 3u}) {
            person.TapObject(*buttons[index]);
            Idle(person, 0.5);
            const std::string hint = ShownTooltipText(world);
            EXPECT_FALSE(hint.empty()) << "button " << index;
            EXPECT_EQ(hint.find('-'), std::string::npos) << hint;
            if (index == 2) Picture(std::string("leagues-locked-") + language);
            // The hint has to be gone before the next button is tapped, or ShownTooltipText could
            // return this button's text for that one.
            person.TapObject(*buttons[index]);
            Idle(person, 0.5);
            EXPECT_EQ(ShownTooltipText(world), "") << "button " << index;
        }
    }
    // Per language, 2 x 2 taps on the goals and 3 x 2 on the locked buttons make 10, so 20 ids in
    // all. Taps that close something report too, so changing a loop above means changing this
    // list.
    EXPECT_EQ(tapped, (std::vector<std::string>{"goals", "goals", "goals", "goals", "newGame", "newGame", "league",
                                                "league", "calendar", "calendar", "goals", "goals", "goals", "goals",
                                                "newGame", "newGame", "league", "league", "calendar", "calendar"}));
    EXPECT_TRUE(world.errors.empty()) << (world.errors.empty() ? "" : world.errors.front());
    ExpectRemoteReadsClean(world);
}

// A locked button's hint shows over the window the bar has open, as the bar itself does.
TEST(TableHome, ALockedButtonsHintShowsOverAnOpenWindow) {
    LaunchWorld world;
    world.Start();
    TablePlayer person(world);
    ASSERT_TRUE(person.WaitForBidding());
    auto* bar = FindBar(world);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->Buttons().size(), 4u);
    person.TapObject(*bar->Buttons()[0]);
    Idle(person, 1.0);
    ASSERT_EQ(WindowName(), "Popup.DailyGoalsWindowPopup");
    person.TapObject(*bar->Buttons()[2]);
    Idle(person, 0.5);
    ASSERT_FALSE(ShownTooltipText(world).empty());
    // ShownTooltipText gives just the words; the tooltip itself is needed here, to match its text
    // box with the source of a draw command.
    const Tarnwick::Spades::ToolTipStyle_ActionBarTooltip* hint = nullptr;
    for (auto* scene : world.loop.Scenes().LoadedScenes())
        for (auto* root : scene->RootGameObjects())
            for (auto* tooltip : root->GetComponentsInChildren<Tarnwick::Spades::ToolTipStyle_ActionBarTooltip>())
                if (tooltip->IsShowing()) hint = tooltip;
    ASSERT_NE(hint, nullptr);
    ASSERT_TRUE(hint->textBox);
    // Drawn after everything of the window, so in front of it.
    auto* popups = PopupManager::Resolve();
    ASSERT_NE(popups, nullptr);
    const Runtime::GameObject& window = popups->GetCurrentPopup(PopupType::Window)->GetGameObject();
    // Starts at the object itself and climbs its parents, so the window counts as within itself. A
    // command with no source counts as outside.
    const auto within = [](const Runtime::GameObject* object, const Runtime::GameObject& ancestor) {
        for (const Runtime::RectTransform* t = object ? &object->GetTransform() : nullptr; t; t = t->Parent())
            if (&t->GetGameObject() == &ancestor) return true;
        return false;
    };
    const auto& commands = Runtime::UiSystem::Current().GetDrawList().commands;
    // Zero is a valid command index, so -1 means not drawn, which the two ASSERT_GE checks rule
    // out before the comparison.
    std::ptrdiff_t lastOfWindow = -1, hintText = -1;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        // Keeps the window's last command but the text's first, the strictest pairing. With the
        // window at 5 and 9 and the text at 12, 12 > 9 passes; a text starting at 7 fails even if
        // more of it is drawn later.
        if (within(commands[i].source, window)) lastOfWindow = static_cast<std::ptrdiff_t>(i);
        if (hintText < 0 && commands[i].source == &hint->textBox->GetGameObject())
            hintText = static_cast<std::ptrdiff_t>(i);
    }
    ASSERT_GE(lastOfWindow, 0);
    ASSERT_GE(hintText, 0);
    EXPECT_GT(hintText, lastOfWindow);
    EXPECT_EQ(WindowName(), "Popup.DailyGoalsWindowPopup") << "the window stays open";
}

// Once a round is played the new-game button asks before it gives the game up: cancelled, the game
// goes on; confirmed, the board is forfeited once and a new game is dealt.
TEST(TableHome, TheNewGameButtonAsksBeforeItForfeitsAndThenStartsANewGame) {
    LaunchWorld world;
    world.Start();
    TablePlayer person(world);
    ASSERT_TRUE(person.WaitForBidding());
    // The person plays the round with the usual answers, for at most 40000 frames or 2000 s of
    // game time. More than 2400 frames without a bid, card or round end the loop early, and the
    // assertion below prints why.
    for (int frame = 0; frame < 40000 && person.roundsOver == 0 && !person.Stalled(); ++frame) person.Step();
    ASSERT_EQ(person.roundsOver, 1) << person.StallReport();
    const auto bidding = [] {
        auto* controller = GameController::instance();
        auto* screen = controller ? controller->_bidPopupController.Get() : nullptr;
        return screen && screen->IsOpen();
    };
    // The person closes the round's results and goes on until the table waits for them again.
    const auto waiting = [&] { return bidding() || HumanPlayer::isAwaitingInput(); };
    // Runs before the usual answers: true while the table waits keeps the person from bidding or
    // playing, and false lets them go on closing the results.
    person.intercept = [&](TablePlayer&) { return waiting(); };
    for (int frame = 0; frame < 4000 && !waiting(); ++frame) person.Step();
    Idle(person, 1.5);
    ASSERT_TRUE(waiting()) << person.StallReport() << "; rounds over " << person.roundsOver << ", games over "
                           << person.gamesOver;

    int forfeits = 0;
    const auto anchor = std::make_shared<int>(0);
    Tarnwick::NotificationManager::AddObserver("RequestForfeit", anchor,
                                               [&](const Tarnwick::NotificationPtr&) { ++forfeits; });
    const auto newGameButton = [&] {
        auto* bar = FindBar(world);
        return bar && bar->Buttons().size() > 1 ? bar->Buttons()[1].Get() : nullptr;
    };
    // Buttons count in the order the search returns them: 0 cancels, 1 confirms. Null means no
    // dialog, no container or too few buttons.
    const auto dialogButton = [](std::size_t index) -> Runtime::GameObject* {
        auto* dialog = OpenPopup<Tarnwick::Spades::GenericDialogPopup>();
        if (!dialog || !dialog->buttonsContainer) return nullptr;
        auto found = dialog->buttonsContainer->GetComponentsInChildren<Runtime::Button>();
        return index < found.size() ? &found[index]->GetGameObject() : nullptr;
    };

    ASSERT_NE(newGameButton(), nullptr);
    // A round played: the padlock has gone.
    auto* icon = newGameButton()->GetComponentInChildren<Tarnwick::Spades::ActionBarIcon>(true);
    ASSERT_TRUE(icon && icon->actionBarIconImage);
    EXPECT_EQ(icon->actionBarIconImage->GetSprite(), icon->unlockedStateIcon);
    person.TapObject(*newGameButton());
    Idle(person, 1.0);
    ASSERT_NE(dialogButton(0), nullptr) << "the restart dialog";
    Picture("restart-dialog");
    person.TapObject(*dialogButton(0));  // Cancel
    Idle(person, 1.0);
    EXPECT_EQ(OpenPopup<Tarnwick::Spades::GenericDialogPopup>(), nullptr);
    EXPECT_EQ(forfeits, 0);
    // After the restart this pointer serves for comparing addresses alone; do not read through it
    // once Confirm is tapped.
    auto* before = GameController::instance();
    ASSERT_NE(before, nullptr);
    // One round is over, so the game that goes on is in round 2, where a new one would be in round
    // 1.
    EXPECT_EQ(before->currentGameBoard->GetCurrentRound(), 2);

    person.TapObject(*newGameButton());
    Idle(person, 1.0);
    ASSERT_NE(dialogButton(1), nullptr);
    person.TapObject(*dialogButton(1));  // Confirm
    // Both conditions are needed. The old table is still waiting when Confirm is tapped, so
    // waiting() alone would end the loop at once, and a new controller alone may not have reached
    // its bidding. Step(false) leaves the new game unanswered, so it stays in its first round.
    for (int frame = 0; frame < 4000 && (GameController::instance() == before || !waiting()); ++frame)
        person.Step(false);
    EXPECT_EQ(forfeits, 1);
    auto* after = GameController::instance();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->currentGameBoard->GetCurrentRound(), 1) << "a new game";
    EXPECT_TRUE(world.errors.empty()) << (world.errors.empty() ? "" : world.errors.front());
    ExpectRemoteReadsClean(world);
}

}  // namespace
