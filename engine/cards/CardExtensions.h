#pragma once

#include <concepts>
#include <cstdint>
#include <type_traits>
#include <utility>

#include "rules/cards/Card.h"

namespace Tarnwick::Spades {

// The table's visual card model counts the ace as 1, the engine as 14. The engine cannot see the
// table's card type, so the conversions take any type with an int `rank` and a `suit` numbered like
// Suit (Diamond 0 ... Spade 3).
template <class P>
concept VisualCardModel = requires(const P& card) {
    { card.rank } -> std::convertible_to<std::int32_t>;
    requires std::is_enum_v<std::remove_cvref_t<decltype(card.suit)>>;
};

class CardExtensions {
public:
    static constexpr std::int32_t ToCardRank(std::int32_t visualRank) { return visualRank == 1 ? 14 : visualRank; }
    static constexpr std::int32_t ToVisualRank(std::int32_t cardRank) { return cardRank == 14 ? 1 : cardRank; }

    template <VisualCardModel P>
    static Card ToCard(const P& playingCard) {
        return Card(ToCardRank(static_cast<std::int32_t>(playingCard.rank)),
                    static_cast<Suit>(static_cast<std::int32_t>(playingCard.suit)));
    }

    // A new visual card, built from (rank, suit) like the table's own constructor.
    template <VisualCardModel P>
    static P ToPlayingCard(const Card& card) {
        using VisualSuit = std::remove_cvref_t<decltype(std::declval<const P&>().suit)>;
        return P(ToVisualRank(card.rank), static_cast<VisualSuit>(static_cast<std::int32_t>(card.suit)));
    }
};

}  // namespace Tarnwick::Spades
