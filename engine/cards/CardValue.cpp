/*
 * Looks up a card's context value in a table filled on the first call.
 */
#include "engine/cards/CardValue.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tarnwick::Spades {

Value CardValue(const Card& card) {
    static const std::vector<Value> cache = [] {
        std::vector<Value> values;
        for (std::int32_t suit = 0; suit < 4; ++suit)
            for (std::int32_t rank = 0; rank <= Card::SuperSpadeRank; ++rank)
                values.emplace_back(Card(rank, static_cast<Suit>(suit)));
        return values;
    }();
    const auto suit = static_cast<std::int32_t>(card.suit);
    if (card.rank < 0 || card.rank > Card::SuperSpadeRank || suit < 0 || suit > 3) return Value(card);
    // Relies on the fill order, suit then rank: with 16 ranks per suit, the ten of hearts is at 2
    // * 16 + 10 = 42.
    return cache[static_cast<std::size_t>(suit * (Card::SuperSpadeRank + 1) + card.rank)];
}

}  // namespace Tarnwick::Spades
