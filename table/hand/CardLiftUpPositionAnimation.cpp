/*
 * Lifts the playable cards or settles them again, one detached motion per live card under a shared
 * token, unless the whole hand is playable.
 */
#include "table/hand/CardLiftUpPositionAnimation.h"

#include "table/cards/CardController.h"
#include "table/hand/CardHintMotions.h"

namespace Tarnwick::Spades {

// Compares counts only: 5 playable cards in a hand of 5 stay still, 3 of 5 move. Without a size
// callback the answer is false, so the cards move.
bool CardLiftUpPositionAnimation::WholeHand(const Cards& cardControllers) const {
    return _handSize && cardControllers.size() == _handSize();
}

void CardLiftUpPositionAnimation::StartAnimation(const Cards& cardControllers, Runtime::CancellationToken token) {
    if (WholeHand(cardControllers)) return;
    for (const auto& card : cardControllers)
        if (card)
            CardHintMotions::LiftUpAndPulse(*card, _cardLiftUpAnimationSo, _delayBetweenRepetitions, token).Forget();
}

void CardLiftUpPositionAnimation::FinishAnimation(const Cards& cardControllers, Runtime::CancellationToken token) {
    if (WholeHand(cardControllers)) return;
    for (const auto& card : cardControllers)
        if (card)
            CardHintMotions::Settle(*card, _cardLiftUpAnimationSo.highlightEndColor,
                                    _cardLiftUpAnimationSo.resetDuration, token)
                .Forget();
}

}  // namespace Tarnwick::Spades
