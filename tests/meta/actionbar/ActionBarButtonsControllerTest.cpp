/*
 * Tests the action bar's row of buttons and the games bar that slides out of it. A test sets the
 * remote list of button names, builds a bar, then drives it with clicks, posted notifications and
 * elapsed time. Results are read from the bar's buttons, the games bar's position and alpha, and
 * the lock on card play, which has to be released again whichever way the games bar goes away.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ActionBarTestSupport.h"
#include "meta/actionbar/ActionBarIcon.h"
#include "runtime/scene/RectTransform.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/CanvasGroup.h"
#include "runtime/ui/Image.h"
#include "table/CardSelectController.h"

namespace ActionBarTests {
namespace {

class ActionBarButtonsControllerTest : public ::testing::Test, public ActionBarWorld {
protected:
    static Runtime::Button& ClickOf(const Runtime::Ref<Runtime::GameObject>& widget) {
        return *widget->GetComponentInChildren<Runtime::Button>(true);
    }
    // Taps the first button of the row, so the list under test must start with Games.
    void TapGames(const ActionBarButtonsController& bar) { ClickOf(bar.Buttons().front()).Click(); }
    static float BarY(const ActionBarButtonsController& bar) { return bar.gamesBar->GetTransform().LocalPosition().y; }
    static float BarAlpha(const ActionBarButtonsController& bar) {
        return bar.gamesBar->GetComponent<Runtime::CanvasGroup>()->Alpha();
    }
    // The query takes no bar: it tells that card play is held, not who holds it.
    static bool Locked() { return CardSelectController::IsLocked(); }
};

TEST_F(ActionBarButtonsControllerTest, TheRowFollowsTheRemoteListOnceEachAtMostFiveAndTheDefaultWhenBroken) {
    const std::string games = ActionBarButtonsController::gamesButtonKey;
    const std::string goals = ActionBarButtonsController::goalsButtonKey;
    const std::string newGame = ActionBarButtonsController::newGameButtonKey;
    const std::string tiers = ActionBarButtonsController::tiersButtonKey;
    const std::string rings = ActionBarButtonsController::ringsButtonKey;
    const std::string leagues = ActionBarButtonsController::leaguesButtonKey;
    const std::string calendar = ActionBarButtonsController::calendarButtonKey;
    struct Case {
        std::optional<std::string> list;
        std::vector<std::string> made;
        int skipped;  // warnings for names that are no button
        bool broken;  // an error and the default row
    };
    // In the repeated list, Rings and Tiers keep their first places, so five names make three
    // buttons. The seven valid names are cut after the fifth. In the misspelt list, games, Shop
    // and GOALS give the three warnings, the next five names fill the row and Leagues is left
    // over. An empty list is valid and gives an empty row, whereas one entry that is not a string
    // discards the whole list, including the good Goals before it.
    const std::vector<Case> cases{
        {std::nullopt, {games, newGame}, 0, false},
        {R"(["Goals","NewGame","Leagues","Calendar"])", {goals, newGame, leagues, calendar}, 0, false},
        {R"(["Rings","Tiers","Rings","Goals","Tiers"])", {rings, tiers, goals}, 0, false},
        {R"(["Games","Goals","NewGame","Tiers","Rings","Leagues","Calendar"])", {games, goals, newGame, tiers, rings}, 0,
         false},
        // Unknown and wrongly cased names are skipped and leave room for the next ones.
        {R"(["games","Shop","Calendar","GOALS","Goals","NewGame","Tiers","Rings","Leagues"])",
         {calendar, goals, newGame, tiers, rings}, 3, false},
        {R"([])", {}, 0, false},
        {R"(not a list)", {games, newGame}, 0, true},
        {R"({"buttons":["Goals"]})", {games, newGame}, 0, true},
        {R"(["Goals",3])", {games, newGame}, 0, true},
        {R"("Goals")", {games, newGame}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.value_or("(not set)"));
        // The fixture lives through all the cases, so the variables and recorded messages of the
        // previous case are dropped to keep the counts below per case.
        remote.clear();
        debug->Clear();
        auto& bar = Bar(c.list);
        ASSERT_TRUE(bar.IsInitialized());
        EXPECT_EQ(Names(bar.Buttons()), c.made);
        // In the container, in that order.
        std::vector<std::string> inContainer;
        for (auto* child : bar.buttonsContainer->GetGameObject().Children()) inContainer.push_back(child->Name());
        EXPECT_EQ(inContainer, c.made);
        EXPECT_EQ(debug->Find("warning", "is no action-bar button").size(), static_cast<std::size_t>(c.skipped));
        // Counts all errors, not just those about the list, so an unrelated error fails the case
        // too.
        EXPECT_EQ(debug->Errors().size(), c.broken ? 1u : 0u);
        if (c.broken) {
            EXPECT_NE(debug->Errors().front().text.find("actionBar.buttons"), std::string::npos);
        }
        // Looking at the front is enough because each expected row that has Games starts with it;
        // the empty check keeps front() off an empty row.
        EXPECT_EQ(bar.gamesButtonInstance.Get() != nullptr, !c.made.empty() && c.made.front() == games);
        Runtime::Destroy(bar.GetGameObject());
        // Lets the destroyed bar go before the next case builds its own.
        loop.RunFrames(1);
    }
}

TEST_F(ActionBarButtonsControllerTest, OneButtonIsMadePerFrame) {
    remote[ActionBarButtonsController::ButtonsVariable] = R"(["Goals","NewGame","Leagues","Calendar"])";
    // Built directly, without waiting for the row to finish, so that the row can be watched while
    // it grows.
    auto& bar = ActionBarTemplates::BuildActionBar(*canvas);
    // Stops in the frame that makes the first button, which is why the count below starts at 1.
    WaitFor([&bar] { return !bar.Buttons().empty(); });
    for (std::size_t made = 1; made <= 4; ++made) {
        EXPECT_EQ(bar.Buttons().size(), made);
        // The loop expects 1, 2, 3 and 4 buttons on successive frames; the frame run after the
        // fourth must add nothing and leave the bar initialised.
        loop.RunFrames(1);
    }
    EXPECT_TRUE(bar.IsInitialized());
    EXPECT_EQ(bar.Buttons().size(), 4u);
}

TEST_F(ActionBarButtonsControllerTest, TheGamesBarSlidesUpAndBackHoldingCardPlayAndIgnoresTapsWhileMoving) {
    auto& bar = Bar(R"(["Games","NewGame"])");
    // The open place is the reference for both ends of the move: folded away, the bar sits 50
    // units below it.
    const float open = bar.originalPosition.y;
    EXPECT_FALSE(bar.gamesBar->ActiveSelf()) << "it starts folded away";
    EXPECT_FALSE(Locked());

    TapGames(bar);
    EXPECT_TRUE(bar.gamesBar->ActiveSelf());
    EXPECT_TRUE(Locked()) << "from the start of the opening";
    // No time has passed since the tap, so this is the starting pose of the slide: already active,
    // but at the folded place and fully transparent.
    EXPECT_NEAR(BarY(bar), open - 50, 0.01);
    EXPECT_EQ(BarAlpha(bar), 0.0f);
    Seconds(0.1);
    TapGames(bar);  // in the middle of the move: nothing
    // 0.1 and 0.15 make 0.25 seconds since the first tap, enough for the whole move. Had the tap
    // at 0.1 turned the bar round, it would not be open and opaque here.
    Seconds(0.15);
    EXPECT_TRUE(bar.gamesBar->ActiveSelf());
    EXPECT_NEAR(BarY(bar), open, 0.01);
    EXPECT_FLOAT_EQ(BarAlpha(bar), 1.0f);
    EXPECT_TRUE(Locked());

    TapGames(bar);
    Seconds(0.1);
    // The bar is still active and closing at this point; a tap that reopened it would fail the
    // checks 0.15 seconds later.
    TapGames(bar);  // ignored again
    EXPECT_TRUE(Locked()) << "until the end of the closing move";
    EXPECT_TRUE(bar.gamesBar->ActiveSelf());
    Seconds(0.15);
    EXPECT_FALSE(bar.gamesBar->ActiveSelf());
    EXPECT_FALSE(Locked());
    EXPECT_NEAR(BarY(bar), open - 50, 0.01);

    // And again: every hold was released, so one more round trip leaves play open.
    TapGames(bar);
    Seconds(0.25);
    TapGames(bar);
    Seconds(0.25);
    EXPECT_FALSE(Locked());
    // The streamed text is evaluated only when the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

TEST_F(ActionBarButtonsControllerTest, AnyPopupThatOpensClosesTheGamesBarAndReleasesPlayAtTheEndOfTheMove) {
    auto& bar = Bar(R"(["Games","NewGame"])");
    Tarnwick::NotificationManager::Post(nullptr, "PopupOpened");  // folded away: nothing to do
    EXPECT_FALSE(bar.gamesBar->ActiveSelf());
    EXPECT_FALSE(Locked());

    // Unlike a tap, a popup is obeyed while the bar is still opening: after 0.1 seconds it must
    // turn back and close. Each pass starts with a tap on a folded bar, so the first must leave it
    // fully closed for the second.
    for (const double openFor : {0.3, 0.1}) {  // fully open, and in the middle of the opening
        SCOPED_TRACE(openFor);
        TapGames(bar);
        Seconds(openFor);
        Tarnwick::NotificationManager::Post(nullptr, "PopupOpened");
        EXPECT_TRUE(Locked());
        Seconds(0.1);
        // The closing must still end on time, 0.25 seconds after the first popup, and the hold on
        // play must be released just the same.
        Tarnwick::NotificationManager::Post(nullptr, "PopupOpened");  // a second popup while it closes
        Seconds(0.15);
        EXPECT_FALSE(bar.gamesBar->ActiveSelf());
        EXPECT_FALSE(Locked());
        EXPECT_NEAR(BarY(bar), bar.originalPosition.y - 50, 0.01);
    }
    EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

TEST_F(ActionBarButtonsControllerTest, TheGamesButtonIsLockedFromTheDealUntilTheBidding) {
    // Games stands second here, so its button is found by index and TapGames would hit NewGame
    // instead.
    auto& bar = Bar(R"(["NewGame","Games"])");
    ActionBarIcon& icon = *bar.gamesButtonInstance;
    auto& button = ClickOf(bar.Buttons()[1]);
    Tarnwick::NotificationManager::Post(nullptr, "CardDealt");
    EXPECT_FALSE(icon.isUnlocked);
    EXPECT_FALSE(button.IsInteractable());
    EXPECT_EQ(icon.actionBarIconImage->GetSprite(), icon.lockedStateIcon);
    button.Click();
    // Longer than a full slide, so an opening that merely started late would show as well.
    Seconds(0.3);
    EXPECT_FALSE(bar.gamesBar->ActiveSelf()) << "a locked button does not open the bar";

    // Bidding undoes the lock completely: the sprite changes back and the same button opens the
    // bar again.
    Tarnwick::NotificationManager::Post(nullptr, "BiddingStart");
    EXPECT_TRUE(icon.isUnlocked);
    EXPECT_EQ(icon.actionBarIconImage->GetSprite(), icon.unlockedStateIcon);
    button.Click();
    EXPECT_TRUE(bar.gamesBar->ActiveSelf());
    // The other button was never touched.
    EXPECT_TRUE(bar.Buttons()[0]->GetComponent<ActionBarIcon>()->isUnlocked);
}

TEST_F(ActionBarButtonsControllerTest, WithoutAGamesButtonDealingAndBiddingLeaveTheBarAlone) {
    auto& bar = ActionBarTemplates::BuildActionBar(*canvas);  // the default row, not built yet
    for (const char* name : {"CardDealt", "BiddingStart", "PopupOpened"}) Tarnwick::NotificationManager::Post(nullptr, name);
    WaitFor([&bar] { return bar.IsInitialized(); });
    ASSERT_NE(bar.gamesButtonInstance.Get(), nullptr);
    EXPECT_TRUE(bar.gamesButtonInstance->isUnlocked) << "a deal before the button existed changes nothing";
    Runtime::Destroy(bar.GetGameObject());
    loop.RunFrames(1);

    auto& withoutGames = Bar(R"(["NewGame","Goals"])");
    // The last deal comes after the bidding, so a lock wrongly put on another button would still
    // be in force when the icons are checked.
    for (const char* name : {"CardDealt", "BiddingStart", "CardDealt", "PopupOpened"})
        Tarnwick::NotificationManager::Post(nullptr, name);
    EXPECT_EQ(withoutGames.gamesButtonInstance.Get(), nullptr);
    for (const auto& widget : withoutGames.Buttons()) EXPECT_TRUE(widget->GetComponent<ActionBarIcon>()->isUnlocked);
    EXPECT_FALSE(withoutGames.gamesBar->ActiveSelf());
    EXPECT_FALSE(Locked());
}

TEST_F(ActionBarButtonsControllerTest, ATapOnGamesBeforeTheRowIsBuiltWaitsForTheRow) {
    remote[ActionBarButtonsController::ButtonsVariable] = R"(["Games","Goals","NewGame"])";
    auto& bar = ActionBarTemplates::BuildActionBar(*canvas);
    WaitFor([&bar] { return !bar.Buttons().empty(); });
    // The list has three names and the wait ended at the first button, so the row must still be
    // unfinished; otherwise the early tap would test nothing.
    ASSERT_FALSE(bar.IsInitialized());
    TapGames(bar);  // the games bar's open place is not known yet
    EXPECT_FALSE(bar.gamesBar->ActiveSelf());
    EXPECT_FALSE(Locked());
    WaitFor([&bar] { return bar.IsInitialized(); });
    TapGames(bar);
    Seconds(0.25);
    // The open place is read only now, after the bar is initialised.
    EXPECT_NEAR(BarY(bar), bar.originalPosition.y, 0.01);
    EXPECT_GT(bar.originalPosition.y, ActionBarTemplates::BarHeight / 2) << "above the row";
}

TEST_F(ActionBarButtonsControllerTest, ABarThatGoesWhileTheGamesBarIsUpGivesCardPlayBack) {
    auto& bar = Bar(R"(["Games"])");
    TapGames(bar);
    Seconds(0.1);
    // Shows that play really is held in mid-opening; without it the final check could pass with no
    // hold ever taken.
    ASSERT_TRUE(Locked());
    Runtime::Destroy(bar.GetGameObject());
    loop.RunFrames(1);
    // The bar was destroyed before it could slide shut, so the release cannot depend on the end of
    // a closing move.
    EXPECT_FALSE(Locked());
}

}  // namespace
}  // namespace ActionBarTests
