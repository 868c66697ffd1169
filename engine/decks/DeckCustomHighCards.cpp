/*
 * Deals seat 0 from a hand built to hold a minimum of high cards, and other seats from a pool of
 * what is left of the same pack. Shuffle builds both piles from the root cards, which stay
 * complete, and a deal takes cards off the back of a pile. A deal that finds its pile empty
 * shuffles first, which replaces both piles, including cards still waiting in the other one.
 */
#include "engine/decks/DeckCustomHighCards.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/decks/Deck.h"
#include "foundation/core/CollectionExtensions.h"

namespace Tarnwick::Spades {

DeckCustomHighCards::DeckCustomHighCards(std::int32_t minimumHighCards)
    : DeckCustomHighCards(minimumHighCards, std::make_shared<Runtime::Random>()) {}

DeckCustomHighCards::DeckCustomHighCards(std::int32_t minimumHighCards, std::shared_ptr<Runtime::Random> random)
    : _random(std::move(random)), _highCardMinimum(minimumHighCards) {
    if (!_random) throw std::invalid_argument("DeckCustomHighCards needs a random generator");
    const std::vector<Card> pack = Deck::StandardPack(true);
    std::copy(pack.begin(), pack.end(), _rootCards.begin());
}

bool DeckCustomHighCards::IsHighValue(const Card& card) { return Deck::IsHighValue(card); }

void DeckCustomHighCards::Shuffle() {
    CollectionExtensions::Shuffle(_rootCards);
    // The hand must be picked after the root cards are mixed, since it takes from their front, and
    // before the pool, which receives the cards the hand did not take.
    _playersHand = CreateNewPlayersHand();
    _commonCardPool.clear();
    for (const Card& card : _rootCards)
        if (std::find(_playersHand.begin(), _playersHand.end(), card) == _playersHand.end()) _commonCardPool.push_back(card);
    CollectionExtensions::Shuffle(_commonCardPool);
}

std::vector<Card> DeckCustomHighCards::CreateNewPlayersHand() {
    std::vector<Card> hand;
    hand.reserve(static_cast<std::size_t>(_fullHandValue));
    auto take = [&](const Card& card) {
        // The size limit wins over the minimum: high cards beyond a full hand are not added.
        if (static_cast<std::int32_t>(hand.size()) < _fullHandValue &&
            std::find(hand.begin(), hand.end(), card) == hand.end())
            hand.push_back(card);
    };
    std::int32_t highCards = 0;
    for (const Card& card : _rootCards) {
        // A pack has 16 high cards, seven spades and three in each other suit, so a larger minimum
        // simply runs through the pack and ends.
        if (highCards >= _highCardMinimum) break;
        if (IsHighValue(card)) {
            take(card);
            ++highCards;
        }
    }
    // Starts again from the front and relies on take to skip cards already held; more high cards
    // may join here, so the minimum is a floor and not an exact number.
    for (const Card& card : _rootCards) take(card);

    // The high cards come first so far; random keys spread them over the deal.
    std::vector<std::pair<double, Card>> keyed;
    keyed.reserve(hand.size());
    for (const Card& card : hand) keyed.emplace_back(_random->NextDouble(), card);
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < hand.size(); ++i) hand[i] = keyed[i].second;
    return hand;
}

Card DeckCustomHighCards::DealCard(std::int32_t seat) {
    std::vector<Card>& pile = seat == 0 ? _playersHand : _commonCardPool;
    while (pile.empty()) Shuffle();
    const Card card = pile.back();
    pile.pop_back();
    return card;
}

// Seat -1 stands for no seat and draws from the common pool.
Card DeckCustomHighCards::DealCard() { return DealCard(-1); }

Card DeckCustomHighCards::DealCard(const Context& context) {
    std::int32_t seat = 0;
    // Unlike the deal without a context, a context that lacks a seat draws from the hand of seat
    // 0.
    if (!context.TryGetAs("seat", seat)) seat = 0;
    return DealCard(seat);
}

std::int32_t DeckCustomHighCards::Count() const {
    return static_cast<std::int32_t>(_playersHand.size() + _commonCardPool.size());
}

void DeckCustomHighCards::Remove(const std::vector<Card>&) {
    throw std::logic_error("the remove cards feature is not implemented for the high cards deck");
}

}  // namespace Tarnwick::Spades
