#pragma once

#include "foundation/core/Context.h"

namespace Tarnwick::Spades {

// The game table's controller. For now only its process-wide dictionary of current game facts
// ("trickCount", "round", "isDailyDealGame", ...) that conditions, actions, decks and analytics read
// and write; the table itself extends this class when it is built.
class GameController {
public:
    static const ContextPtr& externalContext() {
        static const ContextPtr context = MakeContext();
        return context;
    }
};

}  // namespace Tarnwick::Spades
