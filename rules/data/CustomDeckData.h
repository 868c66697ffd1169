#pragma once

#include <cstdint>
#include <vector>

#include "rules/cards/Card.h"
#include "rules/data/DataDefinition.h"
#include "rules/data/OrderedMap.h"

namespace Tarnwick {

// A scripted deck: for each round and seat, the cards in deal order.
class CustomDeckData : public DataDefinition {
public:
    // round -> seat -> cards
    OrderedMap<std::int32_t, OrderedMap<std::int32_t, std::vector<Spades::Card>>> cardByDealBySeatByRound;
};

// Cards have no JSON form of their own, so the deal map stays out of the table; decks come from
// tables only.
RUNTIME_JSON_MEMBERS(CustomDeckData, (name, "name"))

}  // namespace Tarnwick
