#pragma once

#include <cstdint>
#include <vector>

#include "rules/cards/Card.h"
#include "foundation/core/Context.h"

namespace Tarnwick::Spades {

// A source of cards. The board shuffles its deck at game and round start, reads Count once per game
// to size the hands, then deals card by card with a context that names the receiving "seat" (int),
// "player" and "round" (int). Main thread only.
class IDeck {
public:
    virtual ~IDeck() = default;

    // A card for no one in particular (the dealer draw of a plain deck, debug tools).
    virtual Card DealCard() = 0;
    // A card for the seat and round the context names.
    virtual Card DealCard(const Context& context) = 0;
    // The cards the deck can still deal.
    virtual std::int32_t Count() const = 0;
    // Starts a new deal.
    virtual void Shuffle() = 0;
    // Takes cards out of the deck; most decks refuse.
    virtual void Remove(const std::vector<Card>& forRemoval) = 0;
};

}  // namespace Tarnwick::Spades
