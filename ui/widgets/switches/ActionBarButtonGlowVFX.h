#pragma once

#include "runtime/effects/ParticleSystem.h"
#include "runtime/scene/Ref.h"
#include "ui/widgets/switches/ButtonGlowVFX.h"

namespace Tarnwick::Spades {

// The one-shot glow of the action bar's leagues button: the same timeline with a burst of particles,
// and the effect's object destroys itself once the glow has faded (0.4 s). The button makes a fresh one
// for every play.
class ActionBarButtonGlowVFX final : public ButtonGlowVFX {
public:
    Runtime::Ref<Runtime::ParticleSystem> sphereParticles;  // template value, may be empty

protected:
    void OnGlowStarted() override;
    void OnGlowFaded() override;
};

}  // namespace Tarnwick::Spades
