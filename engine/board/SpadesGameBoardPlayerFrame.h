#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "rules/cards/Card.h"
#include "runtime/json/JsonMembers.h"

namespace Tarnwick::Spades {

// One seat's share of a saved game. The cards of a trick in progress are still in `hand`: they leave
// a hand only when their trick is complete.
struct SpadesGameBoardPlayerFrame {
    std::int32_t seat = 0;
    std::vector<Card> hand;
    std::int32_t score = 0;
    std::int32_t bid = 0;
    std::int32_t tricksWon = 0;
    bool blind = false;
    std::int32_t bags = 0;
    std::int32_t team = 0;

    SpadesGameBoardPlayerFrame() = default;
    SpadesGameBoardPlayerFrame(std::int32_t seatIndex, std::vector<Card> cards, std::int32_t points,
                               std::int32_t seatBid, std::int32_t tricks, bool bidBlind, std::int32_t bagCount,
                               std::int32_t teamIndex)
        : seat(seatIndex),
          hand(std::move(cards)),
          score(points),
          bid(seatBid),
          tricksWon(tricks),
          blind(bidBlind),
          bags(bagCount),
          team(teamIndex) {}

    bool operator==(const SpadesGameBoardPlayerFrame&) const = default;
};

// Zeros and false are left out by the game's JSON rules, so seat 0 of team 0 with a nil bid and
// nothing else is {"hand":[...]}; a bid of -1 (not yet bid) is written.
RUNTIME_JSON_MEMBERS(SpadesGameBoardPlayerFrame, (seat, "seat"), (hand, "hand"), (score, "score"), (bid, "bid"),
                     (tricksWon, "tricksWon"), (blind, "blind"), (bags, "bags"), (team, "team"))

}  // namespace Tarnwick::Spades
