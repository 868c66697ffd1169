/*
 * Draws every card independently, so duplicates can occur and the deck never runs out. The
 * constructor validates the weights and fixes their sum, which each rank draw then relies on; with
 * no pile to maintain, shuffling and removal leave later deals unchanged.
 */
#include "engine/decks/DeckWeighted.h"

#include <limits>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

namespace Tarnwick::Spades {

DeckWeighted::DeckWeighted(const std::vector<std::int32_t>& rankWeights)
    : DeckWeighted(rankWeights, std::make_shared<Runtime::Random>()) {}

DeckWeighted::DeckWeighted(const std::vector<std::int32_t>& rankWeights, std::shared_ptr<Runtime::Random> generator)
    : random(std::move(generator)) {
    // Must precede the loop, which would otherwise write past the fixed array for a longer list.
    if (rankWeights.size() != weights.size())
        throw std::invalid_argument(
            fmt::format("DeckWeighted requested without 13 weights, only works with exactly 13 weights, was given: {}",
                        rankWeights.size()));
    if (!random) throw std::invalid_argument("DeckWeighted needs a random generator");
    // Summed in 64 bits, because thirteen 32-bit weights could overflow before the range check
    // below.
    std::int64_t total = 0;
    for (std::size_t i = 0; i < rankWeights.size(); ++i) {
        if (rankWeights[i] < 0)
            throw std::invalid_argument(
                fmt::format("DeckWeighted weight of rank {} is negative: {}", i + 1, rankWeights[i]));
        weights[i] = rankWeights[i];
        total += rankWeights[i];
    }
    if (total <= 0 || total > std::numeric_limits<std::int32_t>::max())
        throw std::invalid_argument(fmt::format("DeckWeighted weights must add up to between 1 and {}, they add up to {}",
                                                std::numeric_limits<std::int32_t>::max(), total));
    totalWeight = static_cast<std::int32_t>(total);
}

std::int32_t DeckWeighted::GetRank() {
    std::int32_t r = random->Range(0, totalWeight);
    // r falls in rank i's band when it is below that band's end; a rank of weight 0 has no band and
    // can never come up.
    for (std::size_t i = 0; i < weights.size(); ++i) {
        // With weights 2, 0, 3 and r = 4, the remainders are 2, 2 and -1, so the rank is 3.
        r -= weights[i];
        if (r < 0) return static_cast<std::int32_t>(i) + 1;
    }
    return 13;
}

Suit DeckWeighted::GetSuit() { return static_cast<Suit>(random->Range(0, 4)); }

Card DeckWeighted::DealCard() {
    // Drawn in its own statement because C++ leaves the evaluation order of constructor arguments
    // in parentheses open; rank before suit keeps seeded deals repeatable.
    const std::int32_t rank = GetRank();
    return Card(rank, GetSuit());
}

Card DeckWeighted::DealCard(const Context&) { return DealCard(); }

std::int32_t DeckWeighted::Count() const { return std::numeric_limits<std::int32_t>::max(); }

void DeckWeighted::Shuffle() {}

void DeckWeighted::Remove(const std::vector<Card>&) {}

}  // namespace Tarnwick::Spades
