#pragma once

#include <string>
#include <vector>

#include "rules/cards/Card.h"
#include "runtime/core/Task.h"

namespace Tarnwick {

// The local player's thirteen cards of each day, by the day's deck id.
class IDailyDealPlayerHandStorage {
public:
    virtual ~IDailyDealPlayerHandStorage() = default;

    // The stored cards of the deck id; a new empty list when none are stored (nothing is added).
    virtual std::vector<Spades::Card> TryGetHand(const std::string& key) = 0;
    // Stores a copy of the cards and writes every hand.
    virtual Runtime::Task<> Save(std::string key, std::vector<Spades::Card> value) = 0;
};

}  // namespace Tarnwick
