#pragma once

#include <cstdint>

#include "rules/cards/Card.h"
#include "rules/data/DataDefinition.h"
#include "rules/data/OrderedMap.h"

namespace Tarnwick {

// One scripted ("on the rails") plan of a new player's first games: the bids and cards of the seats
// by lifetime game number, round and trick.
class OnTheRailsData : public DataDefinition {
public:
    // Condition row that selects this plan; empty passes.
    std::string condition;
    // game -> round -> seat -> bid
    OrderedMap<std::int32_t, OrderedMap<std::int32_t, OrderedMap<std::int32_t, std::int32_t>>> bidBySeatByRoundByGame;
    // game -> round -> trick count -> seat -> card
    OrderedMap<std::int32_t,
               OrderedMap<std::int32_t, OrderedMap<std::int32_t, OrderedMap<std::int32_t, Spades::Card>>>>
        cardBySeatByTrickCountByRoundByGame;
};

// Cards have no JSON form of their own, so the card script stays out of the table; plans come from
// tables only.
RUNTIME_JSON_MEMBERS(OnTheRailsData, (name, "name"), (condition, "condition"),
                     (bidBySeatByRoundByGame, "bidBySeatByRoundByGame"))

}  // namespace Tarnwick
