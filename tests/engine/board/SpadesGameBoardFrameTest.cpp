/*
 * Checks that a game can be saved at an event and carried on by a new board. PlayAndSave runs a
 * game whose handler hook takes one frame at a chosen event and another at the end of that round,
 * then stops the game. Resume gives the first frame to a fresh board, records the events that
 * follow and takes its own end-of-round frame, so the two endings can be compared. The other tests
 * check what hands a resumed bidder sees, that a frame carries each seat's state whatever order
 * the seats are listed in, and how frames are written to and read from JSON.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "BoardTestSupport.h"
#include "engine/board/SpadesGameEventNames.h"
#include "engine/decks/Deck.h"
#include "runtime/json/JsonSerializer.h"

using namespace BoardTest;
using Events = Tarnwick::Spades::SpadesGameEventNames;
using ::testing::ElementsAre;

namespace {

const SpadesGameBoardConfig Rules(500, 10, -10, 100, 0, 10, -100, true, -200, -1, -100);

// Each call builds a new deck from the same arguments, so the original and the resumed board share
// neither a deck object nor its position.
std::shared_ptr<Tarnwick::Spades::Deck> SeededDeck() {
    return std::make_shared<Tarnwick::Spades::Deck>(std::uint64_t{77}, 1, true);
}

// What a frame cannot hold (the deck) aside, the game from here on depends only on the frame: players
// that play their first legal card finish a round the same way from either board.
struct Capture {
    // Empty until the chosen event has come; the hook in PlayAndSave also uses it to tell whether
    // it is still searching.
    std::optional<SpadesGameBoardFrame> atEvent;
    std::optional<SpadesGameBoardFrame> atRoundOver;
    // Starts with the event after the saved one, and also takes in what is posted after
    // "RoundOver" while the game closes.
    std::vector<std::string> namesAfter;
};

// Plays a new game and takes a frame at the `nth` event called `name`, and another at the "RoundOver"
// that follows; the game is stopped there.
Capture PlayAndSave(const std::string& name, int nth) {
    Table table = Table::Standard();
    SpadesGameBoard board(table.Players(), Rules, SeededDeck());
    auto handler = std::make_shared<RecordingHandler>();
    Capture capture;
    int seen = 0;
    // The hook refers to locals of this function, which works because PlayToEnd has finished with
    // them before the function returns.
    handler->hook = [&](const std::string& event, const Context&) {
        // Tested before the name, so the event that triggers the save is not listed among those
        // after it. A "RoundOver" seen while still searching does not stop the game, which is how
        // a save in round 2 or 3 is reached.
        if (capture.atEvent) {
            capture.namesAfter.push_back(event);
            if (event == Events::RoundOver) {
                // The frame is taken before the forced finish, so it shows the round as play left
                // it.
                capture.atRoundOver = board.GetCurrentSavedFrame();
                board.ForceFinish();
            }
        } else if (event == name && ++seen == nth) {
            capture.atEvent = board.GetCurrentSavedFrame();
        }
        return Runtime::CompletedTask();
    };
    PlayToEnd(board, handler);
    return capture;
}

// Resumes a frame and plays to the end of its round.
Capture Resume(const SpadesGameBoardFrame& frame) {
    Table table = Table::Standard();
    SpadesGameBoard board(table.Players(), frame, SeededDeck());
    // Nothing has been played yet, so this checks that the constructor keeps every value of the
    // frame that the comparison covers.
    EXPECT_EQ(board.GetCurrentSavedFrame(), frame);
    auto handler = std::make_shared<RecordingHandler>();
    Capture capture;
    capture.atEvent = frame;
    handler->hook = [&](const std::string& event, const Context&) {
        capture.namesAfter.push_back(event);
        if (event == Events::RoundOver) {
            capture.atRoundOver = board.GetCurrentSavedFrame();
            board.ForceFinish();
        }
        return Runtime::CompletedTask();
    };
    PlayToEnd(board, handler);
    return capture;
}

// The cast turns the signed result of std::count into the unsigned type that the expected counts
// have.
std::size_t Count(const std::vector<std::string>& names, const std::string& name) {
    return static_cast<std::size_t>(std::count(names.begin(), names.end(), name));
}

class SpadesGameBoardFrames : public ::testing::Test {
protected:
    BoardServices services;
};

}  // namespace

TEST_F(SpadesGameBoardFrames, AFrameTakenAtAnEventResumesToTheSameRoundEnd) {
    struct Case {
        const char* name;
        std::string event;
        int nth;
        // What the resumed game posts before its round is scored.
        std::size_t bidsMade, tricksWon;
    };
    // Events are counted over the whole game. The 28th trick is 2 * 13 + 2, so round 3 has 11
    // left. Card 2 * 52 + 6 is the second card of round 3's second trick; that trick starts over,
    // so 12 are still to be won. After the second bid of round 1, two bids and all 13 tricks
    // remain.
    const std::vector<Case> cases{
        {"after the bids of round 2", Events::BiddingOver, 2, 0, 13},
        {"after two tricks of round 3", Events::TrickWon, 28, 0, 11},
        {"in the middle of a trick (it is replayed)", Events::CardPlayed, 2 * 52 + 6, 0, 12},
        {"in the middle of the bidding", Events::BidMade, 2, 2, 13},
        // The hands are empty but the round is not scored yet: it is scored, not dealt again.
        {"after the last trick of round 1", Events::PostPlayerTrickWon, 13, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Capture original = PlayAndSave(c.event, c.nth);
        // Both optionals are dereferenced below, so the test has to stop here if the event never
        // came.
        ASSERT_TRUE(original.atEvent && original.atRoundOver);
        const Capture resumed = Resume(*original.atEvent);
        ASSERT_TRUE(resumed.atRoundOver);

        EXPECT_EQ(*resumed.atRoundOver, *original.atRoundOver);
        EXPECT_EQ(Count(resumed.namesAfter, Events::RoundStart), 0u);
        EXPECT_EQ(Count(resumed.namesAfter, Events::CardDealt), 0u);
        // The bidding events frame a resumed round even when all four bids are already in; just
        // the missing bids are asked for.
        EXPECT_EQ(Count(resumed.namesAfter, Events::BiddingStart), 1u);
        EXPECT_EQ(Count(resumed.namesAfter, Events::BidMade), c.bidsMade);
        EXPECT_EQ(Count(resumed.namesAfter, Events::BiddingOver), 1u);
        EXPECT_EQ(Count(resumed.namesAfter, Events::TrickWon), c.tricksWon);
        EXPECT_EQ(Count(resumed.namesAfter, Events::Scored), 4u);
    }
}

TEST_F(SpadesGameBoardFrames, SeatsStillToBidAfterAResumeSeeAnEmptyContextHandButBidOnTheirRealHand) {
    const Capture original = PlayAndSave(Events::BidMade, 2);
    Table table = Table::Standard();
    SpadesGameBoard board(table.Players(), *original.atEvent, SeededDeck());
    auto handler = std::make_shared<RecordingHandler>();
    handler->hook = [&](const std::string& event, const Context&) {
        if (event == Events::BiddingOver) board.ForceFinish();
        return Runtime::CompletedTask();
    };
    PlayToEnd(board, handler);

    int asked = 0;
    for (std::size_t seat = 0; seat < 4; ++seat) {
        for (const auto& call : table[seat].bidCalls) {
            ++asked;
            EXPECT_TRUE(call.contextHand.empty());
            // The expected hand comes from the saved frame, not from the board, which has moved on
            // by now.
            EXPECT_EQ(call.hand, original.atEvent->playerFrames[seat].hand);
            EXPECT_EQ(call.hand.size(), 13u);
        }
    }
    // Two of the four bids were in the frame. The count also makes sure that the loop above
    // checked something.
    EXPECT_EQ(asked, 2);
}

TEST_F(SpadesGameBoardFrames, TheFrameHoldsEverySeatsState) {
    std::vector<SpadesGameBoard::PlayerPtr> players{
        std::make_shared<ScriptedPlayer>(0, 0), std::make_shared<ScriptedPlayer>(1, 1),
        std::make_shared<ScriptedPlayer>(2, 0), std::make_shared<ScriptedPlayer>(3, 1)};
    // The seats are listed as 3, 0, 2, 1 on purpose, so code that used a frame's position as its
    // seat would fail the checks below.
    const SpadesGameBoardFrame frame(Rules, 2, 3, 5, true,
                                     {{3, {H(4), H(5)}, 120, 2, 1, false, 3, 1},
                                      {0, {S(14), D(2)}, 80, 0, 0, true, 1, 0},
                                      {2, {H(6), H(7)}, 80, -1, 0, false, 0, 0},
                                      {1, {Cl(9), Cl(10)}, 120, 4, 2, false, 4, 1}});
    SpadesGameBoard board(players, frame);
    EXPECT_THAT(board.ScoreBySeat(), ElementsAre(80, 120, 80, 120));
    // Seat 0 has bid nil (0), while -1 marks seat 2 as not having bid yet.
    EXPECT_THAT(board.BidBySeat(), ElementsAre(0, 4, -1, 2));
    EXPECT_THAT(board.TricksWonBySeat(), ElementsAre(0, 2, 0, 1));
    EXPECT_THAT(board.BagsBySeat(), ElementsAre(1, 4, 0, 3));
    EXPECT_THAT(board.BlindedBySeat(), ElementsAre(true, false, false, false));
    EXPECT_THAT(board.HandBySeat()[0], ElementsAre(S(14), D(2)));
    EXPECT_EQ(board.CurrentDealerSeat(), 2);
    EXPECT_EQ(board.CurrentLeadSeat(), 3);
    EXPECT_EQ(board.GetCurrentRound(), 5);
    EXPECT_TRUE(board.SpadesBroken());
    EXPECT_EQ(board.Config(), Rules);

    // Saved again, the seats come out in seat order with their players' teams.
    const SpadesGameBoardFrame saved = board.GetCurrentSavedFrame();
    ASSERT_EQ(saved.playerFrames.size(), 4u);
    for (std::int32_t seat = 0; seat < 4; ++seat) EXPECT_EQ(saved.playerFrames[static_cast<std::size_t>(seat)].seat, seat);
    EXPECT_EQ(saved.playerFrames[0], frame.playerFrames[1]);
    EXPECT_EQ(saved.playerFrames[3], frame.playerFrames[0]);
}

TEST_F(SpadesGameBoardFrames, JsonLeavesOutZerosAndReadsThemBack) {
    using Runtime::JsonSerializer;
    // Seat, score, bid and the other zeros drop out, and so does the suit of the five of diamonds;
    // the empty text must still read back as the same values.
    const SpadesGameBoardPlayerFrame quiet(0, {S(10), D(5)}, 0, 0, 0, false, 0, 0);
    const std::string text = JsonSerializer::Write(quiet, Runtime::JsonProfile::Game);
    EXPECT_EQ(text, R"({"hand":[{"rank":10,"suit":"Spade"},{"rank":5}]})");
    EXPECT_EQ(JsonSerializer::Read<SpadesGameBoardPlayerFrame>(text, Runtime::JsonProfile::Game), quiet);

    // An empty hand is still written, and so is -1. A missing bid therefore reads back as nil, not
    // as "has not bid".
    const SpadesGameBoardPlayerFrame notBid(3, {}, -40, -1, 0, true, 2, 1);
    EXPECT_EQ(JsonSerializer::Write(notBid, Runtime::JsonProfile::Game),
              R"({"seat":3,"hand":[],"score":-40,"bid":-1,"blind":true,"bags":2,"team":1})");

    const SpadesGameBoardFrame frame(Rules, 0, 1, 4, false, {quiet, notBid});
    const std::string frameText = JsonSerializer::Write(frame, Runtime::JsonProfile::Game);
    EXPECT_EQ(frameText.find("\"spadesBroken\""), std::string::npos);
    EXPECT_EQ(frameText.find("\"currentDealerSeat\""), std::string::npos);
    EXPECT_NE(frameText.find("\"config\":{\"_scoreTarget\":500"), std::string::npos);
    EXPECT_EQ(JsonSerializer::Read<SpadesGameBoardFrame>(frameText, Runtime::JsonProfile::Game), frame);
    // Saved games write every member, and read either form.
    const std::string plain = JsonSerializer::Write(frame, Runtime::JsonProfile::Plain);
    EXPECT_EQ(JsonSerializer::Read<SpadesGameBoardFrame>(plain, Runtime::JsonProfile::Game), frame);
}
