#pragma once

#include <cstdint>
#include <string>

#include "runtime/util/EnumNames.h"

namespace Tarnwick::Spades {

enum class Suit : std::int32_t { Diamond = 0, Club = 1, Heart = 2, Spade = 3 };

}  // namespace Tarnwick::Spades

RUNTIME_ENUM_NAMES(Tarnwick::Spades::Suit, "Tarnwick.Spades.Suit", Diamond, Club, Heart, Spade)

namespace Tarnwick::Spades {

// One playing card. Ranks run 2 to 14 (the ace is 14) and 15 for the Super Spade; nothing checks the
// range, because the table readers build cards of any rank the data names.
struct Card {
    std::int32_t rank = 0;
    Suit suit = Suit::Diamond;

    Card() = default;
    Card(std::int32_t rank, Suit suit) : rank(rank), suit(suit) {}

    bool operator==(const Card&) const = default;

    // The short text of logs and placeholders: "(S10)", "(Hq)", "(Sx)" for the Super Spade.
    std::string ToString() const {
        std::string text = "(";
        switch (suit) {
            case Suit::Diamond: text += 'D'; break;
            case Suit::Club: text += 'C'; break;
            case Suit::Heart: text += 'H'; break;
            case Suit::Spade: text += 'S'; break;
            default: text += '?'; break;
        }
        if (rank <= 10) {
            text += std::to_string(rank);
        } else {
            switch (rank) {
                case 11: text += 'j'; break;
                case 12: text += 'q'; break;
                case 13: text += 'k'; break;
                case 14: text += 'a'; break;
                case 15: text += 'x'; break;
                default: text += "Impossible?"; break;
            }
        }
        return text + ")";
    }

    // The rich-text token that shows the suit's icon.
    std::string GetSuitIconToken() const {
        switch (suit) {
            case Suit::Diamond: return "<size=45><sprite=27></size>";
            case Suit::Club: return "<size=45><sprite=28></size>";
            case Suit::Heart: return "<size=45><sprite=26></size>";
            case Suit::Spade: return "<size=45><sprite=25></size>";
        }
        return "Well this shouldn't be possible";
    }
};

}  // namespace Tarnwick::Spades
