#pragma once

#include <coroutine>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/board/ISpadesBoostGameplay.h"
#include "engine/board/ISpadesGameEventHandler.h"
#include "engine/board/ISpadesPlayer.h"
#include "engine/board/SpadesEventRecord.h"
#include "engine/board/SpadesGameBoardFrame.h"
#include "rules/cards/Card.h"
#include "engine/decks/IDeck.h"
#include "engine/rules/SpadesGameBoardConfig.h"
#include "foundation/core/Context.h"
#include "runtime/core/CancellationToken.h"
#include "runtime/core/Task.h"

namespace Tarnwick::Spades {

// The rules engine of one game of partnership Spades: seats and players, hands, bids, tricks, bags
// and scores, dealer and lead, the rules record and the deck. `Begin` runs the whole game as one
// awaitable sequence that asks the players for bids and cards and reports every step to the event
// handler, awaiting each; `GetCurrentSavedFrame` takes the state that saved games store.
//
// One board serves one game and one `Begin`. The board must outlive the task `Begin` returns. Main
// thread only: outside calls (ForceFinish, ChangePlayerTeamBid, GetCurrentSavedFrame) come while the
// game waits for a player or the handler, and take effect at the game's next step.
class SpadesGameBoard : public ISpadesBoostGameplay {
public:
    using PlayerPtr = std::shared_ptr<ISpadesPlayer>;

    // The bid of a seat that has not bid yet.
    static constexpr std::int32_t needsBidAmount = -1;
    // The bid that asks for the round to be dealt again (the Hot Hand power-up).
    static constexpr std::int32_t requestRedealBidAmount = -2;
    static constexpr Card superSpadeCard = Card::SuperSpade();

    // A new game. With a valid starting seat in the rules, that seat bids and leads first and the seat
    // before it deals; otherwise `Begin` draws for the dealer. Without a deck the game plays one
    // aces-high pack. Throws std::invalid_argument for players that do not fill seats 0 to n - 1.
    SpadesGameBoard(std::vector<PlayerPtr> players, SpadesGameBoardConfig config, std::shared_ptr<IDeck> deck = nullptr);
    // A saved game. The teams come from the players, not from the frame. Throws std::invalid_argument
    // for players as above, or for a frame that names a seat the table lacks or leaves a seat out.
    SpadesGameBoard(std::vector<PlayerPtr> players, const SpadesGameBoardFrame& savedFrame,
                    std::shared_ptr<IDeck> deck = nullptr);

    SpadesGameBoard(const SpadesGameBoard&) = delete;
    SpadesGameBoard& operator=(const SpadesGameBoard&) = delete;

    // Plays the game to its end and returns the context of its last event, "SpadesGameResults".
    // Errors of players, handler and deck, illegal bids and cards, and the cancellation of the token
    // (checked around every event but "Scored") end it with that error.
    Runtime::Task<ContextPtr> Begin(std::shared_ptr<ISpadesGameEventHandler> gameEventHandler,
                                    Runtime::CancellationToken cancellationToken);

    SpadesGameBoardFrame GetCurrentSavedFrame() const;

    // The game stops at its next check, scores the round as it stands and reports its results.
    void ForceFinish() { forceFinish = true; }

    // The cards the seat may play to the trick: the led suit when it holds it; when leading while
    // spades are unbroken (and the rules use broken spades), its non-spades; otherwise the whole hand.
    // The list is the seat's scratch list, refilled by every call for that seat.
    const std::vector<Card>& GetPlayableCards(std::int32_t playerIndex, const std::vector<Card>& currentTrick);

    // Team sums over the team's seats; an unknown team sums to 0. Seats that have not bid add nothing
    // to the bid sum.
    std::int32_t TricksWonForTeam(std::int32_t team) const;
    std::int32_t BidsForTeam(std::int32_t team) const;
    std::int32_t BagsForTeam(std::int32_t team) const;
    // The totals of every seat of the player's team added up: twice the team's total.
    std::int32_t ScoreForTeam(const ISpadesPlayer& player) const;
    std::int32_t GetTeamTricks(std::int32_t team) const { return TricksWonForTeam(team); }
    std::int32_t GetTeamBid(std::int32_t team) const { return BidsForTeam(team); }
    // Takes `reduce` bags off the team, seat by seat in seat order.
    void ReduceBagsForTeam(std::int32_t team, std::int32_t reduce);

    std::int32_t GetPlayerBid(std::int32_t seat) const { return bidBySeat.at(static_cast<std::size_t>(seat)); }
    std::int32_t GetPlayerTricks(std::int32_t seat) const { return tricksWonBySeat.at(static_cast<std::size_t>(seat)); }

