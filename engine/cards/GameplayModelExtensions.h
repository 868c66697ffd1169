#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "rules/cards/Card.h"
#include "engine/cards/CardExtensions.h"

namespace Tarnwick::Spades {

class IDeck;

// Small operations on cards and hands shared by the board, the players and the table.
class GameplayModelExtensions {
public:
    // Every card's ToString without separator: "(S10)(Hq)(C2)"; empty for no cards.
    static std::string ToSmallString(std::span<const Card> cards);

    // The engine card and a visual card show the same card (the visual ace is 1).
    template <VisualCardModel P>
    static bool IsSame(const Card& card, const P& visualCard) {
        return static_cast<std::int32_t>(card.suit) == static_cast<std::int32_t>(visualCard.suit) &&
               (card.rank == static_cast<std::int32_t>(visualCard.rank) ||
                (card.rank == 14 && static_cast<std::int32_t>(visualCard.rank) == 1));
    }

    // A higher card of the same suit, or a spade over anything else; so the Super Spade beats all.
    static bool Beats(const Card& card, const Card& otherCard);

    // Moves the cards at the given positions of `hand` to the end of `targetHand`, highest position
    // first (so the remaining positions stay valid while cards leave); `cardIndexes` is sorted into
    // that order in place and the result lists the moved cards in it. Throws std::out_of_range for a
    // position outside the hand and std::invalid_argument for a repeated position, before moving
    // anything.
    static std::vector<Card> PassCardsByIndex(std::vector<Card>& hand, std::vector<Card>& targetHand,
                                              std::vector<std::int32_t>& cardIndexes);
    // Throws std::out_of_range for a position outside the hand.
    static Card PassCardByIndex(std::vector<Card>& hand, std::vector<Card>& targetHand, std::int32_t cardIndex);

    // Appends numCards context-free deals of the deck to the hand.
    static void DealToHand(IDeck& deck, std::vector<Card>& hand, std::int32_t numCards);
};

}  // namespace Tarnwick::Spades
