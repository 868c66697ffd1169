/*
 * Checks the text the team panel shows once a nil bid has been broken. One test plays a whole
 * round through the table, with an intercept steering the bid and the cards while a notification
 * observer compares panel and board; mismatches are gathered there and reported after the round.
 * The other plays no cards: it waits for the bid screen, sets up the state by hand and runs the
 * controller's trick scoring directly. Both launch the world first and move it on by stepping the
 * person frame by frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/savedgames/SpadesVisualizedSaveLoad.h"
#include "hud/widgets/TeamWidget.h"
#include "table/model/PresentationUtil.h"
#include "table/model/UIHelper.h"
#include "tests/app/table/TablePlayer.h"

namespace {

using AppTests::LaunchWorld;
using AppTests::TablePlayer;
using Tarnwick::NotificationManager;
using Tarnwick::NotificationPtr;
using Tarnwick::Spades::GameController;
using Tarnwick::Spades::HumanPlayer;

// The person bids nil and then plays the highest card it may, so that the nil is broken. After every
// trick, the player's team panel shows what the round is heading for with the broken nil's penalty in
// it, as the board's own figures give it.
TEST(NilPrediction, TheTeamPanelCountsABrokenNilAfterEveryTrick) {
    LaunchWorld world;
    world.Start();
    ASSERT_GT(world.RunUntilLaunched(20000), 0);
    TablePlayer person(world);
    // Returning true means the intercept has acted for this step; false leaves the step to the
    // player's usual answers. The bid is lowered one move per call, and at zero false lets the
    // usual answer place it.
    person.intercept = [](TablePlayer& p) {
        GameController* controller = GameController::instance();
        if (auto* bidding = controller->_bidPopupController.Get(); bidding && bidding->IsOpen()) {
            if (bidding->GetCurrentBidValue() > 0) {
                bidding->MoveLeft();
                return true;
            }
            return false;
        }
        if (!HumanPlayer::isAwaitingInput() || !controller->currentGameBoard) return false;
        auto human = std::dynamic_pointer_cast<HumanPlayer>(controller->currentGameBoard->PlayersBySeat().front());
        if (!human || human->PlayableCards().empty()) return false;
        const Tarnwick::Spades::CardController* best = nullptr;
        // The 100 puts any spade over any other suit: a spade of rank 2 counts 102, a heart of
        // rank 13 only 13.
        const auto strength = [](const Tarnwick::Spades::CardController& c) {
            return (c.Card().suit == Tarnwick::Spades::Suit::Spade ? 100 : 0) + c.Card().rank;
        };
        for (const auto& ref : human->PlayableCards())
            if (const auto* view = ref.Get(); view && (!best || strength(*view) > strength(*best))) best = view;
        if (!best) return false;
        p.TapObject(best->GetGameObject());
        return true;
    };
    std::vector<std::string> wrong;
    int checked = 0;
    auto anchor = std::make_shared<int>(0);
    // The observer writes to wrong and checked by reference, so both have to outlive it.
    NotificationManager::AddObserver("PostPlayerTrickWon", anchor, [&](const NotificationPtr&) {
        GameController* controller = GameController::instance();
        if (!controller || !controller->currentGameBoard) return;
        const auto& board = *controller->currentGameBoard;
        // Until seat 0 has bid nil and taken a trick there is no broken nil to show, so such
        // tricks are not counted.
        if (board.GetPlayerBid(0) != 0 || board.GetPlayerTricks(0) == 0) return;
        auto* widget = dynamic_cast<Tarnwick::Spades::TeamWidget*>(controller->blueTeamScoreWidget.Get());
        if (!widget || !widget->bidPenaltyText) return;
        const std::int32_t expected = Tarnwick::Spades::PresentationUtil::FinalScorePrediction(
            0, board.GetPlayerTricks(0), board.GetTeamBid(0), board.GetTeamTricks(0), board.Config());
        ++checked;
        const std::string shown = widget->bidPenaltyText->GetText();
        if (shown != Tarnwick::Spades::TeamWidget::SignedScore(expected))
            wrong.push_back("trick " + std::to_string(board.GetTeamTricks(0) + board.GetTeamTricks(1)) + ": shows " +
                            shown + ", heading for " + std::to_string(expected));
    });
    // Ends at the first round over; a stall fails at once with its report instead of using up the
    // frames.
    for (int frame = 0; frame < 40000 && person.roundsOver == 0; ++frame) {
        person.Step();
        ASSERT_FALSE(person.Stalled()) << person.StallReport();
    }
    ASSERT_EQ(person.roundsOver, 1);
    ASSERT_EQ(person.humanBids, std::vector<std::int32_t>{0});
    // Without this, a round in which no trick reached the comparison would pass.
    EXPECT_GT(checked, 0);
    for (const std::string& line : wrong) ADD_FAILURE() << line;
}

// A nil broken on the round's last trick, after the team had already made its bid: the panel goes from
// the bid made to the bid made less the nil's penalty.
TEST(NilPrediction, ANilBrokenOnTheLastTrickIsCountedOnThePanel) {
    LaunchWorld world;
    world.Start();
    ASSERT_GT(world.RunUntilLaunched(20000), 0);
    TablePlayer person(world);
    // Stepping with false keeps the person from answering, so the bid screen stays open once it
    // appears.
    for (int frame = 0; frame < 4000; ++frame) {
        auto* controller = GameController::instance();
        auto* bidding = controller ? controller->_bidPopupController.Get() : nullptr;
        if (bidding && bidding->IsOpen()) break;
        person.Step(false);
    }
    GameController* controller = GameController::instance();
    ASSERT_TRUE(controller && controller->currentGameBoard);
    auto* helper = Tarnwick::Spades::UIHelper::Instance();
    ASSERT_NE(helper, nullptr);
    helper->SetNilBidStatus(0, true);
    Tarnwick::Spades::SpadesGameBoardConfig rules(500, 100, 100, -100, 10, -100, true, -200, -1);
    std::shared_ptr<Tarnwick::Spades::ISpadesPlayer> seat0 = controller->currentGameBoard->PlayersBySeat().front();
    auto context = Tarnwick::MakeContext({{"player", seat0},
                                          {"card", Tarnwick::Spades::Card(14, Tarnwick::Spades::Suit::Heart)},
                                          {"tricksWonTotal", std::int32_t{1}},
                                          {"bid", std::int32_t{0}},
                                          {"teamBid", std::int32_t{4}},
                                          {"teamTricks", std::int32_t{5}},
                                          {"config", rules}});
    // Set before scoring, so the trick arrives with the team's bid of 4 already made.
    controller->blueTeamBidAlreadyMet = true;
    auto scoring = controller->TrickScored(context, {});
    // The scoring finishes over later frames, so the panel is read only after it completes.
    for (int frame = 0; frame < 2000 && !scoring.IsCompleted(); ++frame) person.Step(false);
    ASSERT_TRUE(scoring.IsCompleted());
    auto* widget = dynamic_cast<Tarnwick::Spades::TeamWidget*>(controller->blueTeamScoreWidget.Get());
    ASSERT_TRUE(widget && widget->bidPenaltyText);
    // Four bid tricks at 10 give 40, the fifth trick adds 1, and the nil's penalty of 100 takes 41
    // to -59.
    EXPECT_EQ(widget->bidPenaltyText->GetText(), "-59");
}

}  // namespace
