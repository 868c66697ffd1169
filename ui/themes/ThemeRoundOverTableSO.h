#pragma once

#include "runtime/scene/Component.h"

namespace Tarnwick::Spades {

// Placed on the round-over table's template; it has no look of its own to apply (ThemedRoundOver
// colours the rows).
class ThemeRoundOverTableSO : public Runtime::Component {};

}  // namespace Tarnwick::Spades
