/*
 * Checks the widgets that show a seat's bags, tricks and bid, the results popup, and the tracker
 * that adds up a game's statistics. The fixture builds widgets and popups from bare scene objects
 * and wires their references by hand. Data reaches the popup and tracker as contexts, one per
 * seat, which the tests fill with known numbers. The popup tests display a context and read back
 * texts, rows and the bar, while the tracker test feeds three rounds and then injects the totals
 * into a fresh set of seat contexts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devtools/legacy/SeatWidgets.h"
#include "runtime/scene/GameObject.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "tests/table/cards/CardTestSupport.h"

namespace {

using Tarnwick::Context;
using Tarnwick::ContextArray;
using Tarnwick::ContextPtr;
using Tarnwick::MakeContext;
using Tarnwick::Spades::Card;
using Tarnwick::Spades::ISpadesPlayer;
using Tarnwick::Spades::ProgressBar;
using Tarnwick::Spades::SpadesGameEndStatsTracker;
using Tarnwick::Spades::SpadesPlayerGameWidget;
using Tarnwick::Spades::SpadesResultsPopup;
using Tarnwick::Spades::SpadesResultsPopupRow;

// Supplies a seat and a team and nothing more. The questions are plain functions that throw at the
// call itself, so code under test that asked this player for a bid or a card would fail the test
// instead of waiting for an answer.
class SeatPlayer final : public ISpadesPlayer {
public:
    SeatPlayer(std::int32_t seat, std::int32_t team) : _seat(seat), _team(team) {}
    std::int32_t seat() const override { return _seat; }
    std::int32_t team() const override { return _team; }
    Runtime::Task<std::int32_t> Bid(const std::vector<Card>&, std::int32_t, std::int32_t, ContextPtr) override {
        throw std::logic_error("not asked");
    }
    Runtime::Task<Card> PlayCard(const std::vector<Card>&, const std::vector<Card>&, std::int32_t, std::int32_t,
                                 ContextPtr) override {
        throw std::logic_error("not asked");
    }
    Runtime::Task<bool> PromptBlindRound() override { throw std::logic_error("not asked"); }

private:
    std::int32_t _seat, _team;
};

std::vector<std::shared_ptr<ISpadesPlayer>> FourSeats() {
    std::vector<std::shared_ptr<ISpadesPlayer>> players;
    // The lowest bit of the seat gives the team: seats 0 and 2 are team 0, seats 1 and 3 are team
    // 1.
    for (std::int32_t seat = 0; seat < 4; ++seat) players.push_back(std::make_shared<SeatPlayer>(seat, seat & 1));
    return players;
}

Runtime::Text& TextUnder(Runtime::GameObject& parent, const std::string& name) {
    return Runtime::GameObject::Create(name, &parent).AddComponent<Runtime::Text>();
}

class SeatWidgetsTest : public ::testing::Test {
protected:
    SpadesPlayerGameWidget& MakeWidget() {
        auto& object = Runtime::GameObject::Create("Widget", world.table);
        auto& widget = object.AddComponent<SpadesPlayerGameWidget>();
        // The text and the progress bar hang under the bag object, so switching that one object
        // off hides the whole bag mark. Tricks and bid sit beside it and stay visible.
        auto& bags = Runtime::GameObject::Create("Bags", &object);
        widget.bagWidget = Runtime::Ref<Runtime::GameObject>(bags);
        widget.bagText = Runtime::Ref<Runtime::Text>(TextUnder(bags, "BagText"));
        auto& progress = Runtime::GameObject::Create("BagProgress", &bags).AddComponent<ProgressBar>();
        progress.progresBarTransform =
            Runtime::Ref<Runtime::GameObject>(Runtime::GameObject::Create("Fill", &progress.GetGameObject()));
        widget.bagProgress = Runtime::Ref<ProgressBar>(progress);
        widget.trickText = Runtime::Ref<Runtime::Text>(TextUnder(object, "Tricks"));
        widget.bidText = Runtime::Ref<Runtime::Text>(TextUnder(object, "Bid"));
        // The frame runs after the wiring is complete, so a test receives a widget that has
        // already been through one frame with its references set.
        world.loop.RunFrames(1);
        return widget;
    }

    SpadesResultsPopup& MakePopup() {
        auto& object = Runtime::GameObject::Create("Results", world.table);
        auto& popup = object.AddComponent<SpadesResultsPopup>();
        popup.titleText = Runtime::Ref<Runtime::Text>(TextUnder(object, "Title"));
        for (int i = 0; i < 4; ++i) popup.headerTexts.emplace_back(TextUnder(object, "Header"));
        popup.currentScoreText = Runtime::Ref<Runtime::Text>(TextUnder(object, "Current"));
        popup.targetScoreText = Runtime::Ref<Runtime::Text>(TextUnder(object, "Target"));
        popup.gameProgressBar =
            Runtime::Ref<Runtime::Image>(Runtime::GameObject::Create("Bar", &object).AddComponent<Runtime::Image>());
        auto& group = Runtime::GameObject::Create("Rows", &object);
        popup.resultsDisplayGroup = Runtime::Ref<Runtime::GameObject>(group);
        // Takes the place of copying a template row: each call makes a new row under the given
        // parent, with a winner mark and four cells to match the four headers. The row group
        // starts empty, so the rows a test finds there came from this function.
        popup.copyTemplateRow = [](Runtime::GameObject& parent) {
            auto& rowObject = Runtime::GameObject::Create("Row", &parent);
            auto& row = rowObject.AddComponent<SpadesResultsPopupRow>();
            row.winnerWidget = Runtime::Ref<Runtime::GameObject>(Runtime::GameObject::Create("Winner", &rowObject));
            for (int i = 0; i < 4; ++i) {
                SpadesResultsPopupRow::ResultsCell cell;
                cell.statText = Runtime::Ref<Runtime::Text>(TextUnder(rowObject, "Stat"));
                row.cells.push_back(cell);
            }
            return &row;
        };
        popup.fakeAvatarSprites.assign(4, nullptr);
        popup.Clear();
        return popup;
    }

    // Bid, tricks and added score are the same for each seat, so the tests vary just the totals
    // and the winning team. The totals are indexed by player without a check and must be at least
    // as many as the players.
    static ContextPtr RoundContext(const std::vector<std::shared_ptr<ISpadesPlayer>>& players,
                                   const std::vector<std::int32_t>& totals, std::int32_t winningTeam) {
        auto seats = std::make_shared<ContextArray>();
        for (std::size_t i = 0; i < players.size(); ++i)
            seats->push_back(MakeContext({{"player", players[i]},
                                          {"bid", std::int32_t{3}},
                                          {"tricksWon", std::int32_t{4}},
                                          {"scoreAdded", std::int32_t{30}},
                                          {"scoreTotal", totals[i]}}));
        return MakeContext(
            {{"scoreContextBySeat", seats}, {"gameScoreTarget", std::int32_t{500}}, {"winningTeam", winningTeam}});
    }

    static std::vector<Runtime::GameObject*> Rows(const SpadesResultsPopup& popup) {
        return popup.resultsDisplayGroup->Children();
    }

    CardTests::CardWorld world;
};

TEST_F(SeatWidgetsTest, TheBagMarkShowsOnlyWithBagsAndAnIncrementEndsOnTheFinalCount) {
    auto& widget = MakeWidget();
    EXPECT_FALSE(widget.bagWidget->ActiveSelf()) << "hidden from the start";
    widget.SetBags(3);
    EXPECT_TRUE(widget.bagWidget->ActiveSelf());
    EXPECT_EQ(widget.bagText->GetText(), "3");
    widget.SetBags(0);
    EXPECT_FALSE(widget.bagWidget->ActiveSelf());
    widget.SetBags(3);
    // Two bags on top of 3 make 5. The text still reads 3 right after the call, and the 90 frames
    // below are enough for the run to end and the final count to appear.
    widget.IncrementBags(2, 5, 1.2f);
    EXPECT_EQ(widget.bagText->GetText(), "3") << "the count changes when the bar has run";
    world.loop.RunFrames(90);
    EXPECT_EQ(widget.bagText->GetText(), "5");
    widget.IncrementTricks(1, 2, 0.5f);
    widget.IncrementBid(4, 0.5f);
    // Unlike the bag count, these texts already hold their final values with no frame run since
    // the calls.
    EXPECT_EQ(widget.trickText->GetText(), "2");
    EXPECT_EQ(widget.bidText->GetText(), "4");
}

TEST_F(SeatWidgetsTest, TheProgressBarKeepsTheBestTotalAndTheWinnerMarkFollowsTheTeam) {
    auto& popup = MakePopup();
    const auto players = FourSeats();
    bool dismissed = false;
    popup.Display("Round 1 Results", {"Bid", "Tricks", "Scored", "Total"},
                  RoundContext(players, {250, 100, 120, 90}, 1), [&dismissed] { dismissed = true; });
    // The bar shows the best total against the target: of 250, 100, 120 and 90 the best is 250,
    // and 250 / 500 = 0.5.
    EXPECT_FLOAT_EQ(popup.gameProgressBar->FillAmount(), 0.5f);
    EXPECT_EQ(popup.currentScoreText->GetText(), "250");
    EXPECT_EQ(popup.targetScoreText->GetText(), "500");
    EXPECT_EQ(popup.titleText->GetText(), "Round 1 Results");
    EXPECT_EQ(popup.headerTexts[3]->GetText(), "Total");
    const auto rows = Rows(popup);
    ASSERT_EQ(rows.size(), 4u) << "rows are made as the seats need them";
    // Team 1 won, which marks seats 1 and 3.
    const std::vector<bool> winners = {false, true, false, true};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto* row = rows[i]->GetComponent<SpadesResultsPopupRow>();
        EXPECT_EQ(row->winnerWidget->ActiveSelf(), winners[i]) << "seat " << i;
        EXPECT_EQ(row->cells[3].statText->GetText(), std::to_string(std::vector<int>{250, 100, 120, 90}[i]));
    }
    popup.Display("Round 2 Results", {"Bid", "Tricks", "Scored", "Total"},
                  RoundContext(players, {200, 150, 120, 90}, 0), {});
    EXPECT_EQ(Rows(popup).size(), 4u) << "the rows are reused";
    // The best total of this round is 200, which would fill the bar to 0.4. The popup keeps the
    // 250 of the earlier display, so the progress does not go backwards.
    EXPECT_EQ(popup.currentScoreText->GetText(), "250");
    EXPECT_FLOAT_EQ(popup.gameProgressBar->FillAmount(), 0.5f);
    // The first callback is dropped without being run, so a caller cannot count on its dismissal
    // once another display has followed.
    EXPECT_FALSE(dismissed) << "the second display replaced the first one's dismissal";
}

// The first hide runs the callback and uses it up, so showing the panel and hiding it again leaves
// the count at 1. The display also passes no header captions, although the popup has four header
// texts.
TEST_F(SeatWidgetsTest, HidingThePanelDismissesItsDisplayOnce) {
    auto& popup = MakePopup();
    int dismissals = 0;
    popup.Display("Game Complete!", {}, RoundContext(FourSeats(), {0, 0, 0, 0}, 0), [&dismissals] { ++dismissals; });
    popup.GetGameObject().SetActive(false);
    popup.GetGameObject().SetActive(true);
    popup.GetGameObject().SetActive(false);
    EXPECT_EQ(dismissals, 1);
}

TEST_F(SeatWidgetsTest, TheStatsTrackerTotalsEachSeatOverTheRounds) {
    const auto players = FourSeats();
    SpadesGameEndStatsTracker tracker;
    tracker.New(players);
    const std::vector<std::int32_t> seatZeroBids = {3, 4, 2};
    for (std::size_t round = 0; round < seatZeroBids.size(); ++round) {
        for (std::size_t seat = 0; seat < players.size(); ++seat) {
            auto context = MakeContext({{"player", players[seat]}, {"tricksWon", std::int32_t{2}}});
            // Seat 2's context of the second round lacks its bid: that round adds nothing for it.
            if (!(seat == 2 && round == 1)) context->Set("bid", seat == 0 ? seatZeroBids[round] : std::int32_t{1});
            // The second argument is the winning team: team 0 for the first two rounds and team 1
            // for the third.
            tracker.Track(*context, round == 2 ? 1 : 0);
        }
    }
    ContextArray seats;
    // These contexts name no player, so the totals have to be matched by position. The bid of 99
    // is there to be overwritten, and the score total of 7 is there to be left alone.
    for (int i = 0; i < 4; ++i)
        seats.push_back(MakeContext({{"bid", std::int32_t{99}}, {"scoreTotal", std::int32_t{7}}}));
    tracker.InjectEndGameStats(seats);
    std::int32_t value = 0;
    // One variable serves all the reads, so each read is asserted first; otherwise a missing key
    // could pass on the value left by the read before it.
    ASSERT_TRUE(seats[0]->TryGetAs("bid", value));
    // Seat 0 bid 3 + 4 + 2 = 9 and took 2 tricks in each of three rounds, which makes 6.
    EXPECT_EQ(value, 9);
    ASSERT_TRUE(seats[0]->TryGetAs("tricksWon", value));
    EXPECT_EQ(value, 6);
    ASSERT_TRUE(seats[0]->TryGetAs("scoreAdded", value));
    // At the end of the game this key holds the number of rounds the seat's team won, not points:
    // 2 for team 0 and 1 for team 1.
    EXPECT_EQ(value, 2) << "team 0 won two of the rounds";
    ASSERT_TRUE(seats[1]->TryGetAs("scoreAdded", value));
    EXPECT_EQ(value, 1);
    ASSERT_TRUE(seats[2]->TryGetAs("bid", value));
    // Two rounds with a bid of 1 count for seat 2. The round without a bid is skipped as a whole,
    // so its 2 tricks are missing too and the total is 4 instead of 6.
    EXPECT_EQ(value, 2);
    ASSERT_TRUE(seats[2]->TryGetAs("tricksWon", value));
    EXPECT_EQ(value, 4) << "the round without a bid left seat 2's totals alone";
    ASSERT_TRUE(seats[0]->TryGetAs("scoreTotal", value));
    EXPECT_EQ(value, 7) << "the final score is the board's";
}

}  // namespace
