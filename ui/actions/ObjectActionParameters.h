/*
 * Carries the numbers that fade and highlight animations are built from, as small value classes
 * filled once by their constructor. There are no setters and no range checks, so whoever builds
 * one answers for sensible values. The pulsating variant extends the plain highlight with a scale
 * pulse, and PulsatingHighlightObjectAction reads both halves through the getters each time it
 * executes.
 */
#pragma once

namespace Tarnwick::Spades {

// Settings of the fading and highlighting actions. Immutable: every value comes from the constructing
// code, there are no defaults.
class FadeParameters {
public:
    FadeParameters(float fadeDuration, float fadeEndAlpha) : _fadeDuration(fadeDuration), _fadeEndAlpha(fadeEndAlpha) {}

    float FadeDuration() const { return _fadeDuration; }
    float FadeEndAlpha() const { return _fadeEndAlpha; }

private:
    float _fadeDuration;
    float _fadeEndAlpha;
};

class HighlightParameters {
public:
    HighlightParameters(int numberOfLoops, float highlightFadeDuration, float highlightFadeDelay,
                        int highlightFadesPerLoop, float highlightPeakAlpha)
        : _numberOfLoops(numberOfLoops),
          _highlightFadeDuration(highlightFadeDuration),
          _highlightFadeDelay(highlightFadeDelay),
          _highlightFadesPerLoop(highlightFadesPerLoop),
          _highlightPeakAlpha(highlightPeakAlpha) {}

    int NumberOfLoops() const { return _numberOfLoops; }
    float HighlightFadeDuration() const { return _highlightFadeDuration; }
    float HighlightFadeDelay() const { return _highlightFadeDelay; }
    // Counts full blinks, there and back: the pulsating action doubles it into one-way legs, so 3
    // fades become 6 legs.
    int HighlightFadesPerLoop() const { return _highlightFadesPerLoop; }
    float HighlightPeakAlpha() const { return _highlightPeakAlpha; }

private:
    int _numberOfLoops;
    float _highlightFadeDuration;
    float _highlightFadeDelay;
    int _highlightFadesPerLoop;
    float _highlightPeakAlpha;
};

// A highlight whose object also pulses in scale with each blink.
class PulsatingHighlightParameters : public HighlightParameters {
public:
    PulsatingHighlightParameters(int numberOfLoops, float highlightFadeDuration, float highlightFadeDelay,
                                 int highlightFadesPerLoop, float highlightPeakAlpha, float scalePeak,
                                 float scaleDuration)
        : HighlightParameters(numberOfLoops, highlightFadeDuration, highlightFadeDelay, highlightFadesPerLoop,
                              highlightPeakAlpha),
          _scalePeak(scalePeak),
          _scaleDuration(scaleDuration) {}

    float ScalePeak() const { return _scalePeak; }
    // Lasts one leg, like HighlightFadeDuration. The pulse gets as many legs as the blink, so they
    // stay in step only when both durations match: with 6 legs, 0.2 gives 1.2 seconds and 0.3
    // gives 1.8.
    float ScaleDuration() const { return _scaleDuration; }

private:
    float _scalePeak;
    float _scaleDuration;
};

}  // namespace Tarnwick::Spades
