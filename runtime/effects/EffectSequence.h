#pragma once

#include <functional>
#include <string>

#include "runtime/core/Event.h"
#include "runtime/effects/EffectSequenceBuilder.h"
#include "runtime/scene/Component.h"
#include "runtime/tween/Tween.h"

namespace Runtime {

// A player of authored effects, the "feedback" and "timeline" players that game templates set up: a
// list of timed steps (tweens, the template's own methods, sounds, particle bursts, shakes) built with
// an EffectSequenceBuilder, played as one timeline.
//
// Play lays the steps out anew each time (a Play while playing starts over, without completing the
// run it cuts short); Stop ends a run where it is, without completion; SkipToEnd finishes a run at once:
// tweens jump to their end and the calls still to come are made, but sounds and particles still to come
// are skipped. OnPlayStarted fires when a run starts, OnCompleted when one ends by itself or by
// SkipToEnd. The timeline follows the time scale unless told to ignore it. Destroying the player (or its
// object) ends a run quietly: OnCompleted never fires for it and none of its steps runs again. Main
// thread only.
class EffectSequence : public Component {
public:
    using SoundPlayer = std::function<void(const std::string& clipPath)>;
    using ParticlePlayer = std::function<void(const std::string& effect, int count)>;

    ~EffectSequence() override;

    // The steps to play from now on; a run in progress is stopped.
    void Initialize(EffectSequenceBuilder steps);
    bool IsInitialized() const { return _initialized; }

    // Logged and ignored before Initialize.
    void Play();
    void Stop();
    void SkipToEnd();
    bool IsPlaying() const;
    // Of the run in progress (0 when none).
    double Duration() const;

    Event<>& OnPlayStarted() { return _playStarted; }
    Event<>& OnCompleted() { return _completed; }

    bool IgnoresTimeScale() const { return _unscaled; }
    void SetIgnoreTimeScale(bool unscaled) { _unscaled = unscaled; }

    // How sound steps are heard. Without a hook, through an AudioSource on this object if it has one
    // (the clip loaded by the audio system); otherwise the sound is logged as unheard, once.
    void SetSoundPlayer(SoundPlayer player) { _soundPlayer = std::move(player); }
    // How named particle steps are shown; without a hook they are logged as unseen, once.
    void SetParticlePlayer(ParticlePlayer player) { _particlePlayer = std::move(player); }

    // For the steps.
    void RequestSound(const std::string& clipPath);
    void RequestParticles(const std::string& effect, int count);
    bool IsSkipping() const { return _skipping; }

protected:
    void OnDestroy() override;

private:
    void Finished();

    EffectSequenceBuilder _steps;
    bool _initialized = false;
    bool _unscaled = false;
    bool _skipping = false;
    bool _reportedNoSound = false;
    bool _reportedNoParticles = false;
    Sequence _run;
    SoundPlayer _soundPlayer;
    ParticlePlayer _particlePlayer;
    Event<> _playStarted;
    Event<> _completed;
};

}  // namespace Runtime
