#pragma once

#include "runtime/core/CancellationToken.h"
#include "runtime/core/Task.h"
#include "runtime/math/Color.h"
#include "table/hand/CardAnimationSettings.h"

namespace Tarnwick::Spades {

class CardController;

// The hint's motions of one card, stepped once a frame. Each belongs to its card and ends with it, or
// when its token is cancelled, leaving the card where it is.
class CardHintMotions {
public:
    static Runtime::Task<> IdleHighlight(CardController& card, BaseCardAnimationSettingsSO settings,
                                         float delayBetweenRepetitions, Runtime::CancellationToken token);
    static Runtime::Task<> LiftUpAndPulse(CardController& card, LiftUpAnimationSettingsSO settings,
                                          float delayBetweenRepetitions, Runtime::CancellationToken token);
    // Back to rest: the container at local y 0 and the glow at `endColor`.
    static Runtime::Task<> Settle(CardController& card, Runtime::Color endColor, float duration,
                                  Runtime::CancellationToken token);

    static float ContainerY(const CardController& card);
    static Runtime::Color GlowColor(const CardController& card);
};

}  // namespace Tarnwick::Spades
