/*
 * Plays one whole game of Spades: it deals, asks for bids, plays out the tricks, scores them and
 * reports the result. Begin runs once per board and repeats Deal, Bidding, PlayTricks and
 * ScoreRound until HasWinner, after drawing for a dealer if there is none yet. The steps share
 * vectors indexed by seat, and they describe the current moment in gameContext for the event
 * handler. A card leaves its hand only when its trick is complete, so a game resumed from a saved
 * frame starts the open trick again. Setting forceFinish ends the loops early and makes HasWinner
 * true.
 */
#include "engine/board/SpadesGameBoard.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "engine/board/DailyGoalsAnalyticsStrategy.h"
#include "engine/board/SpadesGameEventNames.h"
#include "engine/cards/CardValue.h"
#include "engine/cards/GameplayModelExtensions.h"
#include "engine/decks/Deck.h"
#include "foundation/core/GameSystems.h"
#include "rules/values/DataExtensions.h"
#include "rules/values/IStatistics.h"

namespace Tarnwick::Spades {

namespace {

using Events = SpadesGameEventNames;
using Key = SpadesEventRecord::Key;

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

bool Contains(const std::vector<Card>& cards, const Card& card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

// The dealer draw's suit order: clubs lowest, spades highest.
std::int32_t SuitDrawRank(Suit suit) {
    switch (suit) {
        case Suit::Club: return 0;
        case Suit::Diamond: return 1;
        case Suit::Heart: return 2;
        case Suit::Spade: return 3;
    }
    // Reached only with a value outside the four suits, which then ranks below clubs.
    return -1;
}

}  // namespace

// Construction --------------------------------------------------------------------------------------

SpadesGameBoard::SpadesGameBoard(std::vector<PlayerPtr> players, SpadesGameBoardConfig boardConfig,
                                 std::shared_ptr<IDeck> suppliedDeck)
    : config(std::move(boardConfig)) {
    // SizeSeatArrays takes its length from playersBySeat, so the players have to be seated first.
    AssignPlayersToSeats(std::move(players));
    SizeSeatArrays();
    const std::int32_t startingSeat = config.StartingSeat();
    if (startingSeat >= 0 && startingSeat < NumberOfSeats()) {
        currentLeadSeat = startingSeat;
        // The dealer sits just before the lead, wrapping at 0: at four seats a starting seat of 0
        // gives dealer 3. With a starting seat outside the table neither field is set here, and a
        // dealer of -1 makes Begin draw for one.
        currentDealerSeat = startingSeat == 0 ? NumberOfSeats() - 1 : startingSeat - 1;
    }
    deck = suppliedDeck ? std::move(suppliedDeck) : std::make_shared<Deck>(1, true);
    ResetBids();
}

// Resumes a saved game. Teams come from the players passed in, since the frame's team numbers are
// not read back here. Every seat needs a frame of its own; when a seat appears twice, the later
// frame overwrites the earlier one.
SpadesGameBoard::SpadesGameBoard(std::vector<PlayerPtr> players, const SpadesGameBoardFrame& savedFrame,
                                 std::shared_ptr<IDeck> suppliedDeck)
    : config(savedFrame.config) {
    AssignPlayersToSeats(std::move(players));
    deck = suppliedDeck ? std::move(suppliedDeck) : std::make_shared<Deck>(1, true);
    currentDealerSeat = savedFrame.currentDealerSeat;
    currentLeadSeat = savedFrame.currentLeadSeat;
    round = savedFrame.round;
    spadesBroken = savedFrame.spadesBroken;
    SizeSeatArrays();
    std::vector<bool> restored(playersBySeat.size(), false);
    for (const SpadesGameBoardPlayerFrame& frame : savedFrame.playerFrames) {
        if (frame.seat < 0 || frame.seat >= NumberOfSeats())
            throw std::invalid_argument("SpadesGameBoard was given a saved frame for seat " + std::to_string(frame.seat) +
                                        ", but the table has seats 0 to " + std::to_string(NumberOfSeats() - 1));
        const auto seat = static_cast<std::size_t>(frame.seat);
        handBySeat[seat] = frame.hand;
        scoreBySeat[seat] = frame.score;
        tricksWonBySeat[seat] = frame.tricksWon;
        bidBySeat[seat] = frame.bid;
        blindedBySeat[seat] = frame.blind;
        bagsBySeat[seat] = frame.bags;
        restored[seat] = true;
    }
    for (std::size_t seat = 0; seat < restored.size(); ++seat)
        if (!restored[seat])
            throw std::invalid_argument("SpadesGameBoard was given a saved frame without seat " + std::to_string(seat));
    // Cards leave the hands only when a trick is complete, so every hand of a real game has the same
    // size; anything else would make seats run out of cards in the middle of a trick.
    for (const std::vector<Card>& hand : handBySeat)
        if (hand.size() != handBySeat.front().size())
            throw std::invalid_argument("SpadesGameBoard was given a saved frame whose hands differ in size");
    // A dealer of -1 is accepted because a game saved during the dealer draw has none yet, and
    // Begin then draws again. The lead has no such exception and must be a real seat.
    if (currentLeadSeat < 0 || currentLeadSeat >= NumberOfSeats() || currentDealerSeat < -1 ||
        currentDealerSeat >= NumberOfSeats())
        throw std::invalid_argument("SpadesGameBoard was given a saved frame with dealer " +
                                    std::to_string(currentDealerSeat) + " and lead " + std::to_string(currentLeadSeat) +
                                    " at a table of " + std::to_string(NumberOfSeats()) + " seats");
}

// Places each player in the seat it asks for and groups the seats by team. The number of players
// sets the number of seats, so the requested seats must cover 0 to count - 1 exactly; anything
// else throws.
void SpadesGameBoard::AssignPlayersToSeats(std::vector<PlayerPtr> players) {
    if (players.empty()) throw std::invalid_argument("SpadesGameBoard needs at least one player");
    const auto count = static_cast<std::int32_t>(players.size());
    playersBySeat.assign(players.size(), nullptr);
    for (PlayerPtr& player : players) {
        if (!player) throw std::invalid_argument("SpadesGameBoard was passed in an empty player");
        const std::int32_t seat = player->seat();
        if (seat < 0 || seat >= count)
            throw std::invalid_argument(
                "SpadesGameBoard was passed in a player looking for a seat that doesn't exist, up to seat [" +
                std::to_string(count - 1) + "] is available, seat requested: " + std::to_string(seat));
        playersBySeat[static_cast<std::size_t>(seat)] = std::move(player);
    }
    seatsByTeam.clear();
    playerValueBySeat.clear();
    for (std::int32_t seat = 0; seat < count; ++seat) {
        const PlayerPtr& player = playersBySeat[static_cast<std::size_t>(seat)];
        // Two players asking for the same seat are caught here: with the requests 0, 1, 1 the
        // second player for seat 1 replaces the first, and seat 2 stays empty.
        if (!player)
            throw std::invalid_argument("SpadesGameBoard was passed in players out of sync with their seat, empty seat [" +
                                        std::to_string(seat) +
                                        "]\n If this starts becoming a problem perhaps seat assignment should be more "
                                        "automatic");
        const std::int32_t team = player->team();
        // Teams are listed in the order of their first seat, and each team's seats in ascending
        // order. Teams 1, 2, 1, 2 in seats 0 to 3 give team 1 the seats 0 and 2, then team 2 the
        // seats 1 and 3. ScoreTeam spreads bags in this seat order.
        auto entry = std::find_if(seatsByTeam.begin(), seatsByTeam.end(),
                                  [team](const auto& teamSeats) { return teamSeats.first == team; });
        if (entry == seatsByTeam.end()) entry = seatsByTeam.insert(seatsByTeam.end(), {team, {}});
        entry->second.push_back(seat);
        playerValueBySeat.emplace_back(player);
    }
}

void SpadesGameBoard::SizeSeatArrays() {
    const std::size_t count = playersBySeat.size();
    scoreBySeat.assign(count, 0);
    bidBySeat.assign(count, needsBidAmount);
    tricksWonBySeat.assign(count, 0);
    handBySeat.assign(count, {});
    blindedBySeat.assign(count, false);
    bagsBySeat.assign(count, 0);
    sharableHandBySeat.assign(count, {});
}

void SpadesGameBoard::ResetBids() { std::fill(bidBySeat.begin(), bidBySeat.end(), needsBidAmount); }

// Saving ---------------------------------------------------------------------------------------------

SpadesGameBoardFrame SpadesGameBoard::GetCurrentSavedFrame() const {
    // The cards of an unfinished trick are not saved separately: they are still in the hands, and
    // the lead seat changes only when a trick is complete, so the resumed game plays that trick
    // again from its lead.
    std::vector<SpadesGameBoardPlayerFrame> playerFrames;
    playerFrames.reserve(playersBySeat.size());
    for (std::size_t seat = 0; seat < playersBySeat.size(); ++seat)
        playerFrames.emplace_back(static_cast<std::int32_t>(seat), handBySeat[seat], scoreBySeat[seat], bidBySeat[seat],
                                  tricksWonBySeat[seat], blindedBySeat[seat], bagsBySeat[seat],
                                  playersBySeat[seat]->team());
    // While round 3 is being dealt the frame says 2, and Deal counts it up to 3 on resuming. This
    // also holds for a re-deal, because the request for one is not saved and Begin starts without
    // it.
    return SpadesGameBoardFrame(config, currentDealerSeat, currentLeadSeat, dealing ? round - 1 : round, spadesBroken,
                                std::move(playerFrames));
}

// Queries and small operations -----------------------------------------------------------------------

const std::vector<Card>& SpadesGameBoard::GetPlayableCards(std::int32_t playerIndex, const std::vector<Card>& trick) {
    // Fills the seat's reusable list and returns a reference to it, so the result holds only until
    // the list is next changed. Following suit comes first; the rule about unbroken spades matters
    // only to the seat that leads. An index outside the table throws through at().
    const auto seat = static_cast<std::size_t>(playerIndex);
    std::vector<Card>& playable = sharableHandBySeat.at(seat);
    const std::vector<Card>& hand = handBySeat.at(seat);
    playable.clear();
    if (!trick.empty()) {
        const Suit led = trick.front().suit;
        for (const Card& card : hand)
            if (card.suit == led) playable.push_back(card);
    } else if (config.UseBrokenSpades() && !spadesBroken) {
        for (const Card& card : hand)
            if (card.suit != Suit::Spade) playable.push_back(card);
    }
    // An empty list means that no restriction applies or none can be met: a free lead, a hand
    // without the led suit, or a lead from a hand of nothing but spades. The whole hand is
    // playable then, so a seat that still has cards can always play one.
    if (playable.empty()) playable = hand;
    return playable;
}

std::span<const std::int32_t> SpadesGameBoard::SeatsOfTeam(std::int32_t team) const {
    for (const auto& [teamNumber, seats] : seatsByTeam)
        if (teamNumber == team) return seats;
    // An unknown team gives an empty span, so the sums built on it come out as 0.
    return {};
}

std::int32_t SpadesGameBoard::TricksWonForTeam(std::int32_t team) const {
    std::int32_t sum = 0;
    for (std::int32_t seat : SeatsOfTeam(team)) sum += tricksWonBySeat[static_cast<std::size_t>(seat)];
    return sum;
}

std::int32_t SpadesGameBoard::BidsForTeam(std::int32_t team) const {
    std::int32_t sum = 0;
    for (std::int32_t seat : SeatsOfTeam(team)) {
        const std::int32_t bid = bidBySeat[static_cast<std::size_t>(seat)];
        // A seat that has not bid holds a negative marker, which must not lower the sum: a
        // partner's 4 and an open seat give 4. Bidding relies on this when it works out the
        // highest bid it allows.
        if (bid >= 0) sum += bid;
    }
    return sum;
}

std::int32_t SpadesGameBoard::BagsForTeam(std::int32_t team) const {
    std::int32_t sum = 0;
    for (std::int32_t seat : SeatsOfTeam(team)) sum += bagsBySeat[static_cast<std::size_t>(seat)];
    return sum;
}

std::int32_t SpadesGameBoard::ScoreForTeam(const ISpadesPlayer& player) const {
    std::int32_t sum = 0;
    for (std::int32_t seat : SeatsOfTeam(player.team())) sum += scoreBySeat[static_cast<std::size_t>(seat)];
    return sum;
}

// Takes bags from the team's seats in order until the amount is used up. Removing 10 from seats
// holding 4 and 7 empties the first, carries 6 over and leaves the second with 1. No seat goes
// below 0; whatever exceeds the team's bags is dropped.
void SpadesGameBoard::ReduceBagsForTeam(std::int32_t team, std::int32_t reduce) {
    for (std::int32_t seat : SeatsOfTeam(team)) {
        std::int32_t& bags = bagsBySeat[static_cast<std::size_t>(seat)];
        if (reduce < bags) {
            bags -= reduce;
            return;
        }
        reduce -= bags;
        bags = 0;
    }
}

void SpadesGameBoard::ChangePlayerTeamBid(std::int32_t newBid) {
    if (playersBySeat.empty()) return;
    // A nil is a contract of its own, scored apart from the team's number bid: the new number goes to
    // the seats that bid a number.
    std::vector<std::int32_t> numberBidders;
    // The team is that of seat 0. A seat that has not bid yet is not a nil either, so it takes a
    // share too.
    for (std::int32_t seat : SeatsOfTeam(playersBySeat.front()->team()))
        if (bidBySeat[static_cast<std::size_t>(seat)] != 0) numberBidders.push_back(seat);
    if (numberBidders.empty()) return;
    std::int32_t remaining = newBid;
    for (std::size_t i = 0; i < numberBidders.size(); ++i) {
        const std::size_t left = numberBidders.size() - i;
        // Dividing by the seats still to come and giving the last one the remainder keeps the sum
        // exact. A new bid of 7 for two seats becomes 3 and 4; 8 for three seats becomes 2, 3 and
        // 3.
        const std::int32_t share = left == 1 ? remaining : remaining / static_cast<std::int32_t>(left);
        bidBySeat[static_cast<std::size_t>(numberBidders[i])] = share;
        remaining -= share;
    }
}

// True when the second card beats the first, not the other way round. Rank decides, and the suit
// order only breaks ties: a king of spades beats a king of hearts. Equal cards give false, so the
// earlier draw stands.
bool SpadesGameBoard::IsHigherCard(const Card& card, const Card& comparingCard) {
    return comparingCard.rank > card.rank ||
           (comparingCard.rank == card.rank && SuitDrawRank(comparingCard.suit) > SuitDrawRank(card.suit));
}

bool SpadesGameBoard::HandContainsCard(std::int32_t seat, const Card& card) const {
    return Contains(handBySeat.at(static_cast<std::size_t>(seat)), card);
}

Runtime::Task<> SpadesGameBoard::PostGameEventAsync(ISpadesGameEventHandler& gameEventHandler, std::string eventName,
                                                    ContextPtr eventContext) {
    // Checked on both sides of the await, so a game cancelled before the event does not call the
    // handler, and one cancelled while the handler was busy stops before the caller goes on.
    _cancellationToken.ThrowIfCancellationRequested();
    co_await gameEventHandler.GameEvent(std::move(eventName), std::move(eventContext), _cancellationToken);
    _cancellationToken.ThrowIfCancellationRequested();
}

std::int64_t SpadesGameBoard::ReadSuggestedBid() const {
    return GameSystems::Get<IStatistics>()->Get("suggestedBidThisRound");
}

// Sends the shared gameContext to the handler given to Begin, so it can be used only once Begin
// has set both. The caller must co_await the result before it changes or clears the context for
// the next event.
SpadesGameBoard::EventAwaiter SpadesGameBoard::Post(const std::string& eventName) {
    _cancellationToken.ThrowIfCancellationRequested();
    return EventAwaiter(currentEventHandler->GameEvent(eventName, gameContext, _cancellationToken), _cancellationToken);
}

// The game loop ----------------------------------------------------------------------------------------

Runtime::Task<ContextPtr> SpadesGameBoard::Begin(std::shared_ptr<ISpadesGameEventHandler> gameEventHandler,
                                                 Runtime::CancellationToken cancellationToken) {
    // Both checks come before any state changes, so a call without a handler does not use up the
    // board's one game.
    if (!gameEventHandler) throw std::invalid_argument("SpadesGameBoard::Begin needs an event handler");
    if (begun) throw std::logic_error("SpadesGameBoard::Begin was called twice; a board plays one game");
    begun = true;
    currentEventHandler = std::move(gameEventHandler);
    _cancellationToken = std::move(cancellationToken);
    numPlayers = NumberOfSeats();
    gameContext = MakeContext();
    eventRecord = std::make_shared<SpadesEventRecord>(playerValueBySeat);
    gameContext->BindFill(eventRecord);
    currentTrick.clear();
    // A target of 0 or less turns bag counting off. ScoreTeam depends on this, as its penalty loop
    // subtracts the target each time round and would not end with a target of 0.
    baggingEnabled = config.BagPenaltyTarget() > 0;

    if (currentDealerSeat == -1) co_await DrawForDealer();

    deck->Shuffle();
    reportedTrick.clear();
    sharableHandBySeat.assign(playersBySeat.size(), {});
    // Rounded down, so leftover cards are not dealt: 52 cards give 13 each at four seats, and 17
    // each at three with one left over. The bid limit and the trick counts are derived from this
    // number.
    numToDeal = numPlayers > 0 ? deck->Count() / numPlayers : 0;
    reDealRequest = false;

    while (!HasWinner()) {
        // Kept apart from reDealRequest because Deal clears the request before Bidding runs, and
        // Bidding still has to know that this is a re-deal in order to leave out the blind prompt.
        isCurrentRoundReDeal = reDealRequest;
        // All hands have the same size between tricks, so the dealer's hand stands for all of
        // them. A game resumed with cards in hand carries on with them instead of being dealt new
        // ones.
        if (handBySeat[static_cast<std::size_t>(currentDealerSeat)].empty() && !RoundPlayedOut()) co_await Deal();

        NoteInt32(Key::round, round);
        co_await Post(Events::BiddingStart);
        // Into a local first: GCC 12 destroys the awaited task twice when co_await is the condition of
        // an if inside a loop.
        const bool reDeal = co_await Bidding();
        // Bidding has already emptied the hands and set reDealRequest, so the next pass deals
        // again. Nothing was scored, and Deal keeps the round number.
        if (reDeal) continue;

        NoteInt32(Key::localPlayerBid, bidBySeat.front());
        NoteInt32(Key::round, round);
        co_await Post(Events::BiddingOver);
        // The first play of the round carries the play entries only.
        gameContext->Clear();

        co_await PlayTricks();
        co_await ScoreRound();
    }

    co_await ReportGameResults();
    // The results outlive the game: they hold their entries themselves from here on.
    gameContext->BindFill(nullptr);
    co_return gameContext;
}

// Tells a round waiting to be scored from one waiting to be dealt, as the hands are empty in both.
// A frame saved during the event for the last trick has tricks counted: Begin then skips the deal,
// Bidding passes over the bids already made, PlayTricks finds no cards and ScoreRound scores the
// round. Scoring sets the tricks back to 0, after which the same empty hands mean a new deal.
bool SpadesGameBoard::RoundPlayedOut() const {
    const bool handsEmpty =
        std::all_of(handBySeat.begin(), handBySeat.end(), [](const std::vector<Card>& hand) { return hand.empty(); });
    const bool tricksTaken =
        std::any_of(tricksWonBySeat.begin(), tricksWonBySeat.end(), [](std::int32_t tricks) { return tricks > 0; });
    return handsEmpty && tricksTaken;
}

Runtime::Task<> SpadesGameBoard::DrawForDealer() {
    deck->Shuffle();
    highestCard.reset();
    // The dealer is known only once every seat has drawn: a game saved during the draw has no dealer
    // yet and draws again when it resumes.
    std::int32_t drawWinner = 0;
    for (std::int32_t seat = 0; seat < numPlayers; ++seat) {
        NotePlayer(Key::player, seat);
        NoteInt32(Key::seat, seat);
        NoteInt32(Key::round, round);
        const Card card = deck->DealCard(*gameContext);
        NoteCard(Key::card, card);
        // The first card always stands, and later ones have to beat it. The suit breaks ties in
        // rank, so two different cards never draw level.
        if (!highestCard || IsHigherCard(*highestCard, card)) {
            highestCard = card;
            drawWinner = seat;
        }
        co_await Post(Events::DrawForDealer);
    }
    currentDealerSeat = drawWinner;
    // The seat after the dealer leads, wrapping round: if seat 3 of four wins the draw, seat 0
    // leads.
    currentLeadSeat = (drawWinner + 1) % numPlayers;
    NotePlayer(Key::player, currentDealerSeat);
    NoteCard(Key::card, *highestCard);
    co_await Post(Events::DrawForDealerWinner);
    gameContext->Clear();
    highestCard.reset();
}

Runtime::Task<> SpadesGameBoard::Deal() {
    // Until the hands are filled, saved frames carry the round before this deal, so that a game
    // resumed from one of them deals this round again under the same number.
    dealing = true;
    deck->Shuffle();
    // Noted before the request is cleared below, or the event would report every deal as a first
    // one.
    NoteBool(Key::isReDeal, reDealRequest);
    if (reDealRequest)
        reDealRequest = false;
    else
        ++round;
    NoteInt32(Key::round, round);
    co_await Post(Events::RoundStart);

    for (std::size_t seat = 0; seat < handBySeat.size(); ++seat) {
        handBySeat[seat].clear();
        sharableHandBySeat[seat].clear();
    }
    // A custom deck serves a single deal: it is moved out here, and the next round falls back to
    // the board's own deck.
    dealingDeck = oneRoundCustomDeck ? std::move(oneRoundCustomDeck) : deck;
    oneRoundCustomDeck.reset();

    for (std::int32_t pass = 0; pass < numToDeal && !forceFinish; ++pass) {
        for (std::int32_t w = 0; w < numPlayers && !forceFinish; ++w) {
            // Dealing starts after the dealer and ends with the dealer: with dealer 2 at four
            // seats the order is 3, 0, 1, 2. The cards go to the sharable copies first, so a frame
            // saved halfway through shows empty hands rather than uneven ones.
            const std::int32_t seat = (w + currentDealerSeat + 1) % numPlayers;
            NoteInt32(Key::seat, seat);
            NotePlayer(Key::player, seat);
            const Card card = dealingDeck->DealCard(*gameContext);
            sharableHandBySeat[static_cast<std::size_t>(seat)].push_back(card);
            NoteCard(Key::card, card);
            co_await Post(Events::CardDealt);
        }
    }
    // The hand and the copy handed out as the bidding context's "hand" start equal.
    for (std::size_t seat = 0; seat < handBySeat.size(); ++seat) handBySeat[seat] = sharableHandBySeat[seat];
    dealing = false;
    gameContext->Clear();
}

Runtime::Task<bool> SpadesGameBoard::Bidding() {
    for (std::int32_t k = 0; k < numPlayers && !forceFinish; ++k) {
        const std::int32_t seat = (currentLeadSeat + k) % numPlayers;
        const auto index = static_cast<std::size_t>(seat);
        // A resumed game may already have some bids. Those seats are passed over and not asked
        // again, so only the open seats bid.
        if (bidBySeat[index] != needsBidAmount) {
            gameContext->Clear();
            continue;
        }
        const PlayerPtr& player = playersBySeat[index];
        std::int32_t bidMinimum = 1;
        std::optional<std::int32_t> bid;
        // Nil is on offer only if making it earns at least one point. Without it the lowest bid is
        // 1, and there is no blind prompt either.
        if (config.NilBidScore() >= 1) {
            bidMinimum = 0;
            if (config.NilBidBlindBonus() > 0 && !isCurrentRoundReDeal) {
                const bool blind = co_await player->PromptBlindRound();
                // forceFinish can change while a player is thinking, so it is tested after each
                // such await and the late answer is thrown away. The method then returns false,
                // and Begin goes on to score the round as it stands.
                if (forceFinish) break;
                blindedBySeat[index] = blind;
                if (blind) bid = 0;
            }
        }
        NoteInt32(Key::round, round);
        NotePlayer(Key::player, seat);
        NoteCards(Key::hand, sharableHandBySeat[index]);
        // A team cannot bid more tricks than a hand has cards: with 13 cards and a partner's bid
        // of 4, this seat may bid up to 9.
        std::int32_t bidMax = numToDeal - BidsForTeam(player->team());
        // Without nil, a first bid of 13 would leave the partner a maximum of 0 below the minimum
        // of 1. Stopping at 12 leaves the partner exactly 1.
        if (bidMax == 13 && bidMinimum == 1) bidMax = 12;
        if (!bid) {
            bid = co_await player->Bid(handBySeat[index], bidMinimum, bidMax, gameContext);
            if (forceFinish) break;
        }

        // Tested before the range check, because the request is a negative number that the check
        // would reject. All bids are reset, including those of seats that had already answered, so
        // the new deal is bid from the start.
        if (*bid == requestRedealBidAmount) {
            ResetBids();
            for (std::size_t s = 0; s < handBySeat.size(); ++s) {
                handBySeat[s].clear();
                sharableHandBySeat[s].clear();
            }
            // Blind answers were given for the hands that are now thrown in; the new deal is bid
            // without a prompt, so a stale yes would pay the blind bonus for a nil bid seen.
            std::fill(blindedBySeat.begin(), blindedBySeat.end(), false);
            reDealRequest = true;
            co_return true;
        }
        // A blind nil goes through this check as well. Throwing here leaves the seat's stored bid
        // untouched.
        if (*bid < bidMinimum || *bid > bidMax)
            throw std::runtime_error("Seat[" + std::to_string(seat) + "] bid " + std::to_string(*bid) +
                                     " which wasn't between the min/max: (" + std::to_string(bidMinimum) + "/" +
                                     std::to_string(bidMax) + ")");

        NoteInt32(Key::bid, *bid);
        bidBySeat[index] = *bid;
        if (player->seat() == 0) {
            // Looked up for seat 0 only. A statistic of 0 counts as no suggestion, and the entry
            // is left out.
            const std::int64_t suggested = ReadSuggestedBid();
            if (suggested != 0) NoteInt64(Key::suggestedBid, suggested);
        }
        co_await Post(Events::BidMade);
        gameContext->Clear();
    }
    co_return false;
}

// Plays the tricks left in the hands. Each seat in turn gets its playable cards and answers with
// one, and the best card so far is tracked as they fall. Hands, lead, trick counts and
// spadesBroken change only once every seat has played, which keeps the state between awaits fit
// for saving.
Runtime::Task<> SpadesGameBoard::PlayTricks() {
    // The working flag changes as soon as a spade falls, while spadesBroken follows at the end of
    // the trick. A frame saved in mid-trick therefore does not call spades broken by a card that
    // is still in its hand.
    spadesBrokenThisRound = spadesBroken;
    // Taken from the hand and not from numToDeal, so that a resumed round plays only what is left:
    // 5 cards in hand mean 5 tricks.
    const auto tricks = static_cast<std::int32_t>(handBySeat[static_cast<std::size_t>(currentLeadSeat)].size());
    for (std::int32_t trick = 0; trick < tricks && !forceFinish; ++trick) {
        highestCard.reset();
        std::int32_t winnerSeat = 0;
        std::int32_t winnerTeam = -1;
        removeCardBySeat.assign(playersBySeat.size(), std::nullopt);
        std::int32_t played = 0;

        for (std::int32_t p = 0; p < numPlayers && !forceFinish; ++p) {
            const std::int32_t seat = (currentLeadSeat + p) % numPlayers;
            const auto index = static_cast<std::size_t>(seat);
            const PlayerPtr& player = playersBySeat[index];
            const std::vector<Card>& hand = handBySeat[index];
            const std::vector<Card>& playable = GetPlayableCards(seat, currentTrick);

            if (highestCard) {
                NoteCard(Key::topCard, *highestCard);
                NoteInt32(Key::topCardRank, highestCard->rank);
                NoteSuit(Key::topCardSuit, highestCard->suit);
                NoteInt32(Key::topCardSeat, winnerSeat);
                NoteInt32(Key::topCardTeam, winnerTeam);
                // How many tricks the team holding the top card still needs: a bid of 5 with 3
                // tricks won gives 2, and 6 tricks won give -1. The trick in progress is not
                // counted yet.
                NoteInt32(Key::topCardBidDistance, BidsForTeam(winnerTeam) - TricksWonForTeam(winnerTeam));
            }
            // The hand still holds the cards of the open trick, so each seat gets the same number:
            // 0 during the first trick of 13 and 12 during the last.
            const std::int32_t tricksDone = numToDeal - static_cast<std::int32_t>(hand.size());
            NotePlayer(Key::player, seat);
            NoteInt32(Key::round, round);
            NoteInt32(Key::trickCount, tricksDone);
            NoteInt32(Key::teamBid, BidsForTeam(player->team()));
            NoteInt32(Key::teamTricks, TricksWonForTeam(player->team()));
            NoteInt32(Key::bidSolo, bidBySeat[index]);
            NoteInt32(Key::tricksSolo, tricksWonBySeat[index]);

            const Card card =
                co_await player->PlayCard(playable, currentTrick, bidBySeat[index], tricksWonBySeat[index], gameContext);
            if (forceFinish) break;

            // The Super Spade may be played on any trick, but only by the hand that holds it: one
            // played from nowhere would never leave a hand and the hands would drift apart.
            const bool isSuperSpade = card == superSpadeCard;
            const bool handHasSuperSpade = Contains(hand, superSpadeCard);
            // The Super Spade gets past the suit rules, so it need not be in the playable list,
            // but it must be in the hand. Any other card has to come from the list the player was
            // given.
            if (!Contains(playable, card) && !(isSuperSpade && handHasSuperSpade))
                throw std::runtime_error(
                    "Cheating (or error) detected, player seat " + std::to_string(player->seat()) + " tried to play card " +
                    card.ToString() + " that wasn't playable\nAvailable cards: " +
                    GameplayModelExtensions::ToSmallString(playable) +
                    ", Full Hand: " + GameplayModelExtensions::ToSmallString(hand) + "\nSuperSpade? " +
                    TrueFalse(isSuperSpade) + ", Hand has one? " + TrueFalse(handHasSuperSpade) +
                    ", should this message be seen? " + TrueFalse(isSuperSpade && !handHasSuperSpade));

            // Two lists hold the same cards because they are cleared at different times:
            // currentTrick drives the suit rule and goes as soon as the trick is complete, while
            // reportedTrick lasts until the TrickWon events are sent.
            reportedTrick.push_back(card);
            currentTrick.push_back(card);
            removeCardBySeat[index] = card;
            ++played;

            NoteBool(Key::isLead, p == 0);
            NoteCard(Key::card, card);
            NoteCards(Key::trick, reportedTrick);
            // The flag is raised first, so the entry appears with one card per round at most: the
            // first spade played while spades are unbroken.
            if (config.UseBrokenSpades() && !spadesBrokenThisRound && card.suit == Suit::Spade) {
                spadesBrokenThisRound = true;
                NoteBool(Key::spadesBroken, true);
            }
            // The leader's card brings two events with the same entries, TrickStart and then
            // CardPlayed. trueTrickCount counts from 1, so the first trick has trickCount 0 and
            // trueTrickCount 1.
            if (p == 0) {
                NoteInt32(Key::trueTrickCount, tricksDone + 1);
                co_await Post(Events::TrickStart);
            }
            co_await Post(Events::CardPlayed);

            // A card takes over by a higher rank in the suit of the current best card, or as the
            // first spade. After a heart of rank 9, a heart of rank 11 wins, a club of any rank
            // does not, and a spade of rank 2 beats them both; from then on only a higher spade
            // will do. This runs after the event, so topCard there is the card the player had to
            // beat.
            if (!highestCard || (card.suit == highestCard->suit && card.rank > highestCard->rank) ||
                (card.suit == Suit::Spade && highestCard->suit != Suit::Spade)) {
                highestCard = card;
                winnerSeat = seat;
                winnerTeam = player->team();
            }
            gameContext->Clear();
        }

        // Counts cards instead of testing forceFinish: if the finish is requested during the event
        // for the last card, the trick is complete and still goes to its winner.
        if (played < numPlayers) {
            // A forced finish in the middle of a trick: nobody wins it, and its cards stay in the
            // hands, as in a saved frame.
            currentTrick.clear();
            reportedTrick.clear();
            gameContext->Clear();
            highestCard.reset();
            break;
        }

        currentTrick.clear();
        // The winner leads the next trick, and the outer loop reads this seat when it starts
        // again.
        currentLeadSeat = winnerSeat;
        spadesBroken = spadesBrokenThisRound;
        const auto winner = static_cast<std::size_t>(winnerSeat);
        ++tricksWonBySeat[winner];
        for (std::size_t seat = 0; seat < handBySeat.size(); ++seat) {
            if (!removeCardBySeat[seat]) continue;
            std::vector<Card>& hand = handBySeat[seat];
            // Erases a single match, so every hand shrinks by exactly one card and the sizes stay
            // equal.
            auto found = std::find(hand.begin(), hand.end(), *removeCardBySeat[seat]);
            if (found != hand.end()) hand.erase(found);
        }

        const std::int32_t winnerTeamNumber = playersBySeat[winner]->team();
        NoteInt32(Key::round, round);
        // The winner's card is gone by now, so this counts the finished trick too: 13 dealt and 12
        // left give 1, where the events during the trick said 0.
        NoteInt32(Key::trickCount, numToDeal - static_cast<std::int32_t>(handBySeat[winner].size()));
        NotePlayer(Key::player, winnerSeat);
        NoteCard(Key::card, *highestCard);
        NoteInt32(Key::tricksWonTotal, tricksWonBySeat[winner]);
        NoteInt32(Key::bid, bidBySeat[winner]);
        NoteCards(Key::trick, reportedTrick);
        NoteInt32(Key::teamBid, BidsForTeam(winnerTeamNumber));
        NoteInt32(Key::teamTricks, TricksWonForTeam(winnerTeamNumber));
        co_await Post(Events::TrickWon);
        co_await Post(Events::PostPlayerTrickWon);

        reportedTrick.clear();
        gameContext->Clear();
        highestCard.reset();
    }
}

// Scoring and the end of the game ----------------------------------------------------------------------

bool SpadesGameBoard::HasWinner() const {
    if (forceFinish) return true;
    bool atLimit = false;
    std::int32_t limitTotal = 0;
    std::int32_t limitTeam = 0;
    for (std::size_t seat = 0; seat < scoreBySeat.size(); ++seat) {
        const std::int32_t total = scoreBySeat[seat];
        // Reaching the upper target or, if the config has one, falling to the score floor ends the
        // game. A total exactly on either limit counts.
        const bool reached =
            total >= config.ScoreTarget() || (config.HasScoreBottom() && total <= config.ScoreBottom());
        if (!reached) continue;
        const std::int32_t team = playersBySeat[seat]->team();
        if (!atLimit) {
            atLimit = true;
            limitTotal = total;
            // With a target of 500, two teams at 510 each play another round, while 510 against
            // 505 ends the game. Seats of the same team hold equal totals, which is why the team
            // is compared as well.
            limitTeam = team;
        } else if (total == limitTotal && team != limitTeam) {
            // Both teams at a limit with the same total: nobody has won yet.
            return false;
        }
    }
    return atLimit;
}

// Finds the team with the highest seat score, starting at the lead seat. Only a strictly higher
// score replaces the best, so in a tie, possible after a forced finish, the team met first from
// the lead wins. -1 marks that no team has been chosen yet, so it cannot serve as a team number.
std::int32_t SpadesGameBoard::CalculateWinningTeam() const {
    // The best total starts at the first seat rather than at the floor, so that a game that ends with
    // every total at or below the floor still names the team that lost least.
    const std::int32_t seats = NumberOfSeats();
    std::int32_t winningTeam = -1;
    std::int32_t best = 0;
    for (std::int32_t k = 0; k < seats; ++k) {
        const auto seat = static_cast<std::size_t>((k + currentLeadSeat) % seats);
        if (winningTeam == -1 || scoreBySeat[seat] > best) {
            best = scoreBySeat[seat];
            winningTeam = playersBySeat[seat]->team();
        }
    }
    return winningTeam;
}

std::int32_t SpadesGameBoard::TeamTotal(std::int32_t team) const {
    // Scoring adds a team's points to each of its seats, so any seat of the team holds its total.
    const auto seats = SeatsOfTeam(team);
    return seats.empty() ? 0 : scoreBySeat[static_cast<std::size_t>(seats.front())];
}

// Scores one team's round, adds the points to each of its seats and puts one context per seat into
// scoreContextBySeat for the Scored events. It also resets the bids and tricks of these seats, so
// it must run exactly once per team and round.
void SpadesGameBoard::ScoreTeam(std::int32_t team, const std::vector<std::int32_t>& seats,
                                ContextArray& scoreContextBySeat) {
    auto breakdown = MakeContext();
    breakdown->Reserve(5);
    std::int32_t nilPoints = 0;
    std::int32_t bagsEarned = 0;
    std::int32_t teamTricks = 0;
    std::int32_t teamBid = 0;

    for (std::int32_t seat : seats) {
        const auto index = static_cast<std::size_t>(seat);
        const std::int32_t bid = bidBySeat[index];
        const std::int32_t tricks = tricksWonBySeat[index];
        // A nil is judged by the seat's own tricks, whatever the partner did. The blind bonus is
        // paid only when the nil is made; a blind nil that fails costs the same as an ordinary
        // one.
        if (bid == 0) {
            if (tricks > 0) {
                breakdown->Set("nilScore", config.NilBidPenaltyScore());
                nilPoints += config.NilBidPenaltyScore();
                // The failed nil's tricks are its own bags, and count again among the team's
                // overtricks below.
                if (baggingEnabled) {
                    bagsBySeat[index] += tricks;
                    // If the nil seat takes 2 tricks while its partner bids 4 and takes 4, the
                    // team earns 2 bags here and 2 more below for 6 tricks against a bid of 4.
                    bagsEarned += tricks;
                }
            } else {
                breakdown->Set("nilScore", config.NilBidScore());
                nilPoints += config.NilBidScore();
                if (blindedBySeat[index]) {
                    breakdown->Set("nilBlindScore", config.NilBidBlindBonus());
                    nilPoints += config.NilBidBlindBonus();
                }
            }
        }
        teamTricks += tricks;
        teamBid += bid;
    }

    if (baggingEnabled) {
        if (teamTricks > teamBid) {
            bagsEarned += teamTricks - teamBid;
            const auto seatCount = static_cast<std::int32_t>(seats.size());
            // Hands the overtricks out in turn, starting at a position given by the bid. With
            // seats 0 and 2, a bid of 5 and 8 tricks, k runs over 5, 6 and 7: seat 2 gets two bags
            // and seat 0 gets one.
            for (std::int32_t k = teamBid; k < teamTricks; ++k) {
                // A forced finish can leave unbid seats (-1) and so a negative start.
                const std::int32_t position = ((k % seatCount) + seatCount) % seatCount;
                ++bagsBySeat[static_cast<std::size_t>(seats[static_cast<std::size_t>(position)])];
            }
        }
        std::int32_t bags = BagsForTeam(team);
        std::int32_t penalty = 0;
        // Each full target costs one penalty and is taken off the seats: with a target of 10, 23
        // bags bring two penalties and leave 3. The local count must fall in step with the seats,
        // or the loop would not end.
        while (bags >= config.BagPenaltyTarget()) {
            ReduceBagsForTeam(team, config.BagPenaltyTarget());
            // Added as it stands, like the failed nil and the missed bid, so the config has to
            // supply a negative number if points are to be lost.
            penalty += config.BagPenaltyScore();
            bags -= config.BagPenaltyTarget();
        }
        breakdown->Set("bagPenaltyScore", penalty);
        nilPoints += penalty;
    }

    std::int32_t bidScore = 0;
    if (teamTricks < teamBid) {
        bidScore = teamBid * config.BidFailPenalty();
        breakdown->Set("bidScore", bidScore);
    } else {
        bidScore = teamBid * config.BidMetPoints();
        breakdown->Set("bidScore", bidScore);
        breakdown->Set("overTrickScore", teamTricks - teamBid);
        // Each overtrick is worth one point on top of the bid. At 10 points per trick bid, a bid
        // of 5 with 7 tricks scores 50 + 2 = 52; meeting the bid exactly scores 50.
        bidScore += teamTricks - teamBid;
    }
    const std::int32_t points = bidScore + nilPoints;

    for (std::int32_t seat : seats) {
        const auto index = static_cast<std::size_t>(seat);
        // Every seat receives the full team points and not a share, which is what lets TeamTotal
        // read a single seat.
        scoreBySeat[index] += points;
        auto scoreContext = MakeContext();
        scoreContext->Reserve(11);
        scoreContext->Set("player", PlayerValue(seat));
        scoreContext->Set("bid", teamBid);
        scoreContext->Set("bidSolo", bidBySeat[index]);
        scoreContext->Set("tricksWon", teamTricks);
        scoreContext->Set("tricksSolo", tricksWonBySeat[index]);
        scoreContext->Set("scoreAdded", points);
        scoreContext->Set("scoreTotal", scoreBySeat[index]);
        scoreContext->Set("round", round);
        scoreContext->Set("scoreBreakdown", breakdown);
        if (baggingEnabled) {
            scoreContext->Set("bagsEarned", bagsEarned);
            scoreContext->Set("bagsTotal", BagsForTeam(team));
        }
        scoreContextBySeat[index] = std::move(scoreContext);
        // Reset only after the context above has taken this seat's bid and tricks. The team sums
        // were made before this loop, so clearing one seat does not change what the next one
        // reports.
        bidBySeat[index] = needsBidAmount;
        tricksWonBySeat[index] = 0;
    }
}

Runtime::Task<> SpadesGameBoard::ScoreRound() {
    auto scoreContextBySeat = std::make_shared<ContextArray>(playersBySeat.size());
    // All teams are scored before the first event goes out, so a handler that saves the game on a
    // Scored event gets final scores for the whole table.
    for (const auto& [team, seats] : seatsByTeam) ScoreTeam(team, seats, *scoreContextBySeat);

    // Dealer and lead move on before the Scored events as well, so a frame saved during them
    // already belongs to the next round. With dealer 3 at four seats the new dealer is 0 and the
    // lead is 1; the winner of the last trick no longer matters.
    currentDealerSeat = (currentDealerSeat + 1) % numPlayers;
    currentLeadSeat = (currentDealerSeat + 1) % numPlayers;
    // The round is over from here on: a game saved at its scores starts the next round unbroken.
    spadesBroken = false;

    for (std::int32_t k = 0; k < numPlayers && !forceFinish; ++k) {
        const auto seat = static_cast<std::size_t>((currentLeadSeat + k) % numPlayers);
        // Calls the handler directly because each seat has a context of its own, whereas Post
        // sends the shared gameContext.
        co_await currentEventHandler->GameEvent(SpadesGameEventNames::Scored, (*scoreContextBySeat)[seat],
                                                _cancellationToken);
    }

    // The same test that ends the loop in Begin, made after scoring, so the last RoundOver event
    // can already name the winning team. A forced finish counts as final too.
    const bool isFinalRound = HasWinner();
    gameContext->Set("round", round);
    gameContext->Set("isFinalRound", isFinalRound);
    if (isFinalRound) gameContext->Set("winningTeam", CalculateWinningTeam());
    gameContext->Set("scoreContextBySeat", scoreContextBySeat);
    gameContext->Set("forceFinish", forceFinish);
    gameContext->Set("gameMode", "standard");
    DataExtensions::ShallowCopyTo(GameSystems::Get<DailyGoalsAnalyticsStrategy>()->GetRoundOverData(), *gameContext);
    co_await Post(Events::RoundOver);
    gameContext->Clear();
}

Runtime::Task<> SpadesGameBoard::ReportGameResults() {
    const std::int32_t winningTeam = CalculateWinningTeam();
    auto scoreContextBySeat = std::make_shared<ContextArray>(playersBySeat.size());
    for (std::int32_t k = 0; k < numPlayers; ++k) {
        const std::int32_t seat = (k + currentLeadSeat) % numPlayers;
        (*scoreContextBySeat)[static_cast<std::size_t>(seat)] =
            MakeContext({{"player", PlayerValue(seat)}, {"scoreTotal", scoreBySeat[static_cast<std::size_t>(seat)]}});
    }

    // The losing team is the best of the others, met first from the lead seat on when they tie; with
    // two teams simply the other one.
    std::int32_t losingTeam = -1;
    for (std::int32_t k = 0; k < numPlayers; ++k) {
        const auto seat = static_cast<std::size_t>((k + currentLeadSeat) % numPlayers);
        const std::int32_t team = playersBySeat[seat]->team();
        if (team == winningTeam) continue;
        // TeamTotal is compared strictly, so a later team has to be better to replace the first
        // one found. With totals of 510, 320 and 400 the losing team is the one at 400.
        if (losingTeam == -1 || TeamTotal(team) > TeamTotal(losingTeam)) losingTeam = team;
    }
    const std::int32_t winningScore = TeamTotal(winningTeam);
    // If everyone plays for the same team there is no losing team: losingTeam stays -1, its score
    // is 0 and the delta is the size of the winning score.
    const std::int32_t losingScore = losingTeam == -1 ? 0 : TeamTotal(losingTeam);

    gameContext->Set("forceFinish", forceFinish);
    gameContext->Set("scoreContextBySeat", scoreContextBySeat);
    gameContext->Set("winningTeam", winningTeam);
    gameContext->Set("winningScore", winningScore);
    gameContext->Set("losingTeam", losingTeam);
    gameContext->Set("losingScore", losingScore);
    // The absolute value keeps the gap positive even if the losing total is the higher one; 510
    // against 320 gives 190.
    gameContext->Set("winningScoreDelta", std::abs(winningScore - losingScore));
    gameContext->Set("scoreTarget", config.ScoreTarget());
    gameContext->Set("round", round);
    gameContext->Set("gameMode", "standard");
    DataExtensions::ShallowCopyTo(GameSystems::Get<DailyGoalsAnalyticsStrategy>()->GetGameOverData(), *gameContext);
    // The local player is recognised by its type, not by its seat. Without one at the table the
    // entry is left out.
    for (std::size_t seat = 0; seat < playersBySeat.size(); ++seat)
        if (dynamic_cast<const ISpadesLocalPlayer*>(playersBySeat[seat].get()) != nullptr)
            gameContext->Set("localPlayerScore", scoreBySeat[seat]);

    co_await Post(Events::SpadesGameResults);
    // From here on the token passed to Begin no longer has any effect on this board.
    _cancellationToken = Runtime::CancellationToken::None();
}

}  // namespace Tarnwick::Spades
