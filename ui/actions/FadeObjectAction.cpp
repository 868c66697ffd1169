/*
 * Runs an image's fade as a tween sequence and returns a task that follows it, keeping only the
 * latest sequence for a stop to act on.
 */
#include "ui/actions/FadeObjectAction.h"

#include "runtime/core/TaskCompletionSource.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"

namespace Tarnwick::Spades {

using namespace ObjectActionSupport;

FadeObjectAction::FadeObjectAction(Runtime::Image& image, Callback onStart, Callback onComplete,
                                   SourcePtr cancellationTokenSource, FadeParameters fadeParameters)
    : ObjectActionBase(std::move(onStart), std::move(onComplete), std::move(cancellationTokenSource)),
      _fadeParameters(fadeParameters),
      _image(image) {}

Runtime::Task<> FadeObjectAction::Execute() {
    try {
        Runtime::Image* image = _image.Get();
        if (!image || _owner.Gone()) return Runtime::FromCanceled<void>();
        Invoke(_onStart);
        _sequence = Runtime::Tweens::MakeSequence();
        _sequence.Append(Runtime::Tweens::Fade(*image, _fadeParameters.FadeEndAlpha(), _fadeParameters.FadeDuration()));
        _sequence.SetTarget(*image);
        _owner.ApplyTo(_sequence);
        if (_onComplete) _sequence.OnComplete(_onComplete);
        return AwaitTween(_sequence, _cancellationTokenSource->Token());
    } catch (...) {
        // An exception from onStart or the tween setup reaches the caller through the returned
        // task instead of being thrown.
        return Failed(std::current_exception());
    }
}

void FadeObjectAction::ExecuteImmediate() {
    // Runs neither callback, leaves a running sequence alone, and does nothing once the image is
    // gone.
    if (Runtime::Image* image = _image.Get()) image->SetAlpha(_fadeParameters.FadeEndAlpha());
}

void FadeObjectAction::StopExecute() {
    // Completing comes first, so the end alpha and onComplete are reached before the source is
    // cancelled.
    _sequence.Kill(true);
    CancelAndReplace(_cancellationTokenSource);
}

}  // namespace Tarnwick::Spades
