#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/decks/IDeck.h"
#include "runtime/util/Random.h"

namespace Tarnwick::Spades {

// The replayed round's deck: seat 0's thirteen cards hold at least a minimum of high cards, every
// other seat deals from the remaining 39. Always aces high. The piles start empty, so the first deal
// prepares them.
class DeckCustomHighCards : public IDeck {
public:
    explicit DeckCustomHighCards(std::int32_t minimumHighCards);
    DeckCustomHighCards(std::int32_t minimumHighCards, std::shared_ptr<Runtime::Random> random);

    static bool IsHighValue(const Card& card);

    // A new split: the root cards shuffled, seat 0's hand taken from them, the rest shuffled into
    // the pool. The two list shuffles use the engine's shared generator.
    void Shuffle() override;
    // The first `minimum` high cards of the root order, topped up from the root order to thirteen
    // distinct cards, in an order of random keys.
    std::vector<Card> CreateNewPlayersHand();

    // Seat 0 from its prepared hand, any other seat from the pool; an empty pile starts a new split.
    Card DealCard(std::int32_t seat);
    // The pool.
    Card DealCard() override;
    // "seat" of the context, 0 when absent.
    Card DealCard(const Context& context) override;
    std::int32_t Count() const override;
    // Throws std::logic_error.
    void Remove(const std::vector<Card>& forRemoval) override;

    const std::vector<Card>& PlayersHand() const { return _playersHand; }
    const std::vector<Card>& CommonCardPool() const { return _commonCardPool; }

private:
    std::array<Card, 52> _rootCards{};
    std::vector<Card> _commonCardPool;
    std::vector<Card> _playersHand;
    std::shared_ptr<Runtime::Random> _random;
    std::int32_t _highCardMinimum = 0;
    std::int32_t _fullHandValue = 13;
};

}  // namespace Tarnwick::Spades
