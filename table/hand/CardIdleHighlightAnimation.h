#pragma once

#include "table/hand/CardAnimationSettings.h"
#include "table/hand/ISuggestedCardAnimation.h"

namespace Tarnwick::Spades {

// The "idlehighlight" hint: each playable card glows and bobs, again and again after a pause.
class CardIdleHighlightAnimation final : public ISuggestedCardAnimation {
public:
    CardIdleHighlightAnimation(BaseCardAnimationSettingsSO settings, float delayBetweenRepetitions)
        : _delayBetweenRepetitions(delayBetweenRepetitions), _cardIdleHighlightAnimationSo(std::move(settings)) {}

    void StartAnimation(const Cards& cardControllers, Runtime::CancellationToken cancellationToken) override;
    void FinishAnimation(const Cards& cardControllers, Runtime::CancellationToken cancellationToken) override;

private:
    float _delayBetweenRepetitions;
    BaseCardAnimationSettingsSO _cardIdleHighlightAnimationSo;
};

}  // namespace Tarnwick::Spades
