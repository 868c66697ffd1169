/*
 * Moves cards between hands, fills a hand from a deck, compares two cards and prints a row of
 * them. Moving several cards checks the whole list of positions first and then repeats the
 * single-card move, so a bad list leaves both hands as they were.
 */
#include "engine/cards/GameplayModelExtensions.h"

#include <algorithm>
#include <functional>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/decks/IDeck.h"

namespace Tarnwick::Spades {

namespace {
void RequireIndex(const std::vector<Card>& hand, std::int32_t cardIndex) {
    if (cardIndex < 0 || static_cast<std::size_t>(cardIndex) >= hand.size())
        throw std::out_of_range(fmt::format("Card index {} is outside a hand of {} cards", cardIndex, hand.size()));
}
}  // namespace

std::string GameplayModelExtensions::ToSmallString(std::span<const Card> cards) {
    std::string text;
    for (const Card& card : cards) text += card.ToString();
    return text;
}

bool GameplayModelExtensions::Beats(const Card& card, const Card& otherCard) {
    if (card.suit == otherCard.suit) return card.rank > otherCard.rank;
    // The suits differ here, so without a spade neither card beats the other: the ace of hearts
    // and the two of diamonds give false in either order.
    return card.suit == Suit::Spade;
}

std::vector<Card> GameplayModelExtensions::PassCardsByIndex(std::vector<Card>& hand, std::vector<Card>& targetHand,
                                                            std::vector<std::int32_t>& cardIndexes) {
    std::sort(cardIndexes.begin(), cardIndexes.end(), std::greater<>());
    for (std::size_t i = 0; i < cardIndexes.size(); ++i) {
        RequireIndex(hand, cardIndexes[i]);
        // A repeated position would move whichever card slid into it: not the card that was asked for.
        if (i > 0 && cardIndexes[i] == cardIndexes[i - 1])
            throw std::invalid_argument(fmt::format("Card index {} is listed more than once", cardIndexes[i]));
    }
    std::vector<Card> moved;
    moved.reserve(cardIndexes.size());
    // Positions 1 and 3 arrive here as 3, 1; taking 1 first would slide the card at 3 down to 2.
    for (std::int32_t cardIndex : cardIndexes) moved.push_back(PassCardByIndex(hand, targetHand, cardIndex));
    return moved;
}

Card GameplayModelExtensions::PassCardByIndex(std::vector<Card>& hand, std::vector<Card>& targetHand,
                                              std::int32_t cardIndex) {
    RequireIndex(hand, cardIndex);
    const Card card = hand[static_cast<std::size_t>(cardIndex)];
    targetHand.push_back(card);
    hand.erase(hand.begin() + cardIndex);
    return card;
}

void GameplayModelExtensions::DealToHand(IDeck& deck, std::vector<Card>& hand, std::int32_t numCards) {
    // A zero or negative count deals nothing; if the deck throws partway, the cards already dealt
    // stay in the hand.
    for (std::int32_t i = 0; i < numCards; ++i) hand.push_back(deck.DealCard());
}

}  // namespace Tarnwick::Spades
