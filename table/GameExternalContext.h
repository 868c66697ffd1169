#pragma once

#include "foundation/core/Context.h"

namespace Tarnwick::Spades {

// The process-wide blackboard of the current game's facts ("trickCount", "round", "isDailyDealGame",
// ...) that conditions, actions, decks and analytics read and write. Made once, never replaced; only a
// forfeit empties it.
inline const ContextPtr& GameExternalContext() {
    static const ContextPtr context = MakeContext();
    return context;
}

}  // namespace Tarnwick::Spades
