/*
 * Supplies the example game's seats and a prepared deck. One kind of player passes each question
 * to the controller together with its seat, while the other answers at random and declines blind
 * rounds. The deck works in two phases told apart by its shuffle count: up to the first shuffle it
 * gives draws for the dealer, and from the second on it deals a fixed order of 52 cards that
 * starts to rotate at the fourth.
 */
#include "devtools/samples/ExamplePlayers.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "devtools/samples/SpadesControllerSimpleExample.h"

namespace Tarnwick::Sample {

using Spades::Card;
using Spades::Suit;

SimpleExamplePlayer::SimpleExamplePlayer(SpadesControllerSimpleExample& controller, std::int32_t seat,
                                         std::int32_t team)
    : SettableSeatPlayer(seat, team), spadesController(controller) {}

Runtime::Task<std::int32_t> SimpleExamplePlayer::Bid(const std::vector<Card>& hand, std::int32_t minimum,
                                                     std::int32_t maximum, ContextPtr) {
    // The controller's own task is returned as it is; the seat tells the controller who is being
    // asked.
    return spadesController->FetchBidChoice(hand, minimum, maximum, _seat);
}

Runtime::Task<Card> SimpleExamplePlayer::PlayCard(const std::vector<Card>& hand, const std::vector<Card>& trick,
                                                  std::int32_t bidCommitment, std::int32_t tricksWon, ContextPtr) {
    return spadesController->FetchPlayCardChoice(hand, trick, bidCommitment, tricksWon, _seat);
}

Runtime::Task<bool> SimpleExamplePlayer::PromptBlindRound() { return spadesController->FetchBlindRoundChoice(_seat); }

// Players given the same source draw from one shared sequence; a null source gives this player a
// generator of its own.
RandomMovesPlayer::RandomMovesPlayer(std::shared_ptr<Runtime::Random> randomSource, std::int32_t seat,
                                     std::int32_t team)
    : SettableSeatPlayer(seat, team),
      random(randomSource ? std::move(randomSource) : std::make_shared<Runtime::Random>()) {}

Runtime::Task<std::int32_t> RandomMovesPlayer::Bid(const std::vector<Card>&, std::int32_t minimum, std::int32_t maximum,
                                                   ContextPtr) {
    // The upper end of Range is exclusive, so 1 is added to make the maximum possible: bids from 0
    // to 13 need Range(0, 14).
    co_return random->Range(minimum, maximum + 1);
}

Runtime::Task<Card> RandomMovesPlayer::PlayCard(const std::vector<Card>& hand, const std::vector<Card>&, std::int32_t,
                                                std::int32_t, ContextPtr) {
    // Range(0, 0) has no valid index to give. The choice below ignores the trick, so whether the
    // card is legal rests on the hand the caller passes.
    if (hand.empty()) throw std::invalid_argument("A random player was asked for a card from an empty hand");
    co_return hand[static_cast<std::size_t>(random->Range(0, static_cast<std::int32_t>(hand.size())))];
}

Runtime::Task<bool> RandomMovesPlayer::PromptBlindRound() { co_return false; }

ExampleSpadesFTUEDeck::ExampleSpadesFTUEDeck() {
    // Set 1 opens with the lowest club of the game's aces-high pack, the two: the deck's cards are the
    // engine's, whose clubs run from 2 to the ace.
    cardsForDealer = {{
        {Card(14, Suit::Spade), Card(13, Suit::Spade), Card(12, Suit::Spade), Card(11, Suit::Spade)},
        {Card(2, Suit::Club), Card(4, Suit::Heart), Card(7, Suit::Diamond), Card(4, Suit::Club)},
        {Card(5, Suit::Club), Card(2, Suit::Heart), Card(5, Suit::Diamond), Card(8, Suit::Heart)},
        {Card(9, Suit::Club), Card(6, Suit::Heart), Card(3, Suit::Diamond), Card(6, Suit::Diamond)},
    }};
    // Aces first, then down to the twos; within a rank club, heart, diamond, spade.
    constexpr std::array<Suit, 4> suits{Suit::Club, Suit::Heart, Suit::Diamond, Suit::Spade};
    // Thirteen ranks of four suits fill positions 0 to 51: the ace of clubs comes first and the
    // two of spades last.
    std::size_t at = 0;
    for (std::int32_t rank = 14; rank >= 2; --rank)
        for (Suit suit : suits) setCards[at++] = Card(rank, suit);
}

void ExampleSpadesFTUEDeck::Shuffle() {
    ++numShuffled;
    cardIndex = 0;
    // Shuffles 2 and 3 leave the order as built. The fourth moves the ace of clubs to the back and
    // the ace of hearts to the front, and each later shuffle moves one more card, so successive
    // deals differ but stay predictable.
    if (numShuffled >= 4) {
        const Card first = setCards.front();
        for (std::size_t i = 0; i + 1 < setCards.size(); ++i) setCards[i] = setCards[i + 1];
        setCards.back() = first;
    }
}

Card ExampleSpadesFTUEDeck::DealCard() {
    // Until the second shuffle there are four draws, one from each set. The sets share no card, so
    // the draws cannot tie, and the first draw is the only one that can be a spade.
    if (numShuffled <= 1) {
        if (cardIndex < 0 || cardIndex >= static_cast<std::int32_t>(cardsForDealer.size()))
            throw std::out_of_range("The first-game deck holds draw sets for four seats; draw " +
                                    std::to_string(cardIndex + 1) + " was asked for");
        const auto& set = cardsForDealer[static_cast<std::size_t>(cardIndex++)];
        return set[static_cast<std::size_t>(Runtime::Random::Shared().Range(0, static_cast<std::int32_t>(set.size())))];
    }
    // The index goes back to 0 at a shuffle, so a 53rd draw without one ends here.
    if (cardIndex < 0 || cardIndex >= static_cast<std::int32_t>(setCards.size()))
        throw std::out_of_range("The first-game deck has dealt all of its 52 cards");
    return setCards[static_cast<std::size_t>(cardIndex++)];
}

// The context has no influence on the deal.
Card ExampleSpadesFTUEDeck::DealCard(const Context&) { return DealCard(); }

// Throws even for an empty list, so the fixed order keeps its full length.
void ExampleSpadesFTUEDeck::Remove(const std::vector<Card>&) {
    throw std::logic_error(
        "Unrequired for Spades Example (unlike Hearts wouldn't remove cards for a 3-player game, for example) - this is "
        "a very strange error message to be seeing");
}

}  // namespace Tarnwick::Sample
