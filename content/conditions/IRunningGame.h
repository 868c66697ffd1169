#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/board/ISpadesPlayer.h"
#include "rules/cards/Card.h"

namespace Tarnwick::Spades {

// What the game's conditions read of the game running at the table. The table's game controller
// registers itself under this interface in the service container while it exists; without it (menus,
// tools, tests) the conditions that need it give their neutral answers.
class IRunningGame {
public:
    virtual ~IRunningGame() = default;

    // The seat player that `card` was dealt to this round; null when it was dealt to none.
    virtual std::shared_ptr<ISpadesPlayer> PlayerDealtCard(const Card& card) const = 0;
    // For each seat 0 to 3 whose hand still holds a card, in seat order, the seat and its hand's first card.
    virtual std::vector<std::pair<std::int32_t, Card>> GetCardsLeftToPlayLastTrick() const = 0;
    // The nil bid score of the running game's rules.
    virtual std::int32_t NilBidScore() const = 0;
    // The team's bid total and tricks of this round, as the running board has them.
    virtual std::int32_t GetTeamBids(std::int32_t team) const = 0;
    virtual std::int32_t GetTeamTricks(std::int32_t team) const = 0;
};

}  // namespace Tarnwick::Spades