    // Replaces the bids of seat 0's team with `newBid` (the Change Bid power-up). A seat that bid nil
    // keeps its nil; the other seats share the new bid, the first newBid / 2 and the second the rest.
    void ChangePlayerTeamBid(std::int32_t newBid);

    // The dealer draw's order: `comparingCard` outranks `card` by rank, then by suit with clubs lowest,
    // diamonds, hearts and spades highest.
    static bool IsHigherCard(const Card& card, const Card& comparingCard);
    bool HandContainsCard(std::int32_t seat, const Card& card) const;

    // Awaits the handler for one event, with the game's cancellation checked before and after.
    Runtime::Task<> PostGameEventAsync(ISpadesGameEventHandler& gameEventHandler, std::string eventName,
                                       ContextPtr gameContext);

    // The game is over: forced to finish, or some team at or past the target or at or below the floor
    // while the other team does not hold the very same total.
    bool HasWinner() const;
    // The team with the highest total, ties going to the team met first from the lead seat on.
    std::int32_t CalculateWinningTeam() const;

    // Read access for the table, the computer players and the tools.
    std::int32_t NumberOfSeats() const { return static_cast<std::int32_t>(playersBySeat.size()); }
    const std::vector<PlayerPtr>& PlayersBySeat() const { return playersBySeat; }
    const std::vector<std::vector<Card>>& HandBySeat() const { return handBySeat; }
    const std::vector<std::int32_t>& ScoreBySeat() const { return scoreBySeat; }
    const std::vector<std::int32_t>& BidBySeat() const { return bidBySeat; }
    const std::vector<std::int32_t>& TricksWonBySeat() const { return tricksWonBySeat; }
    const std::vector<bool>& BlindedBySeat() const { return blindedBySeat; }
    const std::vector<std::int32_t>& BagsBySeat() const { return bagsBySeat; }
    // Teams in the order they first appear in seat order, each with its seats in seat order.
    const std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>>& SeatsByTeam() const { return seatsByTeam; }
    // Empty for a team nobody plays in.
    std::span<const std::int32_t> SeatsOfTeam(std::int32_t team) const;
    const SpadesGameBoardConfig& Config() const { return config; }
    // The blind-nil bonus of the running game's rules; the blind-nil prompt is offered only while it is
    // above 0, from the next bidding on.
    void SetBlindNilBonus(std::int32_t bonus) { config.SetBlindNilBonus(bonus); }
    const std::shared_ptr<IDeck>& GetDeck() const { return deck; }
    std::int32_t CurrentDealerSeat() const { return currentDealerSeat; }
    std::int32_t CurrentLeadSeat() const { return currentLeadSeat; }
    std::int32_t GetCurrentRound() const { return round; }
    bool SpadesBroken() const { return spadesBroken; }
    bool IsForceFinish() const { return forceFinish; }

    // Power-up operations (SpadesGameBoardBoost.cpp) ---------------------------------------------------
    void SetNextRoundCustomDeck(std::shared_ptr<IDeck> oneShotDeck) override;
    bool EndOfRoundPointDoubler(std::int32_t team, IInventory& inventory, const ContextPtr& context,
                                float multiplier) override;
    Runtime::Task<bool> EndOfRoundPointDoublerAwaitable(std::int32_t team, IInventory& inventory,
                                                        ContextPtr context) override;
    bool HotHandBidRedeal(IInventory& inventory, const ContextPtr& context, std::int32_t& bidAmountReturn,
                          std::int32_t minHighCards) override;
    bool SuperSpadeCardReplace(std::int32_t seat, IInventory& inventory, const ContextPtr& context,
                               Card& cardReplaced) override;
    std::int32_t TeamPointAdditive(std::int32_t team, std::int32_t value) override;
    std::int32_t TeamPointMultiply(std::int32_t team, float value) override;
    // A saved game is to replay its last round from `newDeck`: the next deal is that round again.
    void PrepareRelayRound(std::shared_ptr<IDeck> newDeck);
    // Replaces one card of `handCards` (positions `lowestCardIndecies`, the seat's lowest cards) with
    // `card` in place and returns the replaced card. Among several candidates the suit the hand holds
    // fewest of goes, then the suit the table holds most of, then a position derived from the number
    // of cards in all hands. Throws std::invalid_argument for no candidate or one outside the hand.
    Card LowestCardReplace(std::vector<Card>& handCards, const std::vector<std::int32_t>& lowestCardIndecies,
                           const Card& card) const;

protected:
    void AssignPlayersToSeats(std::vector<PlayerPtr> players);
    void SizeSeatArrays();
    void ResetBids();

    // The steps of the game loop.
    Runtime::Task<> DrawForDealer();
    Runtime::Task<> Deal();
    // True when a seat asked for the round to be dealt again.
    Runtime::Task<bool> Bidding();
    Runtime::Task<> PlayTricks();
    Runtime::Task<> ScoreRound();
    Runtime::Task<> ReportGameResults();

