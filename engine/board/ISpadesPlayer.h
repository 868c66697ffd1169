#pragma once

#include <cstdint>
#include <vector>

#include "rules/cards/Card.h"
#include "foundation/core/Context.h"
#include "runtime/core/Task.h"

namespace Tarnwick::Spades {

// One seat's player as the board sees it: the human at the table or a computer player. The board
// awaits every answer, so a player may take as many frames as it needs.
class ISpadesPlayer {
public:
    virtual ~ISpadesPlayer() = default;

    virtual std::int32_t seat() const = 0;
    virtual std::int32_t team() const = 0;

    // `hand` is the seat's own hand. The answer lies between minimum and maximum inclusive, or is -2
    // to ask for the round to be dealt again.
    virtual Runtime::Task<std::int32_t> Bid(const std::vector<Card>& hand, std::int32_t minimum, std::int32_t maximum,
                                            ContextPtr context) = 0;
    // `hand` holds the playable cards; the board refills that list for the next turn, so copy what
    // you want to keep. `trick` is the trick so far in play order. The answer is one of the playable
    // cards, or the Super Spade when the hand holds it.
    virtual Runtime::Task<Card> PlayCard(const std::vector<Card>& hand, const std::vector<Card>& trick,
                                         std::int32_t bidCommitment, std::int32_t tricksWon, ContextPtr context) = 0;
    // Whether the seat bids blind nil, asked before it has seen its cards.
    virtual Runtime::Task<bool> PromptBlindRound() = 0;
};

// Marks the local human's player: the game results report that seat's score.
class ISpadesLocalPlayer {
public:
    virtual ~ISpadesLocalPlayer() = default;
};

}  // namespace Tarnwick::Spades
