/*
 * Records an effect as a list of closures and touches no timeline until they are run. Each closure
 * receives an EffectBuildContext, moves its cursor or inserts a tween or callback there, so a
 * step's place depends on the steps run before it. The builder's own closures hold their arguments
 * by value or through Ref, which lets the same list be run again for another player.
 */
#include "runtime/effects/EffectSequenceBuilder.h"

#include <cmath>

#include "runtime/effects/EffectSequence.h"
#include "runtime/effects/ParticleSystem.h"
#include "runtime/platform/PlatformLog.h"
#include "runtime/scene/GameObject.h"
#include "runtime/scene/Ref.h"
#include "runtime/tween/TweenShortcuts.h"

namespace Runtime {

namespace {

// Refuses NaN, infinities and negatives. The caller then adds no step, so the cursor stays put:
// At(1).At(-2).Call(f) still runs f at 1.
bool ValidSeconds(double seconds, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0) return true;
    PlatformLog::Error(std::string("An effect step ") + what + " was given " + std::to_string(seconds) +
                       " seconds; the step is left out");
    return false;
}

// The effect lasts at least until `moment`.
void Reach(EffectBuildContext& c, double moment) {
    // With a duration of 1.5, reaching 2 appends 0.5, while reaching 1 appends nothing; the
    // sequence is never shortened.
    const double duration = c.sequence.Duration(false);
    if (moment > duration) c.sequence.AppendInterval(moment - duration);
}

}  // namespace

EffectSequenceBuilder& EffectSequenceBuilder::At(double seconds) {
    if (!ValidSeconds(seconds, "At")) return *this;
    // Sets the cursor outright, so it may also go back. Unlike Wait it does not call Reach, so an
    // At with nothing after it adds no length.
    _steps.push_back([seconds](EffectBuildContext& c) { c.cursor = seconds; });
    return *this;
}

EffectSequenceBuilder& EffectSequenceBuilder::Wait(double seconds) {
    if (!ValidSeconds(seconds, "Wait")) return *this;
    _steps.push_back([seconds](EffectBuildContext& c) {
        c.cursor += seconds;
        Reach(c, c.cursor);
    });
    return *this;
}

EffectSequenceBuilder& EffectSequenceBuilder::WaitForPrevious() {
    // The maximum keeps the cursor from going back: after At(5) in a sequence 2 seconds long, it
    // stays at 5.
    _steps.push_back([](EffectBuildContext& c) { c.cursor = std::max(c.cursor, c.sequence.Duration(false)); });
    return *this;
}

EffectSequenceBuilder& EffectSequenceBuilder::Call(std::function<void()> method) {
    _steps.push_back([method = std::move(method)](EffectBuildContext& c) {
        Reach(c, c.cursor);
        c.sequence.InsertCallback(c.cursor, method);
    });
    return *this;
}

EffectSequenceBuilder& EffectSequenceBuilder::Animate(std::function<Tween()> make) {
    _steps.push_back([make = std::move(make)](EffectBuildContext& c) {
        Tween tween = make();
        // A tween left out leaves the cursor where it was, as an inserted one does, so the next
        // step's moment is the same either way.
        if (!tween.IsActive()) return;
        c.sequence.Insert(c.cursor, tween);
    });
    return *this;
}

EffectSequenceBuilder& EffectSequenceBuilder::Sound(std::string clipPath) {
    _steps.push_back([clipPath = std::move(clipPath)](EffectBuildContext& c) {
        EffectSequence* player = &c.player;
        Reach(c, c.cursor);
        // The player owns the sequence: this never runs after the player is gone.
        c.sequence.InsertCallback(c.cursor, [player, clipPath] { player->RequestSound(clipPath); });
    });
    return *this;
}

EffectSequenceBuilder& EffectSequenceBuilder::Particles(std::string effect, int count) {
    _steps.push_back([effect = std::move(effect), count](EffectBuildContext& c) {
        EffectSequence* player = &c.player;
        Reach(c, c.cursor);
        c.sequence.InsertCallback(c.cursor, [player, effect, count] { player->RequestParticles(effect, count); });
    });
    return *this;
}

EffectSequenceBuilder& EffectSequenceBuilder::Particles(ParticleSystem& system, int count) {
    // The system may be destroyed between authoring and the callback, so a Ref is captured and
    // looked up again when the callback runs.
    Ref<ParticleSystem> target = system;
    _steps.push_back([target, count](EffectBuildContext& c) {
        EffectSequence* player = &c.player;
        Reach(c, c.cursor);
        c.sequence.InsertCallback(c.cursor, [player, target, count] {
            ParticleSystem* particles = target.Get();
            if (!particles || player->IsSkipping()) return;
            // A negative count takes the same branch as 0 and plays the system.
            if (count > 0) {
                particles->Emit(count);
            } else {
                particles->Play();
            }
        });
    });
    return *this;
}

EffectSequenceBuilder& EffectSequenceBuilder::ShakePosition(RectTransform& transform, double duration,
                                                            Vector3 strength, ShakeOptions options) {
    Ref<GameObject> object = transform.GetGameObject();
    return Animate([object, duration, strength, options]() -> Tween {
        // The object went away before the effect was laid out; the empty tween goes back to
        // Animate for its IsActive check.
        if (!object) return {};
        return Tweens::ShakePosition(object->GetTransform(), duration, strength, options);
    });
}

EffectSequenceBuilder& EffectSequenceBuilder::ShakeRotation(RectTransform& transform, double duration,
                                                            Vector3 strength, ShakeOptions options) {
    Ref<GameObject> object = transform.GetGameObject();
    return Animate([object, duration, strength, options]() -> Tween {
        if (!object) return {};
        return Tweens::ShakeRotation(object->GetTransform(), duration, strength, options);
    });
}

EffectSequenceBuilder& EffectSequenceBuilder::Custom(Step step) {
    // Calling an empty std::function throws, so an empty step is never stored.
    if (step) _steps.push_back(std::move(step));
    return *this;
}

}  // namespace Runtime
