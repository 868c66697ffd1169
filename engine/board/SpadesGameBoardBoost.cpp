// The board's power-up operations: the Super Spade, Hot Hand, Point Doubler, direct score changes and
// the decks of the next round.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "engine/board/SpadesGameBoard.h"
#include "engine/decks/DeckHotHand.h"
#include "foundation/core/GameSystems.h"
#include "foundation/core/IDebug.h"
#include "rules/values/DataExtensions.h"

namespace Tarnwick::Spades {

namespace {

std::int32_t ClampToInt32(double value) {
    if (std::isnan(value)) return 0;
    constexpr double low = std::numeric_limits<std::int32_t>::min();
    constexpr double high = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(std::trunc(value), low, high));
}

std::shared_ptr<ContextArray> ScoreContexts(const Context& context) {
    const Value* value = context.Find("scoreContextBySeat");
    std::shared_ptr<ContextArray> contexts;
    if (value == nullptr || value->IsNull() || !value->TryCast(contexts)) return nullptr;
    return contexts;
}

// The team's points of the round: "scoreAdded" of the first score context, in seat order, whose
// player plays for the team. None when no context is the team's.
std::optional<std::int32_t> TeamScoreAdded(const ContextArray& scoreContextBySeat, std::int32_t team) {
    for (const ContextPtr& scoreContext : scoreContextBySeat) {
        if (!scoreContext) continue;
        const Value* playerValue = scoreContext->Find("player");
        std::shared_ptr<ISpadesPlayer> player;
        if (playerValue == nullptr || !playerValue->TryCast(player) || !player || player->team() != team) continue;
        std::int32_t scoreAdded = 0;
        if (scoreContext->TryGetAs("scoreAdded", scoreAdded)) return scoreAdded;
    }
    return std::nullopt;
}

}  // namespace

void SpadesGameBoard::SetNextRoundCustomDeck(std::shared_ptr<IDeck> oneShotDeck) {
    oneRoundCustomDeck = std::move(oneShotDeck);
}

void SpadesGameBoard::PrepareRelayRound(std::shared_ptr<IDeck> newDeck) {
    oneRoundCustomDeck = std::move(newDeck);
    const std::int32_t replayed = round;
    --round;
    if (const auto debug = GameSystems::TryGet<IDebug>())
        debug->Log(fmt::format("Preparing data for replaying round: {}", replayed), "ReplayRoundService");
}

std::int32_t SpadesGameBoard::TeamPointAdditive(std::int32_t team, std::int32_t value) {
    std::int32_t last = 0;
    for (std::int32_t seat : SeatsOfTeam(team)) {
        std::int32_t& total = scoreBySeat[static_cast<std::size_t>(seat)];
        total = ClampToInt32(static_cast<double>(total) + value);
        last = total;
    }
    return last;
}

std::int32_t SpadesGameBoard::TeamPointMultiply(std::int32_t team, float value) {
    std::int32_t last = 0;
    for (std::int32_t seat : SeatsOfTeam(team)) {
        std::int32_t& total = scoreBySeat[static_cast<std::size_t>(seat)];
        total = ClampToInt32(static_cast<double>(total) * static_cast<double>(value));
        last = total;
    }
    return last;
}

bool SpadesGameBoard::EndOfRoundPointDoubler(std::int32_t team, IInventory& inventory, const ContextPtr& context,
                                             float multiplier) {
    if (!context) return false;
    const std::shared_ptr<ContextArray> scoreContexts = ScoreContexts(*context);
    if (!scoreContexts) return false;
    // A team without a score context this round has nothing to double; answering true would tell the
    // player the power-up worked while nothing changed.
    const std::optional<std::int32_t> scoreAdded = TeamScoreAdded(*scoreContexts, team);
    if (!scoreAdded) return false;

    const std::int32_t added =
        ClampToInt32(static_cast<double>(ClampToInt32(static_cast<double>(*scoreAdded) * multiplier)) - *scoreAdded);
    const std::int32_t result = TeamPointAdditive(team, added);

    // The caller may hand in the very context of the last power-up; copy before clearing.
    const Context source = *context;
    boostUsedContext->Clear();
    DataExtensions::ShallowCopyTo(source, *boostUsedContext);
    boostUsedContext->Set("team", team);
    boostUsedContext->Set("result", result);
    boostUsedContext->Set("scoreAdded", added);
    boostUsedContext->Set("remainingUses", inventory.GetCurrentAmount(pointDoublerItem));
    if (currentEventHandler) currentEventHandler->GameEvent(pointDoublerUsedEvent, boostUsedContext, _cancellationToken).Forget();
    return true;
}

