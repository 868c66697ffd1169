#pragma once

#include "runtime/effects/EffectSequence.h"

namespace Tarnwick::Spades {

// An announcement told as one fixed timeline rather than as a feedback sequence: it cannot be cut
// short and holds its caller until it ends, whatever the caller asked for.
class AnnouncementTimeline final : public Runtime::EffectSequence {};

}  // namespace Tarnwick::Spades
