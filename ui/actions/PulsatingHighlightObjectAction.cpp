/*
 * Blinks an image and pulses the scale of an object together, as one looping sequence. Execute
 * checks that everything is still there, runs the start callback, builds the sequence and returns
 * a task that follows it; StopExecute works on the stored sequence and leaves the token source
 * alone.
 */
#include "ui/actions/PulsatingHighlightObjectAction.h"

#include "runtime/core/TaskCompletionSource.h"
#include "runtime/tween/TweenShortcuts.h"
#include "runtime/tween/Tweens.h"

namespace Tarnwick::Spades {

using namespace ObjectActionSupport;

PulsatingHighlightObjectAction::PulsatingHighlightObjectAction(
    Runtime::RectTransform& rectTransform, Runtime::Image& image, Callback onStart, Callback onComplete,
    SourcePtr cancellationTokenSource, PulsatingHighlightParameters pulsatingHighlightParameters)
    : ObjectActionBase(std::move(onStart), std::move(onComplete), std::move(cancellationTokenSource)),
      _pulsatingHighlightParameters(pulsatingHighlightParameters),
      _rectTransform(rectTransform.GetGameObject()),
      _image(image) {}

Runtime::Task<> PulsatingHighlightObjectAction::Execute() {
    try {
        Runtime::Image* image = _image.Get();
        Runtime::GameObject* scaled = _rectTransform.Get();
        // Checked ahead of the start callback, so a run that cannot happen ends cancelled without
        // announcing itself.
        if (!image || !scaled || _owner.Gone()) return Runtime::FromCanceled<void>();
        Invoke(_onStart);
        const PulsatingHighlightParameters& p = _pulsatingHighlightParameters;
        // A Yoyo loop is one way only, so each blink takes two: 3 fades per loop give 6 legs, and
        // the even count ends back at the starting alpha and scale.
        const int legs = 2 * p.HighlightFadesPerLoop();
        Runtime::Tween blink = Runtime::Tweens::Fade(*image, p.HighlightPeakAlpha(), p.HighlightFadeDuration());
        blink.SetLoops(legs, Runtime::LoopType::Yoyo);
        Runtime::Tween pulse = Runtime::Tweens::Scale(scaled->GetTransform(), p.ScalePeak(), p.ScaleDuration());
        pulse.SetLoops(legs, Runtime::LoopType::Yoyo);
        _sequence = Runtime::Tweens::MakeSequence();
        _sequence.Append(blink).Join(pulse).AppendInterval(p.HighlightFadeDelay());
        // Either element going away ends the run without another write or callback.
        _sequence.SetLoops(p.NumberOfLoops(), Runtime::LoopType::Restart).SetTarget(*image).SetOwner(*scaled);
        _owner.ApplyTo(_sequence);
        if (_onComplete) _sequence.OnComplete(_onComplete);
        return AwaitTween(_sequence, _cancellationTokenSource->Token());
    } catch (...) {
        // Covers a throwing start callback too: the caller gets it from the task.
        return Failed(std::current_exception());
    }
}

void PulsatingHighlightObjectAction::StopExecute() {
    _sequence.Kill(true);
}

}  // namespace Tarnwick::Spades