Runtime::Task<bool> SpadesGameBoard::EndOfRoundPointDoublerAwaitable(std::int32_t team, IInventory& inventory,
                                                                     ContextPtr context) {
    if (!context) co_return false;
    const std::shared_ptr<ContextArray> scoreContexts = ScoreContexts(*context);
    if (!scoreContexts) co_return false;
    const std::optional<std::int32_t> scoreAdded = TeamScoreAdded(*scoreContexts, team);
    if (!scoreAdded) co_return false;

    const std::int32_t result = TeamPointAdditive(team, *scoreAdded);
    const Context source = *context;
    boostUsedContext->Clear();
    DataExtensions::ShallowCopyTo(source, *boostUsedContext);
    boostUsedContext->Set("team", team);
    boostUsedContext->Set("result", result);
    boostUsedContext->Set("scoreAdded", *scoreAdded);
    boostUsedContext->Set("remainingUses", inventory.GetCurrentAmount(pointDoublerItem));
    if (currentEventHandler) {
        // Kept in locals: the handler and the context must outlive the wait even when the board's own
        // fields change meanwhile.
        const std::shared_ptr<ISpadesGameEventHandler> handler = currentEventHandler;
        const ContextPtr eventContext = boostUsedContext;
        Runtime::Task<> presented = handler->GameEvent(pointDoublerUsedEvent, eventContext, _cancellationToken);
        co_await presented;
    }
    co_return true;
}

bool SpadesGameBoard::HotHandBidRedeal(IInventory& inventory, const ContextPtr& context, std::int32_t& bidAmountReturn,
                                       std::int32_t minHighCards) {
    if (!context) throw std::invalid_argument("HotHandBidRedeal needs the caller's context to answer the bid in");
    bidAmountReturn = 0;
    if (!inventory.CanAfford(hotHandItem, 1)) return false;
    inventory.Remove(hotHandItem, 1);
    oneRoundCustomDeck = std::make_shared<DeckHotHand>(true, minHighCards);
    context->Set("minHighCards", minHighCards);
    context->Set("chosen", requestRedealBidAmount);
    if (currentEventHandler) currentEventHandler->GameEvent(hotHandUsedEvent, context, _cancellationToken).Forget();
    bidAmountReturn = requestRedealBidAmount;
    return true;
}

bool SpadesGameBoard::SuperSpadeCardReplace(std::int32_t seat, IInventory& inventory, const ContextPtr&,
                                            Card& cardReplaced) {
    cardReplaced = superSpadeCard;
    std::vector<Card>& hand = handBySeat.at(static_cast<std::size_t>(seat));
    if (!inventory.CanAfford(superSpadeItem, 1) || hand.empty()) return false;
    inventory.Remove(superSpadeItem, 1);

    // One pass in hand order. A spade is the lowest only while no other suit has been met at or below
    // its rank: a non-spade displaces it when its rank is not higher.
    std::int32_t lowestRank = 16;
    Suit lowestSuit = Suit::Spade;
    std::vector<std::int32_t> candidates;
    for (std::size_t i = 0; i < hand.size(); ++i) {
        const Card& card = hand[i];
        if (card.rank < lowestRank && (lowestSuit == Suit::Spade || card.suit != Suit::Spade)) {
            candidates.assign(1, static_cast<std::int32_t>(i));
            lowestRank = card.rank;
            lowestSuit = card.suit;
        } else if (card.suit != Suit::Spade && card.rank == lowestRank) {
            if (lowestSuit == Suit::Spade) {
                candidates.clear();
                lowestSuit = card.suit;
            }
            candidates.push_back(static_cast<std::int32_t>(i));
        }
    }

    cardReplaced = LowestCardReplace(hand, candidates, superSpadeCard);

    boostUsedContext->Clear();
    boostUsedContext->Set("seat", seat);
    boostUsedContext->Set("cardReplaced", cardReplaced);
    boostUsedContext->Set("hand", hand);
    if (currentEventHandler) currentEventHandler->GameEvent(superSpadeUsedEvent, boostUsedContext, _cancellationToken).Forget();
    return true;
}

