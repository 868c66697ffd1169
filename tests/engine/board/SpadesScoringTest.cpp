/*
 * Checks how a spades board scores a finished round, decides whether the game is over and reports
 * the result. The tests build a saved frame with chosen bids, tricks, bags and totals, so no cards
 * need to be played to reach the scoring. For round scoring, the frame is resumed on a board, the
 * events it raises are recorded, and the game is stopped at the end of that round. The other tests
 * ask the board for its winner directly, or let it run on to its final results. Expected values
 * cover both the event contexts and the totals left on the board.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "BoardTestSupport.h"
#include "engine/board/SpadesGameEventNames.h"

using namespace BoardTest;
using Events = Tarnwick::Spades::SpadesGameEventNames;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// One seat's round, filled by position in the case tables, so the field order matters: {2, 3,
// false, 5} is a bid of 2, three tricks, not blind, with five bags carried in.
struct SeatRound {
    std::int32_t bid;
    std::int32_t tricks;
    bool blind = false;
    std::int32_t bags = 0;
    std::int32_t score = 0;
};

// A round whose thirteen tricks have all been played but that has not been scored yet, as a game saved
// after its last trick holds it; dealt by seat 3.
SpadesGameBoardFrame PlayedOutRound(const SpadesGameBoardConfig& config, const std::vector<SeatRound>& seats,
                                    std::int32_t round = 4) {
    // The seats list must hold four entries in seat order. Partners sit opposite: seat % 2 puts
    // seats 0 and 2 on team 0, and seats 1 and 3 on team 1.
    std::vector<SpadesGameBoardPlayerFrame> frames;
    for (std::int32_t seat = 0; seat < 4; ++seat) {
        const SeatRound& s = seats[static_cast<std::size_t>(seat)];
        // Hands are empty because no trick is left to play.
        frames.emplace_back(seat, std::vector<Card>{}, s.score, s.bid, s.tricks, s.blind, s.bags, seat % 2);
    }
    return SpadesGameBoardFrame(config, 3, 0, round, true, frames);
}

// What a scored round leaves behind: the event contexts, and the board's own per-seat values read
// after the game has stopped.
struct ScoredRound {
    std::map<std::int32_t, Context> scoredBySeat;
    // Seats in the order their events arrived, which the map, being sorted by seat, would lose.
    std::vector<std::int32_t> scoredOrder;
    Context roundOver;
    std::vector<std::int32_t> scores;
    std::vector<std::int32_t> bags;
    std::vector<std::int32_t> bids;
    std::vector<std::int32_t> tricks;
};

// Resumes the played-out round, lets the board score it and stops the game at its "RoundOver".
ScoredRound Score(const SpadesGameBoardFrame& frame) {
    Table table = Table::Standard();
    SpadesGameBoard board(table.Players(), frame);
    auto handler = std::make_shared<RecordingHandler>();
    // Without this hook the board would go on to another round, and the totals read below would no
    // longer belong to the one under test. The hook holds the board by reference, so the board has
    // to outlive the run.
    handler->hook = [&](const std::string& name, const Context&) {
        if (name == Events::RoundOver) board.ForceFinish();
        return Runtime::CompletedTask();
    };
    PlayToEnd(board, handler);

    ScoredRound result;
    for (const auto* event : handler->All(Events::Scored)) {
        std::shared_ptr<Tarnwick::Spades::ISpadesPlayer> player;
        event->context.TryGetAs("player", player);
        result.scoredOrder.push_back(player->seat());
        result.scoredBySeat[player->seat()] = event->context;
    }
    result.roundOver = handler->First(Events::RoundOver).context;
    // Scores and bags carry over between rounds, while bids and tricks have already been cleared
    // for the next one by the time they are read here.
    result.scores = board.ScoreBySeat();
    result.bags = board.BagsBySeat();
    result.bids = board.BidBySeat();
    result.tricks = board.TricksWonBySeat();
    return result;
}

// Copies the breakdown into a plain map, so that one comparison with a literal catches missing and
// extra entries as well as wrong values. The context must contain a breakdown, since the pointer
// is dereferenced unchecked.
std::map<std::string, std::int32_t> Breakdown(const Context& scored) {
    ContextPtr breakdown;
    scored.TryGetAs("scoreBreakdown", breakdown);
    std::map<std::string, std::int32_t> entries;
    for (const auto& [key, value] : *breakdown) entries[key] = value.ConvertTo<std::int32_t>(key);
    return entries;
}

std::int32_t Int(const Context& context, const char* key) { return context.Get(key).ConvertTo<std::int32_t>(key); }

// Nil 100 (penalty -100), blind bonus 100, bags counted every 10 at -100.
const SpadesGameBoardConfig WithBags(500, 10, -10, 100, 100, 10, -100, true, -200, -1, -100);
// Differs from WithBags only in the sixth argument: a bag limit of 0 turns bag counting off
// altogether.
const SpadesGameBoardConfig WithoutBags(500, 10, -10, 100, 100, 0, -100, true, -200, -1, -100);

class SpadesScoring : public ::testing::Test {
protected:
    // Being a fixture member, it is built before each test body and outlives the boards declared
    // inside it.
    BoardServices services;
};

}  // namespace

TEST_F(SpadesScoring, TeamScoresOfARound) {
    // Describes team 0 only, as seats 0 and 2. The breakdown must match exactly, so an entry that
    // should be absent is simply left out, as the overtricks are for a set team.
    struct Case {
        const char* name;
        SpadesGameBoardConfig config;
        SeatRound seat0, seat2;
        std::map<std::string, std::int32_t> breakdown;
        std::int32_t points;
        // Bags each seat holds after any penalty has been taken off.
        std::int32_t bags0, bags2;
        // Bags gained this round before any penalty; empty means the context must not have the key
        // at all.
        std::optional<std::int32_t> bagsEarned;
    };
    // Ordinary bids and tricks are pooled per team. In the failed nil, the team bids 4 and takes
    // 6, so it scores -100 + 40 + 2 = -58; the nil's two tricks plus two overtricks shared one
    // each give bags of 3 and 1. With 12 + 3 bags carried in and 6 earned, 21 bags cost two
    // penalties and leave 1: 20 + 6 - 200 = -174. With two nils, +100 and -100 cancel in the
    // points, yet the breakdown shows just the later -100, so its entries need not add up to the
    // total.
    const std::vector<Case> cases{
        {"made bid with overtricks, the bags handed out in turn", WithBags, {2, 3}, {2, 3},
         {{"bagPenaltyScore", 0}, {"bidScore", 40}, {"overTrickScore", 2}}, 42, 1, 1, 2},
        {"made nil", WithBags, {0, 0}, {5, 5},
         {{"nilScore", 100}, {"bagPenaltyScore", 0}, {"bidScore", 50}, {"overTrickScore", 0}}, 150, 0, 0, 0},
        {"made blind nil", WithBags, {0, 0, true}, {5, 5},
         {{"nilScore", 100}, {"nilBlindScore", 100}, {"bagPenaltyScore", 0}, {"bidScore", 50}, {"overTrickScore", 0}},
         250, 0, 0, 0},
        // The failed nil's two tricks are its own bags and count again among the overtricks.
        {"failed nil counts its tricks twice towards bags", WithBags, {0, 2}, {4, 4},
         {{"nilScore", -100}, {"bagPenaltyScore", 0}, {"bidScore", 40}, {"overTrickScore", 2}}, -58, 3, 1, 4},
        {"failed blind nil earns no bonus", WithBags, {0, 1, true}, {4, 4},
         {{"nilScore", -100}, {"bagPenaltyScore", 0}, {"bidScore", 40}, {"overTrickScore", 1}}, -59, 2, 0, 2},
        {"set", WithBags, {3, 2}, {3, 2}, {{"bagPenaltyScore", 0}, {"bidScore", -60}}, -60, 0, 0, 0},
        {"reaching exactly ten bags pays once and keeps none", WithBags, {2, 3, false, 5}, {2, 3, false, 3},
         {{"bagPenaltyScore", -100}, {"bidScore", 40}, {"overTrickScore", 2}}, -58, 0, 0, 2},
        {"twenty-one bags pay twice and keep one", WithBags, {1, 4, false, 12}, {1, 4, false, 3},
         {{"bagPenaltyScore", -200}, {"bidScore", 20}, {"overTrickScore", 6}}, -174, 0, 1, 6},
        {"without bags: no bag entries, and a failed nil adds none", WithoutBags, {0, 2}, {4, 4},
         {{"nilScore", -100}, {"bidScore", 40}, {"overTrickScore", 2}}, -58, 0, 0, std::nullopt},
        {"two nils: both count, the later seat's value shows", WithoutBags, {0, 0}, {0, 3},
         {{"nilScore", -100}, {"bidScore", 0}, {"overTrickScore", 3}}, 3, 0, 0, std::nullopt},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Team 1 takes the tricks team 0 leaves, bidding exactly what it takes.
        const std::int32_t rest = 13 - c.seat0.tricks - c.seat2.tricks;
        // Seat 1 takes the whole rest and seat 3 makes a nil with no tricks. In the first case
        // that is 13 - 3 - 3 = 7 for seat 1.
        const ScoredRound round =
            Score(PlayedOutRound(c.config, {c.seat0, {rest, rest}, c.seat2, {0, 0}}));

        EXPECT_EQ(Breakdown(round.scoredBySeat.at(0)), c.breakdown);
        for (std::int32_t seat : {0, 2}) {
            const Context& scored = round.scoredBySeat.at(seat);
            EXPECT_EQ(Int(scored, "scoreAdded"), c.points);
            EXPECT_EQ(Int(scored, "scoreTotal"), c.points + c.seat0.score);
            // The plain keys hold the team's sums, so both partners report the same number; the
            // "Solo" keys checked further down hold the seat's own.
            EXPECT_EQ(Int(scored, "bid"), c.seat0.bid + c.seat2.bid);
            EXPECT_EQ(Int(scored, "tricksWon"), c.seat0.tricks + c.seat2.tricks);
            EXPECT_EQ(scored.Contains("bagsEarned"), c.bagsEarned.has_value());
            if (c.bagsEarned) {
                EXPECT_EQ(Int(scored, "bagsEarned"), *c.bagsEarned);
                // The total is what remains after penalties: in the twenty-one bag case 6 are
                // earned but the total is 1.
                EXPECT_EQ(Int(scored, "bagsTotal"), c.bags0 + c.bags2);
            }
        }
        EXPECT_EQ(Int(round.scoredBySeat.at(0), "bidSolo"), c.seat0.bid);
        EXPECT_EQ(Int(round.scoredBySeat.at(2), "tricksSolo"), c.seat2.tricks);
        // Equal to the round's points because each case starts from a score of 0.
        EXPECT_EQ(round.scores[0], c.points);
        EXPECT_EQ(round.scores[2], c.points);
        EXPECT_EQ(round.bags[0], c.bags0);
        EXPECT_EQ(round.bags[2], c.bags2);
        // Both seats of a team share one breakdown.
        ContextPtr first, second;
        round.scoredBySeat.at(0).TryGetAs("scoreBreakdown", first);
        round.scoredBySeat.at(2).TryGetAs("scoreBreakdown", second);
        // Compares the pointers, not the entries, so two equal copies would fail.
        EXPECT_EQ(first, second);
        // A cleared bid is -1, not 0, because 0 is a nil.
        EXPECT_THAT(round.bids, ElementsAre(-1, -1, -1, -1));
        EXPECT_THAT(round.tricks, ElementsAre(0, 0, 0, 0));
    }
}

TEST_F(SpadesScoring, ScoredContextsAndRoundOver) {
    // The tricks add up to 13, and no team gets near 500, so the round is scored without ending
    // the game.
    const ScoredRound round = Score(PlayedOutRound(WithBags, {{3, 4}, {4, 4}, {2, 2}, {0, 3}}, 6));
    // Dealt by seat 3: seat 0 deals next, so seat 1 is told first.
    EXPECT_THAT(round.scoredOrder, ElementsAre(1, 2, 3, 0));
    // ElementsAre also checks the order of the keys, so adding or moving one in the context means
    // updating this list.
    EXPECT_THAT(Keys(round.scoredBySeat.at(1)),
                ElementsAre("player", "bid", "bidSolo", "tricksWon", "tricksSolo", "scoreAdded", "scoreTotal", "round",
                            "scoreBreakdown", "bagsEarned", "bagsTotal"));
    EXPECT_EQ(Int(round.scoredBySeat.at(1), "round"), 6);

    const Context& over = round.roundOver;
    EXPECT_EQ(Int(over, "round"), 6);
    // The forced finish happens while this event is being handled, so its context still describes
    // an ordinary round without a winner.
    EXPECT_FALSE(over.Get("isFinalRound").ConvertTo<bool>("isFinalRound"));
    EXPECT_FALSE(over.Contains("winningTeam"));
    EXPECT_EQ(over.Get("gameMode").ToString(), "standard");
    std::shared_ptr<Tarnwick::ContextArray> bySeat;
    ASSERT_TRUE(over.TryGetAs("scoreContextBySeat", bySeat));
    ASSERT_EQ(bySeat->size(), 4u);
    // Seat 3's failed nil (3 tricks) costs its team 100, its partner made 4 of 4.
    EXPECT_EQ(Int(*(*bySeat)[3], "scoreAdded"), -100 + 40 + 3);
    // The daily-goals round report travels with the round.
    EXPECT_TRUE(over.Contains("trickResults"));
    EXPECT_TRUE(over.Contains("countSpades"));
}

// The boards are built but not played, so the totals stay exactly as given and the unscored bids
// and tricks have no effect on them.
TEST_F(SpadesScoring, WinnerTest) {
    struct Case {
        const char* name;
        std::int32_t team0, team1;
        SpadesGameBoardConfig config;
        bool hasWinner;
        // Checked even when there is no winner: the board then still names the leading team, or
        // team 0 in these frames when the totals are level.
        std::int32_t winningTeam;
    };
    const SpadesGameBoardConfig standard(500, 100, 0, -100, 0, -100, true, -200, -1);
    SpadesGameBoardConfig noFloor = standard;
    // Removing the floor leaves the target as the one limit, so -5000 ends nothing.
    noFloor.SetScoreBottom(SpadesGameBoardConfig::NoScoreBottom);
    const std::vector<Case> cases{
        {"target reached", 510, 480, standard, true, 0},
        {"other team at the target", 120, 500, standard, true, 1},
        {"both past the target, higher wins", 530, 510, standard, true, 0},
        {"tie at the target plays on", 520, 520, standard, false, 0},
        {"floor reached", -210, 150, standard, true, 1},
        {"exactly on the floor", -200, 0, standard, true, 1},
        {"tie on the floor plays on", -200, -200, standard, false, 0},
        {"nobody at a limit", 490, -190, standard, false, 0},
        {"both below the floor: the one that lost least", -260, -210, standard, true, 1},
        {"without a floor nothing low ends the game", -5000, 100, noFloor, false, 1},
    };
    // Both limits are inclusive: 500 and -200 each end the game. With both teams past the same
    // limit the higher total wins, so -210 beats -260.
    for (const Case& c : cases) {
        Table table = Table::Standard();
        SpadesGameBoard board(table.Players(),
                              PlayedOutRound(c.config, {{1, 0, false, 0, c.team0}, {1, 0, false, 0, c.team1},
                                                        {1, 0, false, 0, c.team0}, {1, 0, false, 0, c.team1}}));
        EXPECT_EQ(board.HasWinner(), c.hasWinner) << c.name;
        EXPECT_EQ(board.CalculateWinningTeam(), c.winningTeam) << c.name;
    }
}

TEST_F(SpadesScoring, GameResultsNameAWinnerEvenWhenEveryTotalIsBelowTheFloor) {
    // Both teams below the floor: there is no seat above it, and the results must still name the team
    // that lost least with each team's own total.
    Table table = Table::Standard();
    SpadesGameBoard board(table.Players(), PlayedOutRound(SpadesGameBoardConfig(500, 100, 0, -100, 0, -100, true, -200, -1),
                                                          {{-1, 0, false, 0, -260}, {-1, 0, false, 0, -210},
                                                           {-1, 0, false, 0, -260}, {-1, 0, false, 0, -210}}));
    auto handler = std::make_shared<RecordingHandler>();
    const ContextPtr results = PlayToEnd(board, handler);
    // With bids of -1 there is no round to score and the totals already decide the game, so the
    // results are the only event.
    EXPECT_THAT(handler->Names(), ElementsAre(Events::SpadesGameResults));
    EXPECT_EQ(Int(*results, "winningTeam"), 1);
    EXPECT_EQ(Int(*results, "winningScore"), -210);
    EXPECT_EQ(Int(*results, "losingTeam"), 0);
    EXPECT_EQ(Int(*results, "losingScore"), -260);
    // The winner's total minus the loser's: -210 - (-260) = 50.
    EXPECT_EQ(Int(*results, "winningScoreDelta"), 50);
    EXPECT_EQ(Int(*results, "localPlayerScore"), -260);
}

TEST_F(SpadesScoring, GameResultsTakeEachTeamsTotalFromItsOwnSeats) {
    // Team numbers that are not seat numbers: seats 0 and 2 play for team 1, seats 1 and 3 for team 0.
    std::vector<SpadesGameBoard::PlayerPtr> players{
        std::make_shared<LocalScriptedPlayer>(0, 1), std::make_shared<ScriptedPlayer>(1, 0),
        std::make_shared<ScriptedPlayer>(2, 1), std::make_shared<ScriptedPlayer>(3, 0)};
    // The frames have to repeat the team numbers given to the players above. Using a team number
    // as a seat index would show here: team 1's total is 530, but seat 1 holds 140.
    std::vector<SpadesGameBoardPlayerFrame> frames;
    for (std::int32_t seat = 0; seat < 4; ++seat)
        frames.emplace_back(seat, std::vector<Card>{}, seat % 2 == 0 ? 530 : 140, -1, 0, false, 0, seat % 2 == 0 ? 1 : 0);
    SpadesGameBoard board(players, SpadesGameBoardFrame(SpadesGameBoardConfig(), 3, 1, 9, false, frames));
    const ContextPtr results = PlayToEnd(board, std::make_shared<RecordingHandler>());

    EXPECT_THAT(Keys(*results),
                ElementsAre("forceFinish", "scoreContextBySeat", "winningTeam", "winningScore", "losingTeam",
                            "losingScore", "winningScoreDelta", "scoreTarget", "round", "gameMode",
                            "countTricksStealPartner", "countTricksStealOpponents", "countBreakSpades",
                            "countTricksTrumped", "countClubs", "countDiamonds", "countHearts", "countSpades",
                            "leagueScore", "localPlayerScore"));
    EXPECT_EQ(Int(*results, "winningTeam"), 1);
    EXPECT_EQ(Int(*results, "winningScore"), 530);
    EXPECT_EQ(Int(*results, "losingTeam"), 0);
    EXPECT_EQ(Int(*results, "losingScore"), 140);
    EXPECT_EQ(Int(*results, "winningScoreDelta"), 390);
    EXPECT_EQ(Int(*results, "scoreTarget"), 500);
    EXPECT_EQ(Int(*results, "round"), 9);
    EXPECT_EQ(Int(*results, "localPlayerScore"), 530);
    std::shared_ptr<Tarnwick::ContextArray> bySeat;
    ASSERT_TRUE(results->TryGetAs("scoreContextBySeat", bySeat));
    EXPECT_EQ(Int(*(*bySeat)[3], "scoreTotal"), 140);
    // No round was scored in this run, so a seat's context has just the player and the running
    // total, without bids, tricks or a breakdown.
    EXPECT_THAT(Keys(*(*bySeat)[3]), ElementsAre("player", "scoreTotal"));
}

TEST_F(SpadesScoring, ForcedFinishAtLevelScoresGoesToTheLeadSeatsTeam) {
    Table table = Table::Standard();
    std::vector<SpadesGameBoardPlayerFrame> frames;
    for (std::int32_t seat = 0; seat < 4; ++seat) frames.emplace_back(seat, std::vector<Card>{}, 0, -1, 0, false, 0, seat % 2);
    SpadesGameBoard board(table.Players(), SpadesGameBoardFrame(SpadesGameBoardConfig(), 0, 1, 0, false, frames));
    // Needed because 0 to 0 is no win and the game would otherwise play on. Seat 0 deals and seat
    // 1 leads, so the tie goes to team 1; a fallback to team 0 would fail.
    board.ForceFinish();
    const ContextPtr results = PlayToEnd(board, std::make_shared<RecordingHandler>());
    EXPECT_TRUE(results->Get("forceFinish").ConvertTo<bool>("forceFinish"));
    EXPECT_EQ(Int(*results, "winningTeam"), 1);
    EXPECT_EQ(Int(*results, "losingTeam"), 0);
}
