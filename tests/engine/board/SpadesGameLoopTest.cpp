/*
 * Runs the game loop and checks it through the events it posts. Scripted players answer the
 * board's questions, and a recording handler keeps each event with its context. Begin waits for
 * the handler's task before it goes on, so a hook can force a finish, cancel or hold the game at
 * an exact event. One test walks through the events of a whole game in order; the others start a
 * new game or a mid-round frame and stop it soon after the point of interest. Rule violations end
 * the game as a faulted task.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "BoardTestSupport.h"
#include "engine/board/SpadesGameEventNames.h"
#include "engine/decks/Deck.h"
#include "runtime/core/CancellationTokenSource.h"
#include "runtime/core/OperationCanceledError.h"

using namespace BoardTest;
using Events = Tarnwick::Spades::SpadesGameEventNames;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

namespace {

std::int32_t Int(const Context& context, const char* key) { return context.Get(key).ConvertTo<std::int32_t>(key); }
bool Bool(const Context& context, const char* key) { return context.Get(key).ConvertTo<bool>(key); }
// The result of TryGetAs is not looked at here, so a missing card has to show up in the caller's
// comparison.
Card CardOf(const Context& context, const char* key) {
    Card card;
    context.TryGetAs(key, card);
    return card;
}
std::vector<Card> CardsOf(const Context& context, const char* key) {
    std::vector<Card> cards;
    context.TryGetAs(key, cards);
    return cards;
}
// Usable just for events whose context has a "player"; the pointer is dereferenced without a
// check.
std::int32_t SeatOf(const Context& context) {
    std::shared_ptr<Tarnwick::Spades::ISpadesPlayer> player;
    context.TryGetAs("player", player);
    return player->seat();
}

// Passing 0 as nilScore raises the lowest bid to 1, and a nonzero blindBonus makes the board ask
// about blind nil. A startingSeat of -1 has the dealer drawn.
SpadesGameBoardConfig Rules(std::int32_t nilScore, std::int32_t blindBonus, std::int32_t startingSeat,
                            bool brokenSpades = true) {
    return SpadesGameBoardConfig(500, nilScore, blindBonus, -100, 0, -100, brokenSpades, -200, startingSeat);
}

// Stops the game at the first event of that name (the round is still scored and the results sent).
void FinishAt(RecordingHandler& handler, SpadesGameBoard& board, std::string name) {
    // The name is copied because the hook outlives this call. The board is held by reference, so
    // it must live as long as the handler may still be called.
    handler.hook = [&board, name](const std::string& event, const Context&) {
        if (event == name) board.ForceFinish();
        return Runtime::CompletedTask();
    };
}

// A mid-round game at seat 0's lead with the given hands; everyone has bid 1.
SpadesGameBoardFrame MidRound(std::vector<std::vector<Card>> hands, bool spadesBroken = false,
                              SpadesGameBoardConfig config = Rules(100, 0, -1)) {
    // All bids are already in, so no player is asked to bid and play starts at once. Hands must be
    // of equal size.
    std::vector<SpadesGameBoardPlayerFrame> frames;
    for (std::int32_t seat = 0; seat < 4; ++seat)
        frames.emplace_back(seat, hands[static_cast<std::size_t>(seat)], 0, 1, 0, false, 0, seat % 2);
    // Seat 3 deals and seat 0 leads, in round 2.
    return SpadesGameBoardFrame(config, 3, 0, 2, spadesBroken, frames);
}

class SpadesGameLoop : public ::testing::Test {
protected:
    BoardServices services;
};

}  // namespace

// One whole game among four players that play their first legal card: the order of the events and
// the complete set of context keys of each.
TEST_F(SpadesGameLoop, WholeGameEventsAndTheirContexts) {
    Table table = Table::Standard();
    // The fixed seed makes the deal, and so the whole game, the same on every run.
    SpadesGameBoard board(table.Players(), Rules(100, 0, -1),
                          std::make_shared<Tarnwick::Spades::Deck>(std::uint64_t{20240611}, 1, true));
    auto handler = std::make_shared<RecordingHandler>();
    const ContextPtr results = PlayToEnd(board, handler);
    const auto& events = handler->events;

    // Keys are compared in order and in full, so a key added to, removed from or moved within a
    // context must be changed here too.
    const std::vector<std::string> play{"player",   "round",     "trickCount", "teamBid", "teamTricks",
                                        "bidSolo",  "tricksSolo", "isLead",    "card",    "trick"};
    // Cards played to a trick already begun put the top card's details in front of the common
    // keys.
    std::vector<std::string> following{"topCard",     "topCardRank", "topCardSuit", "topCardSeat",
                                       "topCardTeam", "topCardBidDistance"};
    following.insert(following.end(), play.begin(), play.end());
    std::vector<std::string> leading = play;
    // Just "TrickStart" and the card that leads a trick carry this key.
    leading.push_back("trueTrickCount");
    const std::vector<std::string> trickWon{"round", "trickCount", "player",   "card",      "tricksWonTotal",
                                            "bid",   "trick",      "teamBid", "teamTricks"};
    // "spadesBroken" is checked on its own below.
    auto keysWithoutBroken = [](const Context& context) {
        // The key is present on no card but the one that breaks spades, so leaving it in would
        // need a second version of each key list.
        auto keys = Keys(context);
        std::erase(keys, "spadesBroken");
        return keys;
    };

    std::size_t i = 0;
    // Checks the next recorded event, moves the cursor on and returns the context for closer
    // checks. An empty key list skips the key comparison. Running past the end is reported and
    // then throws from at(), so nothing is read beyond the list.
    auto expectNext = [&](const std::string& name, const std::vector<std::string>& keys) -> const Context& {
        EXPECT_LT(i, events.size());
        const auto& event = events.at(i++);
        EXPECT_EQ(event.name, name) << "event " << i - 1;
        if (!keys.empty()) {
            EXPECT_THAT(keysWithoutBroken(event.context), ElementsAreArray(keys)) << name;
        }
        return event.context;
    };

    for (std::int32_t seat = 0; seat < 4; ++seat) {
        const Context& draw = expectNext(Events::DrawForDealer, {"player", "seat", "round", "card"});
        EXPECT_EQ(Int(draw, "seat"), seat);
        // The draw comes before the first round, so the round number is still 0.
        EXPECT_EQ(Int(draw, "round"), 0);
    }
    expectNext(Events::DrawForDealerWinner, {"player", "seat", "round", "card"});

    std::int32_t round = 0;
    std::int32_t dealer = board.CurrentDealerSeat();  // moved on every round; recomputed below
    // The game is over by now and the board's dealer has moved on, so the first dealer is read
    // from event 4, the winner announced after four draws.
    dealer = SeatOf(events[4].context);
    // How many rounds there are depends on the scores, so the loop follows the events instead of a
    // fixed count.
    while (i < events.size() && events[i].name == Events::RoundStart) {
        ++round;
        SCOPED_TRACE("round " + std::to_string(round));
        const Context& start = expectNext(Events::RoundStart, {"isReDeal", "round"});
        EXPECT_FALSE(Bool(start, "isReDeal"));
        EXPECT_EQ(Int(start, "round"), round);
        for (std::int32_t card = 0; card < 52; ++card) {
            const Context& dealt = expectNext(Events::CardDealt, {"isReDeal", "round", "seat", "player", "card"});
            // Cards go round one at a time, starting after the dealer: with dealer 2 the seats are
            // 3, 0, 1, 2, 3 and so on.
            EXPECT_EQ(Int(dealt, "seat"), (dealer + 1 + card) % 4);
        }
        expectNext(Events::BiddingStart, {"round"});
        const std::int32_t lead = (dealer + 1) % 4;
        for (std::int32_t k = 0; k < 4; ++k) {
            const Context& bid = expectNext(Events::BidMade, {"round", "player", "hand", "bid"});
            EXPECT_EQ(SeatOf(bid), (lead + k) % 4);
            // "hand" holds the complete hand, since no card has been played yet.
            EXPECT_EQ(CardsOf(bid, "hand").size(), 13u);
        }
        expectNext(Events::BiddingOver, {"localPlayerBid", "round"});

        // Reset for each round: spades can be broken again after a new deal, but once per round at
        // most.
        bool brokenReported = false;
        for (std::int32_t trick = 0; trick < 13; ++trick) {
            const Context& trickStart = expectNext(Events::TrickStart, leading);
            // "trueTrickCount" counts from 1, while "trickCount" on the cards below is the number
            // of tricks already finished, so it starts at 0.
            EXPECT_EQ(Int(trickStart, "trueTrickCount"), trick + 1);
            for (std::int32_t p = 0; p < 4; ++p) {
                const Context& played = expectNext(Events::CardPlayed, p == 0 ? leading : following);
                EXPECT_EQ(Int(played, "trickCount"), trick);
                EXPECT_EQ(Bool(played, "isLead"), p == 0);
                // The card just played is already part of the trick when the event is posted.
                EXPECT_EQ(CardsOf(played, "trick").size(), static_cast<std::size_t>(p + 1));
                if (played.Contains("spadesBroken")) {
                    EXPECT_FALSE(brokenReported) << "spades broken twice in one round";
                    EXPECT_EQ(CardOf(played, "card").suit, Suit::Spade);
                    brokenReported = true;
                }
            }
            const Context& won = expectNext(Events::TrickWon, trickWon);
            // By now the trick itself has been counted, so the number is one higher than on its
            // four cards.
            EXPECT_EQ(Int(won, "trickCount"), trick + 1);
            EXPECT_EQ(CardsOf(won, "trick").size(), 4u);
            const Context& post = expectNext(Events::PostPlayerTrickWon, trickWon);
            // The total is already up to date in the first of the two events; the second one does
            // not add to it.
            EXPECT_EQ(Int(post, "tricksWonTotal"), Int(won, "tricksWonTotal"));
        }
        // The deal moves on before the scoring, so the scores begin at the seat after the new
        // dealer. A round dealt by seat 0 is scored in the order 2, 3, 0, 1.
        dealer = (dealer + 1) % 4;
        for (std::int32_t k = 0; k < 4; ++k) {
            const Context& scored = expectNext(Events::Scored, {});
            EXPECT_EQ(SeatOf(scored), (dealer + 1 + k) % 4);
        }
        const Context& over = expectNext(Events::RoundOver, {});
        EXPECT_EQ(Int(over, "round"), round);
        // The winning team is named just in the final round, directly after the flag that says so.
        std::vector<std::string> overKeys{"round", "isFinalRound"};
        if (Bool(over, "isFinalRound")) overKeys.push_back("winningTeam");
        for (const char* key : {"scoreContextBySeat", "forceFinish", "gameMode", "trickResults", "tricksWonCards",
                                "tricksTrumpedCards", "countTricksStealPartner", "countTricksStealOpponents",
                                "countBreakSpades", "countTricksTrumped", "countDiamonds", "countClubs", "countHearts",
                                "countSpades"})
            overKeys.emplace_back(key);
        auto keys = Keys(over);
        // This key is left out of the comparison, so the test holds with or without it.
        std::erase(keys, "leagueScore");
        EXPECT_THAT(keys, ElementsAreArray(overKeys));
    }
    // With a single round, the dealer's move and the start of the next round would go unchecked.
    ASSERT_GT(round, 1);
    expectNext(Events::SpadesGameResults, {});
    // The results are the last event; nothing may follow them.
    EXPECT_EQ(i, events.size());

    // The results agree with the board.
    const std::int32_t winner = Int(*results, "winningTeam");
    // One seat stands for its team here. The teams are numbered 0 and 1, so 1 - winner is the
    // other side.
    EXPECT_GE(board.ScoreBySeat()[static_cast<std::size_t>(board.SeatsOfTeam(winner).front())],
              board.ScoreBySeat()[static_cast<std::size_t>(board.SeatsOfTeam(1 - winner).front())]);
    EXPECT_EQ(Int(*results, "localPlayerScore"), board.ScoreBySeat()[0]);
    EXPECT_EQ(Int(*results, "round"), round);
    EXPECT_TRUE(board.HasWinner());
    for (const auto& hand : board.HandBySeat()) EXPECT_TRUE(hand.empty());
}

TEST_F(SpadesGameLoop, DealerAndFirstBidder) {
    struct Case {
        const char* name;
        std::int32_t startingSeat;
        std::vector<Card> drawn;
        std::int32_t dealer;
    };
    // Rank decides first, so the queen (12) beats both tens. Between H(10) and S(10) the spade
    // wins. With two D(8) the first drawer keeps the deal. A fixed starting seat needs no draw, so
    // its card list is empty.
    const std::vector<Case> cases{
        {"drawn: the queen of clubs deals", -1, {H(10), S(10), Cl(12), D(2)}, 2},
        {"drawn: same rank, the spade above the heart", -1, {H(10), S(10), H(9), D(2)}, 1},
        {"drawn: a later equal card does not displace", -1, {D(8), D(8), Cl(3), H(2)}, 0},
        {"starting seat 1: seat 0 deals", 1, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cards to be drawn go on top of a full pack, so 52 cards are left for the deal after
        // the draw. For starting seat 1 the deck is just the pack.
        std::vector<Card> cards = c.drawn;
        const auto pack = Tarnwick::Spades::Deck::StandardPack(true);
        cards.insert(cards.end(), pack.begin(), pack.end());
        Table table = Table::Standard();
        SpadesGameBoard board(table.Players(), Rules(100, 0, c.startingSeat), std::make_shared<StackedDeck>(cards));
        auto handler = std::make_shared<RecordingHandler>();
        // The first bid is late enough to see the draw, the whole deal and the first bidder.
        FinishAt(*handler, board, Events::BidMade);
        PlayToEnd(board, handler);

        EXPECT_EQ(handler->Count(Events::DrawForDealer), c.drawn.size());
        if (!c.drawn.empty()) {
            const Context& winner = handler->First(Events::DrawForDealerWinner).context;
            EXPECT_EQ(SeatOf(winner), c.dealer);
            // The drawn cards are listed by seat, so the dealer's seat is also the index of the
            // winning card.
            EXPECT_EQ(CardOf(winner, "card"), c.drawn[static_cast<std::size_t>(c.dealer)]);
        }
        EXPECT_EQ(Int(handler->First(Events::RoundStart).context, "round"), 1);
        EXPECT_EQ(Int(handler->First(Events::CardDealt).context, "seat"), (c.dealer + 1) % 4);
        EXPECT_EQ(SeatOf(handler->First(Events::BidMade).context), (c.dealer + 1) % 4);
        // The dealt hands are what the deck gave, seat by seat from the seat after the dealer.
        EXPECT_EQ(handler->Count(Events::CardDealt), 52u);
        for (const auto* dealt : handler->All(Events::CardDealt)) {
            const auto seat = static_cast<std::size_t>(Int(dealt->context, "seat"));
            // This works because the game stopped before a card was played, so each dealt card is
            // still in its hand.
            EXPECT_TRUE(board.HandContainsCard(static_cast<std::int32_t>(seat), CardOf(dealt->context, "card")));
        }
    }
}

TEST_F(SpadesGameLoop, ForcedFinishDuringTheBiddingStillScoresAndReports) {
    Table table = Table::Standard();
    SpadesGameBoard board(table.Players(), Rules(100, 0, 1));
    auto handler = std::make_shared<RecordingHandler>();
    // The game stops at the first of four bids; the other three seats are not asked.
    FinishAt(*handler, board, Events::BidMade);
    const ContextPtr results = PlayToEnd(board, handler);

    EXPECT_EQ(handler->Count(Events::BidMade), 1u);
    // The bidding is still closed with its event, but no card is played and no seat posts
    // "Scored".
    EXPECT_EQ(handler->Count(Events::BiddingOver), 1u);
    EXPECT_EQ(handler->Count(Events::CardPlayed), 0u);
    EXPECT_EQ(handler->Count(Events::Scored), 0u);
    const Context& over = handler->First(Events::RoundOver).context;
    EXPECT_TRUE(Bool(over, "forceFinish"));
    // A forced finish makes the current round the final one, and that is why a winning team is
    // present even here.
    EXPECT_TRUE(Bool(over, "isFinalRound"));
    EXPECT_TRUE(over.Contains("winningTeam"));
    EXPECT_EQ(handler->Names().back(), Events::SpadesGameResults);
    EXPECT_TRUE(Bool(*results, "forceFinish"));
}

TEST_F(SpadesGameLoop, ForcedFinishInTheMiddleOfATrickCountsNoTrick) {
    Table table = Table::Standard();
    SpadesGameBoard board(table.Players(), Rules(100, 0, 1));
    auto handler = std::make_shared<RecordingHandler>();
    int played = 0;
    handler->hook = [&](const std::string& name, const Context&) {
        // Seat 1 leads, so the game stops after the cards of seats 1 and 2. The other two seats do
        // not get to play, and no winner of the trick is worked out.
        if (name == Events::CardPlayed && ++played == 2) board.ForceFinish();
        return Runtime::CompletedTask();
    };
    PlayToEnd(board, handler);

    EXPECT_EQ(handler->Count(Events::CardPlayed), 2u);
    EXPECT_EQ(handler->Count(Events::TrickWon), 0u);
    std::shared_ptr<Tarnwick::ContextArray> bySeat;
    ASSERT_TRUE(handler->First(Events::RoundOver).context.TryGetAs("scoreContextBySeat", bySeat));
    // An unfinished trick belongs to nobody: each seat's own count stays at 0.
    for (const auto& scored : *bySeat) EXPECT_EQ(Int(*scored, "tricksSolo"), 0);
    // The two cards played stay in their hands, as in a saved frame.
    for (const auto& hand : board.HandBySeat()) EXPECT_EQ(hand.size(), 13u);
}

TEST_F(SpadesGameLoop, BidBounds) {
    struct Case {
        const char* name;
        SpadesGameBoardConfig rules;
        // Seats bid in the order 1, 2, 3, 0 and each bids 3.
        std::vector<std::pair<std::int32_t, std::int32_t>> boundsBySeat;
    };
    // Bounds are listed by seat, not in bidding order. Seats 1 and 2 bid first for their teams.
    // Without nil they may go up to 12, which leaves the partner at least 1. Seats 3 and 0 come
    // second, so their maximum is 13 - 3 = 10.
    const std::vector<Case> cases{
        {"no nil: the first partner at most 12, the second 13 minus the partner's bid",
         Rules(0, 0, 1),
         {{1, 10}, {1, 12}, {1, 12}, {1, 10}}},
        {"nil allowed: 0 to 13, then 0 to 13 minus the partner's bid", Rules(100, 0, 1), {{0, 10}, {0, 13}, {0, 13}, {0, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Table table = Table::Standard();
        SpadesGameBoard board(table.Players(), c.rules);
        auto handler = std::make_shared<RecordingHandler>();
        FinishAt(*handler, board, Events::BiddingOver);
        PlayToEnd(board, handler);
        for (std::size_t seat = 0; seat < 4; ++seat) {
            ASSERT_EQ(table[seat].bidCalls.size(), 1u);
            const auto& call = table[seat].bidCalls[0];
            EXPECT_EQ(call.minimum, c.boundsBySeat[seat].first) << "seat " << seat;
            EXPECT_EQ(call.maximum, c.boundsBySeat[seat].second) << "seat " << seat;
            // The player is given the hand that the board holds for that seat.
            EXPECT_EQ(call.hand, board.HandBySeat()[seat]) << "seat " << seat;
            // The blind bonus is 0 in both sets of rules, so nobody is asked about blind nil.
            EXPECT_EQ(table[seat].blindPrompts, 0);
        }
    }
}

TEST_F(SpadesGameLoop, BlindNilIsAskedBeforeTheBidAndAYesBidsNil) {
    Table table = Table::Standard();
    // Seat 2 is the second to bid and the partner of seat 0, so seat 0 still has to bid after this
    // nil.
    table[2].blindAnswer = true;
    // Must be in place before the game runs, because the value is read from the statistics during
    // the bidding.
    services.statistics->values["suggestedBidThisRound"] = 4;
    SpadesGameBoard board(table.Players(), Rules(100, 100, 1));
    auto handler = std::make_shared<RecordingHandler>();
    FinishAt(*handler, board, Events::BiddingOver);
    PlayToEnd(board, handler);

    for (std::size_t seat = 0; seat < 4; ++seat) EXPECT_EQ(table[seat].blindPrompts, 1) << "seat " << seat;
    // A yes takes the place of the bid, so the player is not asked for a number.
    EXPECT_TRUE(table[2].bidCalls.empty());
    const auto bids = handler->All(Events::BidMade);
    // Asserted because the lines below index up to 3. The bids come from seats 1, 2, 3, 0, so
    // index 1 is seat 2 and index 3 is seat 0.
    ASSERT_EQ(bids.size(), 4u);
    EXPECT_EQ(SeatOf(bids[1]->context), 2);
    EXPECT_EQ(Int(bids[1]->context, "bid"), 0);
    // The local seat's bid carries the suggestion it was shown, as a 64-bit number.
    EXPECT_THAT(Keys(bids[3]->context), ElementsAre("round", "player", "hand", "bid", "suggestedBid"));
    EXPECT_TRUE(bids[3]->context.Get("suggestedBid").Is<std::int64_t>());
    EXPECT_EQ(Int(bids[3]->context, "suggestedBid"), 4);
    // Seat 1 is not the local seat, so its bid carries no suggestion.
    EXPECT_FALSE(bids[0]->context.Contains("suggestedBid"));
    // Seat 0, the partner, may bid the whole hand's worth beside a nil.
    EXPECT_EQ(table[0].bidCalls.at(0).maximum, 13);
    EXPECT_TRUE(board.BlindedBySeat()[2]);
}

TEST_F(SpadesGameLoop, ReDealRequest) {
    Table table = Table::Standard();
    // Seat 3 bids before seat 0, so its blind nil is already in when the request for a new deal
    // comes.
    table[3].blindAnswer = true;
    int asked = 0;
    table[0].bidRule = [&](const std::vector<Card>&, std::int32_t minimum, std::int32_t) {
        // The first answer is the special amount that asks for a new deal; the second is an
        // ordinary bid, two above the minimum.
        return Runtime::FromResult(asked++ == 0 ? SpadesGameBoard::requestRedealBidAmount : minimum + 2);
    };
    SpadesGameBoard board(table.Players(), Rules(100, 100, 1));
    auto handler = std::make_shared<RecordingHandler>();
    std::vector<bool> blindAtSecondBidding;
    int biddingStarts = 0;
    handler->hook = [&](const std::string& name, const Context&) {
        // Copied at the start of the second bidding, to show that the flags were cleared before
        // anyone bid again.
        if (name == Events::BiddingStart && ++biddingStarts == 2) blindAtSecondBidding = board.BlindedBySeat();
        if (name == Events::BiddingOver) board.ForceFinish();
        return Runtime::CompletedTask();
    };
    PlayToEnd(board, handler);

    const auto names = handler->Names();
    const auto firstOver = std::find(names.begin(), names.end(), Events::BiddingOver);
    const auto starts = handler->All(Events::RoundStart);
    ASSERT_EQ(starts.size(), 2u);
    // No "BiddingOver" between the request and the new deal, and the round number stays.
    EXPECT_GT(std::find(names.begin(), names.end(), Events::BiddingOver) - names.begin(),
              std::find(names.begin() + 1, names.end(), Events::RoundStart) - names.begin());
    EXPECT_NE(firstOver, names.end());
    EXPECT_TRUE(Bool(starts[1]->context, "isReDeal"));
    EXPECT_EQ(Int(starts[1]->context, "round"), 1);
    // The new deal names the player who asked for it and the hand; an ordinary "RoundStart" has
    // neither key.
    EXPECT_TRUE(starts[1]->context.Contains("player"));
    EXPECT_TRUE(starts[1]->context.Contains("hand"));
    // Two full deals of 52 cards.
    EXPECT_EQ(handler->Count(Events::CardDealt), 104u);
    // The re-dealt round asks nobody about blind nil, and an earlier yes no longer stands.
    for (std::size_t seat = 0; seat < 4; ++seat) EXPECT_EQ(table[seat].blindPrompts, 1) << "seat " << seat;
    EXPECT_THAT(blindAtSecondBidding, ElementsAre(false, false, false, false));
    // Seat 3 skipped its bid in the first bidding through the blind yes, so its one call comes
    // from the second.
    EXPECT_EQ(table[3].bidCalls.size(), 1u);
    // The new cards replace the old hand; adding to it would give 26.
    EXPECT_EQ(board.HandBySeat()[0].size(), 13u);
}

TEST_F(SpadesGameLoop, AnOutOfRangeBidEndsTheGame) {
    Table table = Table::Standard();
    // 14 is one above the highest bid allowed.
    table[1].bidRule = [](const std::vector<Card>&, std::int32_t, std::int32_t) { return Runtime::FromResult(14); };
    SpadesGameBoard board(table.Players(), Rules(100, 0, 1));
    auto task = board.Begin(std::make_shared<RecordingHandler>(), {});
    // The error does not come out of Begin itself: it is stored in the task and thrown again by
    // Result. This assertion is what proves that the game failed; the block below checks the
    // wording.
    ASSERT_TRUE(task.IsFaulted());
    try {
        task.Result();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Seat[1] bid 14 which wasn't between the min/max: (0/13)");
    }
}

TEST_F(SpadesGameLoop, BrokenSpades) {
    // Seat 0 leads holding a spade and a heart; seat 1, void in hearts, breaks spades by following.
    Table table = Table::Standard();
    std::vector<Card> seat0FirstPlayable;
    // The first argument is the list of cards that may be played, not the full hand, so the first
    // call shows what seat 0 was allowed to lead.
    table[0].playRule = [&](const std::vector<Card>& hand, const std::vector<Card>&) {
        // Just the first trick's list is kept; later calls leave it alone.
        if (seat0FirstPlayable.empty()) seat0FirstPlayable = hand;
        return Runtime::FromResult(hand.front());
    };
    // Trick 1 is H(9), S(5), H(4), H(5), and seat 1 wins with the spade. It then leads S(6), which
    // beats D(2), Cl(2) and seat 0's S(2), so seat 1 takes both tricks.
    SpadesGameBoard board(table.Players(), MidRound({{S(2), H(9)}, {S(5), S(6)}, {H(4), D(2)}, {H(5), Cl(2)}}));
    auto handler = std::make_shared<RecordingHandler>();
    FinishAt(*handler, board, Events::RoundOver);
    PlayToEnd(board, handler);

    EXPECT_THAT(seat0FirstPlayable, ElementsAre(H(9)));
    std::vector<Card> broke;
    for (const auto* played : handler->All(Events::CardPlayed))
        if (played->context.Contains("spadesBroken")) broke.push_back(CardOf(played->context, "card"));
    // S(6) and S(2) are played later, but the spades are broken by then, so they are not reported.
    EXPECT_THAT(broke, ElementsAre(S(5)));
    const auto won = handler->All(Events::TrickWon);
    ASSERT_EQ(won.size(), 2u);
    EXPECT_EQ(SeatOf(won[0]->context), 1);
    EXPECT_EQ(CardOf(won[0]->context, "card"), S(5));
    EXPECT_EQ(SeatOf(won[1]->context), 1);
    EXPECT_EQ(Int(won[1]->context, "tricksWonTotal"), 2);
}

TEST_F(SpadesGameLoop, SuperSpadeIsLegalOnAnyTrickFromTheHandThatHoldsIt) {
    const Card super = Card::SuperSpade();
    Table table = Table::Standard();
    table[1].playRule = [&](const std::vector<Card>& hand, const std::vector<Card>&) {
        // H(2) is among the cards offered on the first trick, so that is when the super spade is
        // played.
        const bool holds = std::find(hand.begin(), hand.end(), H(2)) != hand.end();
        return Runtime::FromResult(holds ? super : hand.front());
    };
    // Hearts are led and seat 1 holds H(2), so an ordinary spade would be refused here.
    SpadesGameBoard board(table.Players(), MidRound({{H(9), D(3)}, {H(2), super}, {H(4), D(4)}, {H(5), D(5)}}));
    auto handler = std::make_shared<RecordingHandler>();
    FinishAt(*handler, board, Events::TrickWon);
    PlayToEnd(board, handler);

    const Context& won = handler->First(Events::TrickWon).context;
    EXPECT_EQ(SeatOf(won), 1);
    EXPECT_EQ(CardOf(won, "card"), super);
    // The super spade has left the hand and H(2) is still there, so the card removed is the one
    // that was played.
    EXPECT_THAT(board.HandBySeat()[1], ElementsAre(H(2)));
}

TEST_F(SpadesGameLoop, SuperSpadeFromAHandWithoutOneIsRefused) {
    Table table = Table::Standard();
    table[1].playRule = [](const std::vector<Card>&, const std::vector<Card>&) {
        return Runtime::FromResult(Card::SuperSpade());
    };
    // Seat 1 holds nothing but H(2), so the card it plays is not in its hand at all.
    SpadesGameBoard board(table.Players(), MidRound({{H(9)}, {H(2)}, {H(4)}, {H(5)}}));
    auto task = board.Begin(std::make_shared<RecordingHandler>(), {});
    ASSERT_TRUE(task.IsFaulted());
    try {
        task.Result();
    } catch (const std::runtime_error& e) {
        // The text is compared in full: the super spade prints as "Sx", and the available cards
        // and the full hand are both just H(2).
        EXPECT_STREQ(e.what(),
                     "Cheating (or error) detected, player seat 1 tried to play card (Sx) that wasn't playable\n"
                     "Available cards: (H2), Full Hand: (H2)\n"
                     "SuperSpade? True, Hand has one? False, should this message be seen? True");
    }
}

TEST_F(SpadesGameLoop, AnIllegalCardEndsTheGame) {
    Table table = Table::Standard();
    table[1].playRule = [](const std::vector<Card>&, const std::vector<Card>&) { return Runtime::FromResult(S(6)); };
    // Seat 1 does hold S(6), but hearts are led and it has H(2), so it must follow suit.
    SpadesGameBoard board(table.Players(), MidRound({{H(9), D(3)}, {H(2), S(6)}, {H(4), D(4)}, {H(5), D(5)}}));
    auto task = board.Begin(std::make_shared<RecordingHandler>(), {});
    ASSERT_TRUE(task.IsFaulted());
    try {
        task.Result();
    } catch (const std::runtime_error& e) {
        // Unlike a card that is not held, S(6) appears in the full hand and is missing from the
        // available cards.
        EXPECT_THAT(e.what(), HasSubstr("player seat 1 tried to play card (S6) that wasn't playable\n"
                                        "Available cards: (H2), Full Hand: (H2)(S6)\n"
                                        "SuperSpade? False, Hand has one? False, should this message be seen? False"));
    }
}

TEST_F(SpadesGameLoop, CancellationEndsTheGameAtTheNextEvent) {
    Table table = Table::Standard();
    SpadesGameBoard board(table.Players(), Rules(100, 0, 1));
    Runtime::CancellationTokenSource source;
    auto handler = std::make_shared<RecordingHandler>();
    handler->hook = [&](const std::string& name, const Context&) {
        // The token is cancelled from inside the handler, while the first card's event is being
        // posted.
        if (name == Events::CardDealt) source.Cancel();
        return Runtime::CompletedTask();
    };
    auto task = board.Begin(handler, source.Token());
    ASSERT_TRUE(task.IsCompleted());
    // Cancellation is a different end from a fault, and Result reports it with its own exception
    // type.
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_THROW(task.Result(), Runtime::OperationCanceledError);
    // Unlike a forced finish, a cancelled game posts neither "RoundOver" nor results.
    EXPECT_EQ(handler->Names().back(), Events::CardDealt);
    EXPECT_EQ(handler->Count(Events::CardDealt), 1u);
}

TEST_F(SpadesGameLoop, TheGameWaitsForItsHandler) {
    Table table = Table::Standard();
    SpadesGameBoard board(table.Players(), Rules(100, 0, 1));
    auto handler = std::make_shared<RecordingHandler>();
    Runtime::TaskCompletionSource<> release;
    handler->hook = [&](const std::string& name, const Context&) {
        // Returns a task that is still open, so the game has to stop here until the test completes
        // it.
        if (name == Events::BiddingStart) return release.GetTask();
        if (name == Events::BiddingOver) board.ForceFinish();
        return Runtime::CompletedTask();
    };
    auto task = board.Begin(handler, {});
    // Begin returns to the caller while the game is waiting, and seat 1, the first bidder, has not
    // been asked yet.
    EXPECT_FALSE(task.IsCompleted());
    EXPECT_EQ(handler->Names().back(), Events::BiddingStart);
    EXPECT_TRUE(table[1].bidCalls.empty());
    // The rest of the game runs inside this call, so the task is already complete on the next
    // line.
    release.SetResult();
    ASSERT_TRUE(task.IsCompletedSuccessfully());
    EXPECT_EQ(table[1].bidCalls.size(), 1u);
}
