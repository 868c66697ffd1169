/*
 * Runs each transition as one tween sequence. A derived effect calls BeginTransition, builds its
 * sequence and passes it to Play, which keeps a handle for the next BeginTransition to kill and
 * returns a task that waits for the sequence.
 */
#include "ui/popups/effects/BaseTransitionEffect.h"

#include <utility>

namespace Tarnwick::Spades {

void BaseTransitionEffect::BeginTransition() {
    _isTransitionDone = false;
    _sequence.Kill();
}

Runtime::Task<> BaseTransitionEffect::Play(Runtime::Sequence sequence, const Runtime::Object& target,
                                           std::function<void()> onCompleted) {
    _sequence = sequence;
    sequence.SetOwner(*this).SetTarget(target).OnComplete([this, onCompleted = std::move(onCompleted)] {
        // The sequence dies with this effect, so `this` is alive whenever this runs.
        if (onCompleted) onCompleted();
        _isTransitionDone = true;
    });
    return WaitForSequence(std::move(sequence));
}

// Takes the sequence by value so that the coroutine keeps its own handle while suspended.
Runtime::Task<> BaseTransitionEffect::WaitForSequence(Runtime::Sequence sequence) {
    auto wait = sequence.Wait();
    co_await wait;
}

}  // namespace Tarnwick::Spades
