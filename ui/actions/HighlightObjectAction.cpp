/*
 * Nests a back-and-forth fade and a pause inside an outer loop and returns a task that follows the
 * whole sequence.
 */
#include "ui/actions/HighlightObjectAction.h"

#include "runtime/core/TaskCompletionSource.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"

namespace Tarnwick::Spades {

using namespace ObjectActionSupport;

HighlightObjectAction::HighlightObjectAction(Runtime::Image& image, Callback onStart, Callback onComplete,
                                             SourcePtr cancellationTokenSource,
                                             HighlightParameters highlightParameters)
    : ObjectActionBase(std::move(onStart), std::move(onComplete), std::move(cancellationTokenSource)),
      _highlightParameters(highlightParameters),
      _image(image) {}

Runtime::Task<> HighlightObjectAction::Execute() {
    try {
        Runtime::Image* image = _image.Get();
        if (!image || _owner.Gone()) return Runtime::FromCanceled<void>();
        Invoke(_onStart);
        const HighlightParameters& p = _highlightParameters;
        // There and back counts as two fades, so each fade of a loop is one yoyo leg.
        Runtime::Tween blink = Runtime::Tweens::Fade(*image, p.HighlightPeakAlpha(), p.HighlightFadeDuration());
        // The doubled count is even, so the image ends at the alpha it started from: 3 fades per
        // loop give 6 legs and reach the peak 3 times.
        blink.SetLoops(2 * p.HighlightFadesPerLoop(), Runtime::LoopType::Yoyo);
        _sequence = Runtime::Tweens::MakeSequence();
        _sequence.Append(blink).AppendInterval(p.HighlightFadeDelay());
        // The pause repeats with the blink: 6 legs of 0.2 s, a 0.5 s delay and 2 loops last 2 x
        // 1.7 = 3.4 s.
        _sequence.SetLoops(p.NumberOfLoops(), Runtime::LoopType::Restart).SetTarget(*image);
        _owner.ApplyTo(_sequence);
        if (_onComplete) _sequence.OnComplete(_onComplete);
        return AwaitTween(_sequence, _cancellationTokenSource->Token());
    } catch (...) {
        return Failed(std::current_exception());
    }
}

void HighlightObjectAction::StopExecute() {
    // With no cancellation here, the task ends as completed, and the next Execute takes its token
    // from the same source.
    _sequence.Kill(true);
}

}  // namespace Tarnwick::Spades
