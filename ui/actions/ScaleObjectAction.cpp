/*
 * Animates an object's scale to a fixed end value. Execute checks the object and owner, runs the
 * start callback and hands out a task that waits on a one-tween sequence. ExecuteImmediate applies
 * the same end scale directly, without tween or callbacks. The token source is shared between
 * runs: StopExecute cancels it to end the waiting and replaces it, so that a later Execute starts
 * with an uncancelled token.
 */
#include "ui/actions/ScaleObjectAction.h"

#include "runtime/core/TaskCompletionSource.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"

namespace Tarnwick::Spades {

using namespace ObjectActionSupport;

ScaleObjectAction::ScaleObjectAction(Runtime::RectTransform& transform, Callback onStart, Callback onComplete,
                                     SourcePtr cancellationTokenSource, Runtime::Vector3 transformEndScale,
                                     float transformScaleDuration)
    : ObjectActionBase(std::move(onStart), std::move(onComplete), std::move(cancellationTokenSource)),
      _transformEndScale(transformEndScale),
      _transformScaleDuration(transformScaleDuration),
      _transform(transform.GetGameObject()) {}

// Delegates with the number repeated per axis: 1.5 becomes {1.5, 1.5, 1.5}.
ScaleObjectAction::ScaleObjectAction(Runtime::RectTransform& transform, Callback onStart, Callback onComplete,
                                     SourcePtr cancellationTokenSource, float transformEndScale,
                                     float transformScaleDuration)
    : ScaleObjectAction(transform, std::move(onStart), std::move(onComplete), std::move(cancellationTokenSource),
                        Runtime::Vector3{transformEndScale, transformEndScale, transformEndScale},
                        transformScaleDuration) {}

Runtime::Task<> ScaleObjectAction::Execute() {
    try {
        Runtime::GameObject* scaled = _transform.Get();
        // Decided before the start callback, so a cancelled run calls neither callback.
        if (!scaled || _owner.Gone()) return Runtime::FromCanceled<void>();
        Invoke(_onStart);
        Runtime::Tween scale =
            Runtime::Tweens::Scale(scaled->GetTransform(), _transformEndScale, _transformScaleDuration);
        scale.SetEase(Runtime::Ease::InBack);
        _sequence = Runtime::Tweens::MakeSequence();
        _sequence.Append(scale).SetTarget(*scaled);
        _owner.ApplyTo(_sequence);
        if (_onComplete) _sequence.OnComplete(_onComplete);
        return AwaitTween(_sequence, _cancellationTokenSource->Token());
    } catch (...) {
        return Failed(std::current_exception());
    }
}

void ScaleObjectAction::ExecuteImmediate() {
    if (Runtime::GameObject* scaled = _transform.Get()) scaled->GetTransform().SetLocalScale(_transformEndScale);
}

void ScaleObjectAction::StopExecute() {
    // Ends the task, not the sequence, so the completion callback can still fire after a stop.
    CancelAndReplace(_cancellationTokenSource);
}

}  // namespace Tarnwick::Spades
