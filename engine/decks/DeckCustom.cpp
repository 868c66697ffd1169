/*
 * Deals scripted cards by looking up the round, then the seat, then that seat's running counter in
 * the row's lists. The row is only read; what changes during a game is the counter of each seat
 * and the overflow deck, which deals when neither the round nor round 0 is scripted. Shuffle
 * resets both together.
 */
#include "engine/decks/DeckCustom.h"

#include <numeric>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "engine/decks/Deck.h"

namespace Tarnwick::Spades {

DeckCustom::DeckCustom(std::shared_ptr<const CustomDeckData> data)
    : DeckCustom(std::move(data), std::make_shared<Deck>(1, true)) {}

DeckCustom::DeckCustom(std::shared_ptr<const CustomDeckData> data, std::shared_ptr<IDeck> overflow)
    : deckData(std::move(data)), overflowDeck(std::move(overflow)) {
    if (!deckData) throw std::invalid_argument("DeckCustom needs a custom deck row");
    if (!overflowDeck) throw std::invalid_argument("DeckCustom needs an overflow deck");
    const auto& rounds = deckData->cardByDealBySeatByRound;
    if (!rounds.empty()) dealsBySeat.assign(rounds.begin()->second.size(), 0);
}

Card DeckCustom::DealCard() { throw std::logic_error("Custom Decks only support Context supported deals"); }

Card DeckCustom::DealCard(const Context& context) {
    std::int32_t seat = 0;
    // The seat is read before the round is looked up, so a context without one fails even when the
    // overflow deck would deal.
    if (!context.TryGetAs("seat", seat))
        throw std::runtime_error("Custom Deck [" + deckData->name +
                                 "] was asked to Deal a card but with a context missing a 'seat' key");
    std::int32_t round = 1;
    if (!context.TryGetAs("round", round)) round = 1;

    const auto& rounds = deckData->cardByDealBySeatByRound;
    auto roundEntry = rounds.find(round);
    if (roundEntry == rounds.end()) roundEntry = rounds.find(0);
    // Returns before any counter is touched, so overflow deals do not move a seat along its
    // script.
    if (roundEntry == rounds.end()) return overflowDeck->DealCard();

    const auto seatEntry = roundEntry->second.find(seat);
    // An empty list is as good as no list: there is no card to give, and the wrap below needs one.
    if (seat < 0 || seatEntry == roundEntry->second.end() || seatEntry->second.empty())
        throw std::runtime_error(fmt::format("Custom Deck [{}] is missing seat data! For seat: {}", deckData->name, seat));

    // Counters are sized from the first scripted round; a seat that only a later round lists gets
    // its counter here instead of reading past the end.
    if (static_cast<std::size_t>(seat) >= dealsBySeat.size()) dealsBySeat.resize(static_cast<std::size_t>(seat) + 1, 0);
    auto& deals = dealsBySeat[static_cast<std::size_t>(seat)];
    const auto& cards = seatEntry->second;
    // The wrap keeps the index inside the list: with 13 cards listed, the seat's fourteenth deal
    // has counter 13, and 13 % 13 gives the first card again.
    const Card card = cards[static_cast<std::size_t>(deals) % cards.size()];
    ++deals;
    return card;
}

std::int32_t DeckCustom::Count() const {
    // Starts from one full pack and takes off the scripted deals since the last shuffle: 13 to
    // each of four seats leaves 52 - 52 = 0.
    return 52 - std::accumulate(dealsBySeat.begin(), dealsBySeat.end(), std::int32_t{0});
}

void DeckCustom::Shuffle() {
    std::fill(dealsBySeat.begin(), dealsBySeat.end(), 0);
    overflowDeck->Shuffle();
}

void DeckCustom::Remove(const std::vector<Card>&) {
    throw std::logic_error("the remove cards feature is incompatable with the concept of a strict custom deck");
}

}  // namespace Tarnwick::Spades