    // What PostGameEventAsync does for the shared context, without a coroutine frame of its own: a
    // game posts thousands of events. The token is checked before the handler is called and again
    // when it has finished.
    class EventAwaiter {
    public:
        EventAwaiter(Runtime::Task<> task, const Runtime::CancellationToken& token)
            : _inner(std::move(task).operator co_await()), _token(token) {}
        bool await_ready() const noexcept { return _inner.await_ready(); }
        bool await_suspend(std::coroutine_handle<> handle) { return _inner.await_suspend(handle); }
        void await_resume() {
            _inner.await_resume();
            _token.ThrowIfCancellationRequested();
        }

    private:
        decltype(std::declval<Runtime::Task<>>().operator co_await()) _inner;
        const Runtime::CancellationToken& _token;
    };
    EventAwaiter Post(const std::string& eventName);

    // Every card of the round has been played but the round is not scored yet (a game saved after
    // its last trick): it must be scored, not dealt again.
    bool RoundPlayedOut() const;
    void ScoreTeam(std::int32_t team, const std::vector<std::int32_t>& seats, ContextArray& scoreContextBySeat);
    std::int32_t TeamTotal(std::int32_t team) const;
    const Value& PlayerValue(std::int32_t seat) const { return playerValueBySeat[static_cast<std::size_t>(seat)]; }
    std::int64_t ReadSuggestedBid() const;

    // One entry of the event being built: recorded typed, and written into the event context only
    // when something uses it.
    void NoteInt32(SpadesEventRecord::Key key, std::int32_t value) {
        eventRecord->SetInt32(key, value);
        gameContext->Defer();
    }
    void NoteInt64(SpadesEventRecord::Key key, std::int64_t value) {
        eventRecord->SetInt64(key, value);
        gameContext->Defer();
    }
    void NoteBool(SpadesEventRecord::Key key, bool value) {
        eventRecord->SetBool(key, value);
        gameContext->Defer();
    }
    void NoteSuit(SpadesEventRecord::Key key, Suit value) {
        eventRecord->SetSuit(key, value);
        gameContext->Defer();
    }
    void NoteCard(SpadesEventRecord::Key key, const Card& card) {
        eventRecord->SetCard(key, card);
        gameContext->Defer();
    }
    void NoteCards(SpadesEventRecord::Key key, const std::vector<Card>& cards) {
        eventRecord->SetCards(key, cards);
        gameContext->Defer();
    }
    void NotePlayer(SpadesEventRecord::Key key, std::int32_t seat) {
        eventRecord->SetPlayer(key, seat);
        gameContext->Defer();
    }

    // The board's state; a saved frame holds all of it but the deck and the one-round deck.
    std::vector<std::vector<Card>> handBySeat;
    std::vector<std::int32_t> scoreBySeat;
    std::vector<std::int32_t> bidBySeat;
    std::vector<std::int32_t> tricksWonBySeat;
    std::vector<bool> blindedBySeat;
    std::vector<std::int32_t> bagsBySeat;
    std::vector<std::pair<std::int32_t, std::vector<std::int32_t>>> seatsByTeam;
    std::vector<PlayerPtr> playersBySeat;
    std::shared_ptr<IDeck> deck;
    std::shared_ptr<IDeck> oneRoundCustomDeck;
    SpadesGameBoardConfig config;
    std::int32_t currentDealerSeat = -1;
    std::int32_t currentLeadSeat = 0;
    bool forceFinish = false;
    std::int32_t round = 0;
    bool spadesBroken = false;
    std::shared_ptr<ISpadesGameEventHandler> currentEventHandler;
    Runtime::CancellationToken _cancellationToken;
    std::vector<std::vector<Card>> sharableHandBySeat;
    ContextPtr boostUsedContext = MakeContext();

    // The state of the running game.
    bool begun = false;
    std::int32_t numPlayers = 0;
    ContextPtr gameContext;
    // gameContext's fill: the entries of the running event.
    std::shared_ptr<SpadesEventRecord> eventRecord;
    std::vector<Card> currentTrick;
    std::vector<Card> reportedTrick;
    bool baggingEnabled = false;
    std::int32_t numToDeal = 0;
    bool reDealRequest = false;
    // Between the start of a deal and the filled hands.
    bool dealing = false;
    bool isCurrentRoundReDeal = false;
    std::optional<Card> highestCard;
    bool spadesBrokenThisRound = false;
    std::shared_ptr<IDeck> dealingDeck;
    std::vector<std::optional<Card>> removeCardBySeat;
    // "player" entries: one value per seat, made once, so that events do not wrap the player anew.
    std::vector<Value> playerValueBySeat;
};

}  // namespace Tarnwick::Spades
