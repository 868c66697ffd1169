#pragma once

#include <cstdint>

#include "rules/cards/Card.h"
#include "foundation/core/Context.h"

namespace Tarnwick::Spades {

// Whether the moves of a situation are scripted ("on the rails") for a new player's first games, and
// the scripted bid or card. The computer seats ask before every decision; the table, the bid screen
// and the human player's input ask for the local seat's guided moves. Every operation takes the event
// or turn context ("round", "player" and, for cards, "trickCount"). Scripted values come back exactly
// as the data gives them: neither the bid range nor the hand is checked. The declaration order is the
// slot order other parts of the game rely on. Main thread.
class IOnTheRailsManager {
public:
    virtual ~IOnTheRailsManager() = default;

    virtual bool IsOnTheRails(const Context& context) = 0;
    // `bidAmount` is 0 when nothing is scripted.
    virtual bool TryGetBid(const Context& context, std::int32_t& bidAmount) = 0;
    // `cardToPlay` is rank 1 of diamonds when nothing is scripted.
    virtual bool TryGetCard(const Context& context, Card& cardToPlay) = 0;
};

}  // namespace Tarnwick::Spades