Card SpadesGameBoard::LowestCardReplace(std::vector<Card>& handCards, const std::vector<std::int32_t>& lowestCardIndecies,
                                        const Card& card) const {
    if (lowestCardIndecies.empty()) throw std::invalid_argument("LowestCardReplace needs at least one candidate card");
    for (std::int32_t index : lowestCardIndecies)
        if (index < 0 || static_cast<std::size_t>(index) >= handCards.size())
            throw std::invalid_argument("LowestCardReplace was given candidate " + std::to_string(index) +
                                        " of a hand of " + std::to_string(handCards.size()) + " cards");

    const auto replaceAt = [&](std::int32_t index) {
        Card& slot = handCards[static_cast<std::size_t>(index)];
        const Card replaced = slot;
        slot = card;
        return replaced;
    };
    if (lowestCardIndecies.size() == 1) return replaceAt(lowestCardIndecies.front());

    // The candidates' suits in the order they first appear among them.
    std::vector<Suit> suits;
    for (std::int32_t index : lowestCardIndecies) {
        const Suit suit = handCards[static_cast<std::size_t>(index)].suit;
        if (std::find(suits.begin(), suits.end(), suit) == suits.end()) suits.push_back(suit);
    }
    const auto countIn = [](const std::vector<Card>& cards, Suit suit) {
        return static_cast<std::int32_t>(
            std::count_if(cards.begin(), cards.end(), [suit](const Card& c) { return c.suit == suit; }));
    };
    // The chosen suit's first candidate in hand order. The candidates are the lowest cards; another
    // card of that suit may come earlier in the hand and must not be the one that goes.
    const auto replaceFirstCandidateOf = [&](Suit suit) {
        for (std::int32_t index : lowestCardIndecies)
            if (handCards[static_cast<std::size_t>(index)].suit == suit) return replaceAt(index);
        return replaceAt(lowestCardIndecies.front());
    };

    // The suit this hand holds fewest of; a tie, once met, stands even when a lower count follows.
    {
        std::int32_t minimum = 100;
        Suit chosen = Suit::Spade;
        bool tie = false;
        for (Suit suit : suits) {
            const std::int32_t count = countIn(handCards, suit);
            if (count < minimum) {
                minimum = count;
                chosen = suit;
            } else if (count == minimum) {
                tie = true;
            }
        }
        if (!tie) return replaceFirstCandidateOf(chosen);
    }

    // Then the suit the whole table holds most of, with the same rule for ties.
    std::int32_t cardsInAllHands = 0;
    for (const std::vector<Card>& hand : handBySeat) cardsInAllHands += static_cast<std::int32_t>(hand.size());
    {
        std::int32_t maximum = 0;
        Suit chosen = Suit::Spade;
        bool tie = false;
        for (Suit suit : suits) {
            std::int32_t count = 0;
            for (const std::vector<Card>& hand : handBySeat) count += countIn(hand, suit);
            if (count > maximum) {
                maximum = count;
                chosen = suit;
            } else if (count == maximum) {
                tie = true;
            }
        }
        if (!tie) return replaceFirstCandidateOf(chosen);
    }

    const auto position = static_cast<std::size_t>(cardsInAllHands) % lowestCardIndecies.size();
    return replaceAt(lowestCardIndecies[position]);
}

}  // namespace Tarnwick::Spades
