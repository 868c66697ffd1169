/*
 * Checks the score and card power-ups of the Spades board, and its replacement decks, by driving
 * real boards and comparing totals, hands, inventory and reported events. Many tests resume a
 * small hand-built round 2, hold the game at an event, apply a power-up from outside, then force
 * the game to end. The others act from inside a bid rule or an event hook while the board plays to
 * its end. The fixture shares one handler, one hold and one inventory with the helpers, so a test
 * that runs several boards must renew the handler and the hold for each.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>

#include "BoardTestSupport.h"
#include "engine/board/SpadesGameEventNames.h"
#include "engine/decks/Deck.h"
#include "players/PlayerTestSupport.h"

using namespace BoardTest;
using Events = Tarnwick::Spades::SpadesGameEventNames;
using PlayerTest::FakeInventory;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// Reads an entry as an integer, whatever integer type it was stored with, so the checks below
// compare plain numbers.
std::int32_t Int(const Context& context, const char* key) { return context.Get(key).ConvertTo<std::int32_t>(key); }

// The tests lean on three of these values: 500 is the score that ends the game, 100 is what a made
// nil earns, and the final 1 fixes which seat opens round 1, so the deal order is known in
// advance.
SpadesGameBoardConfig Rules() { return SpadesGameBoardConfig(500, 100, 0, -100, 0, -100, true, -200, 1); }

// A game resumed at the start of seat 0's lead in round 2, with the given hands, totals and bids.
SpadesGameBoardFrame MidGame(std::vector<std::vector<Card>> hands, std::vector<std::int32_t> scores = {0, 0, 0, 0},
                             std::vector<std::int32_t> bids = {1, 1, 1, 1}) {
    // Hands, scores and bids are indexed by seat without a check, so each vector needs four
    // entries. Partners share a team score: give seats 0 and 2 the same number, and seats 1 and 3
    // likewise.
    std::vector<SpadesGameBoardPlayerFrame> frames;
    for (std::int32_t seat = 0; seat < 4; ++seat) {
        const auto s = static_cast<std::size_t>(seat);
        frames.emplace_back(seat, hands[s], scores[s], bids[s], 0, false, 0, seat % 2);
    }
    // Dealer 3, leader 0, round 2. The leader sits after the dealer, as in an ordinary deal.
    return SpadesGameBoardFrame(Rules(), 3, 0, 2, false, frames);
}

// Seat 0's hand, and high clubs, diamonds and hearts of the same number for the others.
std::vector<std::vector<Card>> Hands(std::vector<Card> seat0) {
    std::vector<std::vector<Card>> hands{std::move(seat0), {}, {}, {}};
    // Every seat must hold as many cards as seat 0, or the tricks would not come out even. Ranks
    // count down from the ace: three cards give 14, 13 and 12. Thirteen cards reach rank 2, so
    // that is the longest hand this can match.
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(hands[0].size()); ++i) {
        hands[1].push_back(Cl(14 - i));
        hands[2].push_back(D(14 - i));
        hands[3].push_back(H(14 - i));
    }
    return hands;
}

// The round's score contexts as the board writes them: one per seat, each with the team's points.
ContextPtr RoundOverContext(const Table& table, std::int32_t team0Points, std::int32_t team1Points) {
    // Both partners carry the same team total, not a share of it. A doubler that summed over the
    // seats would count it twice: 42 points would add 84 instead of 42.
    auto contexts = std::make_shared<Tarnwick::ContextArray>();
    for (std::int32_t seat = 0; seat < 4; ++seat)
        contexts->push_back(Tarnwick::MakeContext({{"player", std::shared_ptr<Tarnwick::Spades::ISpadesPlayer>(table.players[seat])},
                                                   {"scoreAdded", seat % 2 == 0 ? team0Points : team1Points}}));
    return Tarnwick::MakeContext({{"round", 2}, {"scoreContextBySeat", contexts}});
}

class SpadesGameBoardBoost : public ::testing::Test {
protected:
    // The body runs after the member initialisers, so gameData already exists here. The same
    // object is registered as the game data and handed to the conditions, so both work on one
    // state.
    SpadesGameBoardBoost() {
        services.services.container->AddService<Tarnwick::IGameData>(gameData);
        services.services.container->AddService<Tarnwick::IConditionSystem>(
            PlayerTest::MoveConditions(std::make_shared<PlayerTest::RecordingDebug>(), gameData));
    }

    // Runs the board until it waits at the first "BiddingStart", so that the power-ups have a game
    // to report to; Finish lets it end.
    void StartAndHold(SpadesGameBoard& board) {
        // Returning the unfinished task of hold is what suspends the board. The held flag limits
        // this to the first bidding, so later rounds are not stopped. The wait comes before any
        // card of a resumed hand is played, which is why tests can still find seat 0's hand as
        // they gave it.
        handler->hook = [this](const std::string& name, const Context&) {
            if (name == Events::BiddingStart && !held) {
                held = true;
                return hold.GetTask();
            }
            return Runtime::CompletedTask();
        };
        game = board.Begin(handler, {});
        // Fails when the board ran through without ever waiting. An ASSERT leaves only this
        // helper, not the calling test.
        ASSERT_FALSE(game->IsCompleted());
    }
    void Finish(SpadesGameBoard& board) {
        // The order matters: completing hold lets the board run on at once, so the request to stop
        // has to be in place first. Otherwise the board would go on playing after the bidding. The
        // check below relies on the game ending inside TrySetResult.
        board.ForceFinish();
        hold.TrySetResult();
        ASSERT_TRUE(game->IsCompletedSuccessfully());
    }
    // Picks the power-up reports out of the full event log by their "Used" ending and keeps their
    // order. A new power-up event needs the same ending to be seen here.
    std::vector<std::string> BoostEvents() const {
        std::vector<std::string> names;
        for (const auto& event : handler->events)
            if (event.name.ends_with("Used")) names.push_back(event.name);
        return names;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    BoardServices services;
    std::shared_ptr<PlayerTest::OrderedGameData> gameData = std::make_shared<PlayerTest::OrderedGameData>();
    std::shared_ptr<RecordingHandler> handler = std::make_shared<RecordingHandler>();
    Runtime::TaskCompletionSource<> hold;
    bool held = false;
    // Empty until StartAndHold begins a game; Finish reads it, so it must not be called earlier.
    std::optional<Runtime::Task<ContextPtr>> game;
    // Holds amounts by item name. A test that sets none stands for a player without the item.
    FakeInventory inventory;
    Table table = Table::Standard();
};

}  // namespace

TEST_F(SpadesGameBoardBoost, TeamPointChangesApplyToEverySeatOfTheTeam) {
    SpadesGameBoard board(table.Players(), MidGame(Hands({S(2)}), {101, 101, 101, 101}));
    // Fractions are cut off: 101 times 1.5 is 151.5 and gives 151. Team 1 is seats 1 and 3.
    EXPECT_EQ(board.TeamPointMultiply(1, 1.5f), 151);
    EXPECT_EQ(board.TeamPointAdditive(0, -30), 71);
    // 71 times -0.5 is -35.5; rounding down would give -36 instead.
    EXPECT_EQ(board.TeamPointMultiply(0, -0.5f), -35);  // toward zero
    EXPECT_THAT(board.ScoreBySeat(), ElementsAre(-35, 151, -35, 151));
    // No seat belongs to team 7. The answer is then 0 and nothing is thrown.
    EXPECT_EQ(board.TeamPointAdditive(7, 10), 0);
    EXPECT_EQ(board.TeamPointMultiply(7, 2.0f), 0);
}

TEST_F(SpadesGameBoardBoost, PointDoublerAddsTheTeamsRoundScoreTimesTheMultiplierLessItself) {
    struct Case {
        std::int32_t scoreAdded;
        float multiplier;
        std::int32_t added;
    };
    // The amount added is score times multiplier, less the score already counted. For 45 and 1.5
    // that is 67.5 less 45, so 22.5, cut to 22. A lost round is doubled too: -60 takes off another
    // 60. A round of 0 still counts as used and is reported.
    for (const Case& c : {Case{42, 2.0f, 42}, Case{45, 1.5f, 22}, Case{-60, 2.0f, -60}, Case{0, 2.0f, 0}}) {
        SCOPED_TRACE(c.scoreAdded);
        handler = std::make_shared<RecordingHandler>();
        // The last case left held set and hold completed. Without resetting both, the next board
        // would run past its bidding instead of waiting.
        held = false;
        hold = {};
        SpadesGameBoard board(table.Players(), MidGame(Hands({S(2)}), {100, 50, 100, 50}));
        StartAndHold(board);
        inventory.amounts["pointDoubler"] = 3;

        // The other team's 7 points are there to show that they are left out: its total must stay
        // at 50.
        auto roundOver = RoundOverContext(table, c.scoreAdded, 7);
        EXPECT_TRUE(board.EndOfRoundPointDoubler(0, inventory, roundOver, c.multiplier));

        EXPECT_THAT(board.ScoreBySeat(), ElementsAre(100 + c.added, 50, 100 + c.added, 50));
        EXPECT_EQ(inventory.amounts["pointDoubler"], 3) << "the doubler takes no item itself";
        ASSERT_THAT(BoostEvents(), ElementsAre("PointDoublerUsed"));
        const Context& sent = handler->events.back().context;
        EXPECT_EQ(Int(sent, "team"), 0);
        EXPECT_EQ(Int(sent, "result"), 100 + c.added);
        EXPECT_EQ(Int(sent, "scoreAdded"), c.added);
        EXPECT_EQ(sent.Get("remainingUses"), Tarnwick::Value(std::int64_t{3}));
        EXPECT_EQ(Int(sent, "round"), 2) << "the caller's context is copied in";
        Finish(board);
    }
}

TEST_F(SpadesGameBoardBoost, PointDoublerWithoutTheTeamsScoreChangesNothingAndSaysSo) {
    SpadesGameBoard board(table.Players(), MidGame(Hands({S(2)}), {100, 50, 100, 50}));
    StartAndHold(board);

    // No score contexts at all.
    EXPECT_FALSE(board.EndOfRoundPointDoubler(0, inventory, Tarnwick::MakeContext({{"round", 2}}), 2.0f));
    // Score contexts of the other team only: nothing was doubled, so the answer is no.
    auto otherTeamOnly = RoundOverContext(table, 40, 30);
    // The reference leads to the array inside otherTeamOnly, so the edits below change the context
    // that is passed on. They take away team 0's score in two ways: seat 0 has no context at all,
    // and seat 2 has one without the entry.
    auto& contexts = *otherTeamOnly->Get("scoreContextBySeat").ConvertTo<std::shared_ptr<Tarnwick::ContextArray>>("s");
    contexts[0] = nullptr;
    contexts[2]->Remove("scoreAdded");
    EXPECT_FALSE(board.EndOfRoundPointDoubler(0, inventory, otherTeamOnly, 2.0f));
    auto awaited = board.EndOfRoundPointDoublerAwaitable(0, inventory, otherTeamOnly);
    // With nothing doubled there is no event to wait for, so the answer is ready at once.
    ASSERT_TRUE(awaited.IsCompleted());
    EXPECT_FALSE(awaited.Result());

    EXPECT_THAT(board.ScoreBySeat(), ElementsAre(100, 50, 100, 50));
    EXPECT_TRUE(BoostEvents().empty());
    Finish(board);
}

TEST_F(SpadesGameBoardBoost, AwaitablePointDoublerCountsTheRoundTwiceAndWaitsForItsPresentation) {
    SpadesGameBoard board(table.Players(), MidGame(Hands({S(2)}), {100, 50, 100, 50}));
    StartAndHold(board);
    Runtime::TaskCompletionSource<> presented;
    // Replacing the hook does not free the board, which already waits on the task of hold. From
    // here on only the doubler's event is held back, by a source of its own.
    handler->hook = [&](const std::string& name, const Context&) {
        return name == "PointDoublerUsed" ? presented.GetTask() : Runtime::CompletedTask();
    };

    auto doubled = board.EndOfRoundPointDoublerAwaitable(1, inventory, RoundOverContext(table, 0, -35));
    EXPECT_FALSE(doubled.IsCompleted());
    // The total changes before the presentation is over: 50 less another 35 is 15 while the task
    // is still open. Only the answer waits.
    EXPECT_THAT(board.ScoreBySeat(), ElementsAre(100, 15, 100, 15));
    EXPECT_EQ(Int(handler->events.back().context, "scoreAdded"), -35);
    presented.TrySetResult();
    ASSERT_TRUE(doubled.IsCompleted());
    EXPECT_TRUE(doubled.Result());
    Finish(board);
}

// The table doubles at "RoundOver", and the board's next winner test sees the new totals.
TEST_F(SpadesGameBoardBoost, PointDoublerAtRoundOverCanEndTheGame) {
    // One trick left: seat 0 (bid 1) takes it with the ace of spades, seat 2 makes its nil.
    SpadesGameBoard board(table.Players(), MidGame({{S(14)}, {Cl(2)}, {D(2)}, {H(2)}}, {300, 0, 300, 0}, {1, 1, 0, 1}));
    // The board waits for this hook, so the doubling lands between the scoring and the winner
    // test. The round's 110 points, 10 for the bid of 1 and 100 for the nil, are already in the
    // total and are added once more. The context is copied because the hook gets it read-only,
    // while the doubler takes a shared pointer.
    handler->hook = [&](const std::string& name, const Context& context) {
        if (name == Events::RoundOver) {
            auto copy = std::make_shared<Context>(context);
            EXPECT_TRUE(board.EndOfRoundPointDoubler(0, inventory, copy, 2.0f));
        }
        return Runtime::CompletedTask();
    };
    PlayToEnd(board, handler);

    // 110 points would leave the team at 410; doubled, it reaches 520 and the game is over.
    EXPECT_FALSE(handler->First(Events::RoundOver).context.Get("isFinalRound").ConvertTo<bool>("isFinalRound"));
    // The flag was written before the doubling, so it still says no. A single RoundOver shows that
    // no further round was played.
    EXPECT_EQ(handler->Count(Events::RoundOver), 1u);
    EXPECT_EQ(Int(handler->First(Events::SpadesGameResults).context, "winningScore"), 520);
}

TEST_F(SpadesGameBoardBoost, HotHandRedealsTheRoundWithHighCardsForSeatZero) {
    inventory.amounts["hotHand"] = 1;
    std::optional<bool> used;
    ContextPtr powerUpContext = Tarnwick::MakeContext({{"origin", std::string("button")}});
    // The bid rule is written before the board exists, because the board is built from the table's
    // players. The pointer is filled in before play starts.
    SpadesGameBoard* boardPtr = nullptr;
    table[0].bidRule = [&](const std::vector<Card>&, std::int32_t minimum, std::int32_t) {
        // An empty value marks the first bid, so the power-up is tried once. Its bid comes back
        // through the reference and is returned to the board as the seat's answer; after the
        // redeal the seat bids the minimum.
        if (!used) {
            std::int32_t bid = 0;
            used = boardPtr->HotHandBidRedeal(inventory, powerUpContext, bid, 6);
            return Runtime::FromResult(bid);
        }
        return Runtime::FromResult(minimum);
    };
    SpadesGameBoard board(table.Players(), Rules(), std::make_shared<Tarnwick::Spades::Deck>(7, 1, true));
    boardPtr = &board;
    std::vector<Card> redealtHand;
    handler->hook = [&](const std::string& name, const Context&) {
        if (name == Events::BiddingOver) {
            // Bidding is over only after the redeal, so this is the new hand, taken before any
            // card is played.
            redealtHand = board.HandBySeat()[0];
            board.ForceFinish();
        }
        return Runtime::CompletedTask();
    };
    PlayToEnd(board, handler);

    EXPECT_EQ(used, true);
    EXPECT_EQ(inventory.amounts["hotHand"], 0);
    EXPECT_EQ(Int(*powerUpContext, "minHighCards"), 6);
    // The call writes into the caller's own context and also passes the caller's entries on with
    // the event.
    EXPECT_EQ(Int(*powerUpContext, "chosen"), -2);
    EXPECT_EQ(handler->First("HotHandUsed").context.Get("origin").ToString(), "button");
    const auto starts = handler->All(Events::RoundStart);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_TRUE(starts[1]->context.Get("isReDeal").ConvertTo<bool>("isReDeal"));
    // A redeal repeats the round: there are two starts, but the number stays at 1.
    EXPECT_EQ(Int(starts[1]->context, "round"), 1);
    ASSERT_EQ(redealtHand.size(), 13u);
    for (std::size_t i = 0; i < 6; ++i) EXPECT_TRUE(Tarnwick::Spades::Deck::IsHighValue(redealtHand[i])) << i;
}

TEST_F(SpadesGameBoardBoost, PowerUpsWithoutTheirItemChangeNothing) {
    SpadesGameBoard board(table.Players(), MidGame(Hands({S(2), H(9), Cl(3)})));
    StartAndHold(board);

    // Starts at a value other than 0, to show that a refused call still overwrites it. The same
    // goes for the card below, which comes back as the Super Spade although the hand is unchanged.
    std::int32_t bid = 5;
    EXPECT_FALSE(board.HotHandBidRedeal(inventory, Tarnwick::MakeContext(), bid, 4));
    EXPECT_EQ(bid, 0);
    Card replaced(3, Suit::Heart);
    EXPECT_FALSE(board.SuperSpadeCardReplace(0, inventory, nullptr, replaced));
    EXPECT_EQ(replaced, Card::SuperSpade());
    EXPECT_THAT(board.HandBySeat()[0], ElementsAre(S(2), H(9), Cl(3)));
    EXPECT_TRUE(BoostEvents().empty());
    // A missing context throws even when there is no item to use, whereas the Super Spade calls
    // here pass null without an exception.
    EXPECT_THROW(board.HotHandBidRedeal(inventory, nullptr, bid, 4), std::invalid_argument);
    Finish(board);
}

// Which of the seat's cards the Super Spade replaces: the lowest, a non-spade before a spade of the
// same rank; among equally low cards, the suit the hand holds fewest of, then the suit the whole
// table holds most of, then a position taken from the number of cards on the table.
TEST_F(SpadesGameBoardBoost, SuperSpadeReplacesTheLowestCard) {
    struct Case {
        const char* what;
        std::vector<Card> hand;
        std::vector<std::vector<Card>> others;
        Card replaced;
    };
    // Where no other hands are listed, Hands fills them in. In the sixth case the hand ties on one
    // heart and one diamond, but the table holds five hearts against two diamonds, so the heart
    // goes. In the last case the tied cards are, in hand order, heart, diamond and club; 16 mod 3
    // is 1, which picks the second.
    const std::vector<Case> cases{
        {"a lone lowest spade", {S(2), H(9), Cl(3)}, {}, S(2)},
        {"a later lower non-spade displaces a spade", {H(9), S(2), Cl(3)}, {}, Cl(3)},
        {"a later spade never displaces a non-spade", {H(3), S(2), Cl(9)}, {}, H(3)},
        {"the suit the hand holds fewest of", {D(3), D(8), H(3), Cl(7)}, {}, H(3)},
        {"that suit's lowest card, not its first", {H(7), H(3), D(3), D(4), D(5)}, {}, H(3)},
        {"a tie in the hand goes to the suit the table holds most of", {H(3), D(3), Cl(7)},
         {{H(9), H(10), H(11)}, {D(9), Cl(9), Cl(10)}, {H(12), Cl(11), Cl(12)}}, H(3)},
        {"a tie on the table too goes by the number of cards: 16 mod 3", {H(3), D(3), Cl(3), S(9)},
         {{H(9), D(9), Cl(9), S(10)}, {H(10), D(10), Cl(10), S(11)}, {H(11), D(11), Cl(11), S(12)}}, D(3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        handler = std::make_shared<RecordingHandler>();
        held = false;
        hold = {};
        std::vector<std::vector<Card>> hands = Hands(c.hand);
        // Overwrites seats 1 to 3, so a case that lists other hands must list exactly three.
        if (!c.others.empty()) std::copy(c.others.begin(), c.others.end(), hands.begin() + 1);
        SpadesGameBoard board(table.Players(), MidGame(hands));
        StartAndHold(board);
        inventory.amounts["superSpade"] = 2;

        Card replaced;
        ASSERT_TRUE(board.SuperSpadeCardReplace(0, inventory, nullptr, replaced));
        EXPECT_EQ(replaced, c.replaced);
        // The new card takes the place of the old one, so the order of the hand is checked too.
        // Unlike the doubler, this power-up uses up an item: 2 becomes 1.
        std::vector<Card> expected = c.hand;
        *std::find(expected.begin(), expected.end(), c.replaced) = Card::SuperSpade();
        EXPECT_EQ(board.HandBySeat()[0], expected);
        EXPECT_EQ(inventory.amounts["superSpade"], 1);
        ASSERT_THAT(BoostEvents(), ElementsAre("SuperSpadeUsed"));
        const Context& sent = handler->events.back().context;
        EXPECT_EQ(Int(sent, "seat"), 0);
        EXPECT_EQ(sent.Get("cardReplaced").ConvertTo<Card>("cardReplaced"), c.replaced);
        EXPECT_EQ(sent.Get("hand").ConvertTo<std::vector<Card>>("hand"), expected);
        Finish(board);
    }
}

TEST_F(SpadesGameBoardBoost, NextRoundDecks) {
    // The one-round deck deals the next round only; a second one replaces the first.
    std::vector<Card> scripted;
    for (std::int32_t rank = 2; rank <= 14; ++rank)
        for (Suit suit : {Suit::Spade, Suit::Heart, Suit::Diamond, Suit::Club}) scripted.push_back(Card(rank, suit));
    // Reversing the pack makes the two decks easy to tell apart: from this one the two of spades
    // would be dealt last, to seat 0, and not first, to seat 1.
    std::vector<Card> reversed(scripted.rbegin(), scripted.rend());
    SpadesGameBoard board(table.Players(), Rules(), std::make_shared<Tarnwick::Spades::Deck>(3, 1, true));
    board.SetNextRoundCustomDeck(std::make_shared<StackedDeck>(reversed));
    board.SetNextRoundCustomDeck(std::make_shared<StackedDeck>(scripted));
    std::vector<std::vector<Card>> firstHands;
    handler->hook = [&](const std::string& name, const Context&) {
        if (name == Events::BiddingStart && firstHands.empty()) firstHands = board.HandBySeat();
        // The second round deals from the board's own deck: the stacked one would run out.
        if (name == Events::BiddingStart && handler->Count(Events::BiddingStart) == 2) board.ForceFinish();
        return Runtime::CompletedTask();
    };
    PlayToEnd(board, handler);
    // Seat 1 bids and deals first (seat 0 deals), so seat 1 gets the first card.
    EXPECT_EQ(firstHands[1].front(), S(2));
    EXPECT_EQ(firstHands[0].back(), Card(14, Suit::Club));
}

// A saved game at the end of round 4 replays round 4 from the replay deck, as an ordinary deal.
TEST_F(SpadesGameBoardBoost, PrepareRelayRoundDealsTheLastRoundAgain) {
    std::vector<SpadesGameBoardPlayerFrame> frames;
    for (std::int32_t seat = 0; seat < 4; ++seat) frames.emplace_back(seat, std::vector<Card>{}, 120, -1, 0, false, 0, seat % 2);
    // Dealer 2, leader 3, round 4, with every hand empty because the round has been played out.
    SpadesGameBoard board(table.Players(), SpadesGameBoardFrame(Rules(), 2, 3, 4, false, frames));
    std::vector<Card> scripted;
    // Clubs come first within each rank, so the two of clubs is the first card dealt and marks the
    // seat that receives it.
    for (std::int32_t rank = 2; rank <= 14; ++rank)
        for (Suit suit : {Suit::Club, Suit::Heart, Suit::Diamond, Suit::Spade}) scripted.push_back(Card(rank, suit));
    board.PrepareRelayRound(std::make_shared<StackedDeck>(scripted));
    std::vector<Card> seat3Hand;
    handler->hook = [&](const std::string& name, const Context&) {
        if (name == Events::BiddingStart) {
            seat3Hand = board.HandBySeat()[3];
            board.ForceFinish();
        }
        return Runtime::CompletedTask();
    };
    PlayToEnd(board, handler);

    const auto& start = handler->First(Events::RoundStart).context;
    // The round number stays at 4 instead of moving on to 5.
    EXPECT_EQ(Int(start, "round"), 4);
    EXPECT_FALSE(start.Get("isReDeal").ConvertTo<bool>("isReDeal"));
    ASSERT_FALSE(seat3Hand.empty());
    EXPECT_EQ(seat3Hand.front(), Cl(2)) << "dealer 2 deals seat 3 first, from the replay deck";
}
