/*
 * Subscribes an empty handler to the effect sequence's completion on enable, if one is set, and
 * drops it on disable.
 */
#include "hud/effects/FeedbackPlayerListener.h"

#include "runtime/effects/EffectSequence.h"

namespace Tarnwick::Spades {

void FeedbackPlayerListener::OnEnable() {
    if (auto* source = feedbacksSource.Get()) _onCompleteAction = source->OnCompleted().Subscribe([] {});
}

void FeedbackPlayerListener::OnDisable() { _onCompleteAction.Unsubscribe(); }

}  // namespace Tarnwick::Spades
