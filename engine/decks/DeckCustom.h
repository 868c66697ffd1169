#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/decks/IDeck.h"
#include "rules/data/CustomDeckData.h"

namespace Tarnwick::Spades {

// A scripted deal from game data (first games, special games): each seat receives, deal by deal, the
// cards its row lists for the round; a round the row does not script falls back to the row's round 0,
// and a row without either deals from an ordinary shuffled deck.
class DeckCustom : public IDeck {
public:
    // The overflow deck is one shuffled pack, aces high. Throws std::invalid_argument for no row.
    explicit DeckCustom(std::shared_ptr<const CustomDeckData> data);
    DeckCustom(std::shared_ptr<const CustomDeckData> data, std::shared_ptr<IDeck> overflowDeck);

    // Scripted decks deal to a seat only: throws std::logic_error.
    Card DealCard() override;
    // Reads "seat" (required) and "round" (1 when absent). The seat's counter runs across rounds and
    // wraps around its list; only Shuffle resets it. Throws std::runtime_error for a context without
    // a seat and for a scripted round without cards for the seat.
    Card DealCard(const Context& context) override;
    std::int32_t Count() const override;
    // Counters to zero and a new order for the overflow deck.
    void Shuffle() override;
    // Throws std::logic_error: a strict script cannot lose cards.
    void Remove(const std::vector<Card>& forRemoval) override;

    const CustomDeckData& Data() const { return *deckData; }
    const std::vector<std::int32_t>& DealsBySeat() const { return dealsBySeat; }

private:
    std::vector<std::int32_t> dealsBySeat;
    std::shared_ptr<const CustomDeckData> deckData;
    std::shared_ptr<IDeck> overflowDeck;
};

}  // namespace Tarnwick::Spades
