#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "rules/cards/Card.h"

namespace Tarnwick::Spades::CardLibrary {

enum class CardState : std::int32_t { FaceUp = 0, FaceDown = 1 };

// What every card the table shows has, whatever its game: which side is up and an id that tells two
// views of equal cards apart.
class HaldruneCard {
public:
    HaldruneCard();
    HaldruneCard(const HaldruneCard& copy) = default;
    HaldruneCard& operator=(const HaldruneCard&) = default;
    virtual ~HaldruneCard() = default;

    CardState CurrentState() const { return currentState; }
    void SetCurrentState(CardState state) { currentState = state; }
    const std::string& UniqueId() const { return uniqueId; }
    void SetUniqueId(std::string id) { uniqueId = std::move(id); }

    // The last id handed out in this run; 0 until the first card.
    static std::int64_t& lastSeed();

protected:
    CardState currentState = CardState::FaceDown;
    std::string uniqueId;

private:
    static std::string NewGuid();
};

// The table's card: the engine's card with the ace counted 1, plus the side it shows. Rank 15 of spades
// is the Super Spade.
class PlayingCard : public HaldruneCard {
public:
    PlayingCard() = default;
    PlayingCard(std::int32_t cardRank, Suit cardSuit) : rank(cardRank), suit(cardSuit) {}
    // Throws std::invalid_argument when the rank text is no number ("ZS").
    explicit PlayingCard(std::string_view cardString);
    // Keeps the side and the id; the sort position is the copy's own.
    PlayingCard(const PlayingCard& toCopy);
    PlayingCard& operator=(const PlayingCard& other);

    PlayingCard Copy() const { return PlayingCard(*this); }
    static PlayingCard Create(std::string_view id) { return PlayingCard(id); }

    std::int32_t Rank() const { return rank; }
    void SetRank(std::int32_t value) { rank = value; }
    Tarnwick::Spades::Suit GetSuit() const { return suit; }
    void SetSuit(Tarnwick::Spades::Suit value) { suit = value; }
    std::int32_t Group() const { return group; }
    void SetGroup(std::int32_t value) { group = value; }
    bool Played() const { return played; }
    void SetPlayed(bool value) { played = value; }
    std::int32_t CardSortIndex() const { return cardSortIndex; }
    void SetCardSortIndex(std::int32_t value) { cardSortIndex = value; }

    // "AS", "10H", "15S".
    std::string Identifier() const;
    static std::string RankText(std::int32_t rank);
    static std::string SuitLetter(Tarnwick::Spades::Suit suit);

    static int CompareRank(std::int32_t r1, std::int32_t r2) { return r1 < r2 ? -1 : (r1 > r2 ? 1 : 0); }
    static int CompareSuit(Tarnwick::Spades::Suit s1, Tarnwick::Spades::Suit s2) {
        return CompareRank(static_cast<std::int32_t>(s1), static_cast<std::int32_t>(s2));
    }
    static int CompareCardsRankSuit(const PlayingCard& a, const PlayingCard& b);
    static int CompareCardsSuitRank(const PlayingCard& a, const PlayingCard& b);

    // Same rank and suit, and `other` is exactly a PlayingCard; the side and the ids do not count.
    bool Equals(const HaldruneCard* other) const;
    std::string ToString() const;

    Card ToCard() const;
    static PlayingCard FromCard(const Card& card);
    bool IsSame(const Card& card) const;

    // Public so that the engine's conversions can read them.
    std::int32_t rank = 0;
    Tarnwick::Spades::Suit suit = Tarnwick::Spades::Suit::Diamond;

private:
    std::int32_t group = 0;
    bool played = false;
    std::int32_t cardSortIndex = -1;
};

}  // namespace Tarnwick::Spades::CardLibrary
