#pragma once

#include <functional>

#include "table/hand/CardAnimationSettings.h"
#include "table/hand/ISuggestedCardAnimation.h"

namespace Tarnwick::Spades {

// The "liftup" hint: the playable cards rise and stay up with a pulsing glow. When every card of the
// hand is playable there is nothing to tell apart, so nothing moves.
class CardLiftUpPositionAnimation final : public ISuggestedCardAnimation {
public:
    using HandSize = std::function<std::size_t()>;

    CardLiftUpPositionAnimation(LiftUpAnimationSettingsSO settings, float delayBetweenRepetitions, HandSize handSize)
        : _cardLiftUpAnimationSo(std::move(settings)),
          _delayBetweenRepetitions(delayBetweenRepetitions),
          _handSize(std::move(handSize)) {}

    void StartAnimation(const Cards& cardControllers, Runtime::CancellationToken cancellationToken) override;
    void FinishAnimation(const Cards& cardControllers, Runtime::CancellationToken cancellationToken) override;

private:
    bool WholeHand(const Cards& cardControllers) const;

    LiftUpAnimationSettingsSO _cardLiftUpAnimationSo;
    float _delayBetweenRepetitions;
    HandSize _handSize;
};

}  // namespace Tarnwick::Spades
