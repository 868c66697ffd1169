#pragma once

#include <cstdint>
#include <vector>

#include "rules/cards/Card.h"
#include "runtime/json/JsonMembers.h"

namespace Tarnwick::Spades {

// A plain deck's deal: the next position to deal and the cards in their shuffled order.
struct DeckSaveState {
    std::int32_t index = 0;
    std::vector<Card> cards;

    bool operator==(const DeckSaveState&) const = default;
};

RUNTIME_JSON_MEMBERS(DeckSaveState, (index, "index"), (cards, "cards"))

}  // namespace Tarnwick::Spades
