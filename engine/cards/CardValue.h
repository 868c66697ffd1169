#pragma once

#include "rules/cards/Card.h"
#include "foundation/core/Value.h"

namespace Tarnwick::Spades {

// The context value of a card. Every deal, play and computer decision puts cards into contexts, and a
// record value would otherwise be wrapped anew each time: the values of the 64 suit-and-rank pairs are
// made once and shared (values are immutable). Any other card is wrapped as usual.
Value CardValue(const Card& card);

}  // namespace Tarnwick::Spades
