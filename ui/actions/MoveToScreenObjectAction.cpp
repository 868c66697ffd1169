/*
 * Slides an object from wherever it stands to its anchors through a stored sequence, and returns a
 * task that follows the slide.
 */
#include "ui/actions/MoveToScreenObjectAction.h"

#include "runtime/core/TaskCompletionSource.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"

namespace Tarnwick::Spades::SceneObjectActions {

using namespace ObjectActionSupport;

MoveToScreenObjectAction::MoveToScreenObjectAction(Runtime::RectTransform& objectRectTransform, float duration,
                                                   Callback onStart, Callback onComplete,
                                                   SourcePtr cancellationTokenSource)
    : ObjectActionBase(std::move(onStart), std::move(onComplete), std::move(cancellationTokenSource)),
      _duration(duration),
      _objectRectTransform(objectRectTransform.GetGameObject()) {}

Runtime::Task<> MoveToScreenObjectAction::Execute() {
    try {
        Runtime::GameObject* moved = _objectRectTransform.Get();
        if (!moved || _owner.Gone()) return Runtime::FromCanceled<void>();
        Invoke(_onStart);
        _sequence = Runtime::Tweens::MakeSequence();
        // No start position is set, so a run after a stop goes on from where the object was left.
        // With OutBack, an object coming from x = -1000 passes a little to the right of 0 before
        // it settles.
        _sequence.Append(Runtime::Tweens::AnchorPos(moved->GetTransform(), Runtime::Vector2{0, 0}, _duration));
        // The ease bends the sequence's whole timeline, here the one slide.
        _sequence.SetEase(Runtime::Ease::OutBack).SetTarget(*moved);
        _owner.ApplyTo(_sequence);
        if (_onComplete) _sequence.OnComplete(_onComplete);
        return AwaitTween(_sequence, _cancellationTokenSource->Token());
    } catch (...) {
        return Failed(std::current_exception());
    }
}

void MoveToScreenObjectAction::StopExecute() {
    _sequence.Kill(false);
    // The replacement gives the next Execute a token that is not yet cancelled; with the old
    // source, its task would end cancelled while the new slide was still running.
    CancelAndReplace(_cancellationTokenSource);
}

}  // namespace Tarnwick::Spades::SceneObjectActions
