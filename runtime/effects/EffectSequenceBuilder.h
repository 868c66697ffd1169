#pragma once

#include <functional>
#include <string>
#include <vector>

#include "runtime/math/Vector3.h"
#include "runtime/tween/Tween.h"
#include "runtime/tween/TweenTypes.h"

namespace Runtime {

class EffectSequence;
class ParticleSystem;
class RectTransform;

// While an effect is being laid out on its timeline, as it starts playing.
struct EffectBuildContext {
    Sequence& sequence;
    EffectSequence& player;
    // The moment the next step goes at.
    double cursor = 0;
};

// The steps of an effect (see EffectSequence), in authored order. Each step goes at the current moment
// of the timeline, which starts at 0 and moves only by At, Wait and WaitForPrevious, so steps written
// one after another without a wait happen together. Tween steps are made when the effect starts
// playing (so they start from whatever state the objects are in then); their durations count towards
// the effect's. Copies share nothing; a builder can be used for several players.
class EffectSequenceBuilder {
public:
    using Step = std::function<void(EffectBuildContext&)>;

    // The following steps go at `seconds` from the start.
    EffectSequenceBuilder& At(double seconds);
    // The following steps go `seconds` later; a wait at the end makes the effect last that long.
    EffectSequenceBuilder& Wait(double seconds);
    // The following steps go once everything so far has ended.
    EffectSequenceBuilder& WaitForPrevious();

    // One of the game's own methods.
    EffectSequenceBuilder& Call(std::function<void()> method);
    // A tween made by `make` as the effect starts (an inactive tween is left out).
    EffectSequenceBuilder& Animate(std::function<Tween()> make);
    // A sound, by clip path, through the player's sound hook (see EffectSequence::SetSoundPlayer).
    EffectSequenceBuilder& Sound(std::string clipPath);
    // A burst through the player's particle hook, by the effect's name.
    EffectSequenceBuilder& Particles(std::string effect, int count = 0);
    // A burst of `count` particles of a system (0: the system plays as authored).
    EffectSequenceBuilder& Particles(ParticleSystem& system, int count = 0);
    // Shakes of the local position or the Euler angles, coming back to where they began.
    EffectSequenceBuilder& ShakePosition(RectTransform& transform, double duration, Vector3 strength,
                                         ShakeOptions options = {});
    EffectSequenceBuilder& ShakeRotation(RectTransform& transform, double duration, Vector3 strength,
                                         ShakeOptions options = {});
    // Anything else, laid out by hand.
    EffectSequenceBuilder& Custom(Step step);

    const std::vector<Step>& Steps() const { return _steps; }
    bool Empty() const { return _steps.empty(); }

private:
    std::vector<Step> _steps;
};

}  // namespace Runtime
