#pragma once

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "runtime/json/JsonMembers.h"
#include "runtime/util/EnumNames.h"

namespace Tarnwick::Spades {

// Spades are trumps; the numbers are stored in saves and data, so they never change.
enum class Suit : std::int32_t { Diamond = 0, Club = 1, Heart = 2, Spade = 3 };

}  // namespace Tarnwick::Spades

RUNTIME_ENUM_NAMES(Tarnwick::Spades::Suit, "Tarnwick.Spades.Suit", Diamond, Club, Heart, Spade)

namespace Tarnwick::Spades {

// One playing card. The game's decks are aces high (2 to 14, the ace 14); an aces-low deck and the
// weighted-rank deck deal 1 to 13; rank 15 of spades is the Super Spade, which outranks every spade
// simply by its rank. Nothing checks the range, because the table readers build cards of any rank the
// data names.
struct Card {
    static constexpr std::int32_t SuperSpadeRank = 15;

    std::int32_t rank = 0;
    Suit suit = Suit::Diamond;

    constexpr Card() = default;
    constexpr Card(std::int32_t cardRank, Suit cardSuit) : rank(cardRank), suit(cardSuit) {}

    static constexpr Card SuperSpade() { return Card(SuperSpadeRank, Suit::Spade); }
    constexpr bool IsSuperSpade() const { return *this == SuperSpade(); }

    constexpr bool operator==(const Card&) const = default;

    // Higher rank first, then the higher suit number (Diamond < Club < Heart < Spade). A general
    // ordering only: tricks and the dealer draw compare cards by their own rules.
    constexpr bool operator>(const Card& other) const {
        return rank > other.rank || (rank == other.rank && suit > other.suit);
    }
    constexpr bool operator<(const Card& other) const { return other > *this; }

    // "D", "C", "H", "S"; nothing for a value outside the enumeration.
    static std::string SuitLetter(Suit suit) {
        switch (suit) {
            case Suit::Diamond: return "D";
            case Suit::Club: return "C";
            case Suit::Heart: return "H";
            case Suit::Spade: return "S";
        }
        return {};
    }

    // Plain digits up to 10 (an aces-low ace prints "1"), then "j", "q", "k", "a" and "x" for the
    // Super Spade.
    static std::string RankText(std::int32_t rank) {
        if (rank <= 10) return std::to_string(rank);
        switch (rank) {
            case 11: return "j";
            case 12: return "q";
            case 13: return "k";
            case 14: return "a";
            case 15: return "x";
        }
        return "Impossible?";
    }

    // The short text of logs and placeholders, and the key of the table's card views: "(S10)", "(Hq)",
    // "(Sx)" for the Super Spade.
    std::string ToString() const { return "(" + SuitLetter(suit) + RankText(rank) + ")"; }

    // Rank then suit, upper-cased, as the trick records store cards: "10S", "QH", "XS".
    std::string ToStringRankSuit() const {
        std::string text = RankText(rank) + SuitLetter(suit);
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }

    // The rich-text token that shows the suit's icon (sprites 25 to 28 of the text sprite sheet).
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

// {"rank":10,"suit":"Spade"}; a diamond has no "suit" member, because Diamond is the zero value.
RUNTIME_JSON_MEMBERS(Card, (rank, "rank"), (suit, "suit"))

}  // namespace Tarnwick::Spades

template <>
struct std::hash<Tarnwick::Spades::Card> {
    std::size_t operator()(const Tarnwick::Spades::Card& card) const noexcept {
        return std::hash<std::int64_t>{}((static_cast<std::int64_t>(card.rank) << 8) ^
                                         static_cast<std::int64_t>(card.suit));
    }
};
