/*
 * Slides an object sideways with a single tween and returns a task that ends with the slide or
 * with the source's cancellation.
 */
#include "ui/actions/MoveOffScreenObjectAction.h"

#include "runtime/core/TaskCompletionSource.h"
#include "runtime/tween/TweenShortcuts.h"

namespace Tarnwick::Spades {

using namespace ObjectActionSupport;

MoveOffScreenObjectAction::MoveOffScreenObjectAction(Runtime::RectTransform& objectRectTransform, float duration,
                                                     float targetAxisValue, Callback onStart, Callback onComplete,
                                                     SourcePtr cancellationTokenSource)
    : ObjectActionBase(std::move(onStart), std::move(onComplete), std::move(cancellationTokenSource)),
      _duration(duration),
      _targetAxisValue(targetAxisValue),
      _objectRectTransform(objectRectTransform.GetGameObject()) {}

Runtime::Task<> MoveOffScreenObjectAction::Execute() {
    try {
        Runtime::GameObject* moved = _objectRectTransform.Get();
        // Returns before onStart, so a run whose object or owner is gone fires neither callback.
        if (!moved || _owner.Gone()) return Runtime::FromCanceled<void>();
        Invoke(_onStart);
        Runtime::Tween slide = Runtime::Tweens::AnchorPosX(moved->GetTransform(), _targetAxisValue, _duration);
        // InBack first moves away from the target: a slide from 0 to 1200 dips below 0 before it
        // goes right.
        slide.SetEase(Runtime::Ease::InBack);
        _owner.ApplyTo(slide);
        if (_onComplete) slide.OnComplete(_onComplete);
        return AwaitTween(slide, _cancellationTokenSource->Token());
    } catch (...) {
        return Failed(std::current_exception());
    }
}

void MoveOffScreenObjectAction::StopExecute() {
    // The tween is local to Execute and out of reach here, so cancelling ends only the wait;
    // onComplete still fires when the slide arrives.
    CancelAndReplace(_cancellationTokenSource);
}

}  // namespace Tarnwick::Spades
