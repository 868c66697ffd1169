#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/decks/IDeck.h"
#include "runtime/util/Random.h"

namespace Tarnwick::Spades {

// An endless deck of random cards: the rank (1 to 13) by thirteen weights, the suit uniform.
class DeckWeighted : public IDeck {
public:
    // Throws std::invalid_argument unless there are exactly 13 weights, none negative, with a
    // positive sum that fits 32 bits.
    explicit DeckWeighted(const std::vector<std::int32_t>& weights);
    DeckWeighted(const std::vector<std::int32_t>& weights, std::shared_ptr<Runtime::Random> random);

    // Rank i + 1 with probability weights[i] / totalWeight.
    std::int32_t GetRank();
    Suit GetSuit();

    Card DealCard() override;
    Card DealCard(const Context& context) override;
    std::int32_t Count() const override;
    void Shuffle() override;
    void Remove(const std::vector<Card>& forRemoval) override;

    std::int32_t TotalWeight() const { return totalWeight; }

private:
    std::int32_t totalWeight = 0;
    std::array<std::int32_t, 13> weights{};
    std::shared_ptr<Runtime::Random> random;
};

}  // namespace Tarnwick::Spades
