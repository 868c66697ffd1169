/*
 * Starts one detached motion per live card and hands all of them the same token, so a single
 * cancel stops the whole hint.
 */
#include "table/hand/CardIdleHighlightAnimation.h"

#include "table/cards/CardController.h"
#include "table/hand/CardHintMotions.h"

namespace Tarnwick::Spades {

void CardIdleHighlightAnimation::StartAnimation(const Cards& cardControllers, Runtime::CancellationToken token) {
    for (const auto& card : cardControllers)
        if (card)
            CardHintMotions::IdleHighlight(*card, _cardIdleHighlightAnimationSo, _delayBetweenRepetitions, token)
                .Forget();
}

// Expects the token of StartAnimation to be cancelled already, since a bob still running would
// overwrite the settling card.
void CardIdleHighlightAnimation::FinishAnimation(const Cards& cardControllers, Runtime::CancellationToken token) {
    for (const auto& card : cardControllers)
        if (card)
            CardHintMotions::Settle(*card, _cardIdleHighlightAnimationSo.highlightEndColor,
                                    _cardIdleHighlightAnimationSo.resetDuration, token)
                .Forget();
}

}  // namespace Tarnwick::Spades
