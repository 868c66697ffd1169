#pragma once

#include <cstdint>
#include <vector>

#include "rules/cards/Card.h"

namespace Tarnwick::Spades {

// What the table's played-cards widget and the debug console read of the cards of the current round.
class ICardTracker {
public:
    virtual ~ICardTracker() = default;

    // The cards out of play this round, in play order; a new array each call.
    virtual std::vector<Card> GetPlayedCards() const = 0;
    // Every card dealt to the seat this round, played ones included.
    virtual std::vector<Card> GetHandBySeat(std::int32_t seat) const = 0;
    // The 52 cards of a deck.
    virtual std::vector<Card> GetAllPossibleCards() const = 0;
};

}  // namespace Tarnwick::Spades
