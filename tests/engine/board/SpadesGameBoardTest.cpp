/*
 * Checks the board's rules and bookkeeping one call at a time, without running a game. Boards are
 * either built new, to test seating, teams and the starting seat, or resumed from a made-up frame
 * that sets hands, bids and bags directly. On those the tests read playable cards and team sums,
 * and change bids and bags in place. The last test shows which frames the resuming constructor
 * refuses.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BoardTestSupport.h"

using namespace BoardTest;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

// The last argument is the starting seat; a value outside 0 to 3, such as -1, leaves the dealer to
// be drawn.
SpadesGameBoardConfig StartingAt(std::int32_t seat) { return SpadesGameBoardConfig(500, 100, 0, -100, 0, -100, true, -200, seat); }

// A board resumed mid-round with the given hands, bids and tricks; everything else at zero.
SpadesGameBoard Resumed(const Table& table, std::vector<std::vector<Card>> hands, std::vector<std::int32_t> bids,
                        SpadesGameBoardConfig config = StartingAt(-1), bool spadesBroken = false,
                        std::vector<std::int32_t> bags = {0, 0, 0, 0}) {
    std::vector<SpadesGameBoardPlayerFrame> frames;
    // Seat % 2 makes seats 0 and 2 team 0 and seats 1 and 3 team 1. The hands must be equally
    // long, or the board refuses the frame.
    for (std::int32_t seat = 0; seat < 4; ++seat)
        frames.emplace_back(seat, hands[static_cast<std::size_t>(seat)], 0, bids[static_cast<std::size_t>(seat)], 0,
                            false, bags[static_cast<std::size_t>(seat)], seat % 2);
    // The dealer is seat 3 and the lead seat 0. The board is built directly in the caller's
    // object, so it is neither copied nor moved.
    return SpadesGameBoard(table.Players(), SpadesGameBoardFrame(config, 3, 0, 1, spadesBroken, frames));
}

}  // namespace

TEST(SpadesGameBoard, StartingSeatFixesDealerAndLeadOrLeavesTheDrawToBegin) {
    struct Case {
        std::int32_t startingSeat, dealer, lead;
    };
    // The dealer sits just before the starting seat: 1 gives 0, and 0 wraps round to 3. For 4 and
    // -1 the dealer stays at -1 until the draw.
    for (const Case& c : {Case{1, 0, 1}, Case{0, 3, 0}, Case{3, 2, 3}, Case{4, -1, 0}, Case{-1, -1, 0}}) {
        SpadesGameBoard board(Table::Standard().Players(), StartingAt(c.startingSeat));
        EXPECT_EQ(board.CurrentDealerSeat(), c.dealer) << "starting seat " << c.startingSeat;
        // Without a dealer the lead seat has no meaning yet, so the lead given in those rows is
        // not compared.
        if (c.dealer >= 0) {
            EXPECT_EQ(board.CurrentLeadSeat(), c.lead) << "starting seat " << c.startingSeat;
        }
        // -1 means "has not bid"; 0 would be a nil bid.
        EXPECT_THAT(board.BidBySeat(), ElementsAre(-1, -1, -1, -1));
        EXPECT_EQ(board.GetCurrentRound(), 0);
        EXPECT_EQ(board.GetDeck()->Count(), 52);
    }
}

TEST(SpadesGameBoard, SeatingErrorsNameTheSeat) {
    auto seats = [](std::vector<std::int32_t> numbers) {
        std::vector<SpadesGameBoard::PlayerPtr> players;
        for (std::int32_t seat : numbers) players.push_back(std::make_shared<ScriptedPlayer>(seat, seat % 2));
        return players;
    };
    // Seat 3 is taken twice, which leaves seat 2 empty; the message names the hole, not the
    // duplicate.
    try {
        SpadesGameBoard board(seats({0, 1, 3, 3}), SpadesGameBoardConfig());
        FAIL() << "a table with an empty seat was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_THAT(e.what(), HasSubstr("out of sync with their seat, empty seat [2]\n If this starts"));
    }
    // Seat 4 also leaves seat 3 empty, but the seat out of range is what gets reported.
    try {
        SpadesGameBoard board(seats({0, 1, 2, 4}), SpadesGameBoardConfig());
        FAIL() << "a seat beyond the table was accepted";
    } catch (const std::invalid_argument& e) {
        EXPECT_THAT(e.what(), HasSubstr("up to seat [3] is available, seat requested: 4"));
    }
}

TEST(SpadesGameBoard, TeamsComeFromThePlayersInOrderOfFirstAppearance) {
    // Team 5 comes before team 2 because seat 0 belongs to it, so the list is not sorted by team
    // number. The partners need not sit opposite each other either.
    std::vector<SpadesGameBoard::PlayerPtr> players{
        std::make_shared<ScriptedPlayer>(0, 5), std::make_shared<ScriptedPlayer>(1, 2),
        std::make_shared<ScriptedPlayer>(2, 2), std::make_shared<ScriptedPlayer>(3, 5)};
    SpadesGameBoard board(players, SpadesGameBoardConfig());
    ASSERT_EQ(board.SeatsByTeam().size(), 2u);
    EXPECT_EQ(board.SeatsByTeam()[0].first, 5);
    EXPECT_THAT(board.SeatsByTeam()[0].second, ElementsAre(0, 3));
    EXPECT_EQ(board.SeatsByTeam()[1].first, 2);
    EXPECT_THAT(board.SeatsByTeam()[1].second, ElementsAre(1, 2));
    // An unknown team gives an empty list, not an error.
    EXPECT_TRUE(board.SeatsOfTeam(7).empty());
}

TEST(SpadesGameBoard, PlayableCards) {
    const std::vector<Card> mixed{S(2), H(9), Cl(3), S(12)};
    const std::vector<Card> onlySpades{S(2), S(9)};
    struct Case {
        const char* name;
        std::vector<Card> hand;
        std::vector<Card> trick;
        bool useBrokenSpades;
        bool spadesBroken;
        std::vector<Card> expected;
    };
    // Unbroken spades limit just the lead: with S(5) led, the spades must be followed even though
    // none has been broken. The expected cards keep the order of the hand.
    const std::vector<Case> cases{
        {"leading, spades unbroken: no spades", mixed, {}, true, false, {H(9), Cl(3)}},
        {"leading, only spades left: the whole hand", onlySpades, {}, true, false, onlySpades},
        {"leading, spades broken", mixed, {}, true, true, mixed},
        {"leading, rules without broken spades", mixed, {}, false, false, mixed},
        {"following the led suit", mixed, {S(5)}, true, false, {S(2), S(12)}},
        {"void in the led suit: the whole hand", mixed, {D(4)}, true, false, mixed},
    };
    for (const Case& c : cases) {
        Table table = Table::Standard();
        // All four seats get the same hand, since a frame with hands of different sizes is
        // refused.
        SpadesGameBoard board = Resumed(table, {c.hand, c.hand, c.hand, c.hand}, {1, 1, 1, 1},
                                        SpadesGameBoardConfig(500, 100, 0, -100, 0, -100, c.useBrokenSpades, -200, -1),
                                        c.spadesBroken);
        // This is a reference to a list inside the board, so its contents are checked before the
        // next call refills it. A caller that needs the cards for longer has to copy them.
        const std::vector<Card>& playable = board.GetPlayableCards(0, c.trick);
        EXPECT_THAT(playable, ElementsAreArray(c.expected)) << c.name;
        // The same scratch list every time, refilled.
        EXPECT_EQ(&board.GetPlayableCards(0, {}), &playable) << c.name;
    }
}

TEST(SpadesGameBoard, TeamSumsIgnoreSeatsThatHaveNotBid) {
    Table table = Table::Standard();
    // Team 1 has bids -1 and 2. The -1 is skipped, giving 2; adding it in would give 1.
    SpadesGameBoard board = Resumed(table, {{}, {}, {}, {}}, {4, -1, 0, 2}, StartingAt(-1), false, {1, 2, 3, 4});
    EXPECT_EQ(board.BidsForTeam(0), 4);
    EXPECT_EQ(board.BidsForTeam(1), 2);
    EXPECT_EQ(board.BagsForTeam(0), 4);
    EXPECT_EQ(board.BagsForTeam(1), 6);
    // A team without seats sums to 0.
    EXPECT_EQ(board.BidsForTeam(9), 0);
}

TEST(SpadesGameBoard, ReduceBagsWalksTheTeamsSeatsInOrder) {
    struct Case {
        std::int32_t reduce;
        std::int32_t seat0, seat2;
    };
    // Seats 0 and 2 hold 7 and 5 bags. Reducing by 10 takes 7 from seat 0 and 3 from seat 2,
    // leaving 0 and 2. Reducing by 20 stops at zero, and the 8 left over are dropped.
    for (const Case& c : {Case{10, 0, 2}, Case{3, 4, 5}, Case{7, 0, 5}, Case{12, 0, 0}, Case{20, 0, 0}}) {
        Table table = Table::Standard();
        SpadesGameBoard board = Resumed(table, {{}, {}, {}, {}}, {1, 1, 1, 1}, StartingAt(-1), false, {7, 9, 5, 9});
        board.ReduceBagsForTeam(0, c.reduce);
        EXPECT_THAT(board.BagsBySeat(), ElementsAre(c.seat0, 9, c.seat2, 9)) << "reduce " << c.reduce;
    }
}

TEST(SpadesGameBoard, ChangePlayerTeamBidSharesTheNewBidAndKeepsNils) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> bids;
        std::int32_t newBid;
        std::vector<std::int32_t> expected;
    };
    // A shared bid is halved and the odd one goes to the partner: 7 becomes 3 and 4. A nil partner
    // keeps its 0 and the other takes the whole bid. The opponents' bids stay at 3 throughout.
    const std::vector<Case> cases{
        {"two number bids share it", {2, 3, 3, 3}, 7, {3, 3, 4, 3}},
        {"zero", {2, 3, 3, 3}, 0, {0, 3, 0, 3}},
        {"seat 0 bid nil: all to its partner", {0, 3, 4, 3}, 7, {0, 3, 7, 3}},
        {"seat 2 bid nil: all to seat 0", {5, 3, 0, 3}, 6, {6, 3, 0, 3}},
        {"both nil: nothing to change", {0, 3, 0, 3}, 6, {0, 3, 0, 3}},
    };
    for (const Case& c : cases) {
        Table table = Table::Standard();
        SpadesGameBoard board = Resumed(table, {{}, {}, {}, {}}, c.bids);
        board.ChangePlayerTeamBid(c.newBid);
        EXPECT_THAT(board.BidBySeat(), ElementsAreArray(c.expected)) << c.name;
    }
}

TEST(SpadesGameBoard, ChangePlayerTeamBidFollowsSeat0sOwnTeam) {
    // Seats 0 and 1 partner each other here: the change must reach seat 1, not seat 2.
    std::vector<SpadesGameBoard::PlayerPtr> players{
        std::make_shared<ScriptedPlayer>(0, 0), std::make_shared<ScriptedPlayer>(1, 0),
        std::make_shared<ScriptedPlayer>(2, 1), std::make_shared<ScriptedPlayer>(3, 1)};
    std::vector<SpadesGameBoardPlayerFrame> frames;
    // Seat / 2 gives teams 0, 0, 1, 1, matching the players above.
    for (std::int32_t seat = 0; seat < 4; ++seat) frames.emplace_back(seat, std::vector<Card>{}, 0, 2, 0, false, 0, seat / 2);
    SpadesGameBoard board(players, SpadesGameBoardFrame(SpadesGameBoardConfig(), 3, 0, 1, false, frames));
    board.ChangePlayerTeamBid(5);
    // 5 is split into 2 for seat 0 and 3 for its partner.
    EXPECT_THAT(board.BidBySeat(), ElementsAre(2, 3, 2, 2));
}

TEST(SpadesGameBoard, DealerDrawOrdersByRankThenClubsDiamondsHeartsSpades) {
    struct Case {
        Card card, comparing;
        bool higher;
    };
    const std::vector<Case> cases{
        {H(10), S(10), true},  {S(10), H(10), false}, {Cl(14), D(14), true}, {D(14), H(14), true},
        {S(2), H(3), true},    {H(3), S(2), false},   {S(7), S(7), false},
    };
    // The question is whether the second card beats the first: H(10) against S(10) is true. Equal
    // cards give false, so in a draw the earlier card stands.
    for (const Case& c : cases)
        EXPECT_EQ(SpadesGameBoard::IsHigherCard(c.card, c.comparing), c.higher)
            << c.comparing.ToString() << " over " << c.card.ToString();
}

TEST(SpadesGameBoard, ResumeRejectsFramesNoGameCouldHaveMade) {
    Table table = Table::Standard();
    std::vector<SpadesGameBoardPlayerFrame> frames;
    for (std::int32_t seat = 0; seat < 3; ++seat) frames.emplace_back(seat, std::vector<Card>{}, 0, -1, 0, false, 0, seat % 2);
    // Three frames for four seats. From here on each step repairs the previous fault and adds the
    // next, so each refusal has a single cause.
    EXPECT_THROW(SpadesGameBoard(table.Players(), SpadesGameBoardFrame(SpadesGameBoardConfig(), 3, 0, 1, false, frames)),
                 std::invalid_argument);
    // The number of frames is now right, but seat 7 does not exist at this table.
    frames.emplace_back(7, std::vector<Card>{}, 0, -1, 0, false, 0, 1);
    EXPECT_THROW(SpadesGameBoard(table.Players(), SpadesGameBoardFrame(SpadesGameBoardConfig(), 3, 0, 1, false, frames)),
                 std::invalid_argument);
    frames.back().seat = 3;
    // One card against three empty hands.
    frames.back().hand = {H(2)};
    EXPECT_THROW(SpadesGameBoard(table.Players(), SpadesGameBoardFrame(SpadesGameBoardConfig(), 3, 0, 1, false, frames)),
                 std::invalid_argument)
        << "hands of different sizes";
    frames.back().hand.clear();
    // Four empty hands are accepted: that is a round whose last trick is over but which still has
    // to be scored.
    EXPECT_NO_THROW(SpadesGameBoard(table.Players(), SpadesGameBoardFrame(SpadesGameBoardConfig(), 3, 0, 1, false, frames)));
}
