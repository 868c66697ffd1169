/*
 * Keeps a list of authored steps and lays them out into a fresh tween sequence on each Play. The
 * steps get the sequence and this component through a context, and sounds and particles come back
 * through the Request methods, which pick a hook, a fallback or a single warning. _run holds the
 * current sequence and is emptied by Stop and Finished, while _skipping silences requests during
 * SkipToEnd.
 */
#include "runtime/effects/EffectSequence.h"

#include <exception>
#include <utility>

#include "runtime/audio/AudioSource.h"
#include "runtime/audio/AudioSystem.h"
#include "runtime/core/Diagnostics.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/tween/Tweens.h"

namespace Runtime {

EffectSequence::~EffectSequence() = default;

void EffectSequence::Initialize(EffectSequenceBuilder steps) {
    Stop();
    _steps = std::move(steps);
    _initialized = true;
}

void EffectSequence::Play() {
    if (IsDestroyed()) return;
    if (!_initialized) {
        PlatformLog::Error("The effect sequence of '" + Name() + "' was played before it was initialized");
        return;
    }
    Stop();
    Sequence run = Tweens::MakeSequence();
    run.SetOwner(*this).SetIgnoreTimeScale(_unscaled);
    EffectBuildContext context{run, *this, 0};
    for (const auto& step : _steps.Steps()) step(context);
    // The sequence dies quietly with this component, so the callback never outlives it.
    run.OnComplete([this] { Finished(); });
    // Stored only once every step is laid out, so a step that throws leaves no run behind, and
    // before the event, so a handler that calls Stop reaches this run.
    _run = run;
    _playStarted.Invoke();
}

void EffectSequence::Stop() {
    // _run is emptied before the kill, so code reached from the kill sees no run in progress.
    Sequence run = std::exchange(_run, Sequence());
    run.Kill();
}

void EffectSequence::SkipToEnd() {
    if (!IsPlaying()) return;
    _skipping = true;
    // Complete makes the calls it passes and ends with Finished.
    Sequence run = _run;
    // Called on a local copy because Finished replaces _run while Complete is still working.
    run.Complete();
    _skipping = false;
}

bool EffectSequence::IsPlaying() const { return _run.IsActive() && !_run.IsComplete(); }

double EffectSequence::Duration() const { return _run.Duration(); }

void EffectSequence::Finished() {
    // Cleared before the event: a handler may call Play, and the run it starts must not be
    // overwritten afterwards.
    _run = Sequence();
    _completed.Invoke();
}

void EffectSequence::OnDestroy() {
    // Already marked destroyed, so its run is killed without a word.
    Stop();
}

void EffectSequence::RequestSound(const std::string& clipPath) {
    if (_skipping) return;
    if (_soundPlayer) {
        _soundPlayer(clipPath);
        return;
    }
    if (auto* source = GetComponent<AudioSource>()) {
        // A clip that fails to load costs only its own sound: the error is logged and does not
        // unwind into the running sequence.
        try {
            source->PlayOneShot(AudioSystem::Current().LoadClip(clipPath));
        } catch (const std::exception& error) {
            PlatformLog::Error("The effect sequence of '" + Name() + "' could not play '" + clipPath + "': " +
                               error.what());
        }
        return;
    }
    if (_reportedNoSound) return;
    // Neither Play nor Initialize resets this, so the warning comes once per component, naming the
    // first clip that went unheard.
    _reportedNoSound = true;
    PlatformLog::Warning("The effect sequence of '" + Name() + "' has no sound player nor audio source; '" +
                         clipPath + "' (and any further sound of it) is not heard");
}

void EffectSequence::RequestParticles(const std::string& effect, int count) {
    if (_skipping) return;
    if (_particlePlayer) {
        _particlePlayer(effect, count);
        return;
    }
    if (_reportedNoParticles) return;
    _reportedNoParticles = true;
    PlatformLog::Warning("The effect sequence of '" + Name() + "' has no particle player; '" + effect +
                         "' (and any further burst of it) is not shown");
}

}  // namespace Runtime
